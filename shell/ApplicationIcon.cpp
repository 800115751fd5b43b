#include "shell/ApplicationIcon.h"

#include "platform/graphics/BmpDecoder.h"
#include "platform/graphics/ByteReader.h"

#include <QFile>
#include <QImageReader>

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kBitFields = 3;

uint32_t ReadU32At(std::span<const uint8_t> Bytes, size_t Offset)
{
    ByteReader in(Bytes, Offset);
    in.Need(4);
    return in.ReadU32();
}

// One entry's bitmap: a bitmap header of twice the image's height, the colour image, then
// a mask of one bit a pixel whose set bits are transparent. The colour image is read as a
// bitmap file made of the header with the true height; the mask is applied after.
QImage DecodeEntry(std::span<const uint8_t> Dib)
{
    ByteReader in(Dib);
    const uint32_t headerSize = in.ReadU32();
    const int32_t width = in.ReadI32();
    const int32_t doubleHeight = in.ReadI32();
    in.Skip(2);
    const uint16_t bitsPerPixel = in.ReadU16();
    const uint32_t compression = in.ReadU32();
    in.Skip(12);
    const uint32_t coloursUsed = in.ReadU32();
    if (headerSize < kInfoHeaderSize || width <= 0 || width > 256 || doubleHeight <= 0 || doubleHeight > 512
        || doubleHeight % 2 != 0 || bitsPerPixel == 0 || bitsPerPixel > 24)
        return QImage();
    const int height = doubleHeight / 2;
    const uint64_t masks = headerSize == kInfoHeaderSize && compression == kBitFields ? 12 : 0;
    const uint64_t colours = coloursUsed != 0 ? coloursUsed : bitsPerPixel <= 8 ? 1u << bitsPerPixel : 0;
    const uint64_t pixelsAt = headerSize + masks + colours * 4;
    const uint64_t colourStride = (uint64_t(width) * bitsPerPixel + 31) / 32 * 4;
    const uint64_t maskStride = (uint64_t(width) + 31) / 32 * 4;
    const uint64_t maskAt = pixelsAt + colourStride * uint64_t(height);
    if (maskAt + maskStride * uint64_t(height) > Dib.size())
        return QImage();

    std::vector<uint8_t> file(14 + size_t(maskAt));
    file[0] = 'B';
    file[1] = 'M';
    const auto put32 = [&file](size_t At, uint32_t Value) {
        for (int i = 0; i < 4; ++i)
            file[At + size_t(i)] = uint8_t(Value >> (8 * i));
    };
    put32(2, uint32_t(file.size()));
    put32(10, uint32_t(14 + pixelsAt));
    std::memcpy(file.data() + 14, Dib.data(), size_t(maskAt));
    put32(14 + 8, uint32_t(height));

    QImage image(width, height, QImage::Format_ARGB32);
    const BmpDecoder decoder(file);
    decoder.Decode(std::span(reinterpret_cast<uint32_t*>(image.bits()), decoder.PixelCount()));
    // The mask's rows are stored bottom row first, like the colour image's.
    for (int y = 0; y < height; ++y) {
        const uint8_t* mask = Dib.data() + maskAt + maskStride * uint64_t(height - 1 - y);
        auto* row = reinterpret_cast<uint32_t*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            if (mask[x / 8] & (0x80 >> (x % 8)))
                row[x] = 0;
    }
    return image;
}

} // namespace

std::vector<QImage> DecodeIconFile(std::span<const uint8_t> File)
{
    try {
        ByteReader in(File);
        const uint16_t reserved = in.ReadU16();
        const uint16_t type = in.ReadU16();
        const uint16_t count = in.ReadU16();
        if (reserved != 0 || type != 1 || count == 0)
            return {};
        std::vector<QImage> images;
        for (uint16_t i = 0; i < count; ++i) {
            in.Skip(8);
            const uint32_t size = in.ReadU32();
            const uint32_t offset = in.ReadU32();
            if (uint64_t(offset) + size > File.size() || ReadU32At(File, offset) != kInfoHeaderSize)
                return {};
            QImage image = DecodeEntry(File.subspan(offset, size));
            if (image.isNull())
                return {};
            images.push_back(std::move(image));
        }
        return images;
    } catch (const Exception&) {
        return {};
    }
}

QIcon ApplicationIcon()
{
    // The icon's bitmaps are read by the program's own bitmap decoder: Qt's icon reader is a
    // plug-in, and loading it and its siblings costs resident pages the show never uses again.
    QFile file(QStringLiteral(":/MAINICON"));
    QIcon icon;
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.readAll();
        for (const QImage& image : DecodeIconFile(std::span(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()))))
            icon.addPixmap(QPixmap::fromImage(image));
    }
    if (!icon.isNull())
        return icon;
    // Read as an icon file by name: QIcon's own loader asks the MIME database what the file
    // is, which maps its cache and compiles pattern matchers that the show never uses again.
    QImageReader reader(QStringLiteral(":/MAINICON"), "ico");
    for (int i = 0, count = std::max(1, reader.imageCount()); i < count; ++i) {
        if (i > 0 && !reader.jumpToNextImage())
            break;
        const QImage image = reader.read();
        if (!image.isNull())
            icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}
