#include "platform/graphics/BmpRows.h"

#include "platform/graphics/BmpLog.h"
#include "platform/graphics/ByteReader.h"

#include <algorithm>

namespace {

// Each converter turns one padded row of the file into Width pixels. The row view comes
// from the bounds-checked reader and is at least as long as Width pixels need.
using RowConverter = void (*)(const BmpFormat&, const uint8_t*, uint32_t*);

template <int Bits> void IndexedRow(const BmpFormat& Format, const uint8_t* Src, uint32_t* Dst)
{
    constexpr int kPerByte = 8 / Bits;
    constexpr unsigned kIndexMask = (1u << Bits) - 1;
    for (int x = 0; x < Format.Width; ++x) {
        const int shift = (kPerByte - 1 - x % kPerByte) * Bits;
        Dst[x] = Format.Palette[(Src[x / kPerByte] >> shift) & kIndexMask];
    }
}

void Bgr24Row(const BmpFormat& Format, const uint8_t* Src, uint32_t* Dst)
{
    for (int x = 0; x < Format.Width; ++x, Src += 3)
        Dst[x] = kOpaqueBlack | uint32_t(Src[2]) << 16 | uint32_t(Src[1]) << 8 | Src[0];
}

uint32_t FromChannels(const BmpFormat& Format, uint32_t Pixel)
{
    return kOpaqueBlack | Format.Red.Expand(Pixel) << 16 | Format.Green.Expand(Pixel) << 8 |
           Format.Blue.Expand(Pixel);
}

void BitFields16Row(const BmpFormat& Format, const uint8_t* Src, uint32_t* Dst)
{
    for (int x = 0; x < Format.Width; ++x, Src += 2)
        Dst[x] = FromChannels(Format, uint32_t(Src[0]) | uint32_t(Src[1]) << 8);
}

void BitFields32Row(const BmpFormat& Format, const uint8_t* Src, uint32_t* Dst)
{
    for (int x = 0; x < Format.Width; ++x, Src += 4) {
        const uint32_t pixel = uint32_t(Src[0]) | uint32_t(Src[1]) << 8 | uint32_t(Src[2]) << 16 |
                               uint32_t(Src[3]) << 24;
        Dst[x] = FromChannels(Format, pixel);
    }
}

RowConverter ConverterFor(const BmpFormat& Format)
{
    switch (Format.BitCount) {
    case 1: return IndexedRow<1>;
    case 4: return IndexedRow<4>;
    case 8: return IndexedRow<8>;
    case 16: return BitFields16Row;
    case 24: return Bgr24Row;
    default: return BitFields32Row;
    }
}

} // namespace

void DecodeBmpRows(const BmpFormat& Format, std::span<const uint8_t> Data, std::span<uint32_t> Pixels)
{
    const uint64_t row_bytes = Format.RowBytes();
    const size_t width = size_t(Format.Width);
    ByteReader in(Data);
    const int rows = int(std::min<uint64_t>(uint64_t(Format.Height), in.Remaining() / row_bytes));
    const RowConverter convert = ConverterFor(Format);
    for (int i = 0; i < rows; ++i)
        convert(Format, in.Take(row_bytes).data(), Pixels.data() + Format.OutputRow(i) * width);
    if (rows == Format.Height)
        return;
    qCDebug(lcBmp, "pixel data holds %d of %d rows; the rest are black", rows, Format.Height);
    for (int i = rows; i < Format.Height; ++i) {
        const auto row = Pixels.subspan(Format.OutputRow(i) * width, width);
        std::fill(row.begin(), row.end(), kOpaqueBlack);
    }
}
