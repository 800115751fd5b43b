#include "window/TLMDScrollText.h"

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Cp1252.h"
#include "platform/classes/Exception.h"
#include "platform/controls/TWinControl.h"
#include "platform/graphics/BmpDecoder.h"
#include "platform/graphics/StreamColor.h"
#include "platform/system/SystemTimer.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

struct TextCopy {
    int Offset;
    QColor Color;
};

} // namespace

TLMDScrollText::TLMDScrollText(TComponent* AOwner) : TGraphicControl(AOwner)
{
    FLines.OnChange = [this](TObject*) {
        if (Loading())
            return;
        Measure();
        CacheLines();
        Invalidate();
    };
}

TLMDScrollText::~TLMDScrollText() = default;

void TLMDScrollText::SetSteps(int Value)
{
    if (Value <= 0 || Value == FGeometry.Steps)
        return;
    FGeometry.Steps = Value;
    FrameChanged();
}

void TLMDScrollText::SetInterval(unsigned Value)
{
    if (Value == FInterval)
        return;
    FInterval = Value;
    if (FRunning)
        FTimer = std::make_unique<SystemTimer>(FInterval, [this] { TimerStep(); });
}

void TLMDScrollText::SetAlignment(TAlignment Value)
{
    if (Value == FAlignment)
        return;
    FAlignment = Value;
    if (!Loading())
        CacheLines();
    FrameChanged();
}

void TLMDScrollText::SetTransparent(bool Value)
{
    if (Value == FTransparent)
        return;
    FTransparent = Value;
    // The first paint takes a copy of what lies behind.
    FBackgroundStale = true;
    FrameChanged();
}

void TLMDScrollText::Execute()
{
    if (FLines.Count() == 0)
        return;
    if (FRunning)
        Stop();
    if (!Visible() && FMakeVisible)
        SetVisible(true);
    FRunning = true;
    FStep = 0;
    DrawFrameNow();
    try {
        FTimer = std::make_unique<SystemTimer>(FInterval, [this] { TimerStep(); });
    } catch (...) {
        FRunning = false;
        throw;
    }
}

void TLMDScrollText::Stop()
{
    if (!FRunning)
        return;
    FTimer.reset();
    FRunning = false;
    FStep = 0;
}

void TLMDScrollText::TimerStep()
{
    if (!FRunning)
        return;
    ++FStep;
    // Text moves by fractions of a pixel per step: a step that lands on the same whole pixel
    // shows exactly what is already on the screen, and is not drawn again. A stale background
    // matters only to a transparent band, the one kind that shows it.
    if ((FBackgroundStale && FTransparent) || !FShownValid || TextTopNow() != FShownTop)
        DrawFrameNow();
    if (FStep > FGeometry.Steps)
        FStep = 0;
}

void TLMDScrollText::DrawFrameNow()
{
    Repaint();
}

int TLMDScrollText::TextTopNow() const
{
    const int top = TextTop(FStep, FGeometry);
    if (FDirection == sdTopToBottom)
        return FGeometry.BandHeight - FGeometry.TextHeight() - top;
    return top;
}

void TLMDScrollText::Loaded()
{
    TGraphicControl::Loaded();
    Measure();
    CacheLines();
}

void TLMDScrollText::Measure()
{
    // The cell is measured in the font as set, bold included; the text is drawn without it.
    FCellHeight = QFontMetrics(QFontFromFont(Font(), true)).height();
    FGeometry.LineHeight = FCellHeight + FFont3D.LightDepth + FFont3D.ShadowDepth;
    FGeometry.LineCount = FLines.Count();
    FGeometry.BandHeight = Height();
    FrameChanged();
}

void TLMDScrollText::CacheLines()
{
    // Drawn when a line first comes into view: a band that never runs, such as one that lies
    // under the panel, never holds its lines' images.
    FCache = {};
    FPalette = {};
    FCacheStale = true;
    FrameChanged();
}

void TLMDScrollText::DrawCache()
{
    FCacheStale = false;
    QFont font = QFontFromFont(Font(), false);
    if (FFont3D.Tracing != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, FFont3D.Tracing);
    const QFontMetrics metrics(font);
    const int light = FFont3D.LightDepth;
    const int shadow = FFont3D.ShadowDepth;
    // Line images are bounded as decoded pictures are: the depths and the font come from the
    // form description, and one that asks for an absurd image is refused, not allocated.
    if (std::abs(int64_t(light)) > kMaxBmpDimension || std::abs(int64_t(shadow)) > kMaxBmpDimension)
        throw EOutOfResources("Out of system resources");
    const QColor lightColor = ColorToQColor(FFont3D.LightColor);
    const QColor shadowColor = ColorToQColor(FFont3D.ShadowColor);
    const QColor faceColor = ColorToQColor(
        FFont3D.Style == tdPColorRaised || FFont3D.Style == tdPColorLowered ? Color() : Font().Color());

    // Back to front; each later copy covers the earlier ones.
    std::vector<TextCopy> copies;
    switch (FFont3D.Style) {
    case tdRaisedShadow:
    case tdPColorRaised:
        copies = {{light + shadow, shadowColor}, {0, lightColor}, {light, faceColor}};
        break;
    case tdLoweredShadow:
    case tdPColorLowered:
        copies = {{0, shadowColor}, {light + shadow, lightColor}, {light, faceColor}};
        break;
    case tdRaised: copies = {{0, lightColor}, {light, faceColor}}; break;
    case tdLowered: copies = {{light, lightColor}, {0, faceColor}}; break;
    case tdShadow: copies = {{shadow, shadowColor}, {0, faceColor}}; break;
    case tdNone: copies = {{0, faceColor}}; break;
    }

    const BandAlignment alignment = FAlignment == taLeftJustify ? BandAlignment::Left
        : FAlignment == taRightJustify                          ? BandAlignment::Right
                                                                : BandAlignment::Center;
    FCache.assign(size_t(FLines.Count()), CachedLine {});
    FPalette.assign(1, 0);  // index 0: no copy
    // Each line is drawn into one scratch image, then kept at a byte a pixel.
    QImage drawn;
    for (int i = 0; i < FLines.Count(); ++i) {
        const std::string& line = FLines.Strings(i);
        if (line.find_first_not_of(' ') == std::string::npos)
            continue;  // empty, or spaces only: a gap of one line height
        const QString text = QStringFromCp1252(line);
        const int textWidth = metrics.horizontalAdvance(text);
        const int64_t imageWidth = int64_t(textWidth) + light + shadow + 2;
        if (imageWidth > kMaxBmpDimension || uint64_t(std::max<int64_t>(imageWidth, 1)) * uint64_t(std::max(1, FGeometry.LineHeight)) * 4 > kMaxBmpPixelBytes)
            throw EOutOfResources("Out of system resources");
        const QSize size(textWidth + light + shadow + 2, std::max(1, FGeometry.LineHeight));
        if (drawn.width() < size.width() || drawn.height() != size.height())
            drawn = QImage(std::max(drawn.width(), size.width()), size.height(), QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::transparent);
        {
            QPainter painter(&drawn);
            painter.setFont(font);
            for (const TextCopy& copy : copies) {
                painter.setPen(copy.Color);
                painter.drawText(QPoint(copy.Offset, copy.Offset + metrics.ascent()), text);
            }
        }
        CachedLine& cached = FCache[size_t(i)];
        cached.Left = LineLeft(alignment, Width(), textWidth, light, shadow);
        cached.Width = size.width();
        cached.Height = size.height();
        StoreLine(drawn, cached);
    }
}

void TLMDScrollText::StoreLine(const QImage& Drawn, CachedLine& Line)
{
    Line.Pixels.assign(size_t(Line.Width) * size_t(Line.Height), 0);
    int inkLeft = Line.Width;
    int inkRight = -1;
    int inkTop = Line.Height;
    int inkBottom = -1;
    for (int y = 0; y < Line.Height; ++y) {
        const auto* source = reinterpret_cast<const QRgb*>(Drawn.constScanLine(y));
        uint8_t* target = Line.Pixels.data() + size_t(y) * size_t(Line.Width);
        for (int x = 0; x < Line.Width; ++x) {
            if (qAlpha(source[x]) == 0)
                continue;
            const QRgb colour = source[x] | 0xFF000000u;
            auto found = std::find(FPalette.begin() + 1, FPalette.end(), colour);
            if (found == FPalette.end()) {
                // Unreachable while text is drawn without antialiasing: a line holds at most
                // its three copies' colours.
                if (FPalette.size() == 256)
                    throw EOutOfResources("Too many colours in a band's text");
                found = FPalette.insert(FPalette.end(), colour);
            }
            target[x] = uint8_t(found - FPalette.begin());
            inkLeft = std::min(inkLeft, x);
            inkRight = std::max(inkRight, x);
            inkTop = std::min(inkTop, y);
            inkBottom = std::max(inkBottom, y);
        }
    }
    Line.Ink = inkRight < 0 ? QRect() : QRect(QPoint(Line.Left + inkLeft, inkTop), QPoint(Line.Left + inkRight, inkBottom));
}

void TLMDScrollText::TakeBackground()
{
    FBackgroundStale = false;
    FrameChanged();
    if (!Parent()) {
        FBackground = QImage();
        return;
    }
    QImage background = Parent()->BackgroundArea(BoundsRect());
    if (background.format() != QImage::Format_RGB32)
        background = background.convertToFormat(QImage::Format_RGB32);
    FBackground = std::move(background);
}

void TLMDScrollText::FrameChanged()
{
    FShownValid = false;
}

void TLMDScrollText::PrepareFrame()
{
    if (FBackgroundStale && FTransparent)
        TakeBackground();
    const LineRange inView = LinesInView(TextTopNow(), FGeometry);
    if (FCacheStale && !inView.Empty())
        DrawCache();
}

void TLMDScrollText::ComposeFrame(QImage& Target, QPoint Origin, int Top, const QRect& Area)
{
    // The caller has made sure that the band's rectangle at Origin lies inside Target, whose
    // pixels are 32 bits wide; only Area, in the band's coordinates, is drawn.
    const QRect area = Area.intersected(QRect(0, 0, Width(), Height()));
    if (area.isEmpty())
        return;
    const bool copyBackground = FTransparent && FBackground.size() == QSize(Width(), Height());
    const QRgb fill = ColorToQColor(Color()).rgb();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(Target.scanLine(Origin.y() + y)) + Origin.x() + area.left();
        if (copyBackground)
            std::memcpy(row, reinterpret_cast<const QRgb*>(FBackground.constScanLine(y)) + area.left(), size_t(area.width()) * 4);
        else
            std::fill_n(row, area.width(), fill);
    }
    const LineRange inView = LinesInView(Top, FGeometry);
    for (int i = inView.First; i < inView.Last; ++i)
        if (size_t(i) < FCache.size() && !FCache[size_t(i)].Empty())
            BlendLine(FCache[size_t(i)], LineTop(Top, i, FGeometry), Target, Origin, area);
}

QRect TLMDScrollText::InkAt(int Top) const
{
    QRect ink;
    const LineRange inView = LinesInView(Top, FGeometry);
    for (int i = inView.First; i < inView.Last; ++i)
        if (size_t(i) < FCache.size() && !FCache[size_t(i)].Empty())
            ink |= FCache[size_t(i)].Ink.translated(0, LineTop(Top, i, FGeometry));
    return ink;
}

void TLMDScrollText::BlendLine(const CachedLine& Line, int Top, QImage& Target, QPoint Origin, const QRect& Area)
{
    // A covered pixel replaces the frame's pixel, an empty one leaves it.
    const QRgb* palette = FPalette.data();
    const int rowFirst = std::max(Area.top(), Top);
    const int rowLast = std::min(Area.bottom() + 1, Top + Line.Height);
    const int colFirst = std::max(Area.left(), Line.Left);
    const int colLast = std::min(Area.right() + 1, Line.Left + Line.Width);
    for (int y = rowFirst; y < rowLast; ++y) {
        const uint8_t* source = Line.Pixels.data() + size_t(y - Top) * size_t(Line.Width) + (colFirst - Line.Left);
        auto* target = reinterpret_cast<QRgb*>(Target.scanLine(Origin.y() + y)) + Origin.x() + colFirst;
        // Every pixel is stored, the empty ones unchanged: a loop without a conditional store
        // is one the compiler can vectorise, and most of a line's box is empty.
        for (int x = 0; x < colLast - colFirst; ++x) {
            const uint8_t index = source[x];
            target[x] = index != 0 ? palette[index] : target[x];
        }
    }
}

void TLMDScrollText::Paint(QPainter& Canvas)
{
    // A paint of the window (an expose, a new picture) is rare: its frame is composed in a
    // scratch image, and the band keeps no frame of its own between paints.
    Canvas.drawImage(0, 0, Frame());
    FShownTop = TextTopNow();
    FShownValid = true;
    FShownAt.reset();
}

std::optional<QRect> TLMDScrollText::PaintSurface(QImage& Surface, QPoint Origin)
{
    if (Width() <= 0 || Height() <= 0)
        return std::nullopt;
    PrepareFrame();
    const int top = TextTopNow();
    // Where the surface still holds the last frame, the pixels that differ lie where the text
    // was or where it goes; everywhere else both frames show the background.
    const QRect band(0, 0, Width(), Height());
    const bool holdsLastFrame = FShownValid && FShownAt == Origin;
    const QRect changed = holdsLastFrame ? (InkAt(FShownTop) | InkAt(top)).intersected(band) : band;
    FShownTop = top;
    FShownValid = true;
    FShownAt = Origin;
    ComposeFrame(Surface, Origin, top, changed);
    return changed;
}

QImage TLMDScrollText::Frame()
{
    PrepareFrame();
    QImage frame(std::max(1, Width()), std::max(1, Height()), QImage::Format_RGB32);
    frame.fill(ColorToQColor(Color()));
    ComposeFrame(frame, QPoint(0, 0), TextTopNow(), frame.rect());
    return frame;
}

void TLMDScrollText::Invalidate()
{
    FBackgroundStale = true;
    TGraphicControl::Invalidate();
}

void TLMDScrollText::ParentBackgroundChanged()
{
    Invalidate();
}

void TLMDScrollText::BoundsChanged()
{
    FBackgroundStale = true;
    TGraphicControl::BoundsChanged();
    if (Loading())
        return;
    Measure();
    CacheLines();
}

void TLMDScrollText::FontChanged()
{
    if (!Loading()) {
        Measure();
        CacheLines();
    }
    TGraphicControl::FontChanged();
}

void TLMDScrollText::ColorChanged()
{
    if (!Loading())
        CacheLines();
    FrameChanged();
    TGraphicControl::ColorChanged();
}

const PropertyTable& TLMD3DCaption::Properties()
{
    static const PropertyTable table = [] {
        PropertyTable t;
        Published<TLMD3DCaption>(t)
            .Enum<TLMD3DStyle>("Style", [](TLMD3DCaption& f, TLMD3DStyle s) { f.Style = s; },
                {{"tdNone", tdNone}, {"tdRaised", tdRaised}, {"tdLowered", tdLowered}, {"tdShadow", tdShadow},
                 {"tdRaisedShadow", tdRaisedShadow}, {"tdLoweredShadow", tdLoweredShadow},
                 {"tdPColorRaised", tdPColorRaised}, {"tdPColorLowered", tdPColorLowered}})
            .Integer("LightDepth", [](TLMD3DCaption& f, int d) { f.LightDepth = d; })
            .Integer("ShadowDepth", [](TLMD3DCaption& f, int d) { f.ShadowDepth = d; })
            .Value("LightColor", [](TLMD3DCaption& f, const StreamValue& v, const ReadContext&) { f.LightColor = ColorFromStreamValue(v); })
            .Value("ShadowColor", [](TLMD3DCaption& f, const StreamValue& v, const ReadContext&) { f.ShadowColor = ColorFromStreamValue(v); })
            .Integer("Tracing", [](TLMD3DCaption& f, int t) { f.Tracing = t; });
        return t;
    }();
    return table;
}

const PropertyTable& TLMDScrollText::Properties()
{
    static const PropertyTable table = [] {
        PropertyTable t(&TControl::Properties());
        Published<TLMDScrollText>(t)
            .Enum<TAlignment>("Alignment", &TLMDScrollText::SetAlignment,
                {{"taLeftJustify", taLeftJustify}, {"taRightJustify", taRightJustify}, {"taCenter", taCenter}})
            .Object("Bevel", &TLMDScrollText::Bevel, TLMDBevel::Properties())
            .Object("Font3D", &TLMDScrollText::Font3D, TLMD3DCaption::Properties())
            .Object("Lines", &TLMDScrollText::Lines, TStrings::Properties())
            .Value("Interval", [](TLMDScrollText& band, const StreamValue& v, const ReadContext&) {
                const int64_t ms = v.AsInteger();
                if (ms < 0 || ms > 65535)
                    throw EReadError("Invalid property value");
                band.SetInterval(unsigned(ms));
            })
            .Integer("Steps", &TLMDScrollText::SetSteps)
            .Bool("Transparent", &TLMDScrollText::SetTransparent)
            .Bool("MakeVisible", &TLMDScrollText::SetMakeVisible)
            .Enum<TLMDScrollDirection>("Direction", &TLMDScrollText::SetDirection,
                {{"sdBottomToTop", sdBottomToTop}, {"sdTopToBottom", sdTopToBottom}});
        return t;
    }();
    return table;
}
