/*
 * Paints a banner about colour: a hue wheel, grey and channel ramps, a rainbow title, the sixteen
 * palette swatches and two dark boxes for the band text. The background and the wheel write pixels
 * straight into the image, and only then is a QPainter opened for the remaining steps. The
 * background must come first because it overwrites every pixel and the wheel's rim blends with it.
 * Positions are fixed pixel coordinates, so moving one element means checking its neighbours.
 */
#include "tools/makeassets/Colour.h"
#include "tools/makeassets/DemoPictures.h"
#include "tools/makeassets/IcoWriter.h"
#include "tools/makeassets/Noise.h"
#include "tools/makeassets/PictureTools.h"
#include "tools/makeassets/TextArt.h"

#include <QLinearGradient>
#include <cmath>
#include <numbers>

namespace {

// With the 3-pixel margin of the loops the wheel covers rows 12 to 178 and columns 13 to 179. It
// has to stay inside the banner, because PaintColourWheel does no clipping.
constexpr double kWheelX = 96, kWheelY = 95, kWheelRadius = 80;
constexpr int kSubsamples = 4;

QColor Hue(double Turn, double Saturation = 1, double Value = 1)
{
    // Turn is in whole turns, and subtracting the floor wraps it into range: 1.0 becomes 0 and
    // -0.25 becomes 0.75.
    return QColor::fromHsvF(float(Turn - std::floor(Turn)), float(Saturation), float(Value));
}

void PaintBackground(QImage& Image)
{
    const Noise cloud(61);
    ShadeRows(Image, 0, kBannerHeight - 1, [&](int x, int y) {
        const Colour c = Mix({22, 20, 48}, {8, 6, 22}, y / double(kBannerHeight - 1));
        // The noise lies in 0 to 1, so the brightness factor runs from 0.85 to 1.15.
        return (c * (0.85 + 0.3 * cloud.Fractal(x / 70.0, y / 40.0, 3))).ToRgb();
    });
}

void PaintSpectrumEdges(QPainter& Painter)
{
    QLinearGradient spectrum(0, 0, kBannerWidth, 0);
    // A gradient blends linearly in RGB between its stops, so a stop every twelfth of a turn keeps
    // it close to the true hue circle. The last stop wraps round to the hue of the first.
    for (int i = 0; i <= 12; ++i)
        spectrum.setColorAt(i / 12.0, Hue(i / 12.0));
    Painter.fillRect(QRect(0, 0, kBannerWidth, 5), spectrum);
    QLinearGradient process(0, 0, kBannerWidth, 0);
    process.setColorAt(0, QColor(0, 255, 255));
    process.setColorAt(0.5, QColor(255, 0, 255));
    process.setColorAt(1, QColor(255, 255, 0));
    Painter.fillRect(QRect(0, kBannerHeight - 4, kBannerWidth, 4), process);
}

// Hue around the circle, saturation outwards from a white centre, smoothed at the rim.
void PaintColourWheel(QImage& Image)
{
    for (int y = int(kWheelY - kWheelRadius - 3); y <= int(kWheelY + kWheelRadius + 3); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(Image.scanLine(y));
        for (int x = int(kWheelX - kWheelRadius - 3); x <= int(kWheelX + kWheelRadius + 3); ++x) {
            Colour sum;
            double cover = 0;
            // Sixteen samples on a 4 x 4 grid, at offsets 0.125, 0.375, 0.625 and 0.875 in each
            // direction, smooth the edge.
            for (int s = 0; s < kSubsamples * kSubsamples; ++s) {
                const double dx = x + (s % kSubsamples + 0.5) / kSubsamples - kWheelX;
                const double dy = y + (s / kSubsamples + 0.5) / kSubsamples - kWheelY;
                const double r = std::sqrt(dx * dx + dy * dy) / kWheelRadius;
                if (r > 1)
                    continue;
                // Image rows grow downwards, so dy is negated to run the hues anticlockwise:
                // straight up gives 0.25. The negative angles of the lower half are wrapped by
                // Hue.
                const double turn = std::atan2(-dy, dx) / (2 * std::numbers::pi);
                // The exponent below 1 strengthens the colour near the centre: halfway out the
                // saturation is about 0.57, not 0.5.
                sum = sum + Colour::Of(Hue(turn, std::pow(r, 0.8)).rgb());
                cover += 1;
            }
            if (cover == 0)
                continue;
            const double share = cover / (kSubsamples * kSubsamples);
            // sum holds only the samples inside the wheel, so dividing by all 16 already weights
            // it by cover. With 12 samples inside, a quarter of the old pixel remains.
            line[x] = (Colour::Of(line[x]) * (1 - share) + sum * (1 / double(kSubsamples * kSubsamples))).ToRgb();
        }
    }
}

void PaintWheelRim(QPainter& Painter)
{
    Painter.save();
    Painter.setRenderHint(QPainter::Antialiasing, true);
    Painter.setBrush(Qt::NoBrush);
    Painter.setPen(QPen(QColor(0, 0, 0, 200), 3));
    // A 3-pixel pen centred 1.5 outside the radius covers the band from the radius to 3 beyond it;
    // the light ring below then covers 3 to 4.
    Painter.drawEllipse(QPointF(kWheelX, kWheelY), kWheelRadius + 1.5, kWheelRadius + 1.5);
    Painter.setPen(QPen(QColor(200, 200, 210), 1));
    Painter.drawEllipse(QPointF(kWheelX, kWheelY), kWheelRadius + 3.5, kWheelRadius + 3.5);
    Painter.restore();
}

void PaintGreyRamp(QPainter& Painter)
{
    for (int step = 0; step < 8; ++step) {
        // Multiplying before dividing makes the last step exactly 255: the levels are 0, 36, 72,
        // 109, 145, 182, 218 and 255.
        const int level = step * 255 / 7;
        Painter.fillRect(QRect(198 + step * 15, 16, 14, 31), QColor(level, level, level));
    }
}

void PaintChannelRamps(QPainter& Painter)
{
    const QColor ends[] = {QColor(255, 40, 40), QColor(40, 255, 60), QColor(60, 110, 255)};
    for (int i = 0; i < 3; ++i) {
        QLinearGradient ramp(0, 130, 0, 180);
        ramp.setColorAt(0, ends[i]);
        ramp.setColorAt(1, Qt::black);
        Painter.fillRect(QRect(200 + i * 17, 130, 13, 50), ramp);
    }
}

void PaintTitle(QPainter& Painter)
{
    const QPainterPath title = FitInto(TextOutline(LoadFace(Face::SansBoldItalic), QStringLiteral("Orlim9 Graphics Library")),
                                       QRectF(198, 54, 538, 32), Qt::AlignLeft | Qt::AlignVCenter);
    QLinearGradient rainbow(title.boundingRect().topLeft(), title.boundingRect().topRight());
    for (int i = 0; i <= 6; ++i)
        rainbow.setColorAt(i / 6.0, Hue(0.02 + i * 0.13, 0.75, 1));
    PaintLettering(Painter, title, rainbow, QColor(0, 0, 0, 220));

    // The caption gets the width the fitted title leaves, from 14 pixels after its right edge to x
    // = 736, so a longer title shrinks it.
    const QPainterPath depth = FitInto(TextOutline(LoadFace(Face::SansItalic), QStringLiteral("16.7 million colours")),
                                       QRectF(title.boundingRect().right() + 14, 64, 736 - title.boundingRect().right() - 14, 18),
                                       Qt::AlignRight | Qt::AlignBottom);
    PaintLettering(Painter, depth, QColor(200, 200, 214), QColor(0, 0, 0, 200), QPointF(1, 1));
}

void PaintSwatches(QPainter& Painter)
{
    Painter.save();
    Painter.setRenderHint(QPainter::Antialiasing, true);
    for (int i = 0; i < 16; ++i) {
        // The pitch of 33.75 puts the sixteenth swatch at 704.25, ending at 734.75.
        const QRectF swatch(198 + i * 33.75, 92, 30.5, 28);
        Painter.setPen(QPen(QColor(0, 0, 0), 1));
        Painter.setBrush(QColor(kStandardPalette[size_t(i)]));
        Painter.drawRoundedRect(swatch, 4, 4);
        Painter.setPen(Qt::NoPen);
        Painter.setBrush(QColor(255, 255, 255, 60));
        // Pulling the bottom up by half the height leaves a pale gloss on the upper half only.
        Painter.drawRoundedRect(swatch.adjusted(2, 2, -2, -swatch.height() / 2), 3, 3);
    }
    Painter.restore();
}

void PaintQuietBoxes(QPainter& Painter)
{
    QLinearGradient dim(kLowerBandArea.left(), 0, kLowerBandArea.right(), 0);
    for (int i = 0; i <= 6; ++i)
        dim.setColorAt(i / 6.0, Hue(i / 6.0, 0.8, 0.28));
    // The dim spectrum goes down first so that it glimmers through the translucent lower box.
    Painter.fillRect(QRect(258, 130, 482, 53), dim);
    // These boxes enclose kTopBandArea and kLowerBandArea with a few pixels to spare. Their
    // numbers are written out here, so a change to the band areas must be repeated by hand.
    PaintBandBox(Painter, QRect(326, 13, 414, 36), QColor(4, 4, 14, 225));
    PaintBandBox(Painter, QRect(256, 128, 485, 56), QColor(4, 4, 14, 200), 8);
}

} // namespace

QImage PaintPaletteShowcase()
{
    QImage image = NewBanner();
    PaintBackground(image);
    PaintColourWheel(image);

    QPainter painter(&image);
    PaintSpectrumEdges(painter);
    PaintWheelRim(painter);
    PaintGreyRamp(painter);
    PaintChannelRamps(painter);
    PaintTitle(painter);
    PaintSwatches(painter);
    PaintQuietBoxes(painter);
    painter.end();
    return image;
}
