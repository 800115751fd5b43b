// SoundService: the system's sound service for cue sounds. It plays a wave file in the
// background on an SDL audio device of its own, independent of the music library, and
// plays a built-in chime in place of a file that is missing or cannot be played.
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QTimer;

inline constexpr std::uint32_t SND_SYNC = 0x0000;
inline constexpr std::uint32_t SND_ASYNC = 0x0001;
inline constexpr std::uint32_t SND_NODEFAULT = 0x0002;
inline constexpr std::uint32_t SND_FILENAME = 0x00020000;

class SoundService {
public:
    SoundService();
    // Stops the sound and closes the device.
    ~SoundService();

    SoundService(const SoundService&) = delete;
    SoundService& operator=(const SoundService&) = delete;

    // Starts playing the wave file at Path (a native name) and returns at once; a sound still
    // playing stops. A file that cannot be played is replaced by the default chime unless
    // UseDefault is false; a request that plays nothing still stops the sound before it.
    // Without an audio device nothing plays. True when Path plays.
    bool PlayFile(const std::string& Path, bool UseDefault);
    // Stops the sound at once and closes the device. SDL's audio is started with the device and
    // ended with it.
    void Stop();
    // Whether the device is open: a sound plays, or its tail is still in the device's buffers.
    bool IsActive() const { return FDevice != 0; }

    // The service of this process, made at its first use.
    static SoundService& Instance();

private:
    bool OpenDevice();
    void CloseDevice();
    bool StartAudio();
    void StopAudio();
    void Play(const std::vector<std::uint8_t>& Samples);
    void CloseWhenDone(std::uint64_t Milliseconds);

    bool FAudioStarted = false;
    SDL_AudioDeviceID FDevice = 0;
    SDL_AudioSpec FSpec{};
    std::unique_ptr<QTimer> FCloseTimer;
};

// The system call as the program makes it: Name is an 8-bit Windows-style file name and the
// flags are SND_FILENAME | SND_ASYNC, optionally with SND_NODEFAULT. A null Name stops the
// sound. Module is not used. Other flags are refused: nothing plays and 0 is returned.
int PlaySoundA(const char* Name, void* Module, std::uint32_t Flags);
