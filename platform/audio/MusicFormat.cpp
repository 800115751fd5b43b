#include "platform/audio/MusicFormat.h"

#include <cstring>

namespace {

bool StartsWith(std::span<const uint8_t> Bytes, size_t At, const char* Magic)
{
    const size_t length = std::strlen(Magic);
    return Bytes.size() >= At + length && std::memcmp(Bytes.data() + At, Magic, length) == 0;
}

// An MPEG audio layer III frame header: eleven sync bits, a version that exists, and a
// bit-rate and sample-rate index that are not the reserved ones.
bool IsLayer3FrameHeader(std::span<const uint8_t> Bytes)
{
    return Bytes[0] == 0xFF && (Bytes[1] & 0xE0) == 0xE0 && (Bytes[1] & 0x18) != 0x08
        && (Bytes[1] & 0x06) == 0x02 && (Bytes[2] & 0xF0) != 0xF0 && (Bytes[2] & 0x0C) != 0x0C;
}

}

MusicFormat MusicFormatOf(std::span<const uint8_t> Header)
{
    if (Header.size() < MusicHeaderSize)
        return MusicFormat::Unknown;
    if (StartsWith(Header, 0, "RIFF") && StartsWith(Header, 8, "WAVE"))
        return MusicFormat::Wav;
    // An Ogg stream names its codec in the first packet, right after the 28-byte page header.
    if (StartsWith(Header, 0, "OggS"))
        return StartsWith(Header, 28, "OpusHead") ? MusicFormat::OggOpus : MusicFormat::OggVorbis;
    if (StartsWith(Header, 0, "fLaC"))
        return MusicFormat::Flac;
    if (StartsWith(Header, 0, "ID3") || IsLayer3FrameHeader(Header))
        return MusicFormat::Mp3;
    return MusicFormat::Unknown;
}
