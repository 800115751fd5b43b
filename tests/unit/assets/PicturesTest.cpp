// The built-in banner, the icon and the demo pictures, read byte by byte: every header field
// the form description and the system rely on, and the layout the bands are placed against.
#include "AssetBytes.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <unistd.h>

namespace {

const std::filesystem::path kAssets = std::filesystem::path(VP_SOURCE_DIR) / "assets";
// The tool as built, not an installed one: the tests at the end run it and compare its output with
// the kept assets.
const std::string kMakeAssets = std::string(VP_BINARY_DIR) + "/bin/makeassets";

// One number in a file header: Offset and Size are in bytes, and Value is what those bytes give
// when read lowest byte first. Name appears only in failure messages.
struct Field {
    const char* Name;
    size_t Offset;
    int Size;
    uint32_t Value;
};

void ExpectFields(const std::vector<uint8_t>& Bytes, std::initializer_list<Field> Fields)
{
    // These checks don't stop at the first mismatch, so a damaged header is reported field by
    // field.
    for (const Field& f : Fields)
        EXPECT_EQ(LittleEndian(Bytes, f.Offset, f.Size), f.Value) << f.Name;
}

void ExpectBannerHeader(const std::vector<uint8_t>& Bytes)
{
    // 54 header bytes plus 188 rows of 2236 make 420422. The check is fatal to protect the reads
    // below, but it leaves this helper only, and the calling test continues.
    ASSERT_EQ(Bytes.size(), 420422u);
    // The signature is read as one number, so 'B' sits in the low byte and 'M' in the high one:
    // 0x4D42.
    ExpectFields(Bytes, {
        {"signature", 0, 2, 'B' | 'M' << 8},
        {"file size", 2, 4, 420422},
        {"reserved", 6, 4, 0},
        {"pixel data offset", 10, 4, 54},
        {"header size", 14, 4, 40},
        {"width", 18, 4, 745},
        {"height (positive: bottom row first)", 22, 4, 188},
        {"planes", 26, 2, 1},
        {"bits per pixel", 28, 2, 24},
        {"compression", 30, 4, 0},
        {"pixel data size", 34, 4, 420368},
        {"horizontal resolution", 38, 4, 11811},
        {"vertical resolution", 42, 4, 11811},
        {"colours used", 46, 4, 0},
        {"colours important", 50, 4, 0},
    });
    // A row has 745 * 3 = 2235 colour bytes, and BMP rows are padded to a multiple of four, so one
    // filler byte follows at index 2235 of each row.
    for (size_t row = 0; row < 188; ++row)
        ASSERT_EQ(Bytes[54 + row * 2236 + 2235], 0) << "filler byte of stored row " << row;
}

struct AreaTone {
    double Mean = 0, Deviation = 0, Brightest = 0;
};

// Gathers everything in one pass over columns Left to Left + Width - 1 and the rows likewise. The
// deviation is the root of the mean square less the squared mean: for luminances 0 and 100 that is
// 5000 - 2500, so 50. The area must not be empty, as the sums are divided by its pixel count.
AreaTone Measure(const BannerBytes& Picture, int Left, int Top, int Width, int Height)
{
    AreaTone tone;
    double sum = 0, squares = 0;
    for (int y = Top; y < Top + Height; ++y) {
        for (int x = Left; x < Left + Width; ++x) {
            const double l = Picture.Pixel(x, y).Luminance();
            sum += l;
            squares += l * l;
            tone.Brightest = std::max(tone.Brightest, l);
        }
    }
    const double n = double(Width) * Height;
    tone.Mean = sum / n;
    // In an even area, rounding can push the difference slightly below zero, and the root would
    // then be NaN. The clamp makes it 0.
    tone.Deviation = std::sqrt(std::max(0.0, squares / n - tone.Mean * tone.Mean));
    return tone;
}

// Yellow and orange band text stays legible only over a dark, even ground.
void ExpectQuiet(const BannerBytes& Picture, int Left, int Top, int Width, int Height, const std::string& What)
{
    const AreaTone tone = Measure(Picture, Left, Top, Width, Height);
    EXPECT_LT(tone.Mean, 60) << What;
    EXPECT_LT(tone.Deviation, 12) << What;
    // Needed beside the other two limits: in an area of 475 by 49 pixels a single bright one
    // hardly moves the mean or the deviation.
    EXPECT_LT(tone.Brightest, 140) << What;
}

// The process id keeps parallel runs apart, and each caller passes its own Name. Leftovers under
// the same name are removed first, so a test can't mistake an old file for fresh output. The
// caller deletes the folder when done.
std::filesystem::path FreshFolder(const std::string& Name)
{
    const auto folder = std::filesystem::temp_directory_path() / ("vp-assets-" + Name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

// The tool's output is discarded, so only the status tells how it went. On POSIX this is a wait
// status, not the plain exit code, so compare it with 0 only.
int Shell(const std::string& Command)
{
    return std::system((Command + " >/dev/null 2>&1").c_str());
}

TEST(BannerTest, HeaderFieldsAreExact)
{
    ExpectBannerHeader(ReadBytes(kAssets / "banner.bmp"));
}

TEST(BannerTest, StripsHaveTheirColoursOnTheirExactRows)
{
    const BannerBytes banner(ReadBytes(kAssets / "banner.bmp"));
    using Test = std::function<bool(Rgb)>;
    // First and Last are rows counted from the top, both included. Each row is sampled at the
    // listed columns only.
    struct Strip {
        const char* Name;
        int First, Last;
        std::vector<int> Columns;  // away from the globe, the backdrop and the box
        Test Colour;
    };
    // The colour tests compare channels with each other instead of naming exact values, so shading
    // within a strip passes. For red 20, green 60 and blue 50, green is above 35, blue above 30
    // and both below 128, which counts as teal green.
    const Test tealGreen = [](Rgb c) { return c.G > c.R + 15 && c.B > c.R + 10 && std::max(c.G, c.B) < 128; };
    // Red must be more than three times each other channel: 120 passes with 30 beside it but not
    // with 40.
    const Test darkRed = [](Rgb c) { return c.R > 50 && c.R < 180 && c.R > 3 * c.G && c.R > 3 * c.B; };
    const Test brown = [](Rgb c) { return c.R > c.G && c.G > c.B && c.R < 200; };
    const Test black = [](Rgb c) { return c.R == 0 && c.G == 0 && c.B == 0; };
    const Test green = [](Rgb c) { return c.G > c.R && c.G > c.B; };
    const Test blue = [](Rgb c) { return c.B > c.R && c.B > c.G; };
    const Test redBrown = [](Rgb c) { return c.R > c.G && c.G >= c.B && c.R < 140; };
    // The strips follow each other without a gap from row 0 to 187, and column 0 is sampled in
    // each. Moving an edge by one row therefore means changing two neighbouring entries.
    const Strip strips[] = {
        {"top strip", 0, 20, {0, 140, 400, 744}, tealGreen},
        {"red line", 21, 24, {0, 140, 400, 744}, darkRed},
        {"stone field", 25, 128, {0, 8}, brown},
        {"stone field above the credits", 25, 100, {140, 145}, brown},
        {"black rule", 129, 129, {0, 100, 372, 600, 744}, black},
        {"green strip above the bar", 130, 150, {0, 140, 250, 744}, green},
        {"blue bar", 151, 157, {0, 140, 250, 744}, blue},
        {"green strip below the bar", 158, 178, {0, 140, 250, 744}, green},
        {"bottom edge", 179, 187, {0, 140, 250, 744}, redBrown},
    };
    for (const Strip& s : strips)
        for (int y = s.First; y <= s.Last; ++y)
            for (int x : s.Columns) {
                const Rgb c = banner.Pixel(x, y);
                EXPECT_TRUE(s.Colour(c)) << s.Name << " at column " << x << ", row " << y << ": " << c.R << "," << c.G
                                         << "," << c.B;
            }
    // The table samples the rule at five columns; here the full width is checked. The check is
    // fatal, so a broken rule gives one message and not hundreds.
    for (int x = 0; x < BannerBytes::kWidth; ++x)
        ASSERT_TRUE(black(banner.Pixel(x, 129))) << "the black rule is broken at column " << x;
}

TEST(BannerTest, TitleSitsOnABlackBackdropAndTheLowerBoxDarkensTheStrip)
{
    const BannerBytes banner(ReadBytes(kAssets / "banner.bmp"));
    // The backdrop must be exactly black from column 150 to the right edge, in the five rows above
    // the title.
    for (int y = 27; y <= 31; ++y)
        for (int x = 150; x < BannerBytes::kWidth; ++x)
            ASSERT_EQ(banner.Pixel(x, y).Luminance(), 0) << "backdrop above the title at " << x << "," << y;
    // One bright pixel is enough to pass: this shows that letters are there, not what they say.
    EXPECT_GT(Measure(banner, 150, 33, 571, 47).Brightest, 200) << "light title letters";
    // A mean above zero means the black backdrop doesn't cover columns 144 to 146.
    EXPECT_GT(Measure(banner, 144, 26, 3, 20).Mean, 0) << "stone to the left of the backdrop";

    for (int x = 300; x <= 700; ++x)
        ASSERT_EQ(banner.Pixel(x, 130).Luminance(), 0) << "the box's outline at column " << x;
    // Both areas span rows 135 to 174, so they cross the same green and blue strips and differ
    // only in the box. If the mean outside is 50, the mean inside must be below 30.
    const double outside = Measure(banner, 0, 135, 250, 40).Mean;
    const double inside = Measure(banner, 270, 135, 450, 40).Mean;
    EXPECT_LT(inside, 0.6 * outside);
    ExpectQuiet(banner, 262, 132, 475, 49, "lower band over the built-in picture");
}

TEST(IconTest, HasTheExactIcoLayout)
{
    const std::vector<uint8_t> ico = ReadBytes(kAssets / "mainicon.ico");
    // A 22-byte directory and 744 image bytes. The image is a 40-byte header, 64 bytes of palette,
    // 512 of colour and 128 of mask.
    ASSERT_EQ(ico.size(), 766u);
    ExpectFields(ico, {
        {"reserved", 0, 2, 0}, {"type: icon", 2, 2, 1}, {"image count", 4, 2, 1},
        {"width", 6, 1, 32}, {"height", 7, 1, 32}, {"palette colours", 8, 1, 16}, {"entry reserved", 9, 1, 0},
        {"planes", 10, 2, 1}, {"bits per pixel", 12, 2, 4}, {"image bytes", 14, 4, 744}, {"image offset", 18, 4, 22},
        {"header size", 22, 4, 40}, {"header width", 26, 4, 32}, {"header height: colour bits and mask", 30, 4, 64},
        {"header planes", 34, 2, 1}, {"header bits per pixel", 36, 2, 4}, {"compression", 38, 4, 0},
    });
    // Read lowest byte first, a stored blue, green, red, 0 becomes 0x00RRGGBB, the form used here.
    // The counts below rely on the order: entry 11 is yellow and entry 12 blue.
    const uint32_t standard[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
                                   0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    for (size_t i = 0; i < 16; ++i)  // stored blue, green, red, 0
        EXPECT_EQ(LittleEndian(ico, 62 + i * 4, 4), standard[i]) << "palette entry " << i;

    // The palette starts at 22 + 40 = 62, so the colour bits start at 126 and the mask at 638.
    // Rows take 16 and 4 bytes, already multiples of four, so neither part has filler bytes.
    const size_t colourBits = 62 + 64, maskBits = colourBits + 32 * 16;
    int transparent = 0, yellow = 0, blue = 0;
    for (int row = 0; row < 32; ++row) {
        for (int x = 0; x < 32; ++x) {
            const uint8_t packed = ico[colourBits + size_t(row) * 16 + size_t(x / 2)];
            // Two pixels share a byte, the left one in the high half: x = 5 is the low half of
            // byte 2.
            const int index = x % 2 ? packed & 0x0F : packed >> 4;
            // The mask has one bit per pixel, leftmost highest, and a set bit means see-through.
            // For x = 10 it is bit 0x20 of byte 1.
            const bool clear = ico[maskBits + size_t(row) * 4 + size_t(x / 8)] & (0x80 >> (x % 8));
            transparent += clear;
            // Classic icon drawing masks the background and then XORs the colour in, so any colour
            // but black would tint or invert what shows through.
            if (clear) {
                EXPECT_EQ(index, 0) << "a see-through pixel must be black in the colour bits";
            }
            yellow += index == 11;
            blue += index == 12;
        }
    }
    // Rows are stored bottom first, but these totals don't depend on their order. The limits are
    // loose so that small changes to the drawing still pass.
    EXPECT_GT(transparent, 50);
    EXPECT_LT(transparent, 32 * 32 / 2);
    EXPECT_GT(yellow, 20) << "lit windows";
    EXPECT_GT(blue, 100) << "blue towers";
}

TEST(IconTest, QtReadsItWithItsMask)
{
    const QImage icon(QString::fromStdString((kAssets / "mainicon.ico").string()));
    ASSERT_FALSE(icon.isNull()) << "the ico image plugin did not read the file";
    EXPECT_EQ(icon.size(), QSize(32, 32));
    EXPECT_TRUE(icon.hasAlphaChannel());
    EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0) << "the corner is see-through";
    // qRgb sets full alpha, so this also proves the pixel is opaque.
    EXPECT_EQ(icon.pixel(14, 8), qRgb(0, 0, 255)) << "a lit face of the tallest tower";
}

std::string TextOf(const std::filesystem::path& File)
{
    const std::vector<uint8_t> bytes = ReadBytes(File);
    return std::string(bytes.begin(), bytes.end());
}

// The icon is set pixel by pixel and comes out the same everywhere. The banner's letters
// are rasterized by Qt from font files: its bytes can be compared only where the Qt release
// and the font files are those it was painted with.
TEST(MakeAssetsTest, KeptAssetsAreWhatTheToolPaints)
{
    const auto folder = FreshFolder("built-in");
    ASSERT_EQ(Shell(kMakeAssets + " " + folder.string()), 0);
    // The vectors are compared inside EXPECT_TRUE so that a mismatch prints the advice below and
    // not the bytes.
    EXPECT_TRUE(ReadBytes(folder / "mainicon.ico") == ReadBytes(kAssets / "mainicon.ico"))
        << "mainicon.ico in assets/ is stale: rebuild the target regenerate-assets";
    // Each folder holds a note of what its banner was painted with. Only if both notes are equal
    // can the banner bytes be expected to match.
    const std::string kept = TextOf(kAssets / "painted-with.txt"), here = TextOf(folder / "painted-with.txt");
    const bool comparable = kept == here;
    if (comparable) {
        EXPECT_TRUE(ReadBytes(folder / "banner.bmp") == ReadBytes(kAssets / "banner.bmp"))
            << "banner.bmp in assets/ is stale: rebuild the target regenerate-assets";
    }
    // Must come before the skip, which returns from the test at once. A failed icon comparison
    // above still counts, as a skip doesn't override a failure.
    std::filesystem::remove_all(folder);
    if (!comparable)
        GTEST_SKIP() << "banner.bmp was painted with\n" << kept << "and would be painted here with\n" << here
                     << "so a fresh one cannot match it byte for byte; BannerTest checks its properties";
}

// Every size is the ICO's picture: whole multiples pixel for pixel, the sizes in between
// scaled, still see-through at the corner and blue on the tallest tower.
TEST(MakeAssetsTest, ThemeIconsAreTheIconAtEachSize)
{
    const auto folder = FreshFolder("icons");
    ASSERT_EQ(Shell(kMakeAssets + " --icons " + folder.string()), 0);
    // Both sides are converted to one format, so pixel values can be compared directly whatever
    // format each plugin delivers.
    const QImage ico = QImage(QString::fromStdString((kAssets / "mainicon.ico").string())).convertToFormat(QImage::Format_ARGB32);
    for (int size : {16, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(size);
        const auto file = folder / (std::to_string(size) + "x" + std::to_string(size)) / "apps" / "vestra-promo.png";
        const QImage png = QImage(QString::fromStdString(file.string())).convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(png.size(), QSize(size, size)) << file;
        EXPECT_EQ(qAlpha(png.pixel(0, 0)), 0);
        // The tower pixel (14, 8) is scaled to the size: (21, 12) at 48 and (7, 4) at 16.
        // Multiplying first matters, as 14 / 32 alone would be 0.
        const QRgb tower = png.pixel(14 * size / 32, 8 * size / 32);
        // Scaling may blend neighbouring colours, so blue only has to dominate here.
        EXPECT_GT(qBlue(tower), 2 * std::max(qRed(tower), qGreen(tower))) << "the tallest tower is blue";
        // Holds for 32, 64, 128 and 256, where each icon pixel becomes a square block. At 64 the
        // scale is 2, so columns 28 and 29 both come from column 14. Sizes 16 and 48 have no such
        // exact mapping.
        if (size % 32 == 0) {
            const int scale = size / 32;
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x)
                    ASSERT_EQ(png.pixel(x, y), ico.pixel(x / scale, y / scale)) << x << "," << y;
        }
    }
    std::filesystem::remove_all(folder);
}

TEST(MakeAssetsTest, DemoPicturesAreBannersWithQuietBandAreas)
{
    const auto folder = FreshFolder("demo");
    ASSERT_EQ(Shell(kMakeAssets + " --demo " + folder.string()), 0);
    // Empty in the first round, so the comparison below passes then; in the second round it holds
    // the first picture.
    std::vector<uint8_t> first;
    for (const char* name : {"vestra_pallete_orlim9.bmp", "vestra_Flyer_Blue_Green_worldLOGO.bmp"}) {
        SCOPED_TRACE(name);
        const std::vector<uint8_t> bytes = ReadBytes(folder / name);
        ExpectBannerHeader(bytes);
        const BannerBytes picture(bytes);
        ExpectQuiet(picture, 332, 18, 399, 25, "top band");
        ExpectQuiet(picture, 262, 132, 475, 49, "lower band");
        // Measured over the whole picture, where the spread must exceed 30, while the band areas
        // within it must stay below 12.
        EXPECT_GT(Measure(picture, 0, 0, 745, 188).Deviation, 30) << "a picture, not a plain fill";
        EXPECT_NE(bytes, first) << "the two pictures differ";
        first = bytes;
    }
    // The successful run above shows that the tool starts, so a failure here comes from the
    // missing argument.
    EXPECT_NE(Shell(kMakeAssets), 0) << "a missing folder is a usage error";
    std::filesystem::remove_all(folder);
}

} // namespace
