// WindowSurface: puts a rectangle of a widget on the screen by drawing it straight into its
// window's backing store and flushing that rectangle alone, without a paint event. It is the
// quick way for a control that repaints often and draws every pixel of its area itself; it
// refuses whenever Qt's own repaint would have to decide what shows, and the caller then
// repaints as usual.
#pragma once

#include <QPoint>
#include <QRect>

#include <functional>

class QImage;
class QRegion;
class QWidget;

namespace WindowSurface {

// Draws Rect's pixels into Surface with Rect's top-left corner at Origin; false when it
// cannot draw into a surface of that kind, having drawn nothing.
using DrawFunction = std::function<bool(QImage& Surface, QPoint Origin)>;

// Whether Rect, in Widget's coordinates, shows on the screen whole: inside every ancestor,
// under no child of Widget, under no sibling stacked above Widget or one of its ancestors,
// and clipped by no mask.
bool Uncovered(const QWidget& Widget, const QRect& Rect);

// Calls Draw with the window's surface, then puts Rect on the screen. Region is the caller's
// cache of Rect's place in the window, kept between calls so that a frame builds no region of
// its own. False, with nothing drawn, when the surface cannot be drawn into this way. An
// exception from Draw ends the paint before it is passed on, and nothing is flushed.
bool Paint(QWidget& Widget, const QRect& Rect, QRegion& Region, const DrawFunction& Draw);

} // namespace WindowSurface
