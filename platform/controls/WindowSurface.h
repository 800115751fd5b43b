// WindowSurface: puts a rectangle of a widget on the screen by drawing it straight into its
// window's backing store and flushing that rectangle alone, without a paint event. It is the
// quick way for a control that repaints often and draws every pixel of its area itself; it
// refuses whenever Qt's own repaint would have to decide what shows, and the caller then
// repaints as usual.
#pragma once

#include <QPoint>
#include <QRect>

#include <QRegion>

#include <functional>
#include <optional>
#include <vector>

class QImage;
class QWidget;

namespace WindowSurface {

// The regions a control is flushed through, kept from one frame to the next. The rows that a
// frame changed are flushed across the control's whole width, so that the region of a height
// already seen is moved into place instead of built: once each height has come up, a frame
// builds no region.
class FlushRegions {
public:
    // Rows [Top, Top + Height) of Rect, which is in the window's coordinates.
    const QRegion& Rows(const QRect& Rect, int Top, int Height);

private:
    QRect FRect;
    std::vector<QRegion> FByHeight;
};

// Draws Rect's pixels into Surface with Rect's top-left corner at Origin, and says which part
// of Rect (in Rect's own coordinates) now differs from what the surface held; nothing when it
// cannot draw into a surface of that kind, having drawn nothing.
using DrawFunction = std::function<std::optional<QRect>(QImage& Surface, QPoint Origin)>;

// Whether Rect, in Widget's coordinates, shows on the screen whole: inside every ancestor,
// under no child of Widget, under no sibling stacked above Widget or one of its ancestors,
// and clipped by no mask.
bool Uncovered(const QWidget& Widget, const QRect& Rect);

// Calls Draw with the window's surface, which keeps its pixels from one paint to the next,
// then puts the rows of Rect that it changed on the screen, through the caller's Regions.
// False, with nothing drawn, when the surface cannot be drawn into this way. An exception from
// Draw ends the paint before it is passed on, and nothing is flushed.
bool Paint(QWidget& Widget, const QRect& Rect, FlushRegions& Regions, const DrawFunction& Draw);

} // namespace WindowSurface
