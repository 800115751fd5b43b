// Fuzzes the bitmap loader as the show reads a picture: the bytes go into a file, the file
// reader takes them back, and the decoder must either decode them or raise the platform's
// Exception; nothing may read out of bounds, overflow, hang or crash.
#include "platform/graphics/BmpDecoder.h"
#include "platform/graphics/FileBytes.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <span>
#include <string>
#include <unistd.h>

namespace {

// One file per process: fork-mode workers run side by side.
const std::string& ScratchFile()
{
    static const std::string name = "/tmp/bmp_fuzz-" + std::to_string(::getpid()) + ".bmp";
    return name;
}

void WriteScratch(const uint8_t* Data, size_t Size)
{
    std::FILE* file = std::fopen(ScratchFile().c_str(), "wb");
    if (!file || std::fwrite(Data, 1, Size, file) != Size || std::fclose(file) != 0)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    WriteScratch(Data, Size);
    try {
        const std::vector<uint8_t> bytes = ReadFileDenyingWriters(ScratchFile(), Size);
        if (bytes.size() != Size || !std::equal(bytes.begin(), bytes.end(), Data))
            std::abort();
        const BmpDecoder decoder(bytes);
        // Every header is checked, however large; pixels are decoded for pictures of up to
        // 16 MiB, so that one huge blank picture does not eat the fuzzer's time.
        if (decoder.PixelCount() <= (size_t(1) << 22))
            BmpDecoder::DecodeFile(bytes);
    } catch (const Exception&) {
    }
    std::remove(ScratchFile().c_str());
    return 0;
}
