/*
 * Provides the canvas and the shared painting steps of the banners. ShadeRows writes raw scan
 * lines, while the box and lettering steps work through the caller's painter and save and restore
 * its state, so pen, brush and render hints come back unchanged.
 */
#include "tools/makeassets/PictureTools.h"

QImage NewBanner()
{
    // Each pixel is a 32-bit QRgb in this format, which the scan line casts in ShadeRows depend
    // on.
    QImage image(kBannerWidth, kBannerHeight, QImage::Format_RGB32);
    image.fill(Qt::black);
    return image;
}

void ShadeRows(QImage& Image, int Top, int Bottom, const std::function<QRgb(int, int)>& Shade)
{
    // Both rows must lie inside the image; if Top is greater than Bottom nothing is painted.
    for (int y = Top; y <= Bottom; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(Image.scanLine(y));
        for (int x = 0; x < Image.width(); ++x)
            line[x] = Shade(x, y);
    }
}

void PaintBandBox(QPainter& Painter, const QRect& Box, const QColor& Fill, double Radius)
{
    Painter.save();
    Painter.setRenderHint(QPainter::Antialiasing, true);
    const QRectF outer(Box.left(), Box.top(), Box.width(), Box.height());
    Painter.setPen(Qt::NoPen);
    Painter.setBrush(Fill);
    Painter.drawRoundedRect(outer.adjusted(0.5, 0.5, -0.5, -0.5), Radius, Radius);
    // A one-pixel pen on the centres of the edge pixels keeps the outline crisp.
    Painter.setPen(QPen(Qt::black, 1.0));
    Painter.setBrush(Qt::NoBrush);
    Painter.drawRoundedRect(outer.adjusted(0.5, 0.5, -0.5, -0.5), Radius, Radius);
    Painter.restore();
}

void PaintLettering(QPainter& Painter, const QPainterPath& Letters, const QBrush& Fill,
                    const QColor& Shadow, QPointF Offset)
{
    Painter.save();
    Painter.setRenderHint(QPainter::Antialiasing, true);
    Painter.setPen(Qt::NoPen);
    // The shadow is a plain shifted copy without blur, drawn first so that the letters cover it.
    Painter.setBrush(Shadow);
    Painter.drawPath(Letters.translated(Offset));
    Painter.setBrush(Fill);
    Painter.drawPath(Letters);
    Painter.restore();
}
