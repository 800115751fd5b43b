// AudioSession: one opened music output and the streams made through it; ending it frees them all.
#pragma once

#include "platform/audio/MusicSource.h"

#include <SDL_mixer.h>

#include <cstdint>
#include <map>
#include <memory>

class AudioSession {
public:
    // Initialises SDL for audio only and opens the output; throws AudioError.
    AudioSession(int32_t Device, uint32_t Rate);
    ~AudioSession();
    AudioSession(const AudioSession&) = delete;
    AudioSession& operator=(const AudioSession&) = delete;

    void Start();
    void Stop();
    uint32_t CreateStream(RWopsPtr Source, uint32_t Flags);
    void Play(uint32_t Handle, bool Restart, uint32_t Flags);

private:
    // SDL counts its subsystem users, so another part of the process may use audio as well.
    struct SdlAudio {
        SdlAudio();
        ~SdlAudio();
    };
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

    void Begin(uint32_t Handle, bool Loop);

    // Declared in the order they are made, so that they are undone in reverse.
    SdlAudio FSdl;
    MixerOutput FOutput;
    std::map<uint32_t, Stream> FStreams;
    bool FStarted = false;
    uint32_t FCurrent = 0; // the stream on the mixer's music slot, playing or waiting for Start
    bool FCurrentLoops = false;
    bool FWaiting = false; // FCurrent was played while the output was stopped
};
