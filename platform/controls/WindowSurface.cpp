#include "platform/controls/WindowSurface.h"

#include <QBackingStore>
#include <QImage>
#include <QRegion>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <exception>

namespace {

// Whether a child widget of Parent that comes after Below in stacking order (its children are
// kept bottom to top) overlaps Rect; every child when Below is null.
bool CoveredByChild(const QWidget& Parent, const QObject* Below, const QRect& Rect)
{
    bool above = Below == nullptr;
    for (const QObject* child : Parent.children()) {
        if (child == Below) {
            above = true;
            continue;
        }
        if (!above || !child->isWidgetType())
            continue;
        const auto* widget = static_cast<const QWidget*>(child);
        if (!widget->isWindow() && widget->isVisible() && widget->geometry().intersects(Rect))
            return true;
    }
    return false;
}

bool SurfaceFormat(const QImage& Surface)
{
    switch (Surface.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        return Surface.devicePixelRatio() == 1.0;
    default:
        return false;
    }
}

} // namespace

bool WindowSurface::Uncovered(const QWidget& Widget, const QRect& Rect)
{
    if (!Widget.rect().contains(Rect) || !Widget.mask().isEmpty() || CoveredByChild(Widget, nullptr, Rect))
        return false;
    QRect rect = Rect;
    for (const QWidget* widget = &Widget; !widget->isWindow(); widget = widget->parentWidget()) {
        const QWidget* parent = widget->parentWidget();
        rect.translate(widget->pos());
        if (!parent || !parent->rect().contains(rect) || !parent->mask().isEmpty() || CoveredByChild(*parent, widget, rect))
            return false;
    }
    return true;
}

const QRegion& WindowSurface::FlushRegions::Rows(const QRect& Rect, int Top, int Height)
{
    if (Rect != FRect) {
        FRect = Rect;
        FByHeight.assign(size_t(std::max(0, Rect.height())) + 1, QRegion());
    }
    const QRect rows(Rect.left(), Rect.top() + Top, Rect.width(), Height);
    QRegion& region = FByHeight.at(size_t(Height));
    if (region.isEmpty())
        region = QRegion(rows);
    else
        region.translate(0, rows.top() - region.boundingRect().top());  // in place: no new region
    return region;
}

bool WindowSurface::Paint(QWidget& Widget, const QRect& Rect, FlushRegions& Regions, const DrawFunction& Draw)
{
    if (Rect.isEmpty() || !Widget.isVisible() || !Widget.updatesEnabled())
        return false;
    QWidget* window = Widget.window();
    QWindow* handle = window->windowHandle();
    QBackingStore* store = window->backingStore();
    // A native child between the widget and its window would need a flush of its own, and the
    // surface of a translucent window is cleared before each paint: a drawing that changes
    // only a part of the rectangle needs one that keeps its pixels.
    if (!handle || !handle->isExposed() || !store || window->testAttribute(Qt::WA_TranslucentBackground)
        || (&Widget != window && Widget.nativeParentWidget() != window) || !Uncovered(Widget, Rect))
        return false;
    const QRect inWindow(Widget.mapTo(window, Rect.topLeft()), Rect.size());
    if (!QRect(QPoint(0, 0), store->size()).contains(inWindow))
        return false;
    store->beginPaint(Regions.Rows(inWindow, 0, inWindow.height()));
    QPaintDevice* device = store->paintDevice();
    std::optional<QRect> changed;
    std::exception_ptr failure;
    if (device->devType() == QInternal::Image && SurfaceFormat(*static_cast<QImage*>(device))) {
        try {
            changed = Draw(*static_cast<QImage*>(device), inWindow.topLeft());
        } catch (...) {
            failure = std::current_exception();
        }
    }
    store->endPaint();
    if (failure)
        std::rethrow_exception(failure);
    if (!changed)
        return false;
    const QRect part = changed->intersected(QRect(QPoint(0, 0), Rect.size()));
    if (!part.isEmpty())
        store->flush(Regions.Rows(inWindow, part.top(), part.height()), handle);
    return true;
}
