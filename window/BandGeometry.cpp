#include "window/BandGeometry.h"

#include <algorithm>
#include <cmath>

int TextTop(int Step, const BandGeometry& Geometry)
{
    const double x = double(Step) / double(Geometry.Steps);
    const double travel = double(Geometry.TextHeight() + Geometry.BandHeight) * (1.0 - x);
    // nearbyint rounds halves to even in the default rounding mode, which nothing here changes.
    return int(std::nearbyint(travel)) - Geometry.TextHeight();
}

LineRange LinesInView(int Top, const BandGeometry& Geometry)
{
    if (Geometry.LineHeight <= 0 || Geometry.LineCount <= 0)
        return {};
    // Line i is in view when Top + i*lh < H and Top + (i+1)*lh > 0.
    const int lh = Geometry.LineHeight;
    const auto floorDiv = [](int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
    const int first = std::max(0, floorDiv(-Top, lh));
    const int last = std::min(Geometry.LineCount, floorDiv(Geometry.BandHeight - Top - 1, lh) + 1);
    return {first, std::max(first, last)};
}

int LineLeft(BandAlignment Alignment, int BandWidth, int TextWidth, int LightDepth, int ShadowDepth)
{
    const int w = TextWidth + LightDepth + ShadowDepth + 2;
    switch (Alignment) {
    case BandAlignment::Left: return 0;
    case BandAlignment::Right: return BandWidth - w;
    case BandAlignment::Center: return (BandWidth - w) / 2;  // C++ division truncates toward zero
    }
    return 0;
}
