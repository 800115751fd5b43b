// TGraphicControl: a control without a window of its own. Its parent paints it, after the
// parent's own content and in tree order, so a child window of the same parent covers it.
#pragma once

#include "platform/controls/TControl.h"

#include "platform/controls/WindowSurface.h"

#include <optional>

class QImage;
class QPainter;

class TGraphicControl : public TControl {
public:
    using TControl::TControl;

    void Invalidate() override;
    void Repaint() override;

    // Paints the control with the painter's origin at its top-left corner, clipped to it.
    virtual void Paint(QPainter& Canvas) = 0;
    // Whether Paint covers every pixel of the control, so nothing under it needs painting.
    virtual bool Opaque() const { return false; }
    // Draws the control without a painter into Surface, a 32-bit image of opaque pixels, with
    // its top-left corner at Origin, so that the surface shows what Paint would draw there; it
    // returns the part of the control (in its own coordinates) that changed on the surface. An
    // opaque control that repaints often does so, and Repaint then puts that part straight on
    // the window's screen when nothing covers the control; nothing (the default) leaves every
    // paint to Paint.
    virtual std::optional<QRect> PaintSurface(QImage& Surface, QPoint Origin);

protected:
    void BoundsChanged() override;
    void VisibleChanged() override;

private:
    QRect FPaintedBounds;
    WindowSurface::FlushRegions FSurfaceRegions;  // what Repaint flushes the control through
};
