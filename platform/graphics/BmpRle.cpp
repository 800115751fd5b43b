#include "platform/graphics/BmpRle.h"

#include "platform/graphics/BmpLog.h"
#include "platform/graphics/ByteReader.h"

#include <algorithm>

namespace {

enum Escape : uint8_t { kEndOfLine = 0, kEndOfBitmap = 1, kDelta = 2 };

// The pen of the run-length codes: rows count from the first row of the file (the bottom
// one; coded pictures are never top-down), columns from the left. It never leaves the
// picture: a column past the right edge stays at the edge, where nothing is drawn.
class RlePen {
public:
    RlePen(const BmpFormat& Format, std::span<uint32_t> Pixels) : FFormat(Format), FPixels(Pixels) { }

    bool Done() const { return FRow >= FFormat.Height; }

    void Put(uint8_t Index)
    {
        if (FColumn < FFormat.Width)
            FPixels[FFormat.OutputRow(FRow) * size_t(FFormat.Width) + size_t(FColumn++)] = FFormat.Palette[Index];
    }

    bool RowFull() const { return FColumn >= FFormat.Width; }

    void NextLine()
    {
        FColumn = 0;
        ++FRow;
    }

    void Move(uint8_t Right, uint8_t Up)
    {
        FColumn = std::min(FColumn + Right, FFormat.Width);
        FRow += Up;
    }

private:
    const BmpFormat& FFormat;
    std::span<uint32_t> FPixels;
    int FColumn = 0;
    int FRow = 0;
};

// In RLE4 a byte holds two pixels, high nibble first; in RLE8 it is one pixel.
uint8_t IndexAt(std::span<const uint8_t> Bytes, int Pixel, bool Nibbles)
{
    if (!Nibbles)
        return Bytes[size_t(Pixel)];
    const uint8_t byte = Bytes[size_t(Pixel / 2)];
    return Pixel % 2 == 0 ? byte >> 4 : byte & 0x0F;
}

// An absolute run: Count literal pixels, padded to a whole 16-bit word. A run cut short by
// the end of the data draws the pixels that are there.
void AbsoluteRun(RlePen& Pen, ByteReader& In, int Count, bool Nibbles)
{
    const uint64_t bytes = Nibbles ? (uint64_t(Count) + 1) / 2 : uint64_t(Count);
    const auto run = In.Take(std::min<uint64_t>(bytes + bytes % 2, In.Remaining()));
    const int present = int(std::min<uint64_t>(Count, Nibbles ? run.size() * 2 : run.size()));
    for (int i = 0; i < present && !Pen.RowFull(); ++i)
        Pen.Put(IndexAt(run, i, Nibbles));
}

} // namespace

void DecodeBmpRle(const BmpFormat& Format, std::span<const uint8_t> Data, std::span<uint32_t> Pixels)
{
    std::fill(Pixels.begin(), Pixels.end(), kOpaqueBlack);
    const bool nibbles = Format.Encoding == BmpEncoding::Rle4;
    RlePen pen(Format, Pixels);
    ByteReader in(Data);
    while (!pen.Done() && in.Remaining() >= 2) {
        const uint8_t count = in.ReadU8();
        const uint8_t code = in.ReadU8();
        if (count > 0) {
            // An encoded run repeats one index, or in RLE4 alternates the two of its byte.
            for (int i = 0; i < count && !pen.RowFull(); ++i)
                pen.Put(nibbles ? (i % 2 == 0 ? code >> 4 : code & 0x0F) : code);
            continue;
        }
        switch (code) {
        case kEndOfLine:
            pen.NextLine();
            break;
        case kEndOfBitmap:
            return;
        case kDelta:
        {
            if (in.Remaining() < 2)
                return;
            const uint8_t right = in.ReadU8();
            const uint8_t up = in.ReadU8();
            pen.Move(right, up);
            break;
        }
        default:
            AbsoluteRun(pen, in, code, nibbles);
            break;
        }
    }
    if (!pen.Done())
        qCDebug(lcBmp, "run-length data ends without an end-of-bitmap code");
}
