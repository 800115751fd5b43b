#include "BaselineMusic.h"

#include <SDL.h>

#include <filesystem>

BaselineMusic::BaselineMusic()
{
    // Without the file there is nothing to play, and no sound device is opened: the Qt
    // baseline also serves the end-to-end tests as a plain window.
    if (!std::filesystem::exists("_.mp3"))
        return;
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return;
    FAudio = true;
    FOpen = Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 4096) == 0;
    if (FOpen)
        FMusic = Mix_LoadMUS("_.mp3");
    if (FMusic)
        Mix_PlayMusic(FMusic, -1);
}

BaselineMusic::~BaselineMusic()
{
    if (FMusic)
        Mix_FreeMusic(FMusic);
    if (FOpen)
        Mix_CloseAudio();
    if (FAudio)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}
