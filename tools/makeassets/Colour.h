// Colour: a linear mix of red, green and blue in 0..255 for the procedural painters, which
// blend many layers before rounding once.
#pragma once

#include <QRgb>
#include <algorithm>
#include <cmath>

struct Colour {
    double R = 0, G = 0, B = 0;

    static Colour Of(QRgb Value) { return {double(qRed(Value)), double(qGreen(Value)), double(qBlue(Value))}; }

    QRgb ToRgb() const
    {
        auto channel = [](double V) { return int(std::lround(std::clamp(V, 0.0, 255.0))); };
        return qRgb(channel(R), channel(G), channel(B));
    }

    Colour operator+(const Colour& Other) const { return {R + Other.R, G + Other.G, B + Other.B}; }
    Colour operator*(double Factor) const { return {R * Factor, G * Factor, B * Factor}; }
};

inline Colour Mix(const Colour& A, const Colour& B, double T)
{
    return A * (1 - T) + B * T;
}
