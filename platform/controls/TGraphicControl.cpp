/*
 * Leaves the painting of a control without a window to its parent: Invalidate and the change
 * handlers mark areas for later, while Repaint tries the window's surface first and falls back on
 * RepaintRect.
 */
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
    if (!Parent() || !Visible())
        return;
    if (Opaque() && Parent()->PaintOnSurface(*this, FSurfaceRegions))
        return;
    Parent()->RepaintRect(BoundsRect());
}

std::optional<QRect> TGraphicControl::PaintSurface(QImage&, QPoint)
{
    return std::nullopt;
}

void TGraphicControl::BoundsChanged()
{
    // Both the place it left and the place it took need painting.
    if (Parent()) {
        Parent()->InvalidateRect(FPaintedBounds);
        Parent()->InvalidateRect(BoundsRect());
    }
    // BoundsRect already gives the new place on the next move, so the old one has to be remembered
    // here.
    FPaintedBounds = BoundsRect();
}

void TGraphicControl::VisibleChanged()
{
    if (Parent())
        Parent()->InvalidateRect(BoundsRect());
}
