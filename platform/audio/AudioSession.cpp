#include "platform/audio/AudioSession.h"

#include "platform/audio/AudioError.h"
#include "platform/audio/MusicFormat.h"
#include "platform/audio/VestraAudio.h"
#include "platform/classes/SdlAudioStart.h"

#include <SDL.h>

#include <array>
#include <chrono>
#include <cstring>

namespace {

// 4096 frames are 93 ms at 44.1 kHz: the mixer wakes about eleven times a second, and music
// that only loops has no use for a shorter latency. Not larger, because SDL lets two buffers
// drain when the output closes, and release runs while the window closes.
constexpr int ChunkFrames = 4096;

// A lost output is tried again this often: soon enough that the music is back a moment after
// the sound server is, seldom enough that the attempts cost nothing while it stays away.
constexpr std::chrono::milliseconds ReopenPace(1000);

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

// SDL tells of a lost device through its event queue, which nothing here reads; a watch on
// the queue hears it at once, on SDL's own thread. Any lost output counts: the cue's device
// and ours share the system's default output, and an extra reopen costs only a moment.
int HearLoss(void* Watch, SDL_Event* Event)
{
    if (Event->type == SDL_AUDIODEVICEREMOVED && Event->adevice.iscapture == 0)
        static_cast<OutputWatch*>(Watch)->Lost();
    return 0;
}

}

AudioSession::Decoders::Decoders()
{
    // A decoder that fails to load shows up later, as a format error for its files.
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG | MIX_INIT_OPUS | MIX_INIT_FLAC);
}

AudioSession::Decoders::~Decoders()
{
    Mix_Quit();
}

AudioSession::MixerOutput::MixerOutput(int32_t Device, uint32_t Rate)
{
    if (!StartSdlAudio())
        throw AudioError(VA_ERROR_NO_DEVICE);
    const char* name = nullptr; // SDL's choice: the system's default output
    int32_t error = VA_OK;
    if (Device != VA_DEVICE_DEFAULT) {
        if (Device < 2 || Device - 2 >= SDL_GetNumAudioDevices(0))
            error = VA_ERROR_NO_DEVICE;
        else if (!(name = SDL_GetAudioDeviceName(Device - 2, 0)))
            error = VA_ERROR_NO_DEVICE;
    }
    // No changes allowed: SDL converts to what the device takes, so the mixer runs at the rate
    // asked for and music at that rate is never resampled on its way in.
    if (error == VA_OK && Mix_OpenAudioDevice(int(Rate), AUDIO_S16SYS, 2, ChunkFrames, name, 0) != 0) {
        const bool none = SDL_GetNumAudioDevices(0) == 0;
        error = OutOfMemory() ? VA_ERROR_MEMORY : none ? VA_ERROR_NO_DEVICE : VA_ERROR_DEVICE;
    }
    if (error != VA_OK) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        throw AudioError(error);
    }
}

AudioSession::MixerOutput::~MixerOutput()
{
    Mix_HaltMusic();
    Mix_CloseAudio();
    // The news of a lost device stays in the queue nobody reads.
    SDL_FlushEvents(SDL_AUDIODEVICEADDED, SDL_AUDIODEVICEREMOVED);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

AudioSession::AudioSession(int32_t Device, uint32_t Rate, std::mutex& Lock)
    : FDevice(Device), FRate(Rate)
{
    FOutput.emplace(Device, Rate);
    FWatch = std::make_unique<OutputWatch>(Lock, static_cast<Output&>(*this), ReopenPace);
    WatchOutput();
}

AudioSession::~AudioSession()
{
    // The watch first, so that nothing reopens the output while it closes.
    if (FOutput)
        UnwatchOutput();
    FWatch.reset();
}

void AudioSession::WatchOutput()
{
    SDL_AddEventWatch(HearLoss, FWatch.get());
}

void AudioSession::UnwatchOutput()
{
    // SDL calls the watch under a lock of its own; once this returns it runs no more.
    SDL_DelEventWatch(HearLoss, FWatch.get());
}

void AudioSession::Drop()
{
    UnwatchOutput();
    // What plays, or stands paused, goes on from here once the output is back.
    if (FCurrent != 0 && !FWaiting && Mix_PlayingMusic()) {
        const double position = Mix_GetMusicPosition(FStreams.at(FCurrent).Music.get());
        FWaiting = true;
        FWaitingAt = position > 0 ? position : 0;
    }
    FOutput.reset();
}

bool AudioSession::Reopen()
{
    try {
        FOutput.emplace(FDevice, FRate);
    } catch (const AudioError&) {
        return false;
    }
    WatchOutput();
    if (FStarted && FWaiting) {
        FWaiting = false;
        try {
            Begin(FCurrent, FCurrentLoops, FWaitingAt);
        } catch (const AudioError&) {
            // The stream stays silent, as a stream that fails to play does.
        }
    }
    return true;
}

void AudioSession::Start()
{
    if (FStarted)
        return;
    FStarted = true;
    if (!FOutput)
        return;
    if (FWaiting) {
        FWaiting = false;
        Begin(FCurrent, FCurrentLoops, FWaitingAt);
    } else {
        Mix_ResumeMusic();
    }
}

void AudioSession::Stop()
{
    if (!FStarted)
        return;
    FStarted = false;
    if (FOutput)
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
    if (FStarted && FOutput) {
        FWaiting = false;
        Begin(Handle, loop, 0);
        return;
    }
    // Played while stopped, or while the output is lost: it begins when the output starts or
    // is back, and what was paused is dropped.
    if (FOutput)
        Mix_HaltMusic();
    FCurrent = Handle;
    FCurrentLoops = loop;
    FWaiting = true;
    FWaitingAt = 0;
}

void AudioSession::Begin(uint32_t Handle, bool Loop, double Position)
{
    FCurrent = 0;
    Mix_Music* music = FStreams.at(Handle).Music.get();
    // From a position in one call, so that the mixer never plays the beginning first; a
    // stream that cannot seek starts from its beginning.
    const bool begun = Position > 0 ? Mix_FadeInMusicPos(music, Loop ? -1 : 1, 0, Position) == 0
                                      || Mix_PlayMusic(music, Loop ? -1 : 1) == 0
                                    : Mix_PlayMusic(music, Loop ? -1 : 1) == 0;
    if (!begun)
        throw AudioError(OutOfMemory() ? VA_ERROR_MEMORY : VA_ERROR_DECODE);
    FCurrent = Handle;
    FCurrentLoops = Loop;
}
