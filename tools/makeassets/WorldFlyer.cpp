/*
 * Paints a banner with a globe, an orbit ring around it, faint waves and several lines of wording
 * on a blue to green background. The ring is drawn in two halves with the globe in between, which
 * makes it seem to pass around the globe. PaintGlobe works on the image itself, so one painter is
 * closed before it and a second opened after it. The dark boxes for the band text come last and
 * cover whatever lies beneath them.
 */
#include "tools/makeassets/Colour.h"
#include "tools/makeassets/DemoPictures.h"
#include "tools/makeassets/EarthPainter.h"
#include "tools/makeassets/Noise.h"
#include "tools/makeassets/PictureTools.h"
#include "tools/makeassets/TextArt.h"

#include <QLinearGradient>
#include <cmath>

namespace {

// The globe and the orbit share this centre and radius, so they move and grow together.
const QPointF kLogoCentre(96, 94);
constexpr double kLogoRadius = 74;
constexpr double kOrbitTilt = -18;  // degrees

void PaintBackground(QImage& Image)
{
    const Noise sheen(71);
    ShadeRows(Image, 0, kBannerHeight - 1, [&](int x, int y) {
        // Runs from 0 in the top left corner to 1 in the bottom right, mostly across: the column
        // counts for 0.8 and the row for 0.2.
        const double t = 0.8 * x / double(kBannerWidth - 1) + 0.2 * y / double(kBannerHeight - 1);
        // Both halves reach the same middle colour at t = 0.5, so no seam shows.
        Colour c = t < 0.5 ? Mix({6, 40, 124}, {0, 104, 126}, t * 2) : Mix({0, 104, 126}, {16, 138, 70}, t * 2 - 1);
        return (c * (0.88 + 0.24 * sheen.Fractal(x / 90.0, y / 30.0, 3))).ToRgb();
    });
}

void PaintWaves(QPainter& Painter)
{
    Painter.save();
    Painter.setRenderHint(QPainter::Antialiasing, true);
    Painter.setBrush(Qt::NoBrush);
    for (int wave = 0; wave < 4; ++wave) {
        QPainterPath path;
        for (int x = 0; x <= kBannerWidth; x += 3) {
            // The waves sit 34 pixels apart, around y = 150, 116, 82 and 48, and swing 14 either
            // way. The changing wavelength and phase keep them from running parallel.
            const double y = 150 - wave * 34 + 14 * std::sin(x / (70.0 + 12 * wave) + wave * 1.7);
            if (x == 0)
                path.moveTo(x, y);
            else
                path.lineTo(x, y);
        }
        // Higher waves are thinner but more opaque: width falls from 9 to 4.5 while alpha rises
        // from 22 to 40.
        Painter.setPen(QPen(QColor(200, 255, 230, 22 + 6 * wave), 9 - wave * 1.5));
        Painter.drawPath(path);
    }
    Painter.restore();
}

// The orbit ring goes behind the globe on its upper half and in front of it on its lower half.
void PaintOrbit(QPainter& Painter, bool Front)
{
    Painter.save();
    Painter.setRenderHint(QPainter::Antialiasing, true);
    Painter.translate(kLogoCentre);
    Painter.rotate(kOrbitTilt);
    // Centred on the origin, which the translation has moved to the globe's centre. The ring is
    // 180 wide and 44 high, reaching 16 pixels past the globe on each side before tilting.
    const QRectF ring(-kLogoRadius - 16, -22, 2 * (kLogoRadius + 16), 44);
    Painter.setPen(QPen(QColor(0, 40, 30, 160), 6, Qt::SolidLine, Qt::RoundCap));
    // Angles are in sixteenths of a degree, anticlockwise from three o'clock, so a start of 0
    // draws the upper half and 180 * 16 the lower. This wide dark arc leaves an edge around the
    // bright one drawn over it.
    Painter.drawArc(ring, Front ? 180 * 16 : 0, 180 * 16);
    Painter.setPen(QPen(QColor(150, 255, 190), 3, Qt::SolidLine, Qt::RoundCap));
    Painter.drawArc(ring, Front ? 180 * 16 : 0, 180 * 16);
    Painter.restore();
}

void PaintGlobe(QImage& Image)
{
    EarthLook look;
    look.Centre = kLogoCentre;
    look.Radius = kLogoRadius;
    look.Longitude = 2.2;
    look.Tilt = 0.3;
    look.Seed = 9;
    look.Graticule = true;
    PaintEarth(Image, look);
}

void PaintWording(QPainter& Painter)
{
    const QPainterPath maker = FitInto(TextOutline(LoadFace(Face::SansBoldItalic), QStringLiteral("Vestra-Tools")),
                                       QRectF(200, 54, 536, 40), Qt::AlignLeft | Qt::AlignVCenter);
    QLinearGradient white(0, maker.boundingRect().top(), 0, maker.boundingRect().bottom());
    white.setColorAt(0, QColor(255, 255, 255));
    white.setColorAt(1, QColor(170, 240, 210));
    PaintLettering(Painter, maker, white, QColor(0, 30, 50, 200));

    // The claim gets the room left of x = 736 after the fitted maker name and a gap of 16, so a
    // wider name makes it smaller.
    const QPainterPath claim = FitInto(TextOutline(LoadFace(Face::SansItalic), QStringLiteral("components for the whole world")),
                                       QRectF(maker.boundingRect().right() + 16, 70, 736 - maker.boundingRect().right() - 16, 20),
                                       Qt::AlignRight | Qt::AlignBottom);
    PaintLettering(Painter, claim, QColor(235, 255, 245), QColor(0, 30, 50, 200), QPointF(1, 1));

    const QPainterPath line = FitInto(
        TextOutline(LoadFace(Face::SansItalic), QString::fromUtf8("Orlim Libraries \u00B7 Orlim9 Graphics Library")),
        QRectF(202, 99, 534, 20), Qt::AlignLeft | Qt::AlignVCenter);
    PaintLettering(Painter, line, QColor(196, 255, 120), QColor(0, 30, 20, 200), QPointF(1, 1));

    // This box ends at x = 316, just short of the top band box that starts at 326.
    const QPainterPath note = FitInto(TextOutline(LoadFace(Face::SansBold), QStringLiteral("for the IDE")),
                                      QRectF(204, 20, 112, 20), Qt::AlignLeft | Qt::AlignVCenter);
    PaintLettering(Painter, note, QColor(230, 250, 255), QColor(0, 20, 50, 200), QPointF(1, 1));
}

} // namespace

QImage PaintWorldFlyer()
{
    QImage image = NewBanner();
    PaintBackground(image);
    {
        // The inner block ends this painter before PaintGlobe touches the image.
        QPainter painter(&image);
        PaintWaves(painter);
        // Upper half of the ring, which the globe then partly hides.
        PaintOrbit(painter, false);
    }
    PaintGlobe(image);

    QPainter painter(&image);
    PaintOrbit(painter, true);
    PaintWording(painter);
    // Same rectangles as the boxes in PaintPaletteShowcase; both pictures must keep them around
    // the band areas.
    PaintBandBox(painter, QRect(326, 13, 414, 36), QColor(0, 18, 58, 205));
    PaintBandBox(painter, QRect(256, 128, 485, 56), QColor(0, 34, 22, 205), 8);
    painter.end();
    return image;
}
