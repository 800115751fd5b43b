// Wave files decoded and converted to the sound device's format, ready to be queued.
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// Cue files beyond these are refused as unplayable before they are decoded: the whole sound
// is converted at once, and a cue is a short sound.
inline constexpr std::uint64_t kMaxCueFileBytes = std::uint64_t(64) << 20;
inline constexpr std::uint64_t kMaxCueSeconds = 300;

// The samples of a wave file in the device's format, or nothing when the file is missing,
// too large or not a wave file SDL can decode. Path is a native file name.
std::optional<std::vector<std::uint8_t>> LoadCueFile(const std::string& Path, const SDL_AudioSpec& Device);
std::optional<std::vector<std::uint8_t>> LoadCueBytes(std::span<const std::uint8_t> Wave, const SDL_AudioSpec& Device);
