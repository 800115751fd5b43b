// The two pictures the show swaps in: a palette and colour showcase of the graphics library,
// and a blue-green flyer with a world logo. Both are banners of the built-in picture's size.
#pragma once

#include <QImage>

QImage PaintPaletteShowcase();
QImage PaintWorldFlyer();
