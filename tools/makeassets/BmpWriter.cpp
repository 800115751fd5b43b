/*
 * Encodes an image as a 24-bit bitmap in memory and writes byte buffers to disk. The encoder works
 * out all sizes first, because the headers state them ahead of the pixels, and then emits headers
 * and rows in file order. Encoding touches no file, so the two functions can be used separately.
 */
#include "tools/makeassets/BmpWriter.h"

#include "platform/classes/Exception.h"
#include "tools/makeassets/LittleEndianWriter.h"

#include <fstream>

namespace {

constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;

} // namespace

std::vector<uint8_t> EncodeBmp24(const QImage& Image, int32_t PixelsPerMetre)
{
    // RGB32 guarantees one QRgb per pixel, which the cast of the scan lines below relies on.
    const QImage rgb = Image.convertToFormat(QImage::Format_RGB32);
    const uint32_t width = uint32_t(rgb.width());
    const uint32_t height = uint32_t(rgb.height());
    // Rounds the row up to whole 32-bit units: a width of 5 gives 120 bits, (120 + 31) / 32 = 4
    // units, so 16 bytes, of which 1 is padding.
    const uint32_t rowBytes = (width * 24 + 31) / 32 * 4;
    const uint32_t pixelBytes = rowBytes * height;
    const uint32_t dataOffset = kFileHeaderSize + kInfoHeaderSize;

    LittleEndianWriter out;
    out.U8('B');
    out.U8('M');
    out.U32(dataOffset + pixelBytes);
    out.U16(0);
    out.U16(0);
    out.U32(dataOffset);

    out.U32(kInfoHeaderSize);
    out.I32(int32_t(width));
    out.I32(int32_t(height));  // positive: the bottom row comes first
    out.U16(1);                // planes
    out.U16(24);               // bits per pixel
    out.U32(0);                // no compression
    out.U32(pixelBytes);
    out.I32(PixelsPerMetre);
    out.I32(PixelsPerMetre);
    out.U32(0);                // colours used
    out.U32(0);                // colours important

    for (int y = int(height) - 1; y >= 0; --y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (uint32_t x = 0; x < width; ++x) {
            out.U8(uint8_t(qBlue(line[x])));
            out.U8(uint8_t(qGreen(line[x])));
            out.U8(uint8_t(qRed(line[x])));
        }
        out.Zeros(rowBytes - width * 3);
    }
    return out.Take();
}

void WriteBinaryFile(const std::filesystem::path& Path, std::span<const uint8_t> Bytes)
{
    std::ofstream file(Path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(Bytes.data()), std::streamsize(Bytes.size()));
    // Closing flushes the buffer, so an error that shows up only then is still seen by the check
    // below.
    file.close();
    if (!file)
        throw Exception("Cannot write file " + Path.string());
}
