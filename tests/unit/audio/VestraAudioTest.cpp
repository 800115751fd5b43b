/*
 * Runs the audio library against SDL's disk driver, which writes the output to a file, and
 * compares that capture frame by frame with the PCM that went in. A test writes its media into a
 * directory of its own, opens the output, plays a stream, waits for the file to grow and reads it
 * back. The environment variables that name the driver and the file must be set before the output
 * is opened. Other tests check error codes, threads left behind, signal handlers, and an output
 * that is lost and reopened.
 */
#include "platform/audio/VestraAudio.h"

#include "AudioTestMedia.h"
#include "ThreadCount.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <mpg123.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <cstdlib>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The library's output buffer; captures allow a few of them for the start of playback.
constexpr size_t OutputChunkFrames = 4096;
// No frame index reaches this value, so it cannot be confused with a mismatch at frame 0.
constexpr size_t NoMismatch = size_t(-1);

// SDL's disk driver writes what the output plays into a file. A pause of 1 ms per buffer, in
// place of the buffer's own 93 ms, runs it well over a hundred times faster than real time.
void CaptureTo(const fs::path& File)
{
    // SDL reads these while the audio is being opened, so a change made later does not move a
    // running capture. The last argument of 1 replaces values left by an earlier test in the same
    // process.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", File.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "1", 1);
}

size_t CapturedFrames(const fs::path& File)
{
    std::error_code error;
    // Four bytes make one stereo frame, and a frame half written is not counted: 4098 bytes give
    // 1024. A file that does not exist yet counts as 0, so waiting can start before the device has
    // made it.
    const uintmax_t size = fs::file_size(File, error);
    return error ? 0 : size_t(size / 4);
}

// Frames is the total length of the file, not an amount to add; a caller that wants more adds
// CapturedFrames itself. The wait ends after 10 seconds, so a stalled output fails the test and
// does not hang it.
bool WaitForFrames(const fs::path& File, size_t Frames)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (CapturedFrames(File) < Frames) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

Pcm ReadCapture(const fs::path& File)
{
    const std::vector<uint8_t> bytes = ReadBytes(File);
    Pcm capture;
    // The division drops a frame cut off at the end, as a file still being written may have: 10
    // bytes give 2 whole frames, so 4 samples and 8 bytes copied.
    capture.Samples.resize(bytes.size() / 4 * 2);
    std::memcpy(capture.Samples.data(), bytes.data(), capture.Samples.size() * 2);
    return capture;
}

// A frame sounds when either channel is not zero. The result equals Sound.Frames() when nothing
// sounds from From on, and callers use that as their test for silence.
size_t FirstSoundingFrame(const Pcm& Sound, size_t From = 0)
{
    for (size_t frame = From; frame < Sound.Frames(); ++frame)
        if (Sound.Samples[2 * frame] != 0 || Sound.Samples[2 * frame + 1] != 0)
            return frame;
    return Sound.Frames();
}

size_t LastSoundingFrame(const Pcm& Sound)
{
    // The counter runs one ahead of the frame it looks at, so the unsigned value cannot drop below
    // 0: with 3 frames the first look is at samples 4 and 5, and a hit returns 2. Silence returns
    // 0, the same as sound in frame 0 alone.
    for (size_t frame = Sound.Frames(); frame > 0; --frame)
        if (Sound.Samples[2 * frame - 2] != 0 || Sound.Samples[2 * frame - 1] != 0)
            return frame - 1;
    return 0;
}

// The first of Frames frames of Capture, from Start on, that is not Loop played over and over.
size_t FirstMismatch(const Pcm& Capture, size_t Start, const Pcm& Loop, size_t Frames)
{
    // The caller makes sure that Capture holds Start + Frames frames and that Loop is not empty.
    // The result counts from Start: with a Loop of 20000 frames, i = 20001 is compared with frame
    // 1 of Loop, in its second pass.
    for (size_t i = 0; i < Frames; ++i) {
        const size_t at = 2 * (Start + i);
        const size_t in = 2 * (i % Loop.Frames());
        if (Capture.Samples[at] != Loop.Samples[in] || Capture.Samples[at + 1] != Loop.Samples[in + 1])
            return i;
    }
    return NoMismatch;
}

// The MP3 as libmpg123 decodes it on its own, in the format of the library's output.
Pcm DecodeMp3(const fs::path& File)
{
    int error = MPG123_OK;
    // The deleter frees the decoder on the throws below as well.
    std::unique_ptr<mpg123_handle, decltype(&mpg123_delete)> decoder(mpg123_new(nullptr, &error), mpg123_delete);
    if (!decoder)
        throw std::runtime_error("mpg123_new failed");
    // Clearing the accepted formats leaves the one added next as the only choice, so the decoder
    // cannot settle on another rate or layout and its samples compare directly with the capture.
    mpg123_format_none(decoder.get());
    mpg123_format(decoder.get(), 44100, MPG123_STEREO, MPG123_ENC_SIGNED_16);
    if (mpg123_open(decoder.get(), File.c_str()) != MPG123_OK)
        throw std::runtime_error("mpg123 cannot open " + File.string());
    Pcm sound;
    int16_t block[4096];
    size_t done = 0;
    for (;;) {
        const int result = mpg123_read(decoder.get(), block, sizeof block, &done);
        // done counts bytes, two to a sample. The samples are kept before the result is looked at,
        // since a read that ends the track can still deliver some.
        sound.Samples.insert(sound.Samples.end(), block, block + done / 2);
        if (result == MPG123_DONE)
            break;
        // MPG123_NEW_FORMAT only announces the format, as happens at the start of a track, and
        // reading goes on.
        if (result != MPG123_OK && result != MPG123_NEW_FORMAT)
            throw std::runtime_error("mpg123 cannot decode " + File.string());
    }
    mpg123_close(decoder.get());
    return sound;
}

bool ProcessHasOpen(const fs::path& File)
{
    // The links under /proc/self/fd lead to absolute paths, so File must be absolute to match.
    // Another thread may close a descriptor during the walk; read_symlink then gives an empty path
    // along with the error, and that matches nothing.
    for (const fs::directory_entry& fd : fs::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        if (fs::read_symlink(fd.path(), error) == File)
            return true;
    }
    return false;
}

// Gives each test a fresh directory as its current one with a capture file inside it, and releases
// the library afterwards even when an assertion ended the test early. The helpers open the output,
// run it for a number of frames and compare what was heard.
class VestraAudioTest : public testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the name it chose over the six X's, so the pattern has to be a writable
        // array.
        char pattern[] = "/tmp/vestra-audio-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        FDir = pattern;
        FOldDir = fs::current_path();
        // The program names its music relative to the current directory.
        fs::current_path(FDir);
        // Absolute, as ProcessHasOpen needs. Setting the variables again for each test also undoes
        // a test that pointed them at a missing driver or directory.
        FCapture = FDir / "capture.raw";
        CaptureTo(FCapture);
    }

    void TearDown() override
    {
        // Comes first, so that the device has let go of the capture before the directory is
        // removed. Tests that called CaptureFor have released already, so a second release has to
        // be harmless.
        va_release();
        // The directory is left before it is deleted; otherwise the next test would start in one
        // that is gone, and current_path would throw there.
        fs::current_path(FOldDir);
        fs::remove_all(FDir);
    }

    void OpenOutput()
    {
        // A failed assertion here returns from this helper only; the test itself goes on unless
        // the call is wrapped in ASSERT_NO_FATAL_FAILURE. The rate is that of the test PCM, so no
        // resampling changes the samples.
        ASSERT_EQ(va_output_init(VA_DEVICE_DEFAULT, 44100, 0, 0), 1u) << va_error_code();
        ASSERT_EQ(va_output_start(), 1u);
    }

    // Plays a short sweep in a loop until the output has written a little of it.
    void PlayShortLoop()
    {
        // WAV data under the MP3 name needs no encoder, so the tests built on this run without
        // lame.
        WriteBytes("_.mp3", WavBytes(SweepPcm(20000)));
        OpenOutput();
        ASSERT_EQ(va_stream_play(va_stream_create_file(0, "_.mp3", 0, 0, VA_LOOP), 1, VA_LOOP), 1u);
        ASSERT_TRUE(WaitForFrames(FCapture, 2 * OutputChunkFrames));
    }

    // Lets the output run until Frames more frames are captured, then stops and releases it
    // and returns the whole capture.
    Pcm CaptureFor(size_t Frames)
    {
        // The four extra buffers, 16384 frames, leave room for silence before the stream is heard.
        // Asking for 80000 frames of a file that has 4096 waits until it has 100480.
        const size_t target = CapturedFrames(FCapture) + Frames + 4 * OutputChunkFrames;
        // An EXPECT, since gtest's fatal assertions cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(WaitForFrames(FCapture, target)) << "the output stalled";
        va_output_stop();
        va_release();
        return ReadCapture(FCapture);
    }

    // Expects the capture to hold Sound, exactly, Times times over and then only silence.
    void ExpectPlayedExactly(const Pcm& Capture, const Pcm& Sound, size_t Times)
    {
        // Sound may itself begin with zero samples, which cannot be told from the silence before
        // it. If the capture first sounds at frame 5001 and Sound at its frame 1, then Sound began
        // at 5000.
        const size_t start = FirstSoundingFrame(Capture) - FirstSoundingFrame(Sound);
        // On a silent capture start means nothing, so this has to be asserted before start is
        // used.
        ASSERT_LT(FirstSoundingFrame(Capture), Capture.Frames()) << "nothing was heard";
        ASSERT_GE(Capture.Frames(), start + Times * Sound.Frames()) << "capture too short";
        const size_t mismatch = FirstMismatch(Capture, start, Sound, Times * Sound.Frames());
        // Names the place in the loop, with passes counted from 0: when Sound has 19999 frames, a
        // mismatch at 40000 is pass 2, frame 2.
        EXPECT_EQ(mismatch, NoMismatch) << "pass " << mismatch / Sound.Frames() << ", frame "
                                        << mismatch % Sound.Frames() << " of " << Sound.Frames();
    }

    fs::path FDir;
    fs::path FOldDir;
    fs::path FCapture;
};

TEST_F(VestraAudioTest, LoopingMp3RepeatsItsOwnDecodeWithoutAGap)
{
    // Not a whole number of MP3 frames, so the encoder pads the end as well as delaying the start.
    const Pcm source = SweepPcm(19999);
    WriteBytes("source.wav", WavBytes(source));
    if (!EncodeMp3("source.wav", "_.mp3"))
        GTEST_SKIP() << "lame is not installed";
    const Pcm decoded = DecodeMp3("_.mp3");
    // libmpg123 drops the delay and the padding that the encoder's info frame records.
    ASSERT_EQ(decoded.Frames(), source.Frames());

    OpenOutput();
    const uint32_t stream = va_stream_create_file(0, "_.mp3", 0, 0, VA_LOOP);
    ASSERT_NE(stream, 0u) << va_error_code();
    ASSERT_EQ(va_stream_play(stream, 1, VA_LOOP), 1u) << va_error_code();
    // Four passes are captured so that three whole ones are there to compare. At the joins between
    // them, leftover encoder delay or padding would show as a mismatch.
    ExpectPlayedExactly(CaptureFor(4 * decoded.Frames()), decoded, 3);
}

TEST_F(VestraAudioTest, FormatComesFromTheContentNotTheName)
{
    const Pcm source = SweepPcm(15000);
    WriteBytes("_.mp3", WavBytes(source));
    OpenOutput();
    // Written as the program writes its names, with a backslash.
    const uint32_t wav = va_stream_create_file(0, ".\\_.mp3", 0, 0, VA_LOOP);
    ASSERT_NE(wav, 0u) << va_error_code();
    ASSERT_EQ(va_stream_play(wav, 1, VA_LOOP), 1u);
    ExpectPlayedExactly(CaptureFor(4 * source.Frames()), source, 3);

    WriteBytes("source.wav", WavBytes(source));
    if (!EncodeOgg("source.wav", "_.mp3"))
        GTEST_SKIP() << "sox is not installed";
    // CaptureFor released the first output, so this init is accepted. The capture file starts anew
    // and holds nothing of the WAV.
    OpenOutput();
    const uint32_t ogg = va_stream_create_file(0, "_.mp3", 0, 0, 0);
    ASSERT_NE(ogg, 0u) << va_error_code();
    ASSERT_EQ(va_stream_play(ogg, 1, 0), 1u);
    const Pcm capture = CaptureFor(2 * source.Frames());
    // Lossy, so only its length is exact: played once, not looped, not cut.
    const size_t heard = LastSoundingFrame(capture) + 1 - FirstSoundingFrame(capture);
    // A frame near zero at either end can decode to silence, which shifts the count slightly. A
    // looping stream would be heard to the end of the capture, far beyond 15000 frames.
    EXPECT_NEAR(double(heard), double(source.Frames()), 2.0);
}

TEST_F(VestraAudioTest, MemoryBlocksAndFileRangesPlayLikeFiles)
{
    const Pcm source = SweepPcm(12000);
    const std::vector<uint8_t> wav = WavBytes(source);
    // The WAV between bytes that would be heard as noise if the range leaked.
    std::vector<uint8_t> packed(1000 + wav.size() + 500, 0x55);
    std::copy(wav.begin(), wav.end(), packed.begin() + 1000);
    WriteBytes("packed.bin", packed);
    const uint32_t length = uint32_t(wav.size());

    // A first argument of 1 makes the second an address, 0 makes it a file name; the offset of
    // 1000 applies to both.
    struct Row { const char* Name; std::function<uint32_t()> Create; } rows[] = {
        {"memory", [&] { return va_stream_create_file(1, reinterpret_cast<const char*>(packed.data()), 1000, length, 0); }},
        {"file range", [&] { return va_stream_create_file(0, "packed.bin", 1000, length, 0); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        // Each row captures into a file of its own, and CaptureTo has to come before OpenOutput to
        // have any effect.
        FCapture = FDir / (std::string(row.Name) + ".raw");
        CaptureTo(FCapture);
        OpenOutput();
        const uint32_t stream = row.Create();
        ASSERT_NE(stream, 0u) << va_error_code();
        ASSERT_EQ(va_stream_play(stream, 1, 0), 1u);
        const Pcm capture = CaptureFor(2 * source.Frames());
        ExpectPlayedExactly(capture, source, 1);
        // Looks on from 12000 frames after the first sound, where the single pass ended; a result
        // equal to the capture's length means silence up to the end.
        EXPECT_EQ(FirstSoundingFrame(capture, FirstSoundingFrame(capture) + source.Frames()), capture.Frames())
            << "the bytes around the range were played";
    }
}

TEST_F(VestraAudioTest, UnplayableFilesGiveNoStreamAndTheirCode)
{
    const Pcm source = SweepPcm(5000);
    WriteBytes("source.wav", WavBytes(source));
    // The result is used only after the table, so the rows that need no encoder run either way.
    const bool haveMp3 = EncodeMp3("source.wav", "source.mp3");
    std::vector<uint8_t> random(4096);
    uint32_t seed = 12345;
    // The fixed seed gives the same bytes on each run, so a failure can be repeated. The top byte
    // is taken because the low bits of such a generator repeat after short periods.
    for (uint8_t& byte : random)
        byte = uint8_t((seed = seed * 1103515245 + 12345) >> 24);
    const std::vector<uint8_t> wav = WavBytes(source);

    // Make puts something unplayable, or nothing, under the name. The fifo has no writer, so a
    // plain blocking open for reading would hang the test instead of failing it.
    struct Row {
        const char* Name;
        std::function<void()> Make;
        int32_t Code;
    } rows[] = {
        {"missing", [] { }, VA_ERROR_FILE_NOT_FOUND},
        {"empty", [] { WriteBytes("_.mp3", {}); }, VA_ERROR_FORMAT},
        {"random", [&] { WriteBytes("_.mp3", random); }, VA_ERROR_FORMAT},
        {"wav cut inside its header", [&] { WriteBytes("_.mp3", std::span(wav).first(40)); }, VA_ERROR_FORMAT},
        {"id3 tag longer than the file", [] {
             // An ID3 size is four bytes of seven bits each, so 0x7F four times claims 268435455
             // bytes in a file of 40.
             const uint8_t tag[40] = {'I', 'D', '3', 3, 0, 0, 0x7F, 0x7F, 0x7F, 0x7F};
             WriteBytes("_.mp3", tag);
         }, VA_ERROR_FORMAT},
        {"directory", [] { fs::create_directory("_.mp3"); }, VA_ERROR_FILE_OPEN},
        {"fifo", [] { ASSERT_EQ(mkfifo("_.mp3", 0600), 0); }, VA_ERROR_FILE_OPEN},
    };
    OpenOutput();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        // remove_all also clears the directory that one row leaves, and accepts a name that is not
        // there.
        fs::remove_all("_.mp3");
        row.Make();
        EXPECT_EQ(va_stream_create_file(0, "_.mp3", 0, 0, VA_LOOP), 0u);
        // Checked before the play call below, which sets a code of its own.
        EXPECT_EQ(va_error_code(), row.Code);
        // The program plays whatever creation returned.
        EXPECT_EQ(va_stream_play(0, 1, VA_LOOP), 0u);
        EXPECT_EQ(va_error_code(), VA_ERROR_HANDLE);
    }
    if (!haveMp3)
        GTEST_SKIP() << "lame is not installed: truncated MP3s not tried";
    const std::vector<uint8_t> mp3 = ReadBytes("source.mp3");
    // The last row left a fifo under this name, and opening that to write would wait for a reader.
    fs::remove_all("_.mp3");
    for (size_t length : {4, 100, 300}) {
        SCOPED_TRACE(length);
        WriteBytes("_.mp3", std::span(mp3).first(length));
        EXPECT_EQ(va_stream_create_file(0, "_.mp3", 0, 0, VA_LOOP), 0u);
        EXPECT_EQ(va_error_code(), VA_ERROR_FORMAT);
    }
}

TEST_F(VestraAudioTest, EveryCallBeforeInitIsRefusedWithACode)
{
    // The named file does not exist and no handle 1 was given out, yet the code must be
    // VA_ERROR_NOT_INIT, so that check has to come before the others.
    struct Row { const char* Name; std::function<uint32_t()> Call; } rows[] = {
        {"start", va_output_start},
        {"stop", va_output_stop},
        {"create", [] { return va_stream_create_file(0, "_.mp3", 0, 0, VA_LOOP); }},
        {"play", [] { return va_stream_play(1, 1, VA_LOOP); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        EXPECT_EQ(row.Call(), 0u);
        EXPECT_EQ(va_error_code(), VA_ERROR_NOT_INIT);
    }
    va_release();
    EXPECT_EQ(va_error_code(), VA_ERROR_NOT_INIT);
    EXPECT_EQ(va_version(), VA_VERSION);
    EXPECT_EQ(va_error_code(), VA_ERROR_NOT_INIT) << "the queries change no code";
}

TEST_F(VestraAudioTest, BadArgumentsAreRefusedWithACode)
{
    // Code is what va_error_code must return once Call has returned 0.
    struct Row { const char* Name; std::function<uint32_t()> Call; int32_t Code; };
    const Row beforeInit[] = {
        {"init flags", [] { return va_output_init(1, 44100, 1, 0); }, VA_ERROR_PARAMETER},
        {"rate 0", [] { return va_output_init(1, 0, 0, 0); }, VA_ERROR_PARAMETER},
        {"rate too high", [] { return va_output_init(1, 1000000, 0, 0); }, VA_ERROR_PARAMETER},
        {"device 0", [] { return va_output_init(0, 44100, 0, 0); }, VA_ERROR_NO_DEVICE},
        {"device 99", [] { return va_output_init(99, 44100, 0, 0); }, VA_ERROR_NO_DEVICE},
    };
    for (const Row& row : beforeInit) {
        SCOPED_TRACE(row.Name);
        EXPECT_EQ(row.Call(), 0u);
        EXPECT_EQ(va_error_code(), row.Code);
    }

    WriteBytes("_.mp3", WavBytes(SweepPcm(1000)));
    // Also shows that the refused inits above do not stand in the way of a good one.
    OpenOutput();
    const uint32_t stream = va_stream_create_file(0, "_.mp3", 0, 0, 0);
    ASSERT_NE(stream, 0u) << va_error_code();
    // Puts two rows right at the edge: offset 1 with the full size ends one byte past the file,
    // and offset size + 1 starts one byte past its end.
    const uint32_t size = uint32_t(fs::file_size("_.mp3"));
    const Row afterInit[] = {
        {"init twice", [] { return va_output_init(1, 44100, 0, 0); }, VA_ERROR_ALREADY},
        {"handle 0", [] { return va_stream_play(0, 1, 0); }, VA_ERROR_HANDLE},
        {"unknown handle", [&] { return va_stream_play(stream + 1000, 1, 0); }, VA_ERROR_HANDLE},
        {"play flags", [&] { return va_stream_play(stream, 1, 8); }, VA_ERROR_PARAMETER},
        {"create flags", [] { return va_stream_create_file(0, "_.mp3", 0, 0, 1); }, VA_ERROR_PARAMETER},
        {"no name", [] { return va_stream_create_file(0, nullptr, 0, 0, 0); }, VA_ERROR_PARAMETER},
        {"no memory", [] { return va_stream_create_file(1, nullptr, 0, 10, 0); }, VA_ERROR_PARAMETER},
        {"memory of length 0", [] { return va_stream_create_file(1, "RIFF", 0, 0, 0); }, VA_ERROR_PARAMETER},
        {"offset past the end", [&] { return va_stream_create_file(0, "_.mp3", size + 1, 0, 0); }, VA_ERROR_PARAMETER},
        {"range past the end", [&] { return va_stream_create_file(0, "_.mp3", 1, size, 0); }, VA_ERROR_PARAMETER},
    };
    for (const Row& row : afterInit) {
        SCOPED_TRACE(row.Name);
        EXPECT_EQ(row.Call(), 0u);
        EXPECT_EQ(va_error_code(), row.Code);
    }
    // The refusals above must have left the stream playable.
    EXPECT_EQ(va_stream_play(stream, 1, 0), 1u);
    EXPECT_EQ(va_error_code(), VA_OK) << "a success clears the code";

    // A handle from an earlier output means nothing to the next one.
    va_release();
    OpenOutput();
    EXPECT_EQ(va_stream_play(stream, 1, 0), 0u);
    EXPECT_EQ(va_error_code(), VA_ERROR_HANDLE);
}

TEST_F(VestraAudioTest, WithoutAnyOutputInitFailsWithNoDevice)
{
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_EQ(va_output_init(VA_DEVICE_DEFAULT, 44100, 0, 0), 0u);
    EXPECT_EQ(va_error_code(), VA_ERROR_NO_DEVICE);
    // SDL_WasInit(0) returns the mask of all subsystems that are up, so 0 means that none is.
    EXPECT_EQ(SDL_WasInit(0), 0u) << "a failed init leaves SDL as it found it";
}

TEST_F(VestraAudioTest, AnOutputThatRefusesToOpenFailsWithDevice)
{
    // The driver exists but cannot create its file, so the failure comes when the device is opened
    // and has a different code from a missing driver.
    setenv("SDL_DISKAUDIOFILE", (FDir / "no-such-dir" / "capture.raw").c_str(), 1);
    EXPECT_EQ(va_output_init(VA_DEVICE_DEFAULT, 44100, 0, 0), 0u);
    EXPECT_EQ(va_error_code(), VA_ERROR_DEVICE);
    EXPECT_EQ(SDL_WasInit(0), 0u);
    // With the path put right, the same process must be able to open the output after the failed
    // try.
    CaptureTo(FCapture);
    OpenOutput();
}

TEST_F(VestraAudioTest, StopThenReleaseLeaveNoThreadOrDeviceBehind)
{
    const size_t threads = ThreadCount();
    ASSERT_NO_FATAL_FAILURE(PlayShortLoop());
    // The thread and the open file are seen here first; without that, finding them gone later
    // would prove nothing.
    EXPECT_GT(ThreadCount(), threads);
    EXPECT_TRUE(ProcessHasOpen(FCapture));

    EXPECT_EQ(va_output_stop(), 1u);
    va_release();
    EXPECT_EQ(va_error_code(), VA_OK);
    EXPECT_EQ(ThreadCountSettled(threads), threads);
    EXPECT_FALSE(ProcessHasOpen(FCapture));
    EXPECT_EQ(SDL_WasInit(0), 0u);
    // A running output pauses only 1 ms per buffer, so 20 ms would add several buffers to the
    // file.
    const size_t frames = CapturedFrames(FCapture);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(CapturedFrames(FCapture), frames) << "the output still runs";
}

TEST_F(VestraAudioTest, OpeningTheOutputLeavesTermAndIntToTheProgram)
{
    OpenOutput();
    for (int signal : {SIGTERM, SIGINT}) {
        struct sigaction action { };
        // With a null new action sigaction only reads the current one. SDL can install its own
        // handlers for these two signals when its event handling starts, which would show here.
        sigaction(signal, nullptr, &action);
        EXPECT_EQ(action.sa_handler, SIG_DFL) << strsignal(signal);
    }
}

TEST_F(VestraAudioTest, NothingSoundsWhileTheOutputIsStopped)
{
    const Pcm source = SweepPcm(20000);
    WriteBytes("_.mp3", WavBytes(source));
    // Initialised but not started, the device already runs and writes silence, and the wait below
    // relies on that.
    ASSERT_EQ(va_output_init(VA_DEVICE_DEFAULT, 44100, 0, 0), 1u) << va_error_code();
    const uint32_t stream = va_stream_create_file(0, "_.mp3", 0, 0, VA_LOOP);
    ASSERT_EQ(va_stream_play(stream, 1, VA_LOOP), 1u);
    ASSERT_TRUE(WaitForFrames(FCapture, 8 * OutputChunkFrames));
    const Pcm before = ReadCapture(FCapture);
    EXPECT_EQ(FirstSoundingFrame(before), before.Frames()) << "played before the output started";

    // Started, the stream begins from its start; stopped, it falls silent at once.
    ASSERT_EQ(va_output_start(), 1u);
    // Three passes are 60000 frames and two are checked, which leaves 20000, nearly five buffers,
    // for the silence before the music.
    ASSERT_TRUE(WaitForFrames(FCapture, CapturedFrames(FCapture) + 3 * source.Frames()));
    ASSERT_EQ(va_output_stop(), 1u);
    const size_t stoppedAt = CapturedFrames(FCapture);
    ASSERT_TRUE(WaitForFrames(FCapture, stoppedAt + 8 * OutputChunkFrames));
    const Pcm capture = ReadCapture(FCapture);
    ExpectPlayedExactly(capture, source, 2);
    // Three buffers, 12288 frames, are allowed for sound mixed before the stop but not yet
    // written. Eight were waited for, so at least five remain to be checked for silence.
    const size_t silentFrom = stoppedAt + 3 * OutputChunkFrames;
    EXPECT_EQ(FirstSoundingFrame(capture, silentFrom), capture.Frames()) << "sound after the stop";
}

}

// SDL reports a lost device with an event that nothing pumps; the library hears it on its
// own. Told that the disk driver's device is lost, it drops the device and waits to open it
// again; returns once the device is closed.
static void LoseOutput(const fs::path& Capture)
{
    SDL_Event lost{};
    lost.type = SDL_AUDIODEVICEREMOVED;
    lost.adevice.which = 0;
    lost.adevice.iscapture = 0;
    // SDL_PushEvent returns 1 when the event was queued; 0 would mean that a filter dropped it.
    ASSERT_EQ(SDL_PushEvent(&lost), 1) << SDL_GetError();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The open capture file stands for the open device, so the output must be running when this is
    // called; otherwise the wait ends at once and shows nothing.
    while (ProcessHasOpen(Capture) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_FALSE(ProcessHasOpen(Capture)) << "the output was not dropped";
}

// Once dropped, the output is opened again a moment later (the disk driver starts a new
// file), and the music goes on from where it was.
TEST_F(VestraAudioTest, AfterALostOutputTheMusicGoesOnWhereItWas)
{
    // An MP3, as the show plays: the mixer seeks in WAV only to whole seconds.
    WriteBytes("source.wav", WavBytes(SweepPcm(3 * 44100)));
    if (!EncodeMp3("source.wav", "_.mp3"))
        GTEST_SKIP() << "lame is not installed";
    const Pcm source = DecodeMp3("_.mp3");
    OpenOutput();
    ASSERT_EQ(va_stream_play(va_stream_create_file(0, "_.mp3", 0, 0, VA_LOOP), 1, VA_LOOP), 1u);
    ASSERT_TRUE(WaitForFrames(FCapture, source.Frames() / 2));

    ASSERT_NO_FATAL_FAILURE(LoseOutput(FCapture));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Has to be read before the reopen, which starts the file anew and so loses what was played
    // until then.
    const Pcm before = ReadCapture(FCapture);
    const size_t start = FirstSoundingFrame(before) - FirstSoundingFrame(source);
    // The position inside the loop: with start at 4096 and 154096 frames captured, 150000 were
    // played, which in a loop of 132300 is frame 17700.
    const size_t droppedAt = (before.Frames() - start) % source.Frames();

    // Back within the retry pace, in a new file.
    while (!ProcessHasOpen(FCapture) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(ProcessHasOpen(FCapture)) << "the output was not reopened";
    ASSERT_TRUE(WaitForFrames(FCapture, 4 * OutputChunkFrames));
    const Pcm after = ReadCapture(FCapture);
    const size_t first = FirstSoundingFrame(after);
    ASSERT_LT(first, after.Frames()) << "nothing sounds after the reopen";
    size_t resumedAt = NoMismatch;
    for (size_t at = 0; at < source.Frames() && resumedAt == NoMismatch; ++at) {
        // FirstMismatch compares from the beginning of its loop, so each offset tried gets a copy
        // of the music from there on. Near the end fewer than 256 frames are left and only those
        // are compared, as more would wrap round to the start of the copy.
        Pcm rest;
        rest.Samples.assign(source.Samples.begin() + 2 * at, source.Samples.end());
        if (FirstMismatch(after, first, rest, std::min<size_t>(256, rest.Frames())) == NoMismatch)
            resumedAt = at;
    }
    ASSERT_NE(resumedAt, NoMismatch) << "what plays after the reopen is not the music";
    // The mixer may have one buffer more or less behind it than the device wrote.
    EXPECT_LE(std::max(resumedAt, droppedAt) - std::min(resumedAt, droppedAt), 2 * OutputChunkFrames)
        << "dropped at frame " << droppedAt << ", resumed at frame " << resumedAt;
}

// Stop and release, as the window's close makes them, end the retrying at once: no thread
// is left, SDL is as it was, and the output is never opened again.
TEST_F(VestraAudioTest, ReleaseWhileRetryingEndsItAtOnce)
{
    const size_t threads = ThreadCount();
    ASSERT_NO_FATAL_FAILURE(PlayShortLoop());
    ASSERT_NO_FATAL_FAILURE(LoseOutput(FCapture));
    // With the old file gone, a capture file found later can only come from a new opening.
    fs::remove(FCapture);

    const auto releasing = std::chrono::steady_clock::now();
    EXPECT_EQ(va_output_stop(), 1u);
    va_release();
    EXPECT_EQ(va_error_code(), VA_OK);
    // The stop has to cut short the wait for the next attempt, not sit it out.
    EXPECT_LT(std::chrono::steady_clock::now() - releasing, std::chrono::milliseconds(300));
    EXPECT_EQ(ThreadCountSettled(threads), threads);
    EXPECT_EQ(SDL_WasInit(0), 0u);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_FALSE(fs::exists(FCapture)) << "the output was opened again after the release";
}
