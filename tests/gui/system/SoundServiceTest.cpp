#include "platform/system/SoundService.h"

#include "tests/unit/system/TestWave.h"

#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

// What SDL's disk driver wrote: the device's samples, 16-bit stereo at 44100 Hz.
struct Heard {
    double Start = 0;    // seconds from the device's opening to the first sound
    double Length = 0;   // seconds from the first to the last sample that is not silence
    double TailPeak = 0; // loudest sample of the last 50 ms of sound, of full scale
};

Heard Analyse(const std::string& Path)
{
    std::ifstream file(Path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(file)), {});
    std::vector<int16_t> samples(bytes.size() / 2);
    if (!samples.empty())
        std::memcpy(samples.data(), bytes.data(), samples.size() * 2);

    constexpr int kSilence = 100;
    size_t first = samples.size();
    size_t last = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        if (std::abs(samples[i]) > kSilence) {
            first = std::min(first, i);
            last = i;
        }
    }
    Heard heard;
    if (first == samples.size())
        return heard;
    heard.Start = double(first / 2) / 44100;
    heard.Length = double((last - first) / 2) / 44100;
    const size_t tail = last > 2 * 2205 ? last - 2 * 2205 : 0;
    for (size_t i = tail; i <= last; ++i)
        heard.TailPeak = std::max(heard.TailPeak, std::abs(samples[i]) / 32767.0);
    return heard;
}

class SoundServiceTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FDir.isValid());
        FOutput = Path("heard.raw");
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", FOutput.c_str(), 1);
    }

    std::string Path(const char* Name) const { return FDir.filePath(QString::fromUtf8(Name)).toStdString(); }

    std::string Tone(const char* Name, const TestTone& Tone) const
    {
        const std::string path = Path(Name);
        WriteFile(path, MakeWave(Tone));
        return path;
    }

    // Plays through a service of its own, waits until it has closed its device after the
    // sound (the disk driver writes in real time), and returns what the device wrote.
    Heard PlayAndListen(const std::function<void(SoundService&)>& Play)
    {
        {
            SoundService service;
            Play(service);
            EXPECT_TRUE(QTest::qWaitFor([&] { return !service.IsActive(); }, 10000));
        }
        return Analyse(FOutput);
    }

    QTemporaryDir FDir;
    std::string FOutput;
};

TEST_F(SoundServiceTest, AWaveFileIsHeardForItsLength)
{
    const std::string wave = Tone("cue.wav", {22050, 1, 16, 0.4, 440, 0.5});
    bool played = false;
    const Heard heard = PlayAndListen([&](SoundService& s) { played = s.PlayFile(wave, true); });
    EXPECT_TRUE(played);
    EXPECT_NEAR(heard.Length, 0.4, 0.02);
    EXPECT_NEAR(heard.TailPeak, 0.5, 0.05);
}

// A file that cannot be played is replaced by the built-in chime, which is about 1.25 s long
// and never loud.
TEST_F(SoundServiceTest, AnUnplayableFileGivesTheDefaultChime)
{
    WriteFile(Path("garbage.wav"), {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'});
    WriteFile(Path("empty.wav"), {});
    for (const char* name : {"missing.wav", "garbage.wav", "empty.wav"}) {
        SCOPED_TRACE(name);
        bool played = true;
        const Heard heard = PlayAndListen([&](SoundService& s) { played = s.PlayFile(Path(name), true); });
        EXPECT_FALSE(played);
        EXPECT_GT(heard.Length, 0.9);
        EXPECT_LT(heard.Length, 1.3);
    }
}

TEST_F(SoundServiceTest, WithoutTheDefaultAnUnplayableFileGivesSilence)
{
    const Heard heard = PlayAndListen([&](SoundService& s) { EXPECT_FALSE(s.PlayFile(Path("missing.wav"), false)); });
    EXPECT_EQ(heard.Length, 0);
}

TEST_F(SoundServiceTest, ASecondCueStopsTheFirst)
{
    const std::string longCue = Tone("long.wav", {22050, 1, 16, 2.0, 440, 0.3});
    const std::string shortCue = Tone("short.wav", {22050, 1, 16, 0.3, 660, 0.8});
    const Heard heard = PlayAndListen([&](SoundService& s) {
        s.PlayFile(longCue, true);
        QTest::qWait(300);
        s.PlayFile(shortCue, true);
    });
    EXPECT_GT(heard.Length, 0.3);
    EXPECT_LT(heard.Length, 1.5);
    EXPECT_NEAR(heard.TailPeak, 0.8, 0.05);
}

// Without a driver, or with a device that cannot be opened, nothing plays and nothing fails.
TEST_F(SoundServiceTest, WithoutADeviceNothingPlays)
{
    struct Case {
        const char* Driver;
        const char* File;
    };
    const std::string wave = Tone("cue.wav", {});
    for (const Case& c : {Case{"no-such-driver", "/dev/null"}, Case{"disk", "/nonexistent/folder/heard.raw"}}) {
        SCOPED_TRACE(c.Driver);
        setenv("SDL_AUDIODRIVER", c.Driver, 1);
        setenv("SDL_DISKAUDIOFILE", c.File, 1);
        SoundService service;
        EXPECT_FALSE(service.PlayFile(wave, true));
        EXPECT_FALSE(service.PlayFile(Path("missing.wav"), true));
        EXPECT_EQ(SDL_WasInit(0), 0u) << "a failed start leaves SDL as it found it";
        service.Stop();
    }
}

// Held on, SDL's audio would keep the connection to a sound server that has since restarted,
// for the cue and for the music library alike.
TEST_F(SoundServiceTest, SdlAudioIsStartedOnlyWhileACuePlays)
{
    const std::string wave = Tone("cue.wav", {22050, 1, 16, 0.2, 440, 0.5});
    SoundService service;
    ASSERT_EQ(SDL_WasInit(0), 0u);
    for (int cue = 1; cue <= 2; ++cue) {
        SCOPED_TRACE(cue);
        EXPECT_TRUE(service.PlayFile(wave, true));
        EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !service.IsActive(); }, 10000));
        EXPECT_EQ(SDL_WasInit(0), 0u) << "SDL's audio is still started after the cue";
    }
}

// The program's own call: a Windows-style name relative to the current folder. It goes to
// the process's service, which lives until the process ends, so this suite runs last.
class PlaySound : public SoundServiceTest { };

TEST_F(PlaySound, TakesTheProgramsNameAndFlags)
{
    Tone("2pip.wav", {22050, 1, 16, 0.3, 440, 0.5});
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(FDir.path().toStdString());
    EXPECT_EQ(PlaySoundA(".\\2pip.wav", nullptr, SND_FILENAME | SND_ASYNC), 1);
    EXPECT_TRUE(QTest::qWaitFor([] { return !SoundService::Instance().IsActive(); }, 10000));
    EXPECT_NEAR(Analyse(FOutput).Length, 0.3, 0.02);
    EXPECT_EQ(PlaySoundA(".\\2pip.wav", nullptr, SND_FILENAME | SND_SYNC), 0);
    EXPECT_EQ(PlaySoundA(".\\missing.wav", nullptr, SND_FILENAME | SND_ASYNC | SND_NODEFAULT), 0);
    EXPECT_EQ(PlaySoundA(nullptr, nullptr, 0), 1);
    std::filesystem::current_path(before);
}

} // namespace
