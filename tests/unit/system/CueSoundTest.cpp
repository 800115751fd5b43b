#include "platform/system/CueSound.h"

#include "tests/unit/system/TestWave.h"

#include <gtest/gtest.h>

namespace {

SDL_AudioSpec DeviceSpec()
{
    SDL_AudioSpec spec{};
    spec.freq = 44100;
    spec.format = AUDIO_S16SYS;
    spec.channels = 2;
    return spec;
}

struct FormatCase {
    const char* Name;
    TestTone Tone;
};

class CueConversion : public testing::TestWithParam<FormatCase> { };

// Whatever the file's format, the result is the same sound in the device's format: as many
// seconds, at the device's rate and channel count, and not silent.
TEST_P(CueConversion, KeepsLengthAndLevel)
{
    const TestTone tone = GetParam().Tone;
    const std::vector<std::uint8_t> wave = MakeWave(tone);
    const auto cue = LoadCueBytes(wave, DeviceSpec());
    ASSERT_TRUE(cue);

    const size_t frames = cue->size() / 4;
    EXPECT_NEAR(double(frames) / 44100, tone.Seconds, 0.01);
    int16_t peak = 0;
    for (size_t i = 0; i + 1 < cue->size(); i += 2) {
        int16_t sample;
        std::memcpy(&sample, cue->data() + i, 2);
        peak = std::max<int16_t>(peak, int16_t(std::abs(sample)));
    }
    EXPECT_NEAR(peak / 32767.0, tone.Level, 0.05);
}

INSTANTIATE_TEST_SUITE_P(Formats, CueConversion, testing::Values(
    FormatCase{"u8_mono_11025", {11025, 1, 8, 0.25, 440, 0.5}},
    FormatCase{"s16_mono_22050", {22050, 1, 16, 0.3, 660, 0.7}},
    FormatCase{"s16_stereo_48000", {48000, 2, 16, 0.2, 880, 0.4}},
    FormatCase{"s16_stereo_44100_as_is", {44100, 2, 16, 0.1, 1000, 0.6}}),
    [](const testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.Name); });

TEST(CueSound, RefusesWhatIsNotAPlayableWave)
{
    const std::vector<std::uint8_t> garbage = {'R', 'I', 'F', 'F', 1, 2, 3};
    EXPECT_FALSE(LoadCueBytes(garbage, DeviceSpec()));
    EXPECT_FALSE(LoadCueBytes({}, DeviceSpec()));

    std::vector<std::uint8_t> bmp = MakeWave({});
    std::memcpy(bmp.data(), "BM", 2);
    EXPECT_FALSE(LoadCueBytes(bmp, DeviceSpec()));

    EXPECT_FALSE(LoadCueFile("/nonexistent/cue.wav", DeviceSpec()));
}

// A header may claim far more than the file holds (a recording cut short, or a file made to
// look huge); the samples the file holds play, and nothing is set aside for the rest.
TEST(CueSound, PlaysWhatAChunkCutShortHolds)
{
    std::vector<std::uint8_t> wave = MakeWave({44100, 2, 16, 0.1, 440, 0.5});
    const size_t dataBytes = 4410 * 4;
    for (size_t at : {size_t(4), wave.size() - dataBytes - 4})  // the RIFF and data chunk sizes
        std::memset(wave.data() + at, 0xFF, 4);
    const auto cue = LoadCueBytes(wave, DeviceSpec());
    ASSERT_TRUE(cue);
    EXPECT_EQ(cue->size(), dataBytes);
}

TEST(CueSound, RefusesASoundLongerThanACue)
{
    TestTone tone{8000, 1, 8, double(kMaxCueSeconds) + 2, 440, 0.5};
    EXPECT_FALSE(LoadCueBytes(MakeWave(tone), DeviceSpec()));
    tone.Seconds = double(kMaxCueSeconds) - 1;
    EXPECT_TRUE(LoadCueBytes(MakeWave(tone), DeviceSpec()));
}

} // namespace
