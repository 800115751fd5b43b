// TWinControl: a control with a window of its own (a Qt widget). It paints its own content,
// then the graphic controls on it, and lends its background to those that are transparent.
#pragma once

#include "platform/controls/TControl.h"
#include "platform/controls/WindowSurface.h"

#include <QImage>
#include <QPointer>
#include <vector>

class QPainter;
class QWidget;
class ControlWidget;
class TGraphicControl;

class TWinControl : public TControl {
public:
    explicit TWinControl(TComponent* AOwner);
    ~TWinControl() override;

    // The surface the children live on.
    QWidget* Widget() const;
    void SetParent(TWinControl* Value) override;

    int ControlCount() const { return int(FControls.size()); }
    TControl* Controls(int Index) const { return FControls.at(size_t(Index)); }

    void Invalidate() override;
    void Repaint() override;
    void InvalidateRect(const QRect& Rect);
    void RepaintRect(const QRect& Rect);
    // Puts Control, an opaque child, on the screen now through its PaintSurface when nothing
    // covers it; false when it has to be repainted as usual. Regions are the control's own.
    bool PaintOnSurface(TGraphicControl& Control, WindowSurface::FlushRegions& Regions);

    // What a transparent child at Rect (in this control's client coordinates) shows behind it.
    virtual bool BackgroundAvailable() const { return false; }
    virtual QImage BackgroundArea(const QRect& Rect) const;

    // Called from the widget's paint event; exceptions are handed to the application there.
    void PaintHandler(QPainter& Painter, const QRect& Area);

    void ChangeScale(int M, int D) override;

protected:
    virtual void PaintWindow(QPainter& Painter, const QRect& Area) const;
    void PaintControls(QPainter& Painter, const QRect& Area);
    bool CoveredByOpaqueControl(const QRect& Area) const;
    bool CoveredByChildWindow(const QRect& Area) const;

    void BoundsChanged() override;
    void VisibleChanged() override;
    void ColorChanged() override;
    void FontChanged() override;

    // Sent to the children when what lies behind them changed (this control moved).
    void NotifyChildrenBackgroundChanged();
    void ParentBackgroundChanged() override { NotifyChildrenBackgroundChanged(); }

private:
    friend class TControl;
    void InsertControl(TControl* Control);
    void RemoveControl(TControl* Control);

    QPointer<ControlWidget> FWidget;
    std::vector<TControl*> FControls;
};
