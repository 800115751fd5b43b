#include "BaselineMusic.h"

#include <SDL.h>

BaselineMusic::BaselineMusic()
{
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return;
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
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}
