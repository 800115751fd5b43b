#include "platform/audio/AudioSession.h"

#include "platform/audio/AudioError.h"
#include "platform/audio/MusicFormat.h"
#include "platform/audio/VestraAudio.h"

#include <SDL.h>

#include <array>
#include <cstring>

namespace {

// 4096 frames are 93 ms at 44.1 kHz: the mixer wakes about eleven times a second, and music
// that only loops has no use for a shorter latency. Not larger, because SDL lets two buffers
// drain when the output closes, and release runs while the window closes.
constexpr int ChunkFrames = 4096;

Mix_MusicType MixerTypeOf(MusicFormat Format)
{
    switch (Format) {
    case MusicFormat::Mp3: return MUS_MP3;
    case MusicFormat::Wav: return MUS_WAV;
    case MusicFormat::OggVorbis: return MUS_OGG;
    case MusicFormat::OggOpus: return MUS_OPUS;
    case MusicFormat::Flac: return MUS_FLAC;
    case MusicFormat::Unknown: break;
    }
    throw AudioError(VA_ERROR_FORMAT);
}

bool OutOfMemory()
{
    return std::strcmp(SDL_GetError(), "Out of memory") == 0;
}

// Handles are never reused within the process, so a handle kept from an earlier session
// stays invalid. The library's lock serialises every call.
uint32_t NextHandle(const auto& InUse)
{
    static uint32_t last = 0;
    do
        ++last;
    while (last == 0 || InUse.contains(last));
    return last;
}

}

AudioSession::SdlAudio::SdlAudio()
{
    // Without this SDL takes SIGINT and SIGTERM for its event queue, which nothing here reads,
    // and the program would no longer end when the session does.
    SDL_SetHintWithPriority(SDL_HINT_NO_SIGNAL_HANDLERS, "1", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        throw AudioError(VA_ERROR_NO_DEVICE);
}

AudioSession::SdlAudio::~SdlAudio()
{
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

AudioSession::MixerOutput::MixerOutput(int32_t Device, uint32_t Rate)
{
    const char* name = nullptr; // SDL's choice: the system's default output
    if (Device != VA_DEVICE_DEFAULT) {
        if (Device < 2 || Device - 2 >= SDL_GetNumAudioDevices(0))
            throw AudioError(VA_ERROR_NO_DEVICE);
        name = SDL_GetAudioDeviceName(Device - 2, 0);
        if (!name)
            throw AudioError(VA_ERROR_NO_DEVICE);
    }
    // A decoder that fails to load shows up later, as a format error for its files.
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG | MIX_INIT_OPUS | MIX_INIT_FLAC);
    // No changes allowed: SDL converts to what the device takes, so the mixer runs at the rate
    // asked for and music at that rate is never resampled on its way in.
    if (Mix_OpenAudioDevice(int(Rate), AUDIO_S16SYS, 2, ChunkFrames, name, 0) != 0) {
        const bool outOfMemory = OutOfMemory();
        const bool none = SDL_GetNumAudioDevices(0) == 0;
        Mix_Quit();
        throw AudioError(outOfMemory ? VA_ERROR_MEMORY : none ? VA_ERROR_NO_DEVICE : VA_ERROR_DEVICE);
    }
}

AudioSession::MixerOutput::~MixerOutput()
{
    Mix_HaltMusic();
    Mix_CloseAudio();
    Mix_Quit();
}

AudioSession::AudioSession(int32_t Device, uint32_t Rate) : FOutput(Device, Rate) { }

AudioSession::~AudioSession() = default;

void AudioSession::Start()
{
    if (FStarted)
        return;
    FStarted = true;
    if (FWaiting) {
        FWaiting = false;
        Begin(FCurrent, FCurrentLoops);
    } else {
        Mix_ResumeMusic();
    }
}

void AudioSession::Stop()
{
    if (!FStarted)
        return;
    FStarted = false;
    Mix_PauseMusic();
}

uint32_t AudioSession::CreateStream(RWopsPtr Source, uint32_t Flags)
{
    std::array<uint8_t, MusicHeaderSize> header { };
    const size_t read = SDL_RWread(Source.get(), header.data(), 1, header.size());
    const Mix_MusicType type = MixerTypeOf(MusicFormatOf(std::span(header.data(), read)));
    if (SDL_RWseek(Source.get(), 0, RW_SEEK_SET) != 0)
        throw AudioError(VA_ERROR_FILE_OPEN);
    SDL_ClearError();
    // The mixer takes the source in every case, also when it fails.
    std::unique_ptr<Mix_Music, MusicFree> music(Mix_LoadMUSType_RW(Source.release(), type, 1));
    if (!music)
        throw AudioError(OutOfMemory() ? VA_ERROR_MEMORY : VA_ERROR_FORMAT);
    const uint32_t handle = NextHandle(FStreams);
    FStreams.emplace(handle, Stream{std::move(music), (Flags & VA_LOOP) != 0});
    return handle;
}

void AudioSession::Play(uint32_t Handle, bool Restart, uint32_t Flags)
{
    const auto stream = FStreams.find(Handle);
    if (stream == FStreams.end())
        throw AudioError(VA_ERROR_HANDLE);
    const bool loop = stream->second.Loop || (Flags & VA_LOOP) != 0;
    if (!Restart && Handle == FCurrent && (FWaiting || Mix_PlayingMusic()))
        return;
    if (FStarted) {
        Begin(Handle, loop);
        return;
    }
    // Played while stopped: it begins when the output starts, and what was paused is dropped.
    Mix_HaltMusic();
    FCurrent = Handle;
    FCurrentLoops = loop;
    FWaiting = true;
}

void AudioSession::Begin(uint32_t Handle, bool Loop)
{
    FCurrent = 0;
    if (Mix_PlayMusic(FStreams.at(Handle).Music.get(), Loop ? -1 : 1) != 0)
        throw AudioError(OutOfMemory() ? VA_ERROR_MEMORY : VA_ERROR_DECODE);
    FCurrent = Handle;
    FCurrentLoops = Loop;
}
