// Wave files made in memory for the sound tests: a tone of a given length and format.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

struct TestTone {
    int Rate = 22050;
    int Channels = 1;
    int Bits = 16;           // 8 (unsigned) or 16 (signed)
    double Seconds = 0.4;
    double Frequency = 440;
    double Level = 0.5;      // of full scale
};

// Builds a complete PCM file in memory: a 44-byte header, then the samples with the channels
// interleaved. The default tone has 22050 * 0.4 = 8820 frames, or 17640 bytes of samples.
inline std::vector<std::uint8_t> MakeWave(const TestTone& Tone)
{
    const auto frames = std::uint32_t(std::lround(Tone.Rate * Tone.Seconds));
    const std::uint32_t sampleBytes = std::uint32_t(Tone.Bits / 8);
    const std::uint32_t dataBytes = frames * std::uint32_t(Tone.Channels) * sampleBytes;
    std::vector<std::uint8_t> out;
    // Numbers are written low byte first, as RIFF requires, whatever the byte order of the
    // machine.
    auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(v >> (8 * i))); };
    auto u16 = [&](std::uint32_t v) { for (int i = 0; i < 2; ++i) out.push_back(std::uint8_t(v >> (8 * i))); };
    auto tag = [&](const char* t) { for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(t[i])); };
    // The RIFF size leaves out its own 8 bytes: 4 for "WAVE", 24 for the format chunk and 8 for
    // the data chunk's header make 36.
    tag("RIFF"); u32(36 + dataBytes); tag("WAVE");
    tag("fmt "); u32(16); u16(1); u16(std::uint32_t(Tone.Channels)); u32(std::uint32_t(Tone.Rate));
    u32(std::uint32_t(Tone.Rate * Tone.Channels) * sampleBytes); u16(std::uint32_t(Tone.Channels) * sampleBytes);
    u16(std::uint32_t(Tone.Bits));
    tag("data"); u32(dataBytes);
    for (std::uint32_t i = 0; i < frames; ++i) {
        const double v = Tone.Level * std::sin(2 * std::numbers::pi * Tone.Frequency * i / Tone.Rate);
        for (int c = 0; c < Tone.Channels; ++c) {
            // 8-bit samples are unsigned with silence at 128, while 16-bit ones are signed with
            // silence at 0.
            if (Tone.Bits == 8)
                out.push_back(std::uint8_t(std::lround(128 + 127 * v)));
            else
                u16(std::uint32_t(std::uint16_t(std::int16_t(std::lround(32767 * v)))));
        }
    }
    return out;
}

inline void WriteFile(const std::string& Path, const std::vector<std::uint8_t>& Bytes)
{
    std::ofstream file(Path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(Bytes.data()), std::streamsize(Bytes.size()));
}
