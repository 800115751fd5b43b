// AudioLibrary: the audio library's eight operations, as the one table through which the
// window calls them. The program binds the linked library; a test can bind a fake.
#pragma once

#include <cstdint>

struct AudioLibrary {
    uint32_t (*Version)();
    uint32_t (*InitOutput)(int32_t Device, uint32_t Rate, uint32_t Flags, uintptr_t Window);
    uint32_t (*StartOutput)();
    int32_t (*ErrorCode)();
    uint32_t (*CreateFileStream)(uint32_t Mem, const char* File, uint32_t Offset, uint32_t Length,
                                 uint32_t Flags);
    uint32_t (*PlayStream)(uint32_t Handle, uint32_t Restart, uint32_t Flags);
    uint32_t (*StopOutput)();
    void (*Release)();
};

// The version word of the interface the linked library implements: major version in the low
// 16 bits, minor in the high 16 bits (1.8).
inline constexpr uint32_t AudioLibraryVersion = 0x00080001;

// The flag of stream creation and playback that makes a stream restart at its end.
inline constexpr uint32_t AudioLoopFlag = 4;

// The table bound to the linked libvestra-audio.
AudioLibrary LinkedAudioLibrary();

// The table the program calls: the linked library unless another one was bound.
const AudioLibrary& Audio();

// Makes Library the table that Audio() returns and gives back the one it replaces.
// Every operation must be set; a missing one throws std::invalid_argument.
AudioLibrary BindAudioLibrary(const AudioLibrary& Library);
