// BaselineMusic: the baselines' music, as the show plays it: SDL_mixer looping _.mp3 from the
// current folder, 44.1 kHz stereo in chunks of 4096 frames. A missing file is silence without
// a sound device, an unreadable one silence.
#pragma once

#include <SDL_mixer.h>

class BaselineMusic {
public:
    BaselineMusic();
    ~BaselineMusic();

    BaselineMusic(const BaselineMusic&) = delete;
    BaselineMusic& operator=(const BaselineMusic&) = delete;

private:
    bool FAudio = false;
    bool FOpen = false;
    Mix_Music* FMusic = nullptr;
};
