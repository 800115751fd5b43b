#include "platform/controls/TGraphicControl.h"

#include "platform/controls/TWinControl.h"

#include <QWidget>

void TGraphicControl::Invalidate()
{
    if (Parent() && Visible())
        Parent()->InvalidateRect(BoundsRect());
}

void TGraphicControl::Repaint()
{
    if (Parent() && Visible())
        Parent()->RepaintRect(BoundsRect());
}

void TGraphicControl::BoundsChanged()
{
    // Both the place it left and the place it took need painting.
    if (Parent()) {
        Parent()->InvalidateRect(FPaintedBounds);
        Parent()->InvalidateRect(BoundsRect());
    }
    FPaintedBounds = BoundsRect();
}

void TGraphicControl::VisibleChanged()
{
    if (Parent())
        Parent()->InvalidateRect(BoundsRect());
}
