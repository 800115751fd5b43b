// TGraphicControl: a control without a window of its own. Its parent paints it, after the
// parent's own content and in tree order, so a child window of the same parent covers it.
#pragma once

#include "platform/controls/TControl.h"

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

protected:
    void BoundsChanged() override;
    void VisibleChanged() override;

private:
    QRect FPaintedBounds;
};
