// The decoder on small crafted files: every variant it reads, and every way a header can
// be refused.
#include "platform/graphics/BmpDecoder.h"

#include "BmpBuilder.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>

namespace {

constexpr uint32_t K = 0xFF000000; // black: pixels the file does not give
constexpr uint32_t W = 0xFFFFFFFF;
// These are entries 1, 2 and 3 of kRgbTable with the alpha byte set to opaque, as the decoder
// returns them.
constexpr uint32_t A = 0xFFAA0000, B = 0xFF00BB00, C = 0xFF0000CC;

struct VariantCase {
    const char* Name;
    BmpSpec Spec;
    std::vector<uint32_t> Expected; // top row first
};

// ColorsUsed follows the size of the table, so a short table is declared as short. A core header
// has no such field, and there it is set back to 0.
BmpSpec Spec(uint32_t HeaderSize, int32_t Width, int32_t Height, uint16_t BitCount, uint32_t Compression,
             std::vector<uint32_t> Palette, std::vector<uint32_t> Masks, std::vector<uint8_t> Pixels)
{
    BmpSpec spec;
    spec.HeaderSize = HeaderSize;
    spec.Width = Width;
    spec.Height = Height;
    spec.BitCount = BitCount;
    spec.Compression = Compression;
    spec.ColorsUsed = uint32_t(Palette.size());
    spec.Palette = std::move(Palette);
    spec.Masks = std::move(Masks);
    spec.Pixels = std::move(Pixels);
    if (HeaderSize == 12)
        spec.ColorsUsed = 0;
    return spec;
}

// Entry 0 is dark grey and not black, so a pixel painted with index 0 can be told from one the
// file never gave.
const std::vector<uint32_t> kRgbTable = {0x111111, 0xAA0000, 0x00BB00, 0x0000CC};

class Variants : public testing::TestWithParam<VariantCase> { };

TEST_P(Variants, DecodeToTheExpectedPixels)
{
    const VariantCase& c = GetParam();
    const BmpImage image = BmpDecoder::DecodeFile(BuildBmp(c.Spec));
    EXPECT_EQ(image.Width, c.Spec.Width);
    // A negative height marks rows stored from the top down; the image reports the plain number of
    // rows.
    EXPECT_EQ(image.Height, std::abs(c.Spec.Height));
    EXPECT_EQ(image.Pixels, c.Expected);
}

// Pixels are listed as stored, the expected colours from the top row down. In the 5-5-5 case the
// bytes 0x10, 0x42 form 0x4210, which is 16 of 31 in each channel and widens to 0x84. In the first
// run-length case, 3,1 paints three pixels of the bottom row, the delta 0,2,0,1 keeps x at 3 and
// moves up a row, 1,2 paints one pixel there, and 0,0 goes to the top row. There 0,3 copies the
// indices 2, 3, 2, followed by a pad byte to keep the codes at even offsets.
INSTANTIATE_TEST_SUITE_P(Bmp, Variants, testing::Values(
    VariantCase {"OneBitLeftmostBitFirstRowsPadded",
        Spec(40, 10, 1, 1, 0, {0x000000, 0xFFFFFF}, {}, {0b10110000, 0b01000000, 0, 0}),
        {W, K, W, W, K, K, K, K, K, W}},
    VariantCase {"FourBitsShortTableIndicesPastItBlack",
        Spec(40, 3, 1, 4, 0, {0xAA0000, 0x00BB00}, {}, {0x01, 0x50, 0, 0}),
        {A, B, K}},
    VariantCase {"EightBitsBottomUp",
        Spec(40, 2, 2, 8, 0, kRgbTable, {}, {1, 2, 0, 0, 3, 200, 0, 0}),
        {C, K, A, B}},
    VariantCase {"TwentyFourBitsBottomUpPadded",
        Spec(40, 1, 2, 24, 0, {}, {}, {0x01, 0x02, 0x03, 0, 0x0A, 0x0B, 0x0C, 0}),
        {0xFF0C0B0A, 0xFF030201}},
    VariantCase {"TwentyFourBitsTopDown",
        Spec(40, 1, -2, 24, 0, {}, {}, {0x01, 0x02, 0x03, 0, 0x0A, 0x0B, 0x0C, 0}),
        {0xFF030201, 0xFF0C0B0A}},
    VariantCase {"SixteenBitsDefault555WidenedToFullRange",
        Spec(40, 3, 1, 16, 0, {}, {}, {0xFF, 0x7F, 0x1F, 0x00, 0x10, 0x42, 0, 0}),
        {W, 0xFF0000FF, 0xFF848484}},
    VariantCase {"SixteenBits565MasksAfterInfoHeader",
        Spec(40, 2, 1, 16, 3, {}, {0xF800, 0x07E0, 0x001F}, {0x00, 0xF8, 0xE0, 0x07}),
        {0xFFFF0000, 0xFF00FF00}},
    VariantCase {"ThirtyTwoBitsDefaultIgnoresTopByte",
        Spec(40, 1, 1, 32, 0, {}, {}, {0x33, 0x22, 0x11, 0x99}),
        {0xFF112233}},
    VariantCase {"ThirtyTwoBitsV5TenBitChannels",
        Spec(124, 1, 1, 32, 3, {}, {0x3FF00000, 0x000FFC00, 0x000003FF}, {0x00, 0x00, 0xF8, 0x3F}),
        {0xFFFF8000}},
    VariantCase {"CoreHeaderThreeByteTable",
        Spec(12, 2, 1, 1, 0, {0x102030, 0x405060}, {}, {0b01000000, 0, 0, 0}),
        {0xFF102030, 0xFF405060}},
    VariantCase {"V2HeaderMasksInside",
        Spec(52, 1, 1, 16, 3, {}, {0xF800, 0x07E0, 0x001F}, {0x1F, 0x00, 0, 0}),
        {0xFF0000FF}},
    VariantCase {"V3HeaderReversedChannels",
        Spec(56, 1, 1, 32, 3, {}, {0x0000FF, 0x00FF00, 0xFF0000}, {0x11, 0x22, 0x33, 0x00}),
        {0xFF112233}},
    VariantCase {"V4HeaderMasksUnusedWithoutBitFields",
        Spec(108, 1, 1, 32, 0, {}, {0x0000FF, 0x00FF00, 0xFF0000}, {0x33, 0x22, 0x11, 0x00}),
        {0xFF112233}},
    // Run, delta one row up, run, end of line, absolute run with its pad byte, end.
    VariantCase {"Rle8RunsDeltaEndOfLineAbsolute",
        Spec(40, 4, 3, 8, 1, kRgbTable, {},
             {3, 1, 0, 2, 0, 1, 1, 2, 0, 0, 0, 3, 2, 3, 2, 0, 0, 1}),
        {B, C, B, K, K, K, K, B, A, A, A, K}},
    // A run past the right edge is cut there; it does not spill into the next row.
    VariantCase {"Rle8RunPastTheRowIsCut",
        Spec(40, 2, 2, 8, 1, kRgbTable, {}, {5, 1, 0, 0, 1, 2, 0, 1}),
        {B, K, A, A}},
    VariantCase {"Rle4AlternatingNibblesAndAbsolute",
        Spec(40, 5, 2, 4, 2, kRgbTable, {}, {5, 0x12, 0, 0, 0, 3, 0x31, 0x20, 0, 1}),
        {C, A, B, K, K, A, B, A, B, A}},
    // The codes stop early: the rows they never reach are black.
    VariantCase {"Rle8EndsWithoutEndOfBitmap",
        Spec(40, 2, 2, 8, 1, kRgbTable, {}, {2, 3}),
        {K, K, C, C}},
    // Only whole rows count: the cut row and those after it (above it) are black.
    VariantCase {"PixelDataCutInsideARow",
        Spec(40, 1, 3, 24, 0, {}, {}, {0x01, 0x02, 0x03, 0, 0x0A, 0x0B}),
        {K, K, 0xFF030201}},
    VariantCase {"TopDownPixelDataCutInHalf",
        Spec(40, 1, -4, 8, 0, kRgbTable, {}, {1, 0, 0, 0, 2, 0, 0, 0}),
        {A, B, K, K}}),
    [](const testing::TestParamInfo<VariantCase>& info) { return std::string(info.param.Name); });

// A good 2 x 2, 8-bit picture with a 2-entry table; each failure case spoils one thing.
std::vector<uint8_t> GoodFile()
{
    // The file is 70 bytes long: 14 of file header, 40 of info header and 8 of colour table, so
    // the pixels start at 62, with two rows of 4 bytes each. The cut sizes and patch offsets below
    // rely on this layout.
    return BuildBmp(Spec(40, 2, 2, 8, 0, {0x000000, 0xFFFFFF}, {}, {0, 1, 0, 0, 1, 0, 0, 0}));
}

// Overwrites Size bytes in little-endian order in a copy of the file, so calls can be nested to
// change several fields. The range has to lie inside the file, as nothing here checks it.
std::vector<uint8_t> Patched(std::vector<uint8_t> File, size_t Offset, uint64_t Value, int Size)
{
    for (int i = 0; i < Size; ++i)
        File[Offset + size_t(i)] = uint8_t(Value >> (8 * i));
    return File;
}

// A size above the length of the file would add zero bytes instead of cutting.
std::vector<uint8_t> Cut(std::vector<uint8_t> File, size_t Size)
{
    File.resize(Size);
    return File;
}

// Offsets of the info header's fields in the file.
enum : size_t { kWidthAt = 18, kHeightAt = 22, kPlanesAt = 26, kBitCountAt = 28, kCompressionAt = 30 };

// Only constructs the decoder and never decodes, so every message tested through it comes from the
// constructor. A file that passes gives "accepted", which matches neither message.
std::string FailureOf(const std::vector<uint8_t>& File)
{
    try {
        BmpDecoder decoder(File);
    } catch (const Exception& e) {
        return e.Message();
    }
    return "accepted";
}

// A header that makes no sense gives the first message, and a file too short for what it needs
// mostly gives the second. A file cut inside the info header counts as invalid, not as a read
// error.
constexpr const char* kInvalid = "Bitmap image is not valid";
constexpr const char* kReadError = "Stream read error";

struct FailureCase {
    const char* Name;
    std::vector<uint8_t> File;
    const char* Message;
};

class Failures : public testing::TestWithParam<FailureCase> { };

TEST_P(Failures, RaiseTheUsersMessage)
{
    EXPECT_EQ(FailureOf(GetParam().File), GetParam().Message);
}

std::vector<uint8_t> FileWith(BmpSpec Spec) { return BuildBmp(Spec); }

// Fills the signature up to 64 bytes with zeros, enough for both headers, so that the file is not
// refused merely for being short.
std::vector<uint8_t> Named(std::string Head)
{
    Head.resize(64, '\0');
    return Bytes(Head);
}

// Most rows spoil one field of the good file. The sizes follow its layout: cutting at 58 ends
// inside the colour table, which runs from 54 to 62, and cutting at 62 leaves no pixel data. The
// masks follow the header from 54 to 66, so 60 cuts into them. 16384 x 4097 pixels at 4 bytes each
// are 268500992 bytes, one row above the limit of 268435456. Of the bad masks, 0xF00F has a gap
// between its bits, and 0x1F0000 lies above a 16-bit pixel.
INSTANTIATE_TEST_SUITE_P(Bmp, Failures, testing::Values(
    FailureCase {"OneByte", Bytes("B"), kReadError},
    FailureCase {"ThirteenBytes", Cut(GoodFile(), 13), kReadError},
    FailureCase {"FileHeaderOnly", Cut(GoodFile(), 14), kInvalid},
    FailureCase {"NoBmSignature", Patched(GoodFile(), 0, 'X', 1), kInvalid},
    FailureCase {"PngBytes", Named(std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)), kInvalid},
    FailureCase {"JpegBytes", Named(std::string("\xFF\xD8\xFF\xE0\0\x10JFIF\0", 11)), kInvalid},
    FailureCase {"HeaderSize64", Patched(GoodFile(), 14, 64, 4), kInvalid},
    FailureCase {"HeaderSize66", Patched(GoodFile(), 14, 66, 4), kInvalid},
    FailureCase {"HeaderLongerThanFile", Patched(GoodFile(), 14, 124, 4), kInvalid},
    FailureCase {"Planes2", Patched(GoodFile(), kPlanesAt, 2, 2), kInvalid},
    FailureCase {"Planes0", Patched(GoodFile(), kPlanesAt, 0, 2), kInvalid},
    FailureCase {"BitCount7", Patched(GoodFile(), kBitCountAt, 7, 2), kInvalid},
    FailureCase {"BitCount0", Patched(GoodFile(), kBitCountAt, 0, 2), kInvalid},
    FailureCase {"BitCount2", Patched(GoodFile(), kBitCountAt, 2, 2), kInvalid},
    FailureCase {"Rle4With8Bits", Patched(GoodFile(), kCompressionAt, 2, 4), kInvalid},
    FailureCase {"Rle8With4Bits", Patched(Patched(GoodFile(), kCompressionAt, 1, 4), kBitCountAt, 4, 2), kInvalid},
    FailureCase {"BitFieldsWith8Bits", Patched(GoodFile(), kCompressionAt, 3, 4), kInvalid},
    FailureCase {"JpegCompression", Patched(GoodFile(), kCompressionAt, 4, 4), kInvalid},
    FailureCase {"CoreHeaderWith32Bits", FileWith(Spec(12, 1, 1, 32, 0, {}, {}, {0, 0, 0, 0})), kInvalid},
    FailureCase {"WidthZero", Patched(GoodFile(), kWidthAt, 0, 4), kInvalid},
    FailureCase {"WidthNegative", Patched(GoodFile(), kWidthAt, uint32_t(-2), 4), kInvalid},
    FailureCase {"HeightZero", Patched(GoodFile(), kHeightAt, 0, 4), kInvalid},
    FailureCase {"Width32768", Patched(GoodFile(), kWidthAt, 32768, 4), kInvalid},
    FailureCase {"HeightMinus32768", Patched(GoodFile(), kHeightAt, uint32_t(-32768), 4), kInvalid},
    FailureCase {"HeightMostNegative", Patched(GoodFile(), kHeightAt, uint32_t(INT32_MIN), 4), kInvalid},
    FailureCase {"PixelsPast256MiB", Patched(Patched(GoodFile(), kWidthAt, 16384, 4), kHeightAt, 4097, 4), kInvalid},
    FailureCase {"TopDownRunLength", FileWith(Spec(40, 1, -1, 8, 1, {0}, {}, {0, 1})), kInvalid},
    FailureCase {"MaskWithAGap", FileWith(Spec(40, 1, 1, 16, 3, {}, {0xF00F, 0x00F0, 0}, {0, 0, 0, 0})), kInvalid},
    FailureCase {"MaskPastThePixel", FileWith(Spec(40, 1, 1, 16, 3, {}, {0x1F0000, 0x07E0, 0x1F}, {0, 0, 0, 0})), kInvalid},
    FailureCase {"PixelOffsetInsideTheHeader", Patched(GoodFile(), 10, 40, 4), kInvalid},
    FailureCase {"ColourTableCutShort", Cut(GoodFile(), 58), kReadError},
    FailureCase {"MasksCutShort", Cut(FileWith(Spec(40, 1, 1, 16, 3, {}, {0xF800, 0x07E0, 0x1F}, {0, 0, 0, 0})), 60), kReadError},
    FailureCase {"EndsBeforeItsPixelData", Cut(GoodFile(), 62), kReadError},
    FailureCase {"PixelOffsetPastTheEnd", Patched(GoodFile(), 10, 5000, 4), kReadError}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.Name); });

TEST(BmpHeader, CutAtAnyPointShortOfTheHeaderIsNotValid)
{
    // The lengths 14 to 53 hold the whole file header but not the whole info header, while 1 to 13
    // fall short of the file header, and the message changes exactly there.
    const auto good = GoodFile();
    for (size_t size = 14; size < 14 + 40; ++size)
        EXPECT_EQ(FailureOf(Cut(good, size)), kInvalid) << size << " bytes";
    for (size_t size = 1; size < 14; ++size)
        EXPECT_EQ(FailureOf(Cut(good, size)), kReadError) << size << " bytes";
}

TEST(BmpHeader, LargestPictureIsAcceptedWithoutAllocating)
{
    // 8192 x 8192 pixels take exactly the 256 MiB allowed; one more row is refused.
    auto file = Patched(Patched(GoodFile(), kWidthAt, 8192, 4), kHeightAt, 8192, 4);
    // The file still holds only 8 bytes of pixels, less than one row of this width, and yet the
    // constructor accepts it. Decode is not called, because it would need the full 256 MiB buffer.
    const BmpDecoder decoder(file);
    EXPECT_EQ(decoder.PixelCount(), size_t(8192) * 8192);
    EXPECT_EQ(FailureOf(Patched(file, kHeightAt, 8193, 4)), kInvalid);
}

TEST(BmpHeader, ColourTableLongerThanTheIndicesReachIsReadAsFarAsNeeded)
{
    // 300 entries for 8 bits: the table itself is there, the pixels follow it.
    std::vector<uint32_t> table(300, 0x123456);
    // Index 255 is the highest that 8 bits can give, so the entries from 256 on are never used.
    // The pixels start after all 300 entries, at 14 + 40 + 1200 = 1254, and not after the first
    // 256.
    const auto image = BmpDecoder::DecodeFile(BuildBmp(Spec(40, 1, 1, 8, 0, table, {}, {255, 0, 0, 0})));
    EXPECT_EQ(image.Pixels, std::vector<uint32_t> {0xFF123456});
}

TEST(BmpDecode, RefusesAPixelBufferOfAnotherSize)
{
    const BmpDecoder decoder(GoodFile());
    // The picture has 2 x 2 = 4 pixels, so a buffer of 3 has to be refused before anything is
    // written past its end.
    std::vector<uint32_t> pixels(3);
    EXPECT_THROW(decoder.Decode(pixels), std::invalid_argument);
}

} // namespace

namespace {

TEST(BmpDecode, TwentyFourBitRowsOfEveryWidthKeepEachPixel)
{
    // Widths around the four-pixel steps of the fast path, and its tail.
    for (int width : {1, 3, 4, 5, 6, 7, 8, 9, 10, 13}) {
        // Gives each pixel its own colour, so one that is skipped, doubled or moved shows up. At
        // most 12 steps in x add 0x243C54, less than the 0x405060 of one row, and the largest sum,
        // 0xA4DD14, still fits in 24 bits.
        const auto color = [](int x, int y) { return uint32_t(x * 0x030507 + y * 0x405060) & 0xFFFFFF; };
        // Three rows also test the row padding: a width of 5 takes 15 bytes and is stored in 16,
        // and a wrong row step would shift the second row and the third.
        const BmpImage image = BmpDecoder::DecodeFile(BuildBgr24(width, 3, color));
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < width; ++x)
                ASSERT_EQ(image.Pixels[size_t(y * width + x)], 0xFF000000 | color(x, y)) << width << ": " << x << "," << y;
    }
}

} // namespace
