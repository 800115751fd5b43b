/*
 * Builds the banner in layers, from the back to the front. The strips are shaded straight into the
 * image's pixels row by row, and a QPainter then lays the backdrop, the lettering and the lower
 * box over them. The row constants divide the height into strips that meet without gaps, each
 * starting one row after the one above ends. Later steps cover or blend with what earlier ones
 * left, so the order of the calls is part of the picture. The noise and random seeds are fixed
 * constants, and changing one alters the texture drawn from it.
 */
#include "tools/makeassets/BannerPainter.h"

#include "tools/makeassets/Colour.h"
#include "tools/makeassets/EarthPainter.h"
#include "tools/makeassets/Noise.h"
#include "tools/makeassets/PictureTools.h"
#include "tools/makeassets/TextArt.h"

#include <QLinearGradient>
#include <cmath>
#include <numbers>

namespace {

// Rows of the horizontal strips, inclusive. The form's bands and the show are laid out
// against these, so they are exact.
constexpr int kTopStripEnd = 20;
constexpr int kRedLineEnd = 24;
constexpr int kFieldEnd = 128;
constexpr int kBlackRule = 129;
constexpr int kGrassEnd = 178;
// The bar lies inside the grass strip, rows 130 to 178, so it has to be painted after the grass.
constexpr int kBarTop = 151;
constexpr int kBarBottom = 157;
constexpr int kLastRow = kBannerHeight - 1;

const QRect kLowerBox(258, 130, 476, 51);
const QRectF kTitleBox(150, 33, 568, 45);     // the shadow reaches two pixels further
const QRectF kSloganBox(400, 80, 320, 16);
const QRectF kCreditsBox(104, 103, 616, 18);

// Brightness grows from left to right, from 0.72 to 1.10 before the haze. Dividing x by 40 but y
// by only 8 draws the haze out into horizontal streaks.
void PaintTopStrip(QImage& Image)
{
    const Noise haze(11);
    ShadeRows(Image, 0, kTopStripEnd, [&](int x, int y) {
        const double down = y / double(kTopStripEnd);
        const double across = x / double(kBannerWidth - 1);
        Colour c = Mix({4, 34, 32}, {20, 86, 72}, down);
        c = c * (0.72 + 0.38 * across + 0.1 * (haze.Fractal(x / 40.0, y / 8.0, 3) - 0.5));
        return c.ToRgb();
    });
}

void PaintRedLine(QImage& Image)
{
    // One colour for each of the rows 21 to 24, indexed from 0 to 3. Moving kTopStripEnd or
    // kRedLineEnd so that the line gets taller needs more entries here.
    static const QRgb kRows[] = {qRgb(136, 24, 20), qRgb(112, 14, 12), qRgb(96, 10, 9), qRgb(66, 6, 6)};
    ShadeRows(Image, kTopStripEnd + 1, kRedLineEnd, [&](int, int y) { return kRows[y - kTopStripEnd - 1]; });
}

void PaintStoneField(QImage& Image)
{
    const Noise body(23), veins(29), grain(31);
    ShadeRows(Image, kRedLineEnd + 1, kFieldEnd, [&](int x, int y) {
        const double n = body.Fractal(x / 34.0, y / 26.0, 5);
        Colour c = Mix({62, 38, 22}, {118, 80, 48}, SmoothStep(0.32, 0.62, n));
        c = Mix(c, {154, 114, 74}, SmoothStep(0.6, 0.74, n));
        c = c * (0.86 + 0.28 * grain.At(x * 0.85, y * 0.85));
        // Veins follow the contour where the noise crosses 0.5. The factor is 0.55 on the contour
        // itself and reaches 1 at a distance of 0.018, so a vein fades into the stone without a
        // visible edge.
        const double vein = std::abs(veins.Fractal(x / 55.0, y / 22.0, 4) - 0.5);
        if (vein < 0.018)
            c = c * (0.55 + 0.45 * vein / 0.018);
        // Shadows under the red line and over the black rule give the field some depth.
        const double fromTop = y - kRedLineEnd - 1, fromBottom = kFieldEnd - y;
        // Row 25 has fromTop 0 and is scaled by 0.62, with full brightness from row 30. Row 128
        // has fromBottom 0 and is scaled by 0.7, with full brightness at row 124.
        c = c * (0.62 + 0.38 * SmoothStep(0, 5, fromTop)) * (0.7 + 0.3 * SmoothStep(0, 4, fromBottom));
        return c.ToRgb();
    });
}

// Scales the pixels already there, so it must run after the stone field. It also runs before the
// globe, which reaches past column 96 and would otherwise be darkened too.
void DarkenBehindCredits(QImage& Image)
{
    for (int y = 98; y <= 125; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(Image.scanLine(y));
        // Rises over rows 98 to 104 and falls over rows 119 to 125, so the patch has no hard edge.
        // Where both ramps are full the pixels keep 55% of their brightness.
        const double vertical = SmoothStep(98, 104, y) * (1 - SmoothStep(119, 125, y));
        for (int x = 96; x < kBannerWidth; ++x) {
            const double horizontal = SmoothStep(96, 112, x);
            line[x] = (Colour::Of(line[x]) * (1 - 0.45 * vertical * horizontal)).ToRgb();
        }
    }
}

// The disc covers about rows 14 to 112, across the top strip, the red line and the field, and its
// edge and glow blend with them, so all three must be painted first.
void PaintGlobe(QImage& Image)
{
    EarthLook look;
    look.Centre = QPointF(73, 63);
    look.Radius = 49;
    look.Longitude = 0.6;
    look.Tilt = 0.38;
    look.Seed = 5;
    PaintEarth(Image, look);
}

void PaintBackdrop(QPainter& Painter)
{
    // Black from column 148 to the right edge; under the slogan it reaches further down.
    QPainterPath backdrop;
    backdrop.moveTo(148, 26);
    backdrop.lineTo(kBannerWidth, 26);
    backdrop.lineTo(kBannerWidth, 98);
    backdrop.lineTo(401, 98);
    // The curves round the two lower left corners by 6 pixels; the inner corner at (395, 81),
    // where the shape steps down, stays square.
    backdrop.quadTo(395, 98, 395, 92);
    backdrop.lineTo(395, 81);
    backdrop.lineTo(154, 81);
    backdrop.quadTo(148, 81, 148, 75);
    backdrop.closeSubpath();
    Painter.save();
    Painter.setRenderHint(QPainter::Antialiasing, true);
    Painter.fillPath(backdrop, Qt::black);
    Painter.restore();
}

// The name and the rest are separate outlines because they get different gradients, but one
// transform, taken from their joint bounds, fits both, so their spacing and proportions hold
// together.
void PaintTitle(QPainter& Painter)
{
    const QRawFont face = LoadFace(Face::SansBoldItalic);
    const QString name = QStringLiteral("Orlim9");
    const QPainterPath product = TextOutline(face, name);
    // Moved right by the advance of the name, so that the second outline continues where the first
    // one ends.
    const QPainterPath rest =
        TextOutline(face, QStringLiteral(" Graphics Library")).translated(TextAdvance(face, name), 0);
    QPainterPath whole = product;
    whole.addPath(rest);
    const QTransform fit = StretchTransform(whole.boundingRect(), kTitleBox);

    // The outlines are mapped into the title box before they are filled, so the gradients are
    // given in image coordinates as well.
    QLinearGradient blue(0, kTitleBox.top(), 0, kTitleBox.bottom());
    blue.setColorAt(0, QColor(150, 196, 255));
    blue.setColorAt(0.45, QColor(46, 104, 236));
    blue.setColorAt(1, QColor(18, 44, 150));
    QLinearGradient grey(0, kTitleBox.top(), 0, kTitleBox.bottom());
    grey.setColorAt(0, QColor(250, 250, 250));
    grey.setColorAt(0.5, QColor(212, 214, 220));
    grey.setColorAt(1, QColor(150, 152, 162));

    PaintLettering(Painter, fit.map(product), blue, QColor(20, 34, 80));
    PaintLettering(Painter, fit.map(rest), grey, QColor(44, 46, 58));
}

void PaintSlogan(QPainter& Painter)
{
    const QPainterPath slogan = FitInto(
        TextOutline(LoadFace(Face::SansItalic), QString::fromUtf8("\u201CVestra-Tools: graphics power for your IDE\u201D")),
        kSloganBox, Qt::AlignRight | Qt::AlignVCenter);
    PaintLettering(Painter, slogan, QColor(178, 214, 52), QColor(30, 40, 0), QPointF(1, 1));
}

void PaintCredits(QPainter& Painter)
{
    const QRawFont face = LoadFace(Face::SerifItalic);
    const QString entries[] = {
        QStringLiteral("Code: Milan Korsgaard"),
        QStringLiteral("Design: Ruth Avalon"),
        QStringLiteral("Music: Teo Brandvik"),
    };
    // One scale for all three, from the tallest, so that the entries share a baseline size.
    QPainterPath outlines[3];
    // Height and top are taken from the same outline. Shifting every entry by this one top, and
    // not by its own, is what keeps the baselines level.
    double tallest = 0, top = 0;
    for (int i = 0; i < 3; ++i) {
        outlines[i] = TextOutline(face, entries[i]);
        if (outlines[i].boundingRect().height() > tallest) {
            tallest = outlines[i].boundingRect().height();
            top = outlines[i].boundingRect().top();
        }
    }
    const double scale = kCreditsBox.height() / tallest;
    double width = 0;
    for (const QPainterPath& outline : outlines)
        width += outline.boundingRect().width() * scale;
    // The space left over is split into the two gaps between three entries, so the last one ends
    // at the right edge of the box. With scaled widths adding up to 500, each gap is (616 - 500) /
    // 2 = 58. Entries too wide for the box would make the gap negative and overlap.
    const double gap = (kCreditsBox.width() - width) / 2;
    double left = kCreditsBox.left();
    for (const QPainterPath& outline : outlines) {
        QTransform t;
        t.translate(left, kCreditsBox.top());
        t.scale(scale, scale);
        // The transform applies the last call first: the outline moves to the origin, is scaled
        // there, and then goes to its place in the box.
        t.translate(-outline.boundingRect().left(), -top);
        PaintLettering(Painter, t.map(outline), QColor(234, 218, 182), QColor(24, 14, 8), QPointF(1, 1));
        left += outline.boundingRect().width() * scale + gap;
    }
}

void PaintBlackRule(QImage& Image)
{
    ShadeRows(Image, kBlackRule, kBlackRule, [](int, int) { return qRgb(0, 0, 0); });
}

void PaintGrass(QImage& Image)
{
    const Noise ground(41);
    ShadeRows(Image, kBlackRule + 1, kGrassEnd, [&](int x, int y) {
        // Dividing x by 3 but y by 14 stretches the noise upwards, so the ground already looks
        // like upright stalks beneath the blades.
        const double n = ground.Fractal(x / 3.0, y / 14.0, 4);
        return (Mix({14, 46, 12}, {40, 96, 26}, n)).ToRgb();
    });

    QPainter painter(&Image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Blades start up to 6 rows below the strip and can rise above it; the clip keeps them to rows
    // 130 to 178.
    painter.setClipRect(QRect(0, kBlackRule + 1, kBannerWidth, kGrassEnd - kBlackRule));
    // All blades draw from this one sequence. Adding, removing or reordering a Uniform call
    // changes every blade after it.
    Random random(43);
    for (int blade = 0; blade < 5200; ++blade) {
        const double x = random.Uniform(-4, kBannerWidth + 4);
        const double base = random.Uniform(kBlackRule + 4, kGrassEnd + 6);
        const double height = random.Uniform(5, 15);
        const double lean = random.Uniform(-2.5, 2.5);
        const double light = random.Uniform(0, 1);
        // Blades higher up the strip catch more light.
        const double sun = 1.15 - 0.45 * (base - kBlackRule) / double(kGrassEnd - kBlackRule);
        // Squaring light favours the darker green: a draw of 0.5 mixes in only 0.25 of the bright
        // colour.
        const Colour c = Mix({22, 70, 16}, {112, 176, 58}, light * light) * sun;
        painter.setPen(QPen(QColor(c.ToRgb()), random.Uniform(0.7, 1.3)));
        QPainterPath path(QPointF(x, base));
        // The control point has 60% of the height but only 30% of the lean, so a blade rises
        // steeply and bends towards its tip.
        path.quadTo(x + lean * 0.3, base - height * 0.6, x + lean, base - height);
        painter.drawPath(path);
    }
}

void PaintBlueBar(QImage& Image)
{
    // One brightness factor for each of the rows 151 to 157, brightest in the second, which makes
    // the bar look rounded.
    static const double kProfile[] = {0.78, 1.0, 0.96, 0.86, 0.72, 0.58, 0.42};
    ShadeRows(Image, kBarTop, kBarBottom, [&](int x, int y) {
        const double t = x / double(kBannerWidth - 1);
        // Zero at both ends of the bar and 1 where t to the power 0.8 is one half, at about t =
        // 0.42, so the brightest spot sits left of the middle.
        const double swell = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * std::pow(t, 0.8));
        const Colour c = Mix({10, 30, 118}, {70, 150, 255}, swell);
        return (c * kProfile[y - kBarTop]).ToRgb();
    });
}

void PaintBottomEdge(QImage& Image)
{
    const Noise wear(47);
    ShadeRows(Image, kGrassEnd + 1, kLastRow, [&](int x, int y) {
        // Runs from 0 on the strip's first row to 1 on the last row of the image. The first row
        // ignores it and takes a lighter colour of its own as a highlight.
        const double down = (y - kGrassEnd - 1) / double(kLastRow - kGrassEnd - 1);
        Colour c = y == kGrassEnd + 1 ? Colour {104, 46, 30} : Mix({82, 34, 22}, {42, 14, 9}, down);
        return (c * (0.9 + 0.2 * wear.Fractal(x / 6.0, y / 3.0, 3))).ToRgb();
    });
}

} // namespace

QImage PaintBuiltInBanner()
{
    QImage image = NewBanner();
    PaintTopStrip(image);
    PaintRedLine(image);
    PaintStoneField(image);
    DarkenBehindCredits(image);
    PaintGlobe(image);
    PaintBlackRule(image);
    PaintGrass(image);
    PaintBlueBar(image);
    PaintBottomEdge(image);

    // Opened only after the functions that write pixels directly, and ended before the image is
    // returned, so that no painter is active on it at either time.
    QPainter painter(&image);
    PaintBackdrop(painter);
    PaintTitle(painter);
    PaintSlogan(painter);
    PaintCredits(painter);
    // Drawn with alpha 168, so the grass and the blue bar still show through.
    PaintBandBox(painter, kLowerBox, QColor(0, 34, 10, 168), 8);
    painter.end();
    return image;
}
