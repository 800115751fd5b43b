// StartSdlAudio: starts SDL's audio subsystem for code that reads no SDL events. Header-only,
// like FileNames.h: both the audio library and the system services start audio this way.
#pragma once

#include <SDL.h>

// Starts audio, or says it could not; SDL_GetError() then tells why. SDL starts its events
// along with audio, and some releases (2.32 among them) leave them running when audio then
// fails to start: those are stopped again unless they were running before.
inline bool StartSdlAudio()
{
    // Otherwise SDL takes SIGINT and SIGTERM for its event queue, which nothing here reads,
    // and the program would no longer end when the session does.
    SDL_SetHintWithPriority(SDL_HINT_NO_SIGNAL_HANDLERS, "1", SDL_HINT_OVERRIDE);
    const bool audioWasUp = SDL_WasInit(SDL_INIT_AUDIO) != 0;
    const bool eventsWereUp = SDL_WasInit(SDL_INIT_EVENTS) != 0;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0)
        return true;
    if (!audioWasUp && !eventsWereUp && SDL_WasInit(SDL_INIT_EVENTS) != 0)
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    return false;
}
