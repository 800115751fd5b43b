// TLMDPanelFill: a windowed panel that shows its fill bitmap and lends it to its children.
// The fill is drawn afresh for each paint and for each child's background, from the picture the
// bitmap last announced: panel paints are rare (an expose, a new picture), and the picture's
// pixels are then held once, shared with the bitmap, instead of once more as a composed copy.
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

    // False while a bitmap fill has no picture: the panel then shows its colour alone.
    bool BackgroundAvailable() const override;
    QImage BackgroundArea(const QRect& Rect) const override;

    void Loaded() override;

    static const PropertyTable& Properties();

protected:
    void PaintWindow(QPainter& Painter, const QRect& Area) const override;
    void BoundsChanged() override;

private:
    void PictureChanged();
    void RepaintInStripes();
    QRect PictureRect(QSize Picture, const QRect& Inner) const;
    QRect Inner() const;
    QRect PictureOnlyRect() const;
    void DrawColour(QPainter& Painter, const QRect& Area) const;
    void DrawPicture(QPainter& Painter) const;
    void DrawBevel(QPainter& Painter) const;
    void DrawCaption(QPainter& Painter) const;

    TLMDFillObject FFillObject;
    TLMDBevel FBevel;
    std::string FCaption;
    int FTabOrder = -1;
    // The bitmap's picture as of its last change notice: a load that empties the bitmap
    // without one leaves the panel showing what it showed.
    QImage FPicture;
};
