// Decoding the banner-sized 24-bit pictures, each next to a plain copy of its pixel bytes.
#include "platform/graphics/BmpDecoder.h"
#include "platform/graphics/TBitmap.h"

#include "tests/unit/graphics/BmpBuilder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>

namespace {

std::vector<uint8_t> Banner(int Width, int Height)
{
    return BuildBgr24(Width, Height, [](int x, int y) { return uint32_t(x * 7 + y * 13) * 0x010305u & 0xFFFFFFu; });
}

constexpr size_t kPixelOffset = 54;

void CopyPixelBytes(benchmark::State& State)
{
    const auto file = Banner(int(State.range(0)), int(State.range(1)));
    std::vector<uint8_t> copy(file.size() - kPixelOffset);
    for (auto _ : State) {
        std::memcpy(copy.data(), file.data() + kPixelOffset, copy.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    State.SetBytesProcessed(int64_t(State.iterations()) * int64_t(copy.size()));
}

void DecodeIntoBuffer(benchmark::State& State)
{
    const auto file = Banner(int(State.range(0)), int(State.range(1)));
    const BmpDecoder decoder(file);
    std::vector<uint32_t> pixels(decoder.PixelCount());
    for (auto _ : State) {
        decoder.Decode(pixels);
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    }
    State.SetBytesProcessed(int64_t(State.iterations()) * int64_t(file.size() - kPixelOffset));
}

// The whole load as the panel gets it: header checks, a new image, the pixels, OnChange.
void LoadFromStream(benchmark::State& State)
{
    const auto file = Banner(int(State.range(0)), int(State.range(1)));
    // The length, then the file. Filled in place: g++ 12 and 14 at -O3 warn falsely
    // (-Wstringop-overflow, -Wfree-nonheap-object) about appending to a growing vector here.
    std::vector<uint8_t> data(4 + file.size());
    for (size_t i = 0; i < 4; ++i)
        data[i] = uint8_t(file.size() >> (8 * i));
    std::copy(file.begin(), file.end(), data.begin() + 4);
    TBitmap bitmap;
    for (auto _ : State) {
        bitmap.LoadFromStream(data);
        benchmark::DoNotOptimize(bitmap.Image().constBits());
    }
    State.SetBytesProcessed(int64_t(State.iterations()) * int64_t(file.size() - kPixelOffset));
}

#define BANNER_SIZES Args({745, 188})->Args({743, 187})
BENCHMARK(CopyPixelBytes)->BANNER_SIZES;
BENCHMARK(DecodeIntoBuffer)->BANNER_SIZES;
BENCHMARK(LoadFromStream)->BANNER_SIZES;

} // namespace

BENCHMARK_MAIN();
