// TGraphicControl: a control without a window of its own. Its parent paints it, after the
// parent's own content and in tree order, so a child window of the same parent covers it.
#pragma once

#include "platform/controls/TControl.h"

#include <QRegion>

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
    // Draws the whole control without a painter into Surface, a 32-bit image of opaque pixels,
    // with its top-left corner at Origin: what Paint would draw there. An opaque control that
    // repaints often does so, and Repaint then puts it straight on the window's surface when
    // nothing covers it; false (the default) leaves every paint to Paint.
    virtual bool PaintSurface(QImage& Surface, QPoint Origin);

protected:
    void BoundsChanged() override;
    void VisibleChanged() override;

private:
    QRect FPaintedBounds;
    QRegion FSurfaceRegion;  // where Repaint last put the control on the window's surface
};
