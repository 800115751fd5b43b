/*
 * Reads font faces from fixed files, turns strings into glyph outlines and maps those outlines
 * into rectangles. The usual path is LoadFace, TextOutline, then FitInto or StretchInto. Both
 * fitting functions measure the bounding box of the outline, so they place the visible shape and
 * not the baseline or the advance width. FitInto only works out a target of the right proportions
 * and leaves the mapping to StretchInto.
 */
#include "tools/makeassets/TextArt.h"

#include "platform/classes/Exception.h"

#include <QTransform>
#include <algorithm>

namespace {

// Fitting cancels this size out, but TextAdvance returns widths measured at it.
constexpr double kDesignPixelSize = 200;
const char* const kFontFolder = "/usr/share/fonts/truetype/liberation/";

const char* FileOf(Face Which)
{
    switch (Which) {
    case Face::SansBoldItalic: return "LiberationSans-BoldItalic.ttf";
    case Face::SansItalic: return "LiberationSans-Italic.ttf";
    case Face::SerifItalic: return "LiberationSerif-Italic.ttf";
    case Face::SansBold: return "LiberationSans-Bold.ttf";
    }
    return "";
}

} // namespace

QString FacePath(Face Which)
{
    return QString::fromLatin1(kFontFolder) + QString::fromLatin1(FileOf(Which));
}

QRawFont LoadFace(Face Which)
{
    const QString path = FacePath(Which);
    QRawFont font(path, kDesignPixelSize, QFont::PreferNoHinting);
    // QRawFont reports an unreadable file through isValid, not by throwing, so it has to be
    // checked here.
    if (!font.isValid())
        throw Exception("Cannot load font " + path.toStdString() + " (package fonts-liberation)");
    return font;
}

namespace {

QList<QPointF> Advances(const QRawFont& Font, const QList<quint32>& Glyphs)
{
    // TextOutline and TextAdvance both take their spacing from here, so drawn and measured text
    // share the same kerning.
    return Font.advancesForGlyphIndexes(Glyphs, QRawFont::SeparateAdvances | QRawFont::KernedAdvances);
}

} // namespace

QPainterPath TextOutline(const QRawFont& Font, const QString& Text)
{
    const QList<quint32> glyphs = Font.glyphIndexesForString(Text);
    const QList<QPointF> advances = Advances(Font, glyphs);
    QPainterPath outline;
    // With the default odd-even rule, places where neighbouring glyphs overlap would turn into
    // holes.
    outline.setFillRule(Qt::WindingFill);
    QPointF pen(0, 0);
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        // Each glyph path is relative to its own origin, so it is shifted to the pen position
        // before the pen moves on.
        outline.addPath(Font.pathForGlyph(glyphs[i]).translated(pen));
        pen += advances[i];
    }
    return outline;
}

double TextAdvance(const QRawFont& Font, const QString& Text)
{
    double width = 0;
    for (const QPointF& advance : Advances(Font, Font.glyphIndexesForString(Text)))
        width += advance.x();
    return width;
}

QTransform StretchTransform(const QRectF& From, const QRectF& Box)
{
    QTransform t;
    // The steps act on a point in reverse order: From's corner moves to the origin, the size is
    // scaled, then the result moves to Box's corner. From needs a width and height above zero, so
    // a blank outline cannot be mapped.
    t.translate(Box.left(), Box.top());
    t.scale(Box.width() / From.width(), Box.height() / From.height());
    t.translate(-From.left(), -From.top());
    return t;
}

QPainterPath StretchInto(const QPainterPath& Outline, const QRectF& Box)
{
    return StretchTransform(Outline.boundingRect(), Box).map(Outline);
}

QPainterPath FitInto(const QPainterPath& Outline, const QRectF& Box, Qt::Alignment Alignment)
{
    const QRectF from = Outline.boundingRect();
    // The smaller ratio keeps both sides inside. A 400 x 100 outline in a 200 x 40 box gets 0.4,
    // not 0.5, and becomes 160 x 40.
    const double scale = std::min(Box.width() / from.width(), Box.height() / from.height());
    const QSizeF size(from.width() * scale, from.height() * scale);
    // Centring is the default in each direction and holds unless an edge flag is given.
    double left = Box.left() + (Box.width() - size.width()) / 2;
    if (Alignment & Qt::AlignLeft)
        left = Box.left();
    else if (Alignment & Qt::AlignRight)
        left = Box.right() - size.width();
    double top = Box.top() + (Box.height() - size.height()) / 2;
    if (Alignment & Qt::AlignTop)
        top = Box.top();
    else if (Alignment & Qt::AlignBottom)
        top = Box.bottom() - size.height();
    return StretchInto(Outline, QRectF(QPointF(left, top), size));
}
