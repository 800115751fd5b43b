// The bytes a music stream plays, from a file or from the caller's memory, as SDL reads them.
#pragma once

#include <SDL_rwops.h>

#include <cstdint>
#include <memory>

struct RWopsCloser {
    void operator()(SDL_RWops* Ops) const { SDL_RWclose(Ops); }
};
using RWopsPtr = std::unique_ptr<SDL_RWops, RWopsCloser>;

// The bytes [Offset, Offset + Length) of a regular file, Length 0 meaning to its end. Name is
// given as the program writes it ("\" for a separator). A range past the end is refused.
// Throws AudioError.
RWopsPtr OpenMusicFile(const char* Name, uint32_t Offset, uint32_t Length);

// Length bytes at Data + Offset, which the caller keeps alive while the stream exists.
// Throws AudioError.
RWopsPtr OpenMusicMemory(const void* Data, uint32_t Offset, uint32_t Length);
