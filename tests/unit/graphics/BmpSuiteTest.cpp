// The public BMP suite: the good files decode to their reference renderings, the
// questionable and bad ones decode or fail with one of the user's messages, and other
// decoders see the same pictures.
#include "BmpOracle.h"
#include "platform/graphics/BmpDecoder.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QRegularExpression>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

namespace {

namespace fs = std::filesystem;

// Checks BmpDecoder against the BMP suite in three ways. Files in g must match one of the
// reference images that the suite's HTML page shows for them; files in q and b must either give a
// picture of consistent size or fail with a known message; and files in all three folders are
// compared with stb_image and Qt, apart from the listed pairs. ReferencesByBitmap reads the page
// into a map from bitmap to reference images, and Difference does the comparison with a reference.
// The fixture skips each test when the suite is not on disk.
const fs::path kSuite = fs::path(VP_TESTDATA_DIR) / "bmpsuite";

// A file that cannot be opened comes back as an empty vector, so a missing page shows up later as
// a bitmap without references.
std::vector<uint8_t> ReadAll(const fs::path& Path)
{
    std::ifstream in(Path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The suite's page shows each bitmap after its reference images; a file may have more
// than one acceptable rendering.
std::map<std::string, std::vector<std::string>> ReferencesByBitmap()
{
    // The vector has no terminating zero, so the length is passed along with the pointer in the
    // conversion that follows.
    const auto page = ReadAll(kSuite / "html" / "bmpsuite.html");
    const QString html = QString::fromUtf8(reinterpret_cast<const char*>(page.data()), qsizetype(page.size()));
    std::map<std::string, std::vector<std::string>> references;
    // Reference images seen since the last bitmap; they belong to the next bitmap on the page.
    std::vector<std::string> pending;
    // Takes the src value of each img tag, whatever attributes stand before it inside the tag.
    // Being static, the pattern is built only once.
    static const QRegularExpression image(R"re(<img[^>]*src="([^"]+)")re");
    for (const auto& match : image.globalMatch(html)) {
        const std::string src = match.captured(1).toStdString();
        // The page lies in the html folder, so a path that climbs out of it is a bitmap and any
        // other is a reference image beside the page. "../g/rgb16.bmp" loses its first 3
        // characters and becomes the key "g/rgb16.bmp".
        if (src.starts_with("../")) {
            references[src.substr(3)] = pending;
            // Without this the next bitmap would also accept the references of this one.
            pending.clear();
        } else {
            pending.push_back(src);
        }
    }
    return references;
}

// The extension is compared exactly, so ".BMP" would not count. A folder that does not exist makes
// the iterator throw.
std::vector<fs::path> BitmapsIn(const char* Folder)
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(kSuite / Folder))
        if (entry.path().extension() == ".bmp")
            files.push_back(entry.path());
    // The order of a directory iterator is unspecified; sorting makes the tests visit the files in
    // the same order on each run.
    std::sort(files.begin(), files.end());
    return files;
}

// Empty when the rendering matches; else what differs first. Only opaque reference pixels
// count, since the panel shows no transparency.
std::string Difference(const BmpImage& Decoded, const QImage& Reference)
{
    // References may come in other pixel formats, such as palette ones; after this each pixel is
    // alpha, red, green and blue at 8 bits, with the colours not multiplied by alpha.
    const QImage ref = Reference.convertToFormat(QImage::Format_ARGB32);
    // Must come before the pixel loop: the loop runs over the reference's size but indexes with
    // the decoded width, so unequal sizes would read the wrong pixels or run past the end. The
    // text gives the reference's size.
    if (ref.width() != Decoded.Width || ref.height() != Decoded.Height)
        return "size " + std::to_string(ref.width()) + " x " + std::to_string(ref.height());
    for (int y = 0; y < ref.height(); ++y)
        for (int x = 0; x < ref.width(); ++x) {
            const QRgb want = ref.pixel(x, y);
            // Pixels are stored row by row from the top without padding: in a picture 5 wide,
            // pixel 2,1 is at index 7. The factors are widened before the multiplication so that
            // it is not done in int.
            const uint32_t got = Decoded.Pixels[size_t(y) * size_t(Decoded.Width) + size_t(x)];
            // The mask drops the top byte on both sides, so a decoded 0x00336699 matches a
            // reference 0xFF336699.
            if (qAlpha(want) == 255 && (want & 0xFFFFFF) != (got & 0xFFFFFF))
                return "pixel " + std::to_string(x) + "," + std::to_string(y) + ": " +
                       QString::number(got & 0xFFFFFF, 16).toStdString() + " for " +
                       QString::number(want & 0xFFFFFF, 16).toStdString();
        }
    return {};
}

// Skipping in SetUp keeps googletest from running the test body, so the tests can use the suite's
// folders without checking for them again.
class BmpSuite : public testing::Test {
protected:
    void SetUp() override
    {
        if (!fs::exists(kSuite / "g"))
            GTEST_SKIP() << "the BMP suite is not at " << kSuite << "; skipping";
    }
};

TEST_F(BmpSuite, GoodFilesMatchTheirReferenceRenderings)
{
    const auto references = ReferencesByBitmap();
    const auto files = BitmapsIn("g");
    // An empty folder would otherwise pass, since the loop would have nothing to check.
    ASSERT_FALSE(files.empty());
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        const std::string key = "g/" + file.filename().string();
        // Ensures that the list of references has at least one entry, which the call to
        // differences.back() after the loop relies on. As a fatal check it ends the whole test,
        // not just this file.
        ASSERT_TRUE(references.count(key) && !references.at(key).empty()) << "no reference for " << key;
        BmpImage decoded;
        try {
            decoded = BmpDecoder::DecodeFile(ReadAll(file));
        } catch (const Exception& e) {
            // A refused good file is a failure, but not a fatal one, so the remaining files are
            // still checked.
            ADD_FAILURE() << "refused: " << e.Message();
            continue;
        }
        std::vector<std::string> differences;
        for (const std::string& name : references.at(key)) {
            // The names come from the page and are relative to its folder.
            const QImage reference((kSuite / "html" / name).string().c_str());
            ASSERT_FALSE(reference.isNull()) << name;
            // Each entry is the reference's name, a colon and a space, then the difference. A
            // match adds nothing, so the entry ends right after the space.
            differences.push_back(name + ": " + Difference(decoded, reference));
            if (differences.back() == name + ": ")
                break;
        }
        // The loop above stops at the first match, so only the last entry can be one. No text that
        // Difference returns ends in a colon and a space, so the test is unambiguous.
        if (differences.back().ends_with(": "))
            continue;
        // No reference matched, so the report shows for each one where it first differs.
        std::string all;
        for (const auto& d : differences)
            all += "\n  " + d;
        ADD_FAILURE() << "matches no reference:" << all;
    }
}

TEST_F(BmpSuite, OtherFilesDecodeOrFailWithAUsersMessage)
{
    // Any other text in an Exception fails the test. An exception of another type is not caught
    // below and fails it as well.
    const std::set<std::string> messages = {"Bitmap image is not valid", "Stream read error", "Out of system resources"};
    for (const char* folder : {"q", "b"})
        for (const fs::path& file : BitmapsIn(folder)) {
            SCOPED_TRACE(file.string());
            try {
                const BmpImage image = BmpDecoder::DecodeFile(ReadAll(file));
                // No reference is consulted for these files; a decoded picture need only hold
                // exactly one pixel for each position of its stated size.
                EXPECT_EQ(image.Pixels.size(), size_t(image.Width) * size_t(image.Height));
            } catch (const Exception& e) {
                EXPECT_TRUE(messages.count(e.Message())) << e.Message();
            }
        }
}

// The same name also stands in BmpOracleTest.cpp; both are in unnamed namespaces, so the two lists
// stay separate and a change to one does not reach the other.
struct Accepted {
    const char* File;
    BmpOracleKind Oracle;
    const char* Reason;
};

// An entry switches off the comparison for that file with that decoder, whatever the difference
// is, so it should be as narrow as one pair. The other decoder is still checked:
// "b/pal8badindex.bmp" is excused for stb_image but must agree with Qt if Qt accepts it.
const Accepted kAcceptedDifferences[] = {
    {"g/rgb16-565.bmp", BmpOracleKind::Stb,
     "channels of 5 bits: we round each to the nearest of 255 steps, stb_image repeats its top bits (1 apart at most)"},
    {"g/rgb16-565.bmp", BmpOracleKind::Qt,
     "channels narrower or wider than 8 bits: Qt shifts them instead of scaling them to 0..255"},
    {"g/rgb16-565pal.bmp", BmpOracleKind::Stb,
     "a colour table before pixels of more than 8 bits: stb_image 2.30 misreads the pixels (2.27 does not); ours match the suite's reference rendering"},
    {"g/rgb24pal.bmp", BmpOracleKind::Stb,
     "a colour table before pixels of more than 8 bits: stb_image 2.30 misreads the pixels (2.27 does not); ours match the suite's reference rendering"},
    {"g/rgb16-565pal.bmp", BmpOracleKind::Qt,
     "channels narrower or wider than 8 bits: Qt shifts them instead of scaling them to 0..255"},
    {"g/rgb16.bmp", BmpOracleKind::Stb,
     "channels of 5 bits: we round each to the nearest of 255 steps, stb_image repeats its top bits (1 apart at most)"},
    {"g/rgb16.bmp", BmpOracleKind::Qt,
     "channels narrower or wider than 8 bits: Qt shifts them instead of scaling them to 0..255"},
    {"g/rgb16bfdef.bmp", BmpOracleKind::Stb,
     "channels of 5 bits: we round each to the nearest of 255 steps, stb_image repeats its top bits (1 apart at most)"},
    {"g/rgb16bfdef.bmp", BmpOracleKind::Qt,
     "channels narrower or wider than 8 bits: Qt shifts them instead of scaling them to 0..255"},
    {"q/rgb16-231.bmp", BmpOracleKind::Qt,
     "channels narrower or wider than 8 bits: Qt shifts them instead of scaling them to 0..255"},
    {"q/rgb16-3103.bmp", BmpOracleKind::Qt,
     "channels narrower or wider than 8 bits: Qt shifts them instead of scaling them to 0..255"},
    {"q/rgb16faketrns.bmp", BmpOracleKind::Stb,
     "channels of 5 bits: we round each to the nearest of 255 steps, stb_image repeats its top bits (1 apart at most)"},
    {"q/rgb16faketrns.bmp", BmpOracleKind::Qt,
     "channels narrower or wider than 8 bits: Qt shifts them instead of scaling them to 0..255"},
    {"q/rgba16-1924.bmp", BmpOracleKind::Qt,
     "channels narrower or wider than 8 bits: Qt shifts them instead of scaling them to 0..255"},
    {"q/rgba16-4444.bmp", BmpOracleKind::Qt,
     "channels narrower or wider than 8 bits: Qt shifts them instead of scaling them to 0..255"},
    {"q/rgba16-5551.bmp", BmpOracleKind::Stb,
     "channels of 5 bits: we round each to the nearest of 255 steps, stb_image repeats its top bits (1 apart at most)"},
    {"q/rgba16-5551.bmp", BmpOracleKind::Qt,
     "channels narrower or wider than 8 bits: Qt shifts them instead of scaling them to 0..255"},
    {"q/rgb32-7187.bmp", BmpOracleKind::Qt,
     "channels narrower or wider than 8 bits: Qt shifts them instead of scaling them to 0..255"},
    {"q/rgb32-111110.bmp", BmpOracleKind::Qt,
     "channels narrower or wider than 8 bits: Qt shifts them instead of scaling them to 0..255"},
    {"q/rgba32-1010102.bmp", BmpOracleKind::Qt,
     "channels narrower or wider than 8 bits: Qt shifts them instead of scaling them to 0..255"},
    {"q/rgba32-61754.bmp", BmpOracleKind::Qt,
     "channels narrower or wider than 8 bits: Qt shifts them instead of scaling them to 0..255"},
    {"q/rgba32-81284.bmp", BmpOracleKind::Qt,
     "channels narrower or wider than 8 bits: Qt shifts them instead of scaling them to 0..255"},
    {"q/pal4rlecut.bmp", BmpOracleKind::Qt,
     "pixels a run-length code skips or never reaches: black here, colour 0 of the table in Qt"},
    {"q/pal4rletrns.bmp", BmpOracleKind::Qt,
     "pixels a run-length code skips or never reaches: black here, colour 0 of the table in Qt"},
    {"q/pal8rlecut.bmp", BmpOracleKind::Qt,
     "pixels a run-length code skips or never reaches: black here, colour 0 of the table in Qt"},
    {"q/pal8rletrns.bmp", BmpOracleKind::Qt,
     "pixels a run-length code skips or never reaches: black here, colour 0 of the table in Qt"},
    {"b/badrle.bmp", BmpOracleKind::Qt,
     "pixels a run-length code skips or never reaches: black here, colour 0 of the table in Qt"},
    {"b/badrlebis.bmp", BmpOracleKind::Qt,
     "pixels a run-length code skips or never reaches: black here, colour 0 of the table in Qt"},
    {"b/badrleter.bmp", BmpOracleKind::Qt,
     "pixels a run-length code skips or never reaches: black here, colour 0 of the table in Qt"},
    {"b/badrle4.bmp", BmpOracleKind::Qt,
     "pixels a run-length code skips or never reaches: black here, colour 0 of the table in Qt"},
    {"b/badrle4bis.bmp", BmpOracleKind::Qt,
     "pixels a run-length code skips or never reaches: black here, colour 0 of the table in Qt"},
    {"b/badrle4ter.bmp", BmpOracleKind::Qt,
     "pixels a run-length code skips or never reaches: black here, colour 0 of the table in Qt"},
    {"q/pal8os2sp.bmp", BmpOracleKind::Stb,
     "a core header whose table the pixel offset cuts short: both others misread it; ours matches the suite's reference rendering"},
    {"q/pal8os2sp.bmp", BmpOracleKind::Qt,
     "a core header whose table the pixel offset cuts short: both others misread it; ours matches the suite's reference rendering"},
    {"b/pal8badindex.bmp", BmpOracleKind::Stb,
     "indices past the colour table: black here, stb_image reads past its table"},
    {"b/shortfile.bmp", BmpOracleKind::Stb,
     "rows the file does not hold: black here, stb_image and Qt make them up"},
    {"b/shortfile.bmp", BmpOracleKind::Qt,
     "rows the file does not hold: black here, stb_image and Qt make them up"},
};

// Gives the second half of the lookup key, so the list and the comparison must both use it.
const char* OracleName(BmpOracleKind Kind) { return Kind == BmpOracleKind::Stb ? "stb_image" : "Qt"; }

// Our decoder against two independent ones: every file that both accept has the same size
// and colours, except where the list above says why not. The other decoders change between
// releases (Qt 6.8 scales some narrow channels that Qt 6.4 shifts), so a listed file may agree.
TEST_F(BmpSuite, OtherDecodersAgreeExceptWhereListed)
{
    // Only the presence of a key such as "q/rgb16-231.bmp Qt" matters to the check below.
    std::map<std::string, std::string> listed;
    for (const Accepted& a : kAcceptedDifferences)
        listed[std::string(a.File) + " " + OracleName(a.Oracle)] = a.Reason;
    int compared = 0;
    for (const char* folder : {"g", "q", "b"})
        for (const auto& entry : fs::directory_iterator(kSuite / folder)) {
            if (entry.path().extension() != ".bmp")
                continue;
            const std::string name = std::string(folder) + "/" + entry.path().filename().string();
            const std::vector<uint8_t> bytes = ReadAll(entry.path());
            // An Exception from our decoder leaves this empty and the file uncompared; whether a
            // refusal is proper is for the two tests above to judge.
            std::optional<BmpImage> ours;
            try {
                ours = BmpDecoder::DecodeFile(bytes);
            } catch (const Exception&) {
            }
            for (BmpOracleKind oracle : {BmpOracleKind::Stb, BmpOracleKind::Qt}) {
                const std::string key = name + " " + OracleName(oracle);
                const std::optional<BmpImage> theirs = DecodeWithOracle(oracle, bytes);
                std::string difference;
                // When either side has no picture the difference stays empty, and the pair passes
                // without being counted.
                if (ours && theirs) {
                    ++compared;
                    difference = FirstDifference(*ours, *theirs);
                }
                // Listed pairs are not checked in either direction, so they may agree or differ.
                if (!listed.count(key)) {
                    EXPECT_TRUE(difference.empty()) << key << ": " << difference;
                }
            }
        }
    // If one side refused nearly everything, each difference would be empty and the loop would
    // pass; this makes such a run fail. It counts pairs, up to 2 for each file.
    EXPECT_GT(compared, 50);
}

} // namespace
