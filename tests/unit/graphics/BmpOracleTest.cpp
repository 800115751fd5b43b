// Our decoder against two independent ones over the public BMP suite: every file that both
// accept has the same size and colours, except where the list below says why not.
#include "BmpOracle.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

namespace {

namespace fs = std::filesystem;

// Decodes every .bmp file in the suite's g, q and b folders with BmpDecoder and compares the
// result with what stb_image and Qt make of the same bytes. ReadAll loads a file once, and our
// picture is decoded once and then held against each of the other two. The list of accepted
// differences becomes a map keyed by file and decoder name, and that key decides how a pair is
// judged: an unlisted pair must agree, a listed one must differ. A decoder that refuses a file is
// no failure in itself. Without the suite on disk the test is skipped.
const fs::path kSuite = fs::path(VP_TESTDATA_DIR) / "bmpsuite";

std::vector<uint8_t> ReadAll(const fs::path& Path)
{
    // Binary mode keeps the bytes as stored. A file that cannot be opened yields an empty vector
    // rather than an error.
    std::ifstream in(Path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// One excused pair of file and decoder. File is the folder, a forward slash and the file name,
// spelled exactly as the test builds it, because the two are matched as strings.
struct Accepted {
    const char* File;
    BmpOracleKind Oracle;
    const char* Reason;
};

// A file needs one entry per decoder that differs on it. For the 5-bit entries, take a channel
// value of 3: 3 * 255 / 31 is 24.7, which rounds to 25, while repeating the top bits gives 24. For
// the Qt entries, the largest 5-bit value, 31, shifted left by 3 gives 248, where scaling gives
// 255.
const Accepted kAcceptedDifferences[] = {
    {"g/rgb16-565.bmp", BmpOracleKind::Stb,
     "channels of 5 bits: we round each to the nearest of 255 steps, stb_image repeats its top bits (1 apart at most)"},
    {"g/rgb16-565.bmp", BmpOracleKind::Qt,
     "channels narrower or wider than 8 bits: Qt shifts them instead of scaling them to 0..255"},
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

// This name is part of the lookup key as well as of the failure text, so the list and the loop
// must both get it from here.
const char* OracleName(BmpOracleKind Kind) { return Kind == BmpOracleKind::Stb ? "stb_image" : "Qt"; }

TEST(BmpOracle, BothDecodersAgreeOnTheSuiteExceptWhereListed)
{
    // GTEST_SKIP returns from the test, so the directory iterators below, which throw on a folder
    // that does not exist, are not reached.
    if (!fs::exists(kSuite / "g"))
        GTEST_SKIP() << "the BMP suite is not at " << kSuite << "; skipping";
    // Keys look like "g/rgb16.bmp Qt". Two entries for the same pair would fall together, the
    // later reason replacing the earlier.
    std::map<std::string, std::string> listed;
    for (const Accepted& a : kAcceptedDifferences)
        listed[std::string(a.File) + " " + OracleName(a.Oracle)] = a.Reason;
    int compared = 0;
    for (const char* folder : {"g", "q", "b"})
        for (const auto& entry : fs::directory_iterator(kSuite / folder)) {
            if (entry.path().extension() != ".bmp")
                continue;
            // Built by hand with a forward slash, so that it has the same form as the File strings
            // in the list.
            const std::string name = std::string(folder) + "/" + entry.path().filename().string();
            const std::vector<uint8_t> bytes = ReadAll(entry.path());
            // Stays empty when our decoder throws an Exception. That is allowed here, since only
            // files that both sides accept are compared.
            std::optional<BmpImage> ours;
            try {
                ours = BmpDecoder::DecodeFile(bytes);
            } catch (const Exception&) {
            }
            for (BmpOracleKind oracle : {BmpOracleKind::Stb, BmpOracleKind::Qt}) {
                const std::string key = name + " " + OracleName(oracle);
                const std::optional<BmpImage> theirs = DecodeWithOracle(oracle, bytes);
                // Stays empty unless both sides gave a picture and the two differ, so a refusal
                // counts as no difference in the checks below.
                std::string difference;
                if (ours && theirs) {
                    ++compared;
                    difference = FirstDifference(*ours, *theirs);
                }
                // A listed pair that no longer differs fails, which keeps the list from holding
                // stale entries. A listed file that either side refuses fails too, because its
                // difference is empty.
                if (listed.count(key))
                    EXPECT_FALSE(difference.empty()) << key << " is listed but agrees now";
                else
                    EXPECT_TRUE(difference.empty()) << key << ": " << difference;
            }
        }
    // Guards against a run that passes because hardly anything was compared. The count is of
    // pairs, so a file that both other decoders accept adds 2.
    EXPECT_GT(compared, 50);
}

} // namespace
