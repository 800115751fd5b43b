#include "platform/graphics/TBitmap.h"

#include "platform/classes/Exception.h"
#include "platform/graphics/BmpDecoder.h"
#include "platform/graphics/ByteReader.h"
#include "platform/graphics/FileBytes.h"

#include <new>

namespace {

// No picture we accept needs more: its decoded pixels are bounded, and even a wasteful
// run-length coding takes no more than twice their bytes.
constexpr uint64_t kMaxBitmapFileBytes = 2 * kMaxBmpPixelBytes;

} // namespace

void TBitmap::LoadFromFile(const std::string& FileName)
{
    QImage image;
    {
        // The file's bytes are let go before the owner hears of the new picture and renders
        // it, so that the two are never held at once.
        std::vector<uint8_t> bytes;
        try {
            bytes = ReadFileDenyingWriters(FileName, kMaxBitmapFileBytes);
        } catch (const std::bad_alloc&) {
            throw EOutOfResources("Out of system resources");
        }
        if (bytes.empty()) {
            FImage = QImage();
            return;
        }
        image = Decode(bytes);
    }
    SetImage(std::move(image));
}

void TBitmap::LoadFromStream(std::span<const uint8_t> Data)
{
    ByteReader in(Data);
    const uint32_t count = in.ReadU32();
    if (count != in.Remaining())
        throw EReadError("Stream read error");
    LoadFromBytes(in.Take(count));
}

void TBitmap::LoadFromBytes(std::span<const uint8_t> File)
{
    if (File.empty()) {
        FImage = QImage();
        return;
    }
    SetImage(Decode(File));
}

QImage TBitmap::Decode(std::span<const uint8_t> File)
{
    const BmpDecoder decoder(File);
    QImage image(decoder.Width(), decoder.Height(), QImage::Format_RGB32);
    if (image.isNull())
        throw EOutOfResources("Out of system resources");
    // Rows of a 32-bit image are whole words apart with no padding, so the image's memory
    // is the decoder's top-row-first pixel array.
    decoder.Decode(std::span(reinterpret_cast<uint32_t*>(image.bits()), decoder.PixelCount()));
    return image;
}

void TBitmap::SetImage(QImage Image)
{
    FImage = std::move(Image);
    if (OnChange)
        OnChange(this);
}
