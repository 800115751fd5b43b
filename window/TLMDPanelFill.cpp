#include "window/TLMDPanelFill.h"

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Cp1252.h"
#include "platform/graphics/BmpDecoder.h"

#include <QPainter>
#include <QWidget>
#include <qdrawutil.h>

namespace {

const PropertyTable& BitmapProperties()
{
    static const PropertyTable table = [] {
        PropertyTable t;
        Published<TBitmap>(t).Value("Data", [](TBitmap& bitmap, const StreamValue& v, const ReadContext&) {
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
    FFillObject.Bitmap().OnChange = [this](TObject*) { PictureChanged(); };
}

void TLMDPanelFill::SetCaption(const std::string& Value)
{
    if (Value == FCaption)
        return;
    FCaption = Value;
    if (!Loading())
        Render();
    Invalidate();
}

void TLMDPanelFill::Loaded()
{
    TWinControl::Loaded();
    Render();
}

void TLMDPanelFill::PictureChanged()
{
    // The stored picture arrives while the stream is read; the end of loading renders it.
    if (Loading())
        return;
    Render();
    Invalidate();
    Repaint();
    NotifyChildrenBackgroundChanged();
}

void TLMDPanelFill::BoundsChanged()
{
    const QSize oldSize = FRendered.size();
    TWinControl::BoundsChanged();
    if (Loading())
        return;
    if (!FRendered.isNull() && oldSize != QSize(Width(), Height()))
        Render();
    NotifyChildrenBackgroundChanged();
}

QRect TLMDPanelFill::PictureRect(QSize Picture, const QRect& Inner) const
{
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

void TLMDPanelFill::Render()
{
    const TBitmap& picture = FFillObject.Bitmap();
    if (FFillObject.Style == sfBitmap && picture.Empty()) {
        FRendered = QImage();
        return;
    }
    // The surface is bounded as a decoded picture is: a panel the form description makes
    // absurdly large is refused, not allocated. Drawn again into the image it already has when
    // the size is the same: a new picture then costs no second copy of the panel.
    const QSize size(std::max(1, Width()), std::max(1, Height()));
    if (uint64_t(size.width()) * uint64_t(size.height()) * 4 > kMaxBmpPixelBytes)
        throw EOutOfResources("Out of system resources");
    if (FRendered.size() != size)
        FRendered = QImage(size, QImage::Format_RGB32);
    FRendered.fill(ColorToQColor(Color()));
    QPainter painter(&FRendered);
    const int frame = FBevel.Width();
    const QRect inner = QRect(0, 0, Width(), Height()).adjusted(frame, frame, -frame, -frame);
    painter.setClipRect(inner);
    if (FFillObject.Style == sfBitmap) {
        const QImage& image = picture.Image();
        switch (FFillObject.TileMode) {
        case tmNone: painter.drawImage(PictureRect(image.size(), inner).topLeft(), image); break;
        case tmCenter: painter.drawImage(inner.center() - QPoint(image.width() / 2, image.height() / 2), image); break;
        case tmStretch: painter.drawImage(inner, image); break;
        case tmTile: painter.drawTiledPixmap(inner, QPixmap::fromImage(image)); break;
        }
    }
    painter.setClipping(false);
    if (FBevel.StyleOuter != bvNone)
        qDrawShadePanel(&painter, 0, 0, Width(), Height(), Widget()->palette(), FBevel.StyleOuter == bvLowered, FBevel.WidthOuter);
    if (!FCaption.empty()) {
        painter.setFont(QFontFromFont(Font()));
        painter.setPen(ColorToQColor(Font().Color()));
        painter.drawText(inner, Qt::AlignCenter, QStringFromCp1252(FCaption));
    }
}

QImage TLMDPanelFill::BackgroundArea(const QRect& Rect) const
{
    if (FRendered.isNull())
        return TWinControl::BackgroundArea(Rect);
    return FRendered.copy(Rect);
}

void TLMDPanelFill::PaintWindow(QPainter& Painter, const QRect& Area) const
{
    if (FRendered.isNull()) {
        Painter.fillRect(Area, ColorToQColor(Color()));
        return;
    }
    Painter.drawImage(Area.topLeft(), FRendered, Area);
}

const PropertyTable& TLMDPanelFill::Properties()
{
    static const PropertyTable table = [] {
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
