// Feeds arbitrary bytes to the cue loader as a wave file, converted for one of a few device
// formats that the first byte picks: the loader either refuses the file or hands back whole
// frames of the device's format.
#include "platform/system/CueSound.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    static const SDL_AudioSpec devices[] = {
        {44100, AUDIO_S16SYS, 2, 0, 0, 0, 0, nullptr, nullptr},
        {48000, AUDIO_F32SYS, 2, 0, 0, 0, 0, nullptr, nullptr},
        {22050, AUDIO_U8, 1, 0, 0, 0, 0, nullptr, nullptr},
        {96000, AUDIO_S32SYS, 6, 0, 0, 0, 0, nullptr, nullptr},
    };
    if (Size == 0)
        return 0;
    const SDL_AudioSpec& device = devices[Data[0] % std::size(devices)];
    const auto samples = LoadCueBytes(std::span(Data + 1, Size - 1), device);
    const size_t frame = size_t(SDL_AUDIO_BITSIZE(device.format) / 8) * device.channels;
    if (samples && samples->size() % frame != 0)
        std::abort();
    return 0;
}
