// Test media made at run time: synthesised PCM, WAV files written here, MP3 and OGG encoded
// by lame and sox when the build found them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

// Interleaved 16-bit stereo at 44.1 kHz: the format the library's output is opened in.
struct Pcm {
    std::vector<int16_t> Samples;

    size_t Frames() const { return Samples.size() / 2; }
};

// A rising sweep, with the channels apart: no stretch of it repeats, so a capture can only
// match it at one offset.
Pcm SweepPcm(size_t Frames);

std::vector<uint8_t> WavBytes(const Pcm& Sound);
void WriteBytes(const std::filesystem::path& Path, std::span<const uint8_t> Bytes);
std::vector<uint8_t> ReadBytes(const std::filesystem::path& Path);

// False when the encoder is not installed; a failing encoder is a fatal test failure.
bool EncodeMp3(const std::filesystem::path& Wav, const std::filesystem::path& Mp3);
bool EncodeOgg(const std::filesystem::path& Wav, const std::filesystem::path& Ogg);
