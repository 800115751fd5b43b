// Fuzzes the bitmap decoder: any bytes must either decode or raise the platform's
// Exception; nothing may read out of bounds, overflow, hang or crash.
#include "platform/graphics/BmpDecoder.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    try {
        const std::span<const uint8_t> file(Data, Size);
        const BmpDecoder decoder(file);
        // Every header is checked, however large; pixels are decoded for pictures of up to
        // 16 MiB, so that one huge blank picture does not eat the fuzzer's time.
        if (decoder.PixelCount() <= (size_t(1) << 22))
            BmpDecoder::DecodeFile(file);
    } catch (const Exception&) {
    }
    return 0;
}
