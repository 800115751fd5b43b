// Paints the Earth seen from space: oceans, land, ice, clouds, lit from the upper left, with
// a dark rim and a thin glow of atmosphere, blended over what the image already holds.
#pragma once

#include <QImage>
#include <QPointF>
#include <cstdint>

struct EarthLook {
    QPointF Centre;
    double Radius = 48;
    double Longitude = 0;   // radians turned towards the viewer
    double Tilt = 0.35;     // radians the north pole leans towards the viewer
    uint32_t Seed = 1;
    bool Graticule = false; // meridians and parallels drawn over the globe, for a logo
};

void PaintEarth(QImage& Image, const EarthLook& Look);
