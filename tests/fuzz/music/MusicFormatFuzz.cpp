// Feeds arbitrary bytes to the music format check: it reads nothing beyond the header it is
// given, and its answer depends on the first MusicHeaderSize bytes alone.
#include "platform/audio/MusicFormat.h"

#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    // An exact-size copy, so that AddressSanitizer sees any read past its end.
    const std::vector<uint8_t> bytes(Data, Data + Size);
    const MusicFormat format = MusicFormatOf(bytes);
    if (Size < MusicHeaderSize) {
        if (format != MusicFormat::Unknown)
            std::abort();
    } else if (MusicFormatOf(std::span(bytes).first(MusicHeaderSize)) != format) {
        std::abort();
    }
    return 0;
}
