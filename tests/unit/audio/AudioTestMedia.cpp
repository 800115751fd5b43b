#include "AudioTestMedia.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <numbers>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

void PutLe(std::vector<uint8_t>& Out, uint32_t Value, int Bytes)
{
    for (int i = 0; i < Bytes; ++i)
        Out.push_back(uint8_t(Value >> (8 * i)));
}

bool Found(std::string_view Tool)
{
    return !Tool.empty() && !Tool.ends_with("NOTFOUND");
}

bool Run(std::string_view Tool, const std::string& Arguments)
{
    if (!Found(Tool))
        return false;
    const std::string command = std::string(Tool) + " " + Arguments;
    if (std::system(command.c_str()) != 0)
        throw std::runtime_error("failed: " + command);
    return true;
}

std::string Quoted(const std::filesystem::path& Path)
{
    // A char, not "'": g++ 12 at -O3 warns falsely (-Wrestrict, GCC bug 105651) about "'" + std::string.
    return '\'' + Path.string() + '\'';
}

}

Pcm SweepPcm(size_t Frames)
{
    Pcm sound;
    sound.Samples.reserve(Frames * 2);
    double left = 0;
    double right = 0;
    for (size_t i = 0; i < Frames; ++i) {
        const double t = double(i) / double(Frames);
        left += 2 * std::numbers::pi * (200 + 4000 * t) / 44100;
        right += 2 * std::numbers::pi * (3000 - 2500 * t) / 44100;
        sound.Samples.push_back(int16_t(std::lround(12000 * std::sin(left))));
        sound.Samples.push_back(int16_t(std::lround(9000 * std::sin(right) + 2000)));
    }
    return sound;
}

std::vector<uint8_t> WavBytes(const Pcm& Sound)
{
    const uint32_t dataBytes = uint32_t(Sound.Samples.size() * 2);
    std::vector<uint8_t> out = {'R', 'I', 'F', 'F'};
    PutLe(out, 36 + dataBytes, 4);
    for (char c : std::string_view("WAVEfmt "))
        out.push_back(uint8_t(c));
    PutLe(out, 16, 4);         // fmt chunk size
    PutLe(out, 1, 2);          // PCM
    PutLe(out, 2, 2);          // channels
    PutLe(out, 44100, 4);      // frames per second
    PutLe(out, 44100 * 4, 4);  // bytes per second
    PutLe(out, 4, 2);          // bytes per frame
    PutLe(out, 16, 2);         // bits per sample
    for (char c : std::string_view("data"))
        out.push_back(uint8_t(c));
    PutLe(out, dataBytes, 4);
    for (int16_t sample : Sound.Samples)
        PutLe(out, uint16_t(sample), 2);
    return out;
}

void WriteBytes(const std::filesystem::path& Path, std::span<const uint8_t> Bytes)
{
    std::ofstream out(Path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(Bytes.data()), std::streamsize(Bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + Path.string());
}

// Reads the size the file has now: a capture the output still writes grows while it is read.
std::vector<uint8_t> ReadBytes(const std::filesystem::path& Path)
{
    std::ifstream in(Path, std::ios::binary);
    std::vector<uint8_t> bytes(std::filesystem::file_size(Path));
    in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
    bytes.resize(size_t(in.gcount()));
    return bytes;
}

bool EncodeMp3(const std::filesystem::path& Wav, const std::filesystem::path& Mp3)
{
    // Constant bit rate still writes the encoder's info frame with its delay and padding.
    return Run(VP_LAME, "--quiet -b 128 " + Quoted(Wav) + " " + Quoted(Mp3));
}

bool EncodeOgg(const std::filesystem::path& Wav, const std::filesystem::path& Ogg)
{
    return Run(VP_SOX, Quoted(Wav) + " -t ogg " + Quoted(Ogg));
}
