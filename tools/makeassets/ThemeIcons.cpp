/*
 * Turns the palette icon into an image with alpha, resizes it for each theme size and saves the
 * results as PNG files. The 32-pixel image is built once, and every size is scaled from it, never
 * from another scaled copy.
 */
#include "tools/makeassets/ThemeIcons.h"

#include "platform/classes/Exception.h"

QImage IconImage(const IndexedIcon& Icon)
{
    QImage image(kIconSize, kIconSize, QImage::Format_ARGB32);
    for (int y = 0; y < kIconSize; ++y) {
        for (int x = 0; x < kIconSize; ++x) {
            const size_t i = size_t(y * kIconSize + x);
            image.setPixel(x, y, Icon.Transparent[i] ? qRgba(0, 0, 0, 0) : kStandardPalette[Icon.Pixels[i]]);
        }
    }
    return image;
}

QImage ThemeIcon(const QImage& Icon, int Size)
{
    if (Size == Icon.width())
        return Icon;
    // From 32 pixels, the sizes 64, 128 and 256 are whole multiples, while 16 and 48 take the
    // smooth path.
    const bool whole = Size % Icon.width() == 0;
    return Icon.scaled(Size, Size, Qt::IgnoreAspectRatio, whole ? Qt::FastTransformation : Qt::SmoothTransformation);
}

void WriteThemeIcons(const IndexedIcon& Icon, const std::filesystem::path& Folder, const std::string& Name)
{
    const QImage image = IconImage(Icon);
    for (int size : kThemeIconSizes) {
        const std::filesystem::path dir = Folder / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
        // Saving an image does not create folders, so they must exist first; folders already there
        // are no error.
        std::filesystem::create_directories(dir);
        const std::filesystem::path file = dir / (Name + ".png");
        if (!ThemeIcon(image, size).save(QString::fromStdString(file.string()), "PNG"))
            throw Exception("Cannot write " + file.string());
    }
}
