// Small bitmap files made in memory for the tests and the benchmarks: every header field
// can be set, so each test shows exactly the fault it is about.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct BmpSpec {
    uint32_t HeaderSize = 40;
    int32_t Width = 1;
    int32_t Height = 1;
    uint16_t Planes = 1;
    uint16_t BitCount = 24;
    uint32_t Compression = 0;
    uint32_t ColorsUsed = 0;
    std::vector<uint32_t> Palette;     // 0xRRGGBB; 3 bytes an entry after a core header, else 4
    std::vector<uint32_t> Masks;       // red, green, blue: in a V2+ header, else after the header
    std::vector<uint8_t> Pixels;       // the pixel data exactly as stored
    std::optional<uint32_t> PixelOffset; // defaults to just past the colour table
};

inline void PutLE(std::vector<uint8_t>& Out, uint64_t Value, int Bytes)
{
    for (int i = 0; i < Bytes; ++i)
        Out.push_back(uint8_t(Value >> (8 * i)));
}

inline std::vector<uint8_t> BuildBmp(const BmpSpec& Spec)
{
    const bool core = Spec.HeaderSize == 12;
    std::vector<uint8_t> header;
    PutLE(header, Spec.HeaderSize, 4);
    if (core) {
        PutLE(header, uint32_t(Spec.Width), 2);
        PutLE(header, uint32_t(Spec.Height), 2);
        PutLE(header, Spec.Planes, 2);
        PutLE(header, Spec.BitCount, 2);
    } else {
        PutLE(header, uint32_t(Spec.Width), 4);
        PutLE(header, uint32_t(Spec.Height), 4);
        PutLE(header, Spec.Planes, 2);
        PutLE(header, Spec.BitCount, 2);
        PutLE(header, Spec.Compression, 4);
        PutLE(header, Spec.Pixels.size(), 4);
        PutLE(header, 2835, 4);
        PutLE(header, 2835, 4);
        PutLE(header, Spec.ColorsUsed, 4);
        PutLE(header, 0, 4);
        for (size_t i = 0; Spec.HeaderSize >= 52 && i < Spec.Masks.size(); ++i)
            PutLE(header, Spec.Masks[i], 4);
    }
    header.resize(Spec.HeaderSize, 0);
    if (Spec.HeaderSize == 40)
        for (uint32_t mask : Spec.Masks)
            PutLE(header, mask, 4);
    for (uint32_t color : Spec.Palette)
        PutLE(header, color, core ? 3 : 4); // little-endian 0xRRGGBB is blue, green, red

    const uint32_t offset = Spec.PixelOffset.value_or(uint32_t(14 + header.size()));
    std::vector<uint8_t> file = {'B', 'M'};
    PutLE(file, 14 + header.size() + Spec.Pixels.size(), 4);
    PutLE(file, 0, 4);
    PutLE(file, offset, 4);
    file.insert(file.end(), header.begin(), header.end());
    if (offset > file.size())
        file.resize(offset, 0);
    file.insert(file.end(), Spec.Pixels.begin(), Spec.Pixels.end());
    return file;
}

// A 24-bit picture whose pixel (x, y), y from the top, is Color(x, y) as 0xRRGGBB.
template <typename ColorFn> std::vector<uint8_t> BuildBgr24(int Width, int Height, ColorFn Color)
{
    BmpSpec spec;
    spec.Width = Width;
    spec.Height = Height;
    const size_t row_bytes = (size_t(Width) * 3 + 3) / 4 * 4;
    spec.Pixels.assign(row_bytes * size_t(Height), 0);
    for (int row = 0; row < Height; ++row)
        for (int x = 0; x < Width; ++x) {
            const uint32_t rgb = Color(x, Height - 1 - row); // the file starts with the bottom row
            uint8_t* p = spec.Pixels.data() + size_t(row) * row_bytes + size_t(x) * 3;
            p[0] = uint8_t(rgb);
            p[1] = uint8_t(rgb >> 8);
            p[2] = uint8_t(rgb >> 16);
        }
    return BuildBmp(spec);
}

inline std::vector<uint8_t> Bytes(const std::string& Text) { return {Text.begin(), Text.end()}; }
