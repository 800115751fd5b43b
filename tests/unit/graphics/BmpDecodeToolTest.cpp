// bmpdecode as a user runs it: the PPM it writes, its messages and its exit codes.
#include "BmpBuilder.h"
#include "ScratchDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

// Each test gets its own scratch directory for input, output and the captured error text. The tool
// runs as a separate process, so only its files and exit code can be checked.
class BmpDecodeTool : public testing::Test {
protected:
    std::string Write(const std::string& Name, const std::vector<uint8_t>& Bytes) { return FScratch.Write(Name, Bytes).string(); }

    static std::string Read(const fs::path& Path)
    {
        // A file that cannot be opened reads as an empty string, not as an error.
        std::ifstream in(Path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    // Runs the tool on In; returns its exit code and leaves its stderr in FErrors.
    int Run(const std::string& In, const fs::path& Out)
    {
        // Single quotes keep spaces in the paths from splitting the arguments; a path that itself
        // holds a single quote would break the command.
        const std::string command = std::string("'") + VP_BINARY_DIR + "/bin/bmpdecode' '" + In + "' '" +
                                    Out.string() + "' 2> '" + (FDir / "stderr").string() + "'";
        const int status = std::system(command.c_str());
        FErrors = Read(FDir / "stderr");
        // The exit code exists only after a normal exit; any other end gives -1, which no test
        // expects.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    ScratchDir FScratch;
    // Bound to a path from FScratch, which must therefore be declared first.
    const fs::path& FDir = FScratch.Path();
    std::string FErrors;
};

TEST_F(BmpDecodeTool, WritesTheBinaryPpmTopRowFirst)
{
    const auto in = Write("in.bmp", BuildBgr24(2, 2, [](int x, int y) { return x == 0 && y == 0 ? 0x102030u : 0xA0B0C0u; }));
    ASSERT_EQ(Run(in, FDir / "out.ppm"), 0) << FErrors;
    // The header takes 11 bytes and the four pixels 12, hence 23.
    EXPECT_EQ(Read(FDir / "out.ppm"), std::string("P6\n2 2\n255\n\x10\x20\x30\xA0\xB0\xC0\xA0\xB0\xC0\xA0\xB0\xC0", 23));
}

TEST_F(BmpDecodeTool, PrintsTheProgramsMessageOrEmptyPicture)
{
    EXPECT_EQ(Run((FDir / "missing.bmp").string(), FDir / "out.ppm"), 1);
    EXPECT_EQ(FErrors, "Cannot open file " + (FDir / "missing.bmp").string() + "\n");
    // These 18 bytes are longer than the 14-byte file header, so the signature is at fault and not
    // the length.
    EXPECT_EQ(Run(Write("png.bmp", Bytes("\x89PNG\r\n\x1a\n0123456789")), FDir / "out.ppm"), 1);
    EXPECT_EQ(FErrors, "Bitmap image is not valid\n");
    EXPECT_EQ(Run(Write("short.bmp", Bytes("BM")), FDir / "out.ppm"), 1);
    EXPECT_EQ(FErrors, "Stream read error\n");
    EXPECT_EQ(Run(Write("empty.bmp", {}), FDir / "out.ppm"), 2);
    EXPECT_EQ(FErrors, "empty picture\n");
    // None of the four failed runs may leave an output file behind.
    EXPECT_FALSE(fs::exists(FDir / "out.ppm"));
}

} // namespace
