/*
 * Decodes one bitmap with stb_image or with QImage and compares the result with another picture.
 * DecodeWithOracle picks one of two converters that end in the same form, 32-bit words with the
 * alpha byte forced to 0xFF and rows from the top, so FirstDifference can walk both pixel vectors
 * with one index. A file that the chosen library refuses comes back as nullopt.
 */
#include "BmpOracle.h"

#include <QImage>

#include <memory>

#include <stb_image.h>

namespace {

std::optional<BmpImage> DecodeWithStb(std::span<const uint8_t> File)
{
    int width = 0;
    int height = 0;
    int channels = 0;
    // Asking for 4 channels gives four bytes a pixel whatever the file holds, which the stride of
    // 4 below relies on.
    const std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load_from_memory(File.data(), int(File.size()), &width, &height, &channels, 4), stbi_image_free);
    if (!pixels)
        return std::nullopt;
    BmpImage image {width, height, {}};
    image.Pixels.resize(size_t(width) * size_t(height));
    for (size_t i = 0; i < image.Pixels.size(); ++i) {
        const stbi_uc* rgba = pixels.get() + 4 * i;
        // Bytes 12 34 56 become 0xFF123456; the decoded alpha is dropped.
        image.Pixels[i] = 0xFF000000u | uint32_t(rgba[0]) << 16 | uint32_t(rgba[1]) << 8 | rgba[2];
    }
    return image;
}

std::optional<BmpImage> DecodeWithQt(std::span<const uint8_t> File)
{
    QImage decoded;
    if (!decoded.loadFromData(File.data(), int(File.size()), "BMP"))
        return std::nullopt;
    const QImage rgb = decoded.convertToFormat(QImage::Format_RGB32);
    BmpImage image {rgb.width(), rgb.height(), {}};
    image.Pixels.reserve(size_t(rgb.width()) * size_t(rgb.height()));
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const uint32_t*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            image.Pixels.push_back(0xFF000000u | line[x]);
    }
    return image;
}

} // namespace

std::optional<BmpImage> DecodeWithOracle(BmpOracleKind Kind, std::span<const uint8_t> File)
{
    return Kind == BmpOracleKind::Stb ? DecodeWithStb(File) : DecodeWithQt(File);
}

std::string FirstDifference(const BmpImage& Ours, const BmpImage& Theirs)
{
    // Sizes are compared first, since only equal sizes let one index serve both vectors.
    if (Ours.Width != Theirs.Width || Ours.Height != Theirs.Height)
        return "size " + std::to_string(Ours.Width) + " x " + std::to_string(Ours.Height) + ", theirs "
            + std::to_string(Theirs.Width) + " x " + std::to_string(Theirs.Height);
    for (size_t i = 0; i < Ours.Pixels.size(); ++i)
        if ((Ours.Pixels[i] & 0xFFFFFF) != (Theirs.Pixels[i] & 0xFFFFFF)) {
            char text[96];
            // The index is turned back into column and row: with Width 10, index 23 is pixel 3,2.
            std::snprintf(text, sizeof text, "pixel %zu,%zu: %06X, theirs %06X", i % size_t(Ours.Width),
                i / size_t(Ours.Width), unsigned(Ours.Pixels[i] & 0xFFFFFF), unsigned(Theirs.Pixels[i] & 0xFFFFFF));
            return text;
        }
    return {};
}
