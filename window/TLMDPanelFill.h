// TLMDPanelFill: a windowed panel that shows its fill bitmap and lends it to its children.
// The fill is composed once per picture change into a panel-sized image; every paint, and
// every child's background, is a plain copy out of that image.
#pragma once

#include "platform/controls/TWinControl.h"
#include "platform/graphics/TBitmap.h"
#include "window/TLMDBevel.h"

#include <QImage>
#include <string>

enum TLMDFillStyle { sfNone, sfBrush, sfGradient, sfBitmap, sfBitmapList };
enum TLMDTileMode { tmNone, tmTile, tmCenter, tmStretch };
enum TLMDAlignment { agTopLeft, agTopCenter, agTopRight, agCenterLeft, agCenter, agCenterRight, agBottomLeft, agBottomCenter, agBottomRight };

// FillObject: what fills the panel, and how a bitmap is placed.
class TLMDFillObject : public TPersistent {
public:
    TBitmap& Bitmap() { return FBitmap; }
    const TBitmap& Bitmap() const { return FBitmap; }

    TLMDFillStyle Style = sfNone;
    TLMDTileMode TileMode = tmTile;
    TLMDAlignment Alignment = agTopLeft;
    int OffsetX = 0;
    int OffsetY = 0;

    static const PropertyTable& Properties();

private:
    TBitmap FBitmap;
};

class TLMDPanelFill : public TWinControl {
public:
    explicit TLMDPanelFill(TComponent* AOwner);

    const char* ClassName() const override { return "TLMDPanelFill"; }

    TLMDFillObject& FillObject() { return FFillObject; }
    TLMDBevel& Bevel() { return FBevel; }
    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& Value);
    void SetTabOrder(int Value) { FTabOrder = Value; }
    int TabOrder() const { return FTabOrder; }

    // The composed fill; null while the picture is empty at rendering time.
    const QImage& RenderedImage() const { return FRendered; }

    bool BackgroundAvailable() const override { return !FRendered.isNull(); }
    QImage BackgroundArea(const QRect& Rect) const override;

    void Loaded() override;

    static const PropertyTable& Properties();

protected:
    void PaintWindow(QPainter& Painter, const QRect& Area) const override;
    void BoundsChanged() override;

private:
    void Render();
    void PictureChanged();
    QRect PictureRect(QSize Picture, const QRect& Inner) const;

    TLMDFillObject FFillObject;
    TLMDBevel FBevel;
    std::string FCaption;
    int FTabOrder = -1;
    QImage FRendered;
};
