// The demo media maker: what it writes must be what the show and the system's tools take for
// an MP3 loop, a 16-bit PCM wave and two Windows bitmaps, and the loop must have no seam.
#include "AssetBytes.h"

#include <gtest/gtest.h>
#include <mpg123.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

const std::string kScript = std::string(VP_SOURCE_DIR) + "/tools/demo-media/make-demo-media.sh";
const std::string kMakeAssets = std::string(VP_BINARY_DIR) + "/bin/makeassets";
const char* const kPictures[] = {"vestra_pallete_orlim9.bmp", "vestra_Flyer_Blue_Green_worldLOGO.bmp"};

// Runs a shell command and returns what it printed, errors included, so that a failed run can be
// shown in a test's message. The exit status is not reported, and a pipe that cannot be opened
// gives an empty string.
std::string Output(const std::string& Command)
{
    std::string text;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen((Command + " 2>&1").c_str(), "r"), ::pclose);
    if (!pipe)
        return text;
    std::array<char, 512> buffer;
    while (std::fgets(buffer.data(), int(buffer.size()), pipe.get()))
        text += buffer.data();
    // Trailing newlines go, so that a tool's one-line answer can be compared with a plain "16" or
    // "wav".
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

bool HasCommand(const char* Name)
{
    return std::system(("command -v " + std::string(Name) + " >/dev/null 2>&1").c_str()) == 0;
}

struct LameTag {
    uint32_t Frames = 0, Delay = 0, Padding = 0;
    // Samples per channel left after trimming, at 1152 to a frame: 1000 frames with delay 576 and
    // padding 1104 leave 1150320. The arithmetic is unsigned, so the trimmed part must not exceed
    // the total.
    uint64_t Samples() const { return uint64_t(Frames) * 1152 - Delay - Padding; }
};

// The first frame of a LAME-encoded MP3 carries no audio: a Xing header with the frame count,
// then LAME's own tag with the encoder delay and padding that a gapless decoder trims.
LameTag ReadLameTag(const std::vector<uint8_t>& Mp3)
{
    LameTag tag;
    // The header's offset depends on the frame's side information, so it is searched for, within
    // the first 64 bytes only. Without one the tag stays all zero, which the callers see as Frames
    // == 0.
    size_t xing = std::string::npos;
    for (size_t at = 4; at + 8 < std::min<size_t>(Mp3.size(), 64); ++at)
        if (!std::memcmp(&Mp3[at], "Xing", 4) || !std::memcmp(&Mp3[at], "Info", 4))
            xing = at;
    if (xing == std::string::npos)
        return tag;
    // The header's numbers are big-endian, hence the byte swap after a little-endian read.
    const uint32_t flags = __builtin_bswap32(LittleEndian(Mp3, xing + 4, 4));
    size_t at = xing + 8;
    if (flags & 1) {
        tag.Frames = __builtin_bswap32(LittleEndian(Mp3, at, 4));
        at += 4;
    }
    // The flags tell which optional fields stand before LAME's tag: byte count, seek table,
    // quality. With all four bits set, the tag begins 8 + 4 + 108 = 120 bytes after the marker.
    at += (flags & 2 ? 4 : 0) + (flags & 4 ? 100 : 0) + (flags & 8 ? 4 : 0);
    if (at + 24 > Mp3.size() || std::memcmp(&Mp3[at], "LAME", 4) != 0)
        return tag;
    const uint8_t* d = &Mp3[at + 21];
    // Two 12-bit numbers share three bytes: 24 04 50 (hex) gives delay 0x240 = 576 and padding
    // 0x450 = 1104.
    tag.Delay = uint32_t(d[0]) << 4 | d[1] >> 4;
    tag.Padding = uint32_t(d[1] & 0x0F) << 8 | d[2];
    return tag;
}

// Decodes the whole file to interleaved 16-bit stereo, with the encoder's delay and padding
// trimmed. If the file cannot be opened, Rate and Channels keep the caller's values and the result
// is empty.
std::vector<int16_t> DecodeGapless(const std::string& Path, long& Rate, int& Channels)
{
    std::vector<int16_t> pcm;
    mpg123_handle* handle = mpg123_new(nullptr, nullptr);
    if (!handle)
        return pcm;
    mpg123_param(handle, MPG123_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0);
    // All output formats are cleared before one is allowed, so the decoder cannot choose another
    // sample type than the int16_t the buffer is read as.
    mpg123_format_none(handle);
    mpg123_format(handle, 44100, MPG123_STEREO, MPG123_ENC_SIGNED_16);
    if (mpg123_open(handle, Path.c_str()) == MPG123_OK) {
        int encoding = 0;
        mpg123_getformat(handle, &Rate, &Channels, &encoding);
        std::vector<unsigned char> buffer(65536);
        size_t done = 0;
        int result;
        do {
            result = mpg123_read(handle, buffer.data(), buffer.size(), &done);
            const auto* samples = reinterpret_cast<const int16_t*>(buffer.data());
            // Appended before the result is tested, so samples delivered along with the
            // end-of-file result are kept. The count is in bytes, two to a sample.
            pcm.insert(pcm.end(), samples, samples + done / 2);
        } while (result == MPG123_OK || result == MPG123_NEW_FORMAT);
        mpg123_close(handle);
    }
    mpg123_delete(handle);
    return pcm;
}

// Makes the media once for the whole suite, into a folder named after the process, and lets the
// tests inspect it. When tools are missing, Folder stays empty, nothing is made and every test is
// skipped.
class DemoMediaTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        for (const char* tool : {"sox", "lame", "file", "soxi"})
            if (!HasCommand(tool))
                Missing += std::string(Missing.empty() ? "" : ", ") + tool;
        if (!Missing.empty())
            return;
        Folder = std::filesystem::temp_directory_path() / ("vp-demo-media-" + std::to_string(::getpid()));
        std::filesystem::remove_all(Folder);
        Log = Output(MakeCommand());
        // Output gives no exit status, so the music file's existence stands for a successful run.
        Status = std::filesystem::exists(Folder / "_.mp3") ? 0 : 1;
    }

    static void TearDownTestSuite()
    {
        if (!Folder.empty())
            std::filesystem::remove_all(Folder);
    }

    void SetUp() override
    {
        // Both a skip and a fatal failure here keep the test's body from running on files that
        // were never made.
        if (!Missing.empty())
            GTEST_SKIP() << "needs " << Missing << " (Debian packages sox, lame, file)";
        ASSERT_EQ(Status, 0) << Log;
    }

    static std::string MakeCommand()
    {
        // The single quotes keep a path with spaces in one piece.
        return "MAKEASSETS='" + kMakeAssets + "' bash '" + kScript + "' '" + Folder.string() + "'";
    }

    static std::string FileType(const char* Name) { return Output("file -b '" + (Folder / Name).string() + "'"); }

    static inline std::string Missing;
    static inline std::filesystem::path Folder;
    static inline std::string Log;
    static inline int Status = 1;
};

TEST_F(DemoMediaTest, FileAndSoxiIdentifyEveryFile)
{
    EXPECT_NE(FileType("_.mp3").find("MPEG ADTS, layer III"), std::string::npos) << FileType("_.mp3");
    EXPECT_NE(FileType("_.mp3").find("44.1 kHz"), std::string::npos) << FileType("_.mp3");
    EXPECT_NE(FileType("2pip.wav").find("WAVE audio, Microsoft PCM, 16 bit"), std::string::npos) << FileType("2pip.wav");
    const std::string wave = (Folder / "2pip.wav").string();
    EXPECT_EQ(Output("soxi -t '" + wave + "'"), "wav");
    EXPECT_EQ(Output("soxi -b '" + wave + "'"), "16");
    EXPECT_EQ(Output("soxi -e '" + wave + "'"), "Signed Integer PCM");
    for (const char* picture : kPictures)
        EXPECT_NE(FileType(picture).find("PC bitmap, Windows 3.x format, 745 x 188 x 24"), std::string::npos)
            << picture << ": " << FileType(picture);
}

TEST_F(DemoMediaTest, MusicRecordsItsEncoderDelayAndPaddingAndLastsTwentyToFortySeconds)
{
    const LameTag tag = ReadLameTag(ReadBytes(Folder / "_.mp3"));
    ASSERT_GT(tag.Frames, 0u) << "no Xing header with a frame count";
    EXPECT_GT(tag.Delay, 0u) << "no encoder delay recorded";
    EXPECT_LT(tag.Delay, 2000u);
    EXPECT_LT(tag.Padding, 2304u);
    // The range of 20 to 40 seconds is 882000 to 1764000 samples per channel, the trimmed ones not
    // counted.
    const double seconds = double(tag.Samples()) / 44100;
    EXPECT_GE(seconds, 20.0);
    EXPECT_LE(seconds, 40.0);
}

TEST_F(DemoMediaTest, MusicDecodesGaplessToALoopWithoutASeam)
{
    long rate = 0;
    int channels = 0;
    const std::vector<int16_t> pcm = DecodeGapless((Folder / "_.mp3").string(), rate, channels);
    ASSERT_EQ(rate, 44100);
    ASSERT_EQ(channels, 2);
    const size_t frames = pcm.size() / 2;
    EXPECT_EQ(frames, ReadLameTag(ReadBytes(Folder / "_.mp3")).Samples()) << "the decoder trimmed what the tag says";

    double energy = 0;
    for (int16_t s : pcm)
        energy += double(s) * s;
    // Root mean square over both channels must pass about 983 of 32768, which near silence would
    // not reach.
    EXPECT_GT(std::sqrt(energy / double(pcm.size())), 0.03 * 32768) << "music, not silence";

    // Played in a loop, the last frame is followed by the first: that step must be no larger
    // than the steps the music itself makes nearly everywhere.
    for (int channel = 0; channel < 2; ++channel) {
        std::vector<int> steps;
        for (size_t i = 1; i < frames; ++i)
            steps.push_back(std::abs(pcm[i * 2 + size_t(channel)] - pcm[(i - 1) * 2 + size_t(channel)]));
        // The 99th percentile is used rather than the maximum, so a few sharp attacks in the music
        // cannot excuse an audible click. A 30 second loop has 1322999 steps, and the one at
        // sorted index 1309769 sets the limit.
        std::nth_element(steps.begin(), steps.begin() + long(steps.size() * 99 / 100), steps.end());
        const int usual = steps[steps.size() * 99 / 100];
        const int seam = std::abs(pcm[size_t(channel)] - pcm[(frames - 1) * 2 + size_t(channel)]);
        EXPECT_LE(seam, usual) << "channel " << channel;
    }
}

TEST_F(DemoMediaTest, CueIsTwoShortPipsInSixteenBitPcm)
{
    const std::vector<uint8_t> wave = ReadBytes(Folder / "2pip.wav");
    ASSERT_EQ(std::string(wave.begin(), wave.begin() + 4), "RIFF");
    ASSERT_EQ(std::string(wave.begin() + 8, wave.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(LittleEndian(wave, 20, 2), 1u) << "PCM";
    EXPECT_EQ(LittleEndian(wave, 24, 4), 44100u);
    EXPECT_EQ(LittleEndian(wave, 34, 2), 16u);
    const uint32_t channels = LittleEndian(wave, 22, 2);
    // The format chunk's body starts at byte 20, so a 16-byte body puts the data chunk at 36 and
    // its samples at 44. The check below requires that no other chunk lies between them.
    const size_t data = 20 + LittleEndian(wave, 16, 4);
    ASSERT_EQ(std::string(wave.begin() + long(data), wave.begin() + long(data) + 4), "data");
    // Counts single 16-bit samples over all channels, which is why the duration also divides by
    // the channel count.
    const size_t count = LittleEndian(wave, data + 4, 4) / 2;
    EXPECT_LT(double(count) / channels / 44100, 1.0) << "a short cue";

    // Loudness in 5 ms windows: each pip rises well above a quiet floor once.
    std::vector<double> windows;
    // 220 frames at 44100 Hz are 4.99 ms; an incomplete window at the end is left out.
    const size_t window = 220 * channels;
    for (size_t at = 0; at + window <= count; at += window) {
        double peak = 0;
        // The cast to int16_t restores the sign, 0xFFFF becoming -1, and going to double before
        // abs keeps -32768 in range.
        for (size_t i = 0; i < window; ++i)
            peak = std::max(peak, std::abs(double(int16_t(LittleEndian(wave, data + 8 + (at + i) * 2, 2)))));
        windows.push_back(peak);
    }
    const double loudest = *std::max_element(windows.begin(), windows.end());
    int onsets = 0;
    // Two thresholds keep a wavering pip from counting twice: after an onset the level must fall
    // below 5% of the loudest before another counts. Peaks 100, 6000, 3000, 7000, 200, 10000 give
    // two onsets, at 6000 and 10000, since 3000 is not below 500.
    bool quiet = true;
    for (double w : windows) {
        if (quiet && w > 0.5 * loudest) {
            ++onsets;
            quiet = false;
        } else if (w < 0.05 * loudest) {
            quiet = true;
        }
    }
    EXPECT_EQ(onsets, 2);
}

// Works on the folder the other tests share; the second run puts the deleted cue back, so they can
// still follow in any order.
TEST_F(DemoMediaTest, RunAgainRemakesOnlyWhatIsMissing)
{
    std::map<std::string, std::filesystem::file_time_type> before;
    for (const auto& entry : std::filesystem::directory_iterator(Folder))
        before[entry.path().filename().string()] = entry.last_write_time();
    ASSERT_EQ(before.size(), 4u);
    std::filesystem::remove(Folder / "2pip.wav");

    ASSERT_EQ(std::system((MakeCommand() + " >/dev/null 2>&1").c_str()), 0);
    for (const auto& [name, time] : before) {
        ASSERT_TRUE(std::filesystem::exists(Folder / name)) << name;
        // An unchanged write time shows that a file was left alone; the cue was deleted, so its
        // time may differ.
        if (name != "2pip.wav") {
            EXPECT_EQ(std::filesystem::last_write_time(Folder / name), time) << name << " was made again";
        }
    }
}

} // namespace
