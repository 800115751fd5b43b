// Ten seconds of music through the library's own decode and mix path, next to a plain copy of
// the same number of samples. SDL's disk driver, writing to /dev/null with no pause, lets the
// mixer run as fast as it can; a post-mix hook counts what it produced.
#include "platform/audio/VestraAudio.h"
#include "tests/unit/audio/AudioTestMedia.h"

#include <SDL_mixer.h>
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace {

constexpr size_t MusicFrames = 10 * 44100;

std::atomic<size_t> MixedFrames = 0;

void SDLCALL CountMixed(void*, Uint8*, int Bytes)
{
    MixedFrames += size_t(Bytes) / 4;
    MixedFrames.notify_one();
}

// The music, encoded once per run: a WAV, or the same sweep as MP3 when lame is there.
const std::vector<uint8_t>& Music(bool Mp3)
{
    static const auto made = [] {
        const Pcm sweep = SweepPcm(MusicFrames);
        const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("vestra-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        WriteBytes(dir / "music.wav", WavBytes(sweep));
        std::pair<std::vector<uint8_t>, std::vector<uint8_t>> media{ReadBytes(dir / "music.wav"), {}};
        if (EncodeMp3(dir / "music.wav", dir / "music.mp3"))
            media.second = ReadBytes(dir / "music.mp3");
        std::filesystem::remove_all(dir);
        return media;
    }();
    return Mp3 ? made.second : made.first;
}

void BM_CopySamples(benchmark::State& State)
{
    const Pcm sweep = SweepPcm(MusicFrames);
    std::vector<int16_t> out(sweep.Samples.size());
    for (auto _ : State) {
        std::memcpy(out.data(), sweep.Samples.data(), out.size() * sizeof(int16_t));
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    State.SetItemsProcessed(int64_t(State.iterations() * MusicFrames));
}

void BM_DecodeAndMix(benchmark::State& State)
{
    const std::vector<uint8_t>& music = Music(State.range(0) == 1);
    if (music.empty()) {
        State.SkipWithError("lame is not installed");
        return;
    }
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
    if (!va_output_init(VA_DEVICE_DEFAULT, 44100, 0, 0) || !va_output_start()) {
        State.SkipWithError("the output did not open");
        return;
    }
    const uint32_t stream = va_stream_create_file(1, reinterpret_cast<const char*>(music.data()), 0,
                                                  uint32_t(music.size()), VA_LOOP);
    Mix_SetPostMix(CountMixed, nullptr);
    size_t frames = 0;
    for (auto _ : State) {
        MixedFrames = 0;
        va_stream_play(stream, 1, VA_LOOP);
        for (size_t seen = MixedFrames; seen < MusicFrames; seen = MixedFrames)
            MixedFrames.wait(seen);
        frames += MixedFrames;
    }
    Mix_SetPostMix(nullptr, nullptr);
    va_release();
    State.SetItemsProcessed(int64_t(frames));
}

}

BENCHMARK(BM_CopySamples)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeAndMix)->ArgName("mp3")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
