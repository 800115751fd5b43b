// Reading the shipped files byte by byte, the way the system reads their headers.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

inline std::vector<uint8_t> ReadBytes(const std::filesystem::path& Path)
{
    std::ifstream file(Path, std::ios::binary);
    if (!file)
        throw std::runtime_error("cannot open " + Path.string());
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

inline uint32_t LittleEndian(const std::vector<uint8_t>& Bytes, size_t Offset, int Size)
{
    if (Offset + size_t(Size) > Bytes.size())
        throw std::out_of_range("field at " + std::to_string(Offset) + " lies past the end");
    uint32_t value = 0;
    for (int i = Size - 1; i >= 0; --i)
        value = value << 8 | Bytes[Offset + size_t(i)];
    return value;
}

struct Rgb {
    int R, G, B;
    double Luminance() const { return 0.299 * R + 0.587 * G + 0.114 * B; }
};

// A 745 x 188, 24-bit, bottom-up banner: what the show's pictures all are.
class BannerBytes {
public:
    static constexpr int kWidth = 745;
    static constexpr int kHeight = 188;
    static constexpr size_t kRowBytes = 2236;
    static constexpr size_t kPixelOffset = 54;

    explicit BannerBytes(std::vector<uint8_t> Bytes) : FBytes(std::move(Bytes)) { }

    const std::vector<uint8_t>& Bytes() const { return FBytes; }

    // X, Y from the top-left corner, as the picture is shown.
    Rgb Pixel(int X, int Y) const
    {
        const size_t at = kPixelOffset + size_t(kHeight - 1 - Y) * kRowBytes + size_t(X) * 3;
        return {FBytes.at(at + 2), FBytes.at(at + 1), FBytes.at(at)};
    }

private:
    std::vector<uint8_t> FBytes;
};
