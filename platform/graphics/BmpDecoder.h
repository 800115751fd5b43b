// BmpDecoder: reads a Windows bitmap file of any header version (core, info, V2 to V5),
// 1 to 32 bits per pixel, uncompressed, run-length or bit-field coded, into opaque pixels
// 0xFFRRGGBB, top row first. The whole header is accepted or refused before anything is
// allocated for the pixels.
#pragma once

#include "platform/classes/Exception.h"
#include "platform/graphics/BmpFormat.h"

#include <cstdint>
#include <span>
#include <vector>

// "Bitmap image is not valid": the file is not a bitmap this decoder can trust.
class EInvalidGraphic : public Exception {
public:
    using Exception::Exception;
};

// Pictures beyond these are refused as not valid, before any allocation.
inline constexpr int kMaxBmpDimension = 32767;
inline constexpr uint64_t kMaxBmpPixelBytes = uint64_t(256) << 20; // decoded, 4 bytes a pixel

struct BmpImage {
    int Width = 0;
    int Height = 0;
    std::vector<uint32_t> Pixels; // Width * Height, top row first
};

class BmpDecoder {
public:
    // Reads and checks the file header, the bitmap header, the colour masks and the colour
    // table. Raises EReadError("Stream read error") for a file shorter than its file header
    // or one that ends inside its masks, its colour table or before its pixel data, and
    // EInvalidGraphic("Bitmap image is not valid") for any header it does not accept.
    // File must outlive the decoder.
    explicit BmpDecoder(std::span<const uint8_t> File);

    int Width() const { return FFormat.Width; }
    int Height() const { return FFormat.Height; }
    size_t PixelCount() const { return size_t(FFormat.Width) * size_t(FFormat.Height); }

    // Writes every one of the PixelCount() pixels. Pixels the file does not hold (rows past
    // its end, places a run-length code skips) are black. Raises nothing.
    void Decode(std::span<uint32_t> Pixels) const;

    static BmpImage DecodeFile(std::span<const uint8_t> File);

private:
    std::span<const uint8_t> FFile;
    BmpFormat FFormat;
};
