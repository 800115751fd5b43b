// TBitmap through real files: messages that quote the name, the zero-length file, a file
// another process writes, and when OnChange fires.
#include "platform/graphics/TBitmap.h"

#include "platform/classes/Exception.h"

#include "BmpBuilder.h"
#include "ScratchDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <filesystem>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Runs TBitmap against real files in a scratch folder of its own for each test. SetUp hooks
// OnChange so that each firing adds the bitmap's width at that moment to FChanges, which lets a
// test check both how often it fired and that the new picture was already there. Tests of failing
// loads first call LoadStartingPicture, then compare the text from FailureOf, then call
// ExpectStartingPictureKept. The stream tests at the end use a plain TBitmap and count the changes
// themselves.
class TBitmapFiles : public testing::Test {
protected:
    void SetUp() override
    {
        FBitmap.OnChange = [this](TObject* Sender) {
            EXPECT_EQ(Sender, &FBitmap);
            FChanges.push_back(FBitmap.Width()); // the new pixels must already be in place
        };
    }
    std::string Write(const std::string& Name, const std::vector<uint8_t>& Bytes) { return FScratch.Write(Name, Bytes).string(); }

    // Loads a 3 x 2 picture, so that each test starts from a picture a failure must keep.
    void LoadStartingPicture()
    {
        FBitmap.LoadFromFile(Write("start.bmp", BuildBgr24(3, 2, [](int, int) { return 0x336699u; })));
        ASSERT_EQ(FBitmap.Width(), 3);
        // Forgets the change this load caused, so that a test sees only the changes of its own
        // loads.
        FChanges.clear();
    }

    // Returns the message of the Exception, or "loaded" on success, so a load that wrongly
    // succeeds shows up as a mismatch in the comparison.
    std::string FailureOf(const std::string& FileName)
    {
        try {
            FBitmap.LoadFromFile(FileName);
        } catch (const Exception& e) {
            return e.Message();
        }
        return "loaded";
    }

    void ExpectStartingPictureKept()
    {
        EXPECT_EQ(FBitmap.Width(), 3);
        EXPECT_EQ(FBitmap.Height(), 2);
        // The last pixel of the 3 x 2 picture; the colour 0x336699 comes back with a full alpha
        // byte in front.
        EXPECT_EQ(FBitmap.Image().pixel(2, 1), 0xFF336699u);
        EXPECT_TRUE(FChanges.empty());
    }

    // Must stay declared before FDir, which is a reference to the path inside it; members are
    // initialised in the order of declaration.
    ScratchDir FScratch;
    const fs::path& FDir = FScratch.Path();
    TBitmap FBitmap;
    std::vector<int> FChanges;
};

TEST_F(TBitmapFiles, LoadReplacesThePictureAndFiresOnChangeOnce)
{
    LoadStartingPicture();
    // Red grows with x and blue with y, so a swapped axis, channel or row order shows. Pixel 4,0
    // has red 4 * 16 = 0x40, and pixel 0,3 has blue 3.
    const auto file = Write("new.bmp", BuildBgr24(5, 4, [](int x, int y) { return uint32_t(x * 16) << 16 | uint32_t(y); }));
    FBitmap.LoadFromFile(file);
    EXPECT_EQ(FChanges, std::vector<int> {5});
    EXPECT_EQ(FBitmap.Image().format(), QImage::Format_RGB32);
    EXPECT_EQ(FBitmap.Height(), 4);
    EXPECT_EQ(FBitmap.Image().pixel(4, 0), 0xFF400000u);
    EXPECT_EQ(FBitmap.Image().pixel(0, 3), 0xFF000003u);
}

TEST_F(TBitmapFiles, WindowsStyleNamesOpenAndStayInTheMessage)
{
    Write("pic.bmp", BuildBgr24(1, 1, [](int, int) { return 0u; }));
    fs::create_directory(FDir / "sub");
    // The backslash must act as a folder separator here; to the system itself it is an ordinary
    // character in a name.
    FBitmap.LoadFromFile(FDir.string() + "\\pic.bmp");
    EXPECT_EQ(FChanges.size(), 1u);
    // The folder "sub" exists, so only the file is missing. The message must quote the name as
    // given, with its backslashes.
    const std::string missing = FDir.string() + "\\sub\\missing.bmp";
    EXPECT_EQ(FailureOf(missing), "Cannot open file " + missing);
    EXPECT_EQ(FailureOf(".\\no_such_picture.bmp"), "Cannot open file .\\no_such_picture.bmp");
}

struct FileFailure {
    const char* Name;
    std::vector<uint8_t> Bytes;
    const char* Message;
};

TEST_F(TBitmapFiles, FailedLoadsKeepThePictureAndFireNothing)
{
    auto cut = BuildBgr24(4, 4, [](int, int) { return 0u; });
    cut.resize(54 + 2); // the header whole, the pixel data not begun
    // The first three cases sit around the 14 bytes of a BMP file header: with 1 or 13 bytes the
    // header cannot be read in full, with 14 it can, and the failure becomes one of content.
    const FileFailure cases[] = {
        {"one-byte.bmp", {'B'}, "Stream read error"},
        {"thirteen.bmp", Bytes("BM0123456789A"), "Stream read error"},
        {"fourteen.bmp", Bytes("BM0123456789AB"), "Bitmap image is not valid"},
        {"png.bmp", Bytes("\x89PNG\r\n\x1a\n the rest of a PNG file"), "Bitmap image is not valid"},
        {"jpeg.bmp", Bytes("\xFF\xD8\xFF\xE0 the rest of a JPEG file"), "Bitmap image is not valid"},
        {"planes.bmp", [] { BmpSpec s; s.Planes = 2; s.Pixels = {0, 0, 0, 0}; return BuildBmp(s); }(), "Bitmap image is not valid"},
    };
    for (const FileFailure& c : cases) {
        SCOPED_TRACE(c.Name);
        // Loaded anew for each case, so that one failure cannot spoil the next check.
        LoadStartingPicture();
        EXPECT_EQ(FailureOf(Write(c.Name, c.Bytes)), c.Message);
        ExpectStartingPictureKept();
    }
    // Neither a folder nor a pipe is a picture file; opening a pipe must not wait for a writer.
    const std::string pipe = (FDir / "pipe.bmp").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    for (const std::string& name : {FDir.string(), pipe}) {
        LoadStartingPicture();
        EXPECT_EQ(FailureOf(name), "Cannot open file " + name);
        ExpectStartingPictureKept();
    }
}

TEST_F(TBitmapFiles, ZeroLengthFileEmptiesThePictureWithoutOnChange)
{
    LoadStartingPicture();
    // A file of no bytes is not an error, unlike the file of one byte above: it clears the
    // picture.
    FBitmap.LoadFromFile(Write("empty.bmp", {}));
    EXPECT_TRUE(FBitmap.Empty());
    EXPECT_EQ(FBitmap.Width(), 0);
    EXPECT_TRUE(FChanges.empty());
}

TEST_F(TBitmapFiles, FileCutInsideItsPixelsLoadsWithTheRowsItHolds)
{
    auto file = BuildBgr24(2, 4, [](int, int) { return 0xFFFFFFu; });
    // A row of 2 pixels takes 6 bytes, padded to 8, so this removes 16 of the 32 pixel bytes. Rows
    // 3 and 2 remain and are white; rows 1 and 0 come out black.
    file.resize(file.size() - 2 * 8); // the top two rows are stored last
    FBitmap.LoadFromFile(Write("half.bmp", file));
    EXPECT_EQ(FChanges.size(), 1u);
    EXPECT_EQ(FBitmap.Image().pixel(1, 1), 0xFF000000u);
    EXPECT_EQ(FBitmap.Image().pixel(1, 2), 0xFFFFFFFFu);
}

// Whether this file system grants read leases at all; where it does not, a writer
// cannot be told apart and the file is simply read.
bool LeasesWork(const std::string& Path)
{
    const int fd = ::open(Path.c_str(), O_RDONLY);
    // The system refuses a read lease while the file is open for writing, so this probe must run
    // before a test opens its own writer.
    const bool granted = ::fcntl(fd, F_SETLEASE, F_RDLCK) == 0;
    if (granted)
        ::fcntl(fd, F_SETLEASE, F_UNLCK);
    ::close(fd);
    return granted;
}

TEST_F(TBitmapFiles, FileOpenForWritingCannotBeOpened)
{
    const auto file = Write("busy.bmp", BuildBgr24(1, 1, [](int, int) { return 0u; }));
    if (!LeasesWork(file))
        GTEST_SKIP() << "this file system grants no read leases";
    LoadStartingPicture();
    const int writer = ::open(file.c_str(), O_WRONLY);
    ASSERT_GE(writer, 0);
    // The writer is still open here. The same file loads once it is closed, which shows that the
    // writer alone was the cause.
    EXPECT_EQ(FailureOf(file), "Cannot open file " + file);
    ExpectStartingPictureKept();
    ::close(writer);

    FBitmap.LoadFromFile(file);
    EXPECT_EQ(FChanges.size(), 1u);
    // The lease is gone: a writer now opens the file at once.
    const int after = ::open(file.c_str(), O_WRONLY | O_NONBLOCK);
    // With O_NONBLOCK, an open that conflicts with a lease fails at once instead of waiting for
    // the holder, so a lease left behind would give a negative descriptor.
    EXPECT_GE(after, 0) << std::strerror(errno);
    ::close(after);
}

TEST_F(TBitmapFiles, FileLargerThanAnyPictureIsRefusedUnread)
{
    const fs::path path = FDir / "huge.bmp";
    std::ofstream(path).put('B');
    // 4 GiB is 4294967296 bytes, one more than 32 bits can hold. The cast comes first because the
    // shift would overflow an int.
    fs::resize_file(path, uint64_t(4) << 30); // sparse: nothing is written
    LoadStartingPicture();
    // Checks the exception's type; the second load below checks its text, which FailureOf reads
    // through the base class.
    EXPECT_THROW(FBitmap.LoadFromFile(path.string()), EOutOfResources);
    EXPECT_EQ(FailureOf(path.string()), "Out of system resources");
    ExpectStartingPictureKept();
}

// Builds the stream form: a count in 4 bytes, then the file. Count is passed separately so that a
// test can make it disagree with the real size.
std::vector<uint8_t> Counted(const std::vector<uint8_t>& File, uint32_t Count)
{
    std::vector<uint8_t> data;
    // Reserved up front: g++ 12 at -O3 warns falsely (-Wstringop-overread/-overflow) otherwise.
    data.reserve(4 + File.size());
    PutLE(data, Count, 4);
    data.insert(data.end(), File.begin(), File.end());
    return data;
}

TEST(TBitmapStream, LoadsTheCountedFileAndChecksTheCount)
{
    const auto file = BuildBgr24(2, 3, [](int, int) { return 0x010203u; });
    TBitmap bitmap;
    int changes = 0;
    bitmap.OnChange = [&](TObject*) { ++changes; };
    bitmap.LoadFromStream(Counted(file, uint32_t(file.size())));
    EXPECT_EQ(bitmap.Width(), 2);
    EXPECT_EQ(changes, 1);

    // The file has 78 bytes, a header of 54 and 3 rows of 8. Counts of 79 and 77 are both refused,
    // so the count must match exactly; the last two streams are too short to hold a count at all.
    for (const auto& data : {Counted(file, uint32_t(file.size() + 1)), Counted(file, uint32_t(file.size() - 1)),
                             std::vector<uint8_t> {1, 0, 0}, std::vector<uint8_t> {}}) {
        try {
            bitmap.LoadFromStream(data);
            ADD_FAILURE() << "a stream of " << data.size() << " bytes loaded";
        } catch (const EReadError& e) {
            EXPECT_EQ(e.Message(), "Stream read error");
        }
    }
    // None of the four failed loads may have touched the picture or fired OnChange.
    EXPECT_EQ(bitmap.Width(), 2);
    EXPECT_EQ(changes, 1);

    // A count of 0 with nothing after it is valid and acts like the zero-length file: the picture
    // is emptied and OnChange does not fire.
    bitmap.LoadFromStream(Counted({}, 0));
    EXPECT_TRUE(bitmap.Empty());
    EXPECT_EQ(changes, 1);
}

} // namespace
