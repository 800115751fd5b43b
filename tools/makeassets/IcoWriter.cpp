/*
 * Encodes one 16-colour icon as a complete icon file in memory. The pixels are palette indices
 * with a separate transparency flag, and they leave as two bitmaps, colours first and then a
 * one-bit mask, both with the bottom row first. The size constants feed the headers written ahead
 * of the data, so they must match what the loops emit.
 */
#include "tools/makeassets/IcoWriter.h"

#include "tools/makeassets/LittleEndianWriter.h"

// The position of a colour is the index that pixels store, so reordering the entries recolours
// existing icons.
const std::array<QRgb, 16> kStandardPalette = {
    qRgb(0, 0, 0),       qRgb(128, 0, 0),     qRgb(0, 128, 0),   qRgb(128, 128, 0),
    qRgb(0, 0, 128),     qRgb(128, 0, 128),   qRgb(0, 128, 128), qRgb(192, 192, 192),
    qRgb(128, 128, 128), qRgb(255, 0, 0),     qRgb(0, 255, 0),   qRgb(255, 255, 0),
    qRgb(0, 0, 255),     qRgb(255, 0, 255),   qRgb(0, 255, 255), qRgb(255, 255, 255),
};

// Points outside the icon are ignored, so drawing code may run over the edge. Only the low four
// bits of the index are kept, and the pixel becomes opaque.
void IndexedIcon::Set(int X, int Y, uint8_t Index)
{
    if (X < 0 || Y < 0 || X >= kIconSize || Y >= kIconSize)
        return;
    Pixels[size_t(Y * kIconSize + X)] = Index & 0x0F;
    Transparent[size_t(Y * kIconSize + X)] = false;
}

namespace {

constexpr uint32_t kDirSize = 6;
constexpr uint32_t kEntrySize = 16;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kPaletteSize = 16 * 4;
constexpr uint32_t kXorRowBytes = kIconSize * 4 / 8;              // 16, already a multiple of 4
constexpr uint32_t kAndRowBytes = (kIconSize + 31) / 32 * 4;       // 4
constexpr uint32_t kXorBytes = kXorRowBytes * kIconSize;
constexpr uint32_t kAndBytes = kAndRowBytes * kIconSize;
// Comes to 40 + 64 + 512 + 128 = 744 bytes.
constexpr uint32_t kImageBytes = kInfoHeaderSize + kPaletteSize + kXorBytes + kAndBytes;

} // namespace

std::vector<uint8_t> EncodeIco4(const IndexedIcon& Icon)
{
    LittleEndianWriter out;
    out.U16(0);  // reserved
    out.U16(1);  // resource type: icon
    out.U16(1);  // one image

    out.U8(kIconSize);
    out.U8(kIconSize);
    out.U8(16);  // colours in the palette
    out.U8(0);
    out.U16(1);  // planes
    out.U16(4);  // bits per pixel
    out.U32(kImageBytes);
    // The image follows the directory and its single entry directly, at offset 22.
    out.U32(kDirSize + kEntrySize);

    out.U32(kInfoHeaderSize);
    out.I32(kIconSize);
    out.I32(kIconSize * 2);  // the colour bits and the mask, stacked
    out.U16(1);
    out.U16(4);
    out.U32(0);
    out.U32(kXorBytes + kAndBytes);
    out.I32(0);
    out.I32(0);
    out.U32(0);
    out.U32(0);

    for (QRgb colour : kStandardPalette) {
        out.U8(uint8_t(qBlue(colour)));
        out.U8(uint8_t(qGreen(colour)));
        out.U8(uint8_t(qRed(colour)));
        out.U8(0);
    }

    // Transparent pixels are black in the colour bits, so that the AND-then-XOR rule leaves
    // the desktop untouched under them.
    for (int y = kIconSize - 1; y >= 0; --y) {
        // Takes two pixels per byte; reading at + 1 stays within the row because the icon size is
        // even.
        for (int x = 0; x < kIconSize; x += 2) {
            const size_t at = size_t(y * kIconSize + x);
            const uint8_t left = Icon.Transparent[at] ? 0 : Icon.Pixels[at];
            const uint8_t right = Icon.Transparent[at + 1] ? 0 : Icon.Pixels[at + 1];
            // The left pixel goes into the high half: indices 3 and 10 give 0x3A.
            out.U8(uint8_t(left << 4 | right));
        }
    }
    for (int y = kIconSize - 1; y >= 0; --y) {
        for (uint32_t byte = 0; byte < kAndRowBytes; ++byte) {
            uint8_t bits = 0;
            for (int bit = 0; bit < 8; ++bit) {
                const int x = int(byte) * 8 + bit;
                // A set bit means transparent, and the highest bit is the leftmost pixel: x = 10
                // is bit 0x20 of the second byte.
                if (x < kIconSize && Icon.Transparent[size_t(y * kIconSize + x)])
                    bits |= uint8_t(0x80 >> bit);
            }
            out.U8(bits);
        }
    }
    return out.Take();
}
