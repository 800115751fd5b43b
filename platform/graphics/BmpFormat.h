// BmpFormat: what an accepted bitmap header says about the pixel data that follows it.
// The header reader fills it once; the row and run-length decoders only read it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

inline constexpr uint32_t kOpaqueBlack = 0xFF000000u;

enum class BmpEncoding { Indexed, Bgr24, BitFields, Rle8, Rle4 };

// One colour channel of a bit-field pixel: where its bits are, and how to widen them to 8.
struct BmpChannel {
    uint32_t Mask = 0;
    int Shift = 0;
    uint32_t Max = 0; // Mask >> Shift: the channel's full value

    static BmpChannel FromMask(uint32_t Mask);

    uint32_t Expand(uint32_t Pixel) const
    {
        if (Max == 0)
            return 0;
        const uint64_t value = (Pixel & Mask) >> Shift;
        return uint32_t((value * 255 + Max / 2) / Max);
    }
};

inline BmpChannel BmpChannel::FromMask(uint32_t Mask)
{
    BmpChannel channel;
    channel.Mask = Mask;
    if (Mask == 0)
        return channel;
    while (((Mask >> channel.Shift) & 1) == 0)
        ++channel.Shift;
    channel.Max = Mask >> channel.Shift;
    return channel;
}

struct BmpFormat {
    int Width = 0;
    int Height = 0;       // always positive; TopDown says which row comes first
    bool TopDown = false;
    int BitCount = 0;
    BmpEncoding Encoding = BmpEncoding::Indexed;
    // 0xFFRRGGBB; entries the file's colour table does not reach stay black.
    std::array<uint32_t, 256> Palette {};
    BmpChannel Red, Green, Blue;
    size_t PixelOffset = 0; // from the start of the file; always inside it

    // Rows are padded to whole 32-bit words.
    uint64_t RowBytes() const { return (uint64_t(Width) * uint64_t(BitCount) + 31) / 32 * 4; }

    // Where the Index-th row of the file lands in a top-row-first picture.
    size_t OutputRow(int Index) const { return size_t(TopDown ? Index : Height - 1 - Index); }
};
