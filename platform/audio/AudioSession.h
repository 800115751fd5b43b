// AudioSession: one opened music output and the streams made through it; ending it frees them all.
// When the system takes the output away, its watch reopens it and the music goes on from
// where it was.
#pragma once

#include "platform/audio/MusicSource.h"
#include "platform/audio/OutputWatch.h"

#include <SDL_mixer.h>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

class AudioSession final : private OutputWatch::Output {
public:
    // Initialises SDL for audio only and opens the output; throws AudioError. Lock is the
    // library's lock, held by every call into the session.
    AudioSession(int32_t Device, uint32_t Rate, std::mutex& Lock);
    ~AudioSession();
    AudioSession(const AudioSession&) = delete;
    AudioSession& operator=(const AudioSession&) = delete;

    void Start();
    void Stop();
    uint32_t CreateStream(RWopsPtr Source, uint32_t Flags);
    void Play(uint32_t Handle, bool Restart, uint32_t Flags);

private:
    // The decoders, for as long as the session lives, also while the output is lost.
    struct Decoders {
        Decoders();
        ~Decoders();
    };
    // SDL's audio and the mixer's device on top of it. SDL counts its subsystem users, so
    // another part of the process may use audio as well.
    struct MixerOutput {
        MixerOutput(int32_t Device, uint32_t Rate);
        ~MixerOutput();
    };
    struct MusicFree {
        void operator()(Mix_Music* Music) const { Mix_FreeMusic(Music); }
    };
    struct Stream {
        std::unique_ptr<Mix_Music, MusicFree> Music;
        bool Loop;
    };

    void Drop() override;
    bool Reopen() override;
    void Begin(uint32_t Handle, bool Loop, double Position);
    void WatchOutput();
    void UnwatchOutput();

    const int32_t FDevice;
    const uint32_t FRate;
    // Declared in the order they are made, so that they are undone in reverse.
    Decoders FDecoders;
    std::optional<MixerOutput> FOutput; // empty while the output is lost
    std::map<uint32_t, Stream> FStreams;
    bool FStarted = false;
    uint32_t FCurrent = 0; // the stream on the mixer's music slot, playing or waiting for Start
    bool FCurrentLoops = false;
    bool FWaiting = false;  // FCurrent begins at FWaitingAt when the output starts or is back
    double FWaitingAt = 0;  // seconds into the stream
    std::unique_ptr<OutputWatch> FWatch;
};
