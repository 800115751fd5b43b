/*
 * Paints a panel in layers (colour, picture, frame, caption) and supplies the pixels that lie
 * behind its children. The picture comes from the fill's bitmap: its change notice, or the end of
 * loading, puts the image into FPicture, which both painting and BackgroundArea read. Both place
 * an untiled picture through Inner and PictureRect, so the pixels lent to a child match those on
 * the screen.
 */
#include "window/TLMDPanelFill.h"

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Cp1252.h"

#include <QPainter>
#include <QWidget>
#include <qdrawutil.h>

#include <memory>

namespace {

const PropertyTable& BitmapProperties()
{
    static const PropertyTable table = [] {
        PropertyTable t;
        Published<TBitmap>(t).Value("Data", [](TBitmap& bitmap, const StreamValue& v, const ReadContext&) {
            // The span below views these bytes without copying them, so the reference has to stay
            // valid until LoadFromStream returns.
            const std::string& bytes = v.AsBinary();
            bitmap.LoadFromStream(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
        });
        return t;
    }();
    return table;
}

} // namespace

const PropertyTable& TLMDFillObject::Properties()
{
    static const PropertyTable table = [] {
        PropertyTable t;
        // Bitmap() has a const and a non-const overload; the cast picks the one that lets the
        // reader change the bitmap. The setters below assign plain fields and cause no repaint.
        Published<TLMDFillObject>(t)
            .Object("Bitmap", static_cast<TBitmap& (TLMDFillObject::*)()>(&TLMDFillObject::Bitmap), BitmapProperties())
            .Enum<TLMDFillStyle>("Style", [](TLMDFillObject& f, TLMDFillStyle s) { f.Style = s; },
                {{"sfNone", sfNone}, {"sfBrush", sfBrush}, {"sfGradient", sfGradient}, {"sfBitmap", sfBitmap}, {"sfBitmapList", sfBitmapList}})
            .Enum<TLMDTileMode>("TileMode", [](TLMDFillObject& f, TLMDTileMode m) { f.TileMode = m; },
                {{"tmNone", tmNone}, {"tmTile", tmTile}, {"tmCenter", tmCenter}, {"tmStretch", tmStretch}})
            .Enum<TLMDAlignment>("Alignment", [](TLMDFillObject& f, TLMDAlignment a) { f.Alignment = a; },
                {{"agTopLeft", agTopLeft}, {"agTopCenter", agTopCenter}, {"agTopRight", agTopRight},
                 {"agCenterLeft", agCenterLeft}, {"agCenter", agCenter}, {"agCenterRight", agCenterRight},
                 {"agBottomLeft", agBottomLeft}, {"agBottomCenter", agBottomCenter}, {"agBottomRight", agBottomRight}})
            .Integer("OffsetX", [](TLMDFillObject& f, int x) { f.OffsetX = x; })
            .Integer("OffsetY", [](TLMDFillObject& f, int y) { f.OffsetY = y; });
        return t;
    }();
    return table;
}

TLMDPanelFill::TLMDPanelFill(TComponent* AOwner) : TWinControl(AOwner)
{
    // The handler captures this without owning it, which holds because the bitmap is a member and
    // goes away with the panel.
    FFillObject.Bitmap().OnChange = [this](TObject*) { PictureChanged(); };
}

void TLMDPanelFill::SetCaption(const std::string& Value)
{
    if (Value == FCaption)
        return;
    FCaption = Value;
    Invalidate();
}

void TLMDPanelFill::Loaded()
{
    TWinControl::Loaded();
    // PictureChanged returned early while the stream was read, so FPicture is filled here.
    FPicture = FFillObject.Bitmap().Image();
}

void TLMDPanelFill::PictureChanged()
{
    // The stored picture arrives while the stream is read; the end of loading takes it.
    if (Loading())
        return;
    // FPicture must be replaced before the two calls below, since painting and BackgroundArea read
    // it and not the bitmap. The QImage assignment shares the pixels.
    FPicture = FFillObject.Bitmap().Image();
    RepaintInStripes();
    NotifyChildrenBackgroundChanged();
}

void TLMDPanelFill::RepaintInStripes()
{
    // The new picture is shown at once, a few rows at a time. Without a shared memory segment
    // the pixels of each repaint travel to the X server through a buffer that keeps its
    // largest size for good; stripes keep it at the size a band's frame needs anyway.
    constexpr int kStripeBytes = 64 * 1024;
    // A pixel takes 4 bytes: a panel 400 wide gives 65536 / 1600 = 40 rows, so a height of 100 is
    // painted as 40, 40 and 20. The inner max avoids a division by zero at width 0, and the outer
    // one keeps the loop advancing when a single row exceeds 64 KB.
    const int rows = std::max(1, kStripeBytes / std::max(1, Width() * 4));
    for (int y = 0; y < Height(); y += rows)
        RepaintRect(QRect(0, y, Width(), std::min(rows, Height() - y)));
}

void TLMDPanelFill::BoundsChanged()
{
    TWinControl::BoundsChanged();
    if (Loading())
        return;
    // Alignment and stretching depend on the panel's size, so what lies behind a child can change
    // even if the child has not moved.
    NotifyChildrenBackgroundChanged();
}

bool TLMDPanelFill::BackgroundAvailable() const
{
    // Every style other than sfBitmap counts as available, so PaintWindow goes on to the frame and
    // caption although DrawPicture draws nothing for it.
    return FFillObject.Style != sfBitmap || !FPicture.isNull();
}

QRect TLMDPanelFill::Inner() const
{
    // A frame of 3 on a 100 by 50 panel leaves 94 by 44 pixels at (3, 3).
    const int frame = FBevel.Width();
    return QRect(0, 0, Width(), Height()).adjusted(frame, frame, -frame, -frame);
}

QRect TLMDPanelFill::PictureRect(QSize Picture, const QRect& Inner) const
{
    // Top left is the default, and each switch moves one axis. A picture 40 wide, centred in an
    // inner area 94 wide that starts at 3, gets x = 3 + (94 - 40) / 2 = 30 before the offset. The
    // result is not clipped: a picture larger than the area can start outside it, so callers clip
    // for themselves.
    int x = Inner.left();
    int y = Inner.top();
    switch (FFillObject.Alignment) {
    case agTopCenter: case agCenter: case agBottomCenter: x += (Inner.width() - Picture.width()) / 2; break;
    case agTopRight: case agCenterRight: case agBottomRight: x += Inner.width() - Picture.width(); break;
    default: break;
    }
    switch (FFillObject.Alignment) {
    case agCenterLeft: case agCenter: case agCenterRight: y += (Inner.height() - Picture.height()) / 2; break;
    case agBottomLeft: case agBottomCenter: case agBottomRight: y += Inner.height() - Picture.height(); break;
    default: break;
    }
    return QRect(QPoint(x + FFillObject.OffsetX, y + FFillObject.OffsetY), Picture);
}

QRect TLMDPanelFill::PictureOnlyRect() const
{
    // Where the picture is drawn unscaled and nothing is drawn over it, the panel's pixels are
    // the picture's own.
    if (FFillObject.Style != sfBitmap || FFillObject.TileMode != tmNone || !FCaption.empty()
        || FPicture.format() != QImage::Format_RGB32)
        return QRect();
    const QRect inner = Inner();
    return PictureRect(FPicture.size(), inner).intersected(inner);
}

QImage TLMDPanelFill::BackgroundArea(const QRect& Rect) const
{
    // A child that lies wholly on the picture is lent the picture's own pixels, not a copy:
    // the image it is given keeps the picture alive for as long as the child holds it.
    const QRect picture = PictureOnlyRect();
    // This check also keeps the pointer arithmetic below inside the picture's pixels. An empty
    // picture rectangle contains nothing, so each case that PictureOnlyRect rules out ends here as
    // well.
    if (Rect.isEmpty() || !picture.contains(Rect))
        return TWinControl::BackgroundArea(Rect);
    // Copying a QImage only adds a reference to the shared pixels, and constScanLine does not
    // detach them.
    auto owner = std::make_unique<QImage>(FPicture);
    // A child at (50, 15) over a picture at (30, 5) starts at column 20 of row 10, which is 80
    // bytes into that scan line.
    const QPoint at = Rect.topLeft() - PictureRect(FPicture.size(), Inner()).topLeft();
    const uchar* bits = owner->constScanLine(at.y()) + ptrdiff_t(at.x()) * 4;
    // The stride is the whole picture's, so each row of the narrower image steps down one picture
    // row. As the data is passed as const, writing to the lent image makes Qt copy it first.
    QImage lent(bits, Rect.width(), Rect.height(), owner->bytesPerLine(), QImage::Format_RGB32,
        [](void* Owner) { delete static_cast<QImage*>(Owner); }, owner.get());
    if (lent.isNull())
        return TWinControl::BackgroundArea(Rect);
    // From here the image's cleanup function deletes the owner. Releasing it before the null check
    // would leak it when no image was made.
    owner.release();
    return lent;
}

void TLMDPanelFill::PaintWindow(QPainter& Painter, const QRect& Area) const
{
    DrawColour(Painter, Area);
    // A bitmap fill without a picture shows the colour alone: no frame, no caption.
    if (!BackgroundAvailable())
        return;
    // The save and restore keep the clip, font and pen set below from reaching the caller's
    // painter.
    Painter.save();
    Painter.setClipRect(Area, Qt::IntersectClip);
    DrawPicture(Painter);
    DrawBevel(Painter);
    DrawCaption(Painter);
    Painter.restore();
}

void TLMDPanelFill::DrawColour(QPainter& Painter, const QRect& Area) const
{
    Painter.fillRect(Area, ColorToQColor(Color()));
}

void TLMDPanelFill::DrawPicture(QPainter& Painter) const
{
    if (FFillObject.Style != sfBitmap)
        return;
    const QImage& image = FPicture;
    const QRect inner = Inner();
    Painter.save();
    // Keeps an offset or oversized picture off the frame; intersecting preserves the clip to the
    // painted area.
    Painter.setClipRect(inner, Qt::IntersectClip);
    switch (FFillObject.TileMode) {
    case tmNone: Painter.drawImage(PictureRect(image.size(), inner).topLeft(), image); break;
    // Alignment and the offsets apply to tmNone alone; the other modes place the picture by the
    // inner area.
    case tmCenter: Painter.drawImage(inner.center() - QPoint(image.width() / 2, image.height() / 2), image); break;
    case tmStretch: Painter.drawImage(inner, image); break;
    case tmTile: Painter.drawTiledPixmap(inner, QPixmap::fromImage(image)); break;
    }
    Painter.restore();
}

void TLMDPanelFill::DrawBevel(QPainter& Painter) const
{
    if (FBevel.StyleOuter != bvNone)
        qDrawShadePanel(&Painter, 0, 0, Width(), Height(), Widget()->palette(), FBevel.StyleOuter == bvLowered, FBevel.WidthOuter);
}

void TLMDPanelFill::DrawCaption(QPainter& Painter) const
{
    if (FCaption.empty())
        return;
    Painter.setFont(QFontFromFont(Font()));
    Painter.setPen(ColorToQColor(Font().Color()));
    Painter.drawText(Inner(), Qt::AlignCenter, QStringFromCp1252(FCaption));
}

const PropertyTable& TLMDPanelFill::Properties()
{
    static const PropertyTable table = [] {
        // Starts from TControl's table, so the properties published there are accepted along with
        // the panel's own.
        PropertyTable t(&TControl::Properties());
        Published<TLMDPanelFill>(t)
            .Object("Bevel", &TLMDPanelFill::Bevel, TLMDBevel::Properties())
            .Object("FillObject", &TLMDPanelFill::FillObject, TLMDFillObject::Properties())
            .String("Caption", &TLMDPanelFill::SetCaption)
            .Integer("TabOrder", &TLMDPanelFill::SetTabOrder);
        return t;
    }();
    return table;
}
