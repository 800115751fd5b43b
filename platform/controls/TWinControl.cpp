/*
 * Keeps a control in step with its Qt widget and paints the children that have no widget.
 * FControls holds the children in paint order, so a later graphic control lies over an earlier
 * one. Invalidate and InvalidateRect leave the painting to a later event, Repaint and RepaintRect
 * ask for it at once, and PaintHandler then paints the background and the graphic children.
 * PaintOnSurface goes round that path for an opaque child that nothing covers.
 */
#include "platform/controls/TWinControl.h"

#include "platform/controls/ControlWidget.h"
#include "platform/controls/TGraphicControl.h"
#include "platform/controls/WindowSurface.h"
#include "platform/system/Dispatch.h"

#include <QPainter>
#include <algorithm>
#include <exception>

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner), FWidget(new ControlWidget(*this))
{
    FWidget->hide();
}

TWinControl::~TWinControl()
{
    // Each pass relies on the child leaving FControls, which RemoveControl does; asking for the
    // last one anew each time keeps no iterator into the shrinking list.
    while (!FControls.empty())
        FControls.back()->SetParent(nullptr);
    // The QPointer turns null if Qt has already deleted the widget, so it is not deleted twice.
    if (FWidget) {
        FWidget->Detach();
        delete FWidget.data();
    }
}

QWidget* TWinControl::Widget() const
{
    return FWidget.data();
}

void TWinControl::SetParent(TWinControl* Value)
{
    TControl::SetParent(Value);
    if (!FWidget)
        return;
    // Qt hides a widget whose parent changes, so visibility is set again, after the geometry. With
    // no parent the widget stays hidden; shown, it would be a top-level window.
    FWidget->setParent(Value ? Value->Widget() : nullptr);
    FWidget->setGeometry(BoundsRect());
    FWidget->setVisible(Value && Visible());
}

void TWinControl::InsertControl(TControl* Control)
{
    FControls.push_back(Control);
    Control->Invalidate();
}

void TWinControl::RemoveControl(TControl* Control)
{
    // The update is deferred, so when the area is painted the control is already out of the list.
    InvalidateRect(Control->BoundsRect());
    FControls.erase(std::remove(FControls.begin(), FControls.end(), Control), FControls.end());
}

void TWinControl::Invalidate()
{
    if (FWidget)
        FWidget->update();
}

void TWinControl::Repaint()
{
    if (FWidget)
        FWidget->repaint();
}

void TWinControl::InvalidateRect(const QRect& Rect)
{
    if (FWidget && !Rect.isEmpty())
        FWidget->update(Rect);
}

void TWinControl::RepaintRect(const QRect& Rect)
{
    if (FWidget && !Rect.isEmpty())
        FWidget->repaint(Rect);
}

bool TWinControl::PaintOnSurface(TGraphicControl& Control, WindowSurface::FlushRegions& Regions)
{
    if (!FWidget)
        return false;
    // Graphic controls later in the list are painted over it.
    const QRect bounds = Control.BoundsRect();
    const auto self = std::find(FControls.begin(), FControls.end(), &Control);
    if (self == FControls.end())
        return false;
    for (auto later = self + 1; later != FControls.end(); ++later) {
        // Child windows are passed over here because WindowSurface::Paint looks for them itself,
        // through Uncovered.
        const auto* graphic = dynamic_cast<const TGraphicControl*>(*later);
        if (graphic && graphic->Visible() && graphic->BoundsRect().intersects(bounds))
            return false;
    }
    try {
        // When PaintSurface returns nothing this is false, and TGraphicControl::Repaint goes on to
        // RepaintRect.
        return WindowSurface::Paint(*FWidget, bounds, Regions,
            [&Control](QImage& Surface, QPoint Origin) { return Control.PaintSurface(Surface, Origin); });
    } catch (...) {
        // As from a paint event, the failure goes to the application, and the control is not
        // painted a second time.
        const std::exception_ptr failure = std::current_exception();
        Dispatch([&failure] { std::rethrow_exception(failure); });
        return true;
    }
}

QImage TWinControl::BackgroundArea(const QRect& Rect) const
{
    // What lies behind a child here is this control's own content, without other children.
    QImage image(Rect.size(), QImage::Format_RGB32);
    QPainter painter(&image);
    // Lets PaintWindow draw in client coordinates: for a Rect at (30, 20), client pixel (30, 20)
    // lands on image pixel (0, 0).
    painter.translate(-Rect.topLeft());
    PaintWindow(painter, Rect);
    return image;
}

void TWinControl::PaintHandler(QPainter& Painter, const QRect& Area)
{
    Dispatch([&] {
        if (!CoveredByOpaqueControl(Area))
            PaintWindow(Painter, Area);
        PaintControls(Painter, Area);
    });
}

bool TWinControl::CoveredByOpaqueControl(const QRect& Area) const
{
    // A band's frame repaints only its own rectangle: the content under it would be painted
    // and then covered at once.
    for (const TControl* control : FControls) {
        const auto* graphic = dynamic_cast<const TGraphicControl*>(control);
        // One control must contain the whole Area. Two that cover it only together do not count,
        // and the content under them is painted as well.
        if (graphic && graphic->Visible() && graphic->Opaque() && graphic->BoundsRect().contains(Area))
            return true;
    }
    return false;
}

bool TWinControl::CoveredByChildWindow(const QRect& Area) const
{
    // A child window covers the graphic controls under it whole: what they would paint there
    // never shows, so they are not painted, and hold nothing for it.
    for (const TControl* control : FControls) {
        const auto* window = dynamic_cast<const TWinControl*>(control);
        if (window && window->Visible() && window->BoundsRect().contains(Area))
            return true;
    }
    return false;
}

void TWinControl::PaintWindow(QPainter& Painter, const QRect& Area) const
{
    Painter.fillRect(Area, ColorToQColor(Color()));
}

void TWinControl::PaintControls(QPainter& Painter, const QRect& Area)
{
    for (TControl* control : FControls) {
        auto* graphic = dynamic_cast<TGraphicControl*>(control);
        if (!graphic || !graphic->Visible())
            continue;
        const QRect bounds = graphic->BoundsRect();
        const QRect clip = bounds.intersected(Area);
        // The test takes the full bounds, not the clip: a control that a child window covers only
        // in part is still painted.
        if (clip.isEmpty() || CoveredByChildWindow(bounds))
            continue;
        Painter.save();
        // The clip is set before the origin moves, as it is in this control's coordinates. A 50 x
        // 50 child at (10, 10) with an Area of 30 x 30 at (0, 0) is clipped to 20 x 20 at (10,
        // 10), then paints from its own (0, 0).
        Painter.setClipRect(clip);
        Painter.translate(bounds.topLeft());
        graphic->Paint(Painter);
        Painter.restore();
    }
}

void TWinControl::BoundsChanged()
{
    // Without a parent the widget is left alone; SetParent applies the current bounds and
    // visibility when one is set.
    if (FWidget && Parent())
        FWidget->setGeometry(BoundsRect());
}

void TWinControl::VisibleChanged()
{
    if (FWidget && Parent())
        FWidget->setVisible(Visible());
}

void TWinControl::ColorChanged()
{
    for (TControl* control : FControls)
        control->ParentColorChanged(Color());
    Invalidate();
}

void TWinControl::FontChanged()
{
    for (TControl* control : FControls)
        control->ParentFontChanged(Font());
    Invalidate();
}

void TWinControl::ChangeScale(int M, int D)
{
    TControl::ChangeScale(M, D);
    for (TControl* control : FControls)
        control->ChangeScale(M, D);
}

void TWinControl::NotifyChildrenBackgroundChanged()
{
    for (TControl* control : FControls)
        control->ParentBackgroundChanged();
}
