#include "shell/ApplicationIcon.h"

#include <QImageReader>

#include <algorithm>

QIcon ApplicationIcon()
{
    // Read as an icon file by name: QIcon's own loader asks the MIME database what the file
    // is, which maps its cache and compiles pattern matchers that the show never uses again.
    QImageReader reader(QStringLiteral(":/MAINICON"), "ico");
    QIcon icon;
    for (int i = 0, count = std::max(1, reader.imageCount()); i < count; ++i) {
        if (i > 0 && !reader.jumpToNextImage())
            break;
        const QImage image = reader.read();
        if (!image.isNull())
            icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}
