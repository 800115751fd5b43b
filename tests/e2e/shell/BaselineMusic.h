// BaselineMusic: the baselines' music, as the show plays it: SDL_mixer looping _.mp3 from the
// current folder, 44.1 kHz stereo in chunks of 4096 frames. A missing or unreadable file is
// silence.
#pragma once

#include <SDL_mixer.h>

class BaselineMusic {
public:
    BaselineMusic();
    ~BaselineMusic();

    BaselineMusic(const BaselineMusic&) = delete;
    BaselineMusic& operator=(const BaselineMusic&) = delete;

private:
    bool FOpen = false;
    Mix_Music* FMusic = nullptr;
};
