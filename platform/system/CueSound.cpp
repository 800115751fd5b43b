#include "platform/system/CueSound.h"

#include "platform/system/SystemLog.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>

namespace {

struct WavFree {
    void operator()(Uint8* Buffer) const { SDL_FreeWAV(Buffer); }
};

std::uint64_t FrameBytes(const SDL_AudioSpec& Spec)
{
    return std::uint64_t(SDL_AUDIO_BITSIZE(Spec.format) / 8) * Spec.channels;
}

// Takes ownership of Source, as SDL_LoadWAV_RW does.
std::optional<std::vector<std::uint8_t>> Decode(SDL_RWops* Source, const SDL_AudioSpec& Device)
{
    SDL_AudioSpec spec{};
    Uint8* raw = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(Source, 1, &spec, &raw, &length)) {
        qCDebug(lcSystem, "cue not decoded: %s", SDL_GetError());
        return std::nullopt;
    }
    const std::unique_ptr<Uint8, WavFree> samples(raw);

    const std::uint64_t frameBytes = FrameBytes(spec);
    const std::uint64_t frames = frameBytes ? length / frameBytes : 0;
    if (frames == 0 || spec.freq <= 0 || frames / std::uint64_t(spec.freq) > kMaxCueSeconds) {
        qCDebug(lcSystem, "cue refused: %llu frames at %d Hz", static_cast<unsigned long long>(frames), spec.freq);
        return std::nullopt;
    }

    // The whole sound is converted in one piece: SDL's audio stream keeps back the tail of a
    // resampled sound even when flushed, and a cue must end as it was recorded.
    SDL_AudioCVT cvt{};
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, Device.format, Device.channels, Device.freq) < 0) {
        qCDebug(lcSystem, "cue not converted: %s", SDL_GetError());
        return std::nullopt;
    }
    const std::uint64_t workBytes = std::uint64_t(length) * std::uint64_t(std::max(cvt.len_mult, 1));
    if (workBytes > std::uint64_t(std::numeric_limits<int>::max())) {
        qCDebug(lcSystem, "cue refused: converting it needs %llu bytes", static_cast<unsigned long long>(workBytes));
        return std::nullopt;
    }
    std::vector<std::uint8_t> converted(static_cast<size_t>(workBytes));
    std::memcpy(converted.data(), samples.get(), length);
    cvt.buf = converted.data();
    cvt.len = int(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        qCDebug(lcSystem, "cue not converted: %s", SDL_GetError());
        return std::nullopt;
    }
    converted.resize(cvt.needed ? size_t(cvt.len_cvt) : size_t(length));
    return converted;
}

std::uint32_t ReadU32(const std::vector<std::uint8_t>& Bytes, size_t At)
{
    return std::uint32_t(Bytes[At]) | std::uint32_t(Bytes[At + 1]) << 8 | std::uint32_t(Bytes[At + 2]) << 16
        | std::uint32_t(Bytes[At + 3]) << 24;
}

void WriteU32(std::vector<std::uint8_t>& Bytes, size_t At, std::uint32_t Value)
{
    for (int i = 0; i < 4; ++i)
        Bytes[At + size_t(i)] = std::uint8_t(Value >> (8 * i));
}

// SDL's wave loader allocates what a chunk header claims before it reads: a file of a few
// bytes whose data chunk claims 4 GiB would take 4 GiB. The claims are cut to the bytes the
// file holds, which is all SDL would have read of them anyway.
void CutChunksToFile(std::vector<std::uint8_t>& Wave)
{
    // SDL also takes a file that starts with the WAVE form type, without the RIFF header.
    size_t first = 0;
    if (Wave.size() >= 12 && std::memcmp(Wave.data(), "RIFF", 4) == 0) {
        if (ReadU32(Wave, 4) > Wave.size() - 8)
            WriteU32(Wave, 4, std::uint32_t(Wave.size() - 8));
        first = 12;
    } else if (Wave.size() >= 4 && std::memcmp(Wave.data(), "WAVE", 4) == 0) {
        first = 4;
    } else {
        return;
    }
    for (size_t at = first; at + 8 <= Wave.size();) {
        const std::uint32_t length = ReadU32(Wave, at + 4);
        const size_t left = Wave.size() - at - 8;
        if (length > left) {
            WriteU32(Wave, at + 4, std::uint32_t(left));
            return;
        }
        at += 8 + size_t(length) + (length & 1);
    }
}

std::optional<std::vector<std::uint8_t>> DecodeWave(std::vector<std::uint8_t> Wave, const SDL_AudioSpec& Device)
{
    CutChunksToFile(Wave);
    SDL_RWops* memory = SDL_RWFromConstMem(Wave.data(), int(Wave.size()));
    if (!memory)
        return std::nullopt;
    return Decode(memory, Device);
}

} // namespace

std::optional<std::vector<std::uint8_t>> LoadCueFile(const std::string& Path, const SDL_AudioSpec& Device)
{
    SDL_RWops* file = SDL_RWFromFile(Path.c_str(), "rb");
    if (!file) {
        qCDebug(lcSystem, "cue not opened: %s", SDL_GetError());
        return std::nullopt;
    }
    const Sint64 size = SDL_RWsize(file);
    if (size < 0 || std::uint64_t(size) > kMaxCueFileBytes) {
        qCDebug(lcSystem, "cue refused: %lld bytes", static_cast<long long>(size));
        SDL_RWclose(file);
        return std::nullopt;
    }
    std::vector<std::uint8_t> wave(static_cast<size_t>(size));
    const size_t read = wave.empty() ? 0 : SDL_RWread(file, wave.data(), 1, wave.size());
    SDL_RWclose(file);
    if (read != wave.size()) {
        qCDebug(lcSystem, "cue not read whole: %zu of %zu bytes", read, wave.size());
        return std::nullopt;
    }
    return DecodeWave(std::move(wave), Device);
}

std::optional<std::vector<std::uint8_t>> LoadCueBytes(std::span<const std::uint8_t> Wave, const SDL_AudioSpec& Device)
{
    if (Wave.size() > kMaxCueFileBytes)
        return std::nullopt;
    return DecodeWave(std::vector<std::uint8_t>(Wave.begin(), Wave.end()), Device);
}
