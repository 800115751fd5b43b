/*
 * Turns the uncompressed rows of a bitmap into opaque 0xFFRRGGBB pixels. DecodeBmpRows counts the
 * whole rows in the data, picks one converter by bit count and runs it once per row, placing each
 * through OutputRow so that the result is top row first. Rows the data does not reach are then
 * filled with black. The converters check no bounds themselves and rely on being handed a full
 * padded row.
 */
#include "platform/graphics/BmpRows.h"

#include "platform/graphics/BmpLog.h"
#include "platform/graphics/ByteReader.h"

#include <algorithm>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

// Each converter turns one padded row of the file into Width pixels. The row view comes
// from the bounds-checked reader and is at least as long as Width pixels need.
using RowConverter = void (*)(const BmpFormat&, const uint8_t*, uint32_t*);

template <int Bits> void IndexedRow(const BmpFormat& Format, const uint8_t* Src, uint32_t* Dst)
{
    constexpr int kPerByte = 8 / Bits;
    constexpr unsigned kIndexMask = (1u << Bits) - 1;
    for (int x = 0; x < Format.Width; ++x) {
        // The leftmost pixel sits in the highest bits: at 4 bits x = 0 shifts by 4 and x = 1 by 0,
        // at 1 bit x = 0 shifts by 7.
        const int shift = (kPerByte - 1 - x % kPerByte) * Bits;
        Dst[x] = Format.Palette[(Src[x / kPerByte] >> shift) & kIndexMask];
    }
}

#if defined(__x86_64__)
// Four pixels a step with one byte shuffle. Each 16-byte load stays inside the row's pixel
// bytes, because at least two more pixels follow the four it converts.
__attribute__((target("ssse3"))) int Bgr24RowShuffled(const uint8_t* Src, uint32_t* Dst, int Width)
{
    // An index of -1 makes the shuffle write zero, so each B, G, R triple becomes the
    // little-endian word 0x00RRGGBB, ready for the opaque byte.
    const __m128i spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    const __m128i opaque = _mm_set1_epi32(int(kOpaqueBlack));
    int x = 0;
    // A step uses 12 bytes but loads 16. With a Width of 8 it runs once and returns 4, leaving
    // four pixels to the caller's plain loop.
    for (; x + 6 <= Width; x += 4, Src += 12) {
        const __m128i bgr = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Src));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(Dst + x), _mm_or_si128(_mm_shuffle_epi8(bgr, spread), opaque));
    }
    return x;
}

bool HasByteShuffle()
{
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("ssse3") != 0;
    }();
    return has;
}
#endif

// The common case, kept tight: the banner pictures are 24-bit.
void Bgr24Row(const BmpFormat& Format, const uint8_t* __restrict Src, uint32_t* __restrict Dst)
{
    const int width = Format.Width;
    int x = 0;
#if defined(__x86_64__)
    if (HasByteShuffle())
        x = Bgr24RowShuffled(Src, Dst, width);
    // The shuffled loop advanced only its own copy of Src, so the converted pixels are skipped
    // here.
    Src += size_t(x) * 3;
#endif
    for (; x < width; ++x, Src += 3)
        Dst[x] = kOpaqueBlack | uint32_t(Src[2]) << 16 | uint32_t(Src[1]) << 8 | Src[0];
}

uint32_t FromChannels(const BmpFormat& Format, uint32_t Pixel)
{
    // Expand gives at most 255, so the channels cannot overlap: 16 in a 5-bit channel becomes (16
    // * 255 + 15) / 31 = 132.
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
    // A partial last row is not counted: three 24-bit pixels take 12 bytes a row, so 30 bytes hold
    // 2 rows. Width and BitCount must be positive, or this divides by zero.
    const int rows = int(std::min<uint64_t>(uint64_t(Format.Height), in.Remaining() / row_bytes));
    const RowConverter convert = ConverterFor(Format);
    for (int i = 0; i < rows; ++i)
        convert(Format, in.Take(row_bytes).data(), Pixels.data() + Format.OutputRow(i) * width);
    if (rows == Format.Height)
        return;
    qCDebug(lcBmp, "pixel data holds %d of %d rows; the rest are black", rows, Format.Height);
    // In a bottom-up picture the missing rows are the top ones: with 7 of 10 rows present, output
    // rows 2, 1 and 0 are blackened.
    for (int i = rows; i < Format.Height; ++i) {
        const auto row = Pixels.subspan(Format.OutputRow(i) * width, width);
        std::fill(row.begin(), row.end(), kOpaqueBlack);
    }
}
