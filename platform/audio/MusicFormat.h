// MusicFormat: which decoder a music file needs, judged from its first bytes alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

enum class MusicFormat { Unknown, Mp3, Wav, OggVorbis, OggOpus, Flac };

// Enough bytes for every signature below; a shorter header is Unknown.
inline constexpr size_t MusicHeaderSize = 36;

// The one place that accepts or refuses a music file. The name never counts, and anything
// that announces no known format is refused rather than handed to a guessing decoder.
MusicFormat MusicFormatOf(std::span<const uint8_t> Header);
