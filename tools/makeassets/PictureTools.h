// What every banner picture shares: its size, the rectangles the two text bands cover, and
// the painting steps the pictures have in common.
#pragma once

#include <QBrush>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRect>
#include <functional>

inline constexpr int kBannerWidth = 745;
inline constexpr int kBannerHeight = 188;

// The bands lie over the picture at these rectangles (the panel shows the picture from its
// top-left corner); the pictures keep them dark and quiet so that the band text stays legible.
inline const QRect kTopBandArea(332, 18, 399, 25);
inline const QRect kLowerBandArea(262, 132, 475, 49);

QImage NewBanner();

// Sets every pixel of rows Top..Bottom (inclusive) from Shade(x, y).
void ShadeRows(QImage& Image, int Top, int Bottom, const std::function<QRgb(int, int)>& Shade);

// A translucent box with rounded corners and a black outline; Box is inclusive of its last
// row and column.
void PaintBandBox(QPainter& Painter, const QRect& Box, const QColor& Fill, double Radius = 7);

// Outline text filled with Fill over a soft shadow offset by Offset.
void PaintLettering(QPainter& Painter, const QPainterPath& Letters, const QBrush& Fill,
                    const QColor& Shadow, QPointF Offset = QPointF(2, 2));
