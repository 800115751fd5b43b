/*
 * Renders a lit globe by casting a grid of sample points over each pixel near it. Points inside
 * the unit disc are shaded as surface, those outside as atmosphere, and the averages are blended
 * over the existing pixel. The shader turns each point into a position on the rotated globe, where
 * three-dimensional noise decides between sea, land, ice and cloud. Lighting uses the unrotated
 * normal, so turning the globe moves the continents but not the light. The same look over the same
 * background gives the same picture.
 */
#include "tools/makeassets/EarthPainter.h"

#include "tools/makeassets/Colour.h"
#include "tools/makeassets/Noise.h"

#include <cmath>
#include <numbers>

namespace {

constexpr int kSubsamples = 4;   // per axis, for smooth edges
// Measured in globe radii: the glow ends at 1.14 times the radius.
constexpr double kGlowWidth = 0.14;

struct Vec3 {
    double X, Y, Z;
};

double Dot(const Vec3& A, const Vec3& B)
{
    return A.X * B.X + A.Y * B.Y + A.Z * B.Z;
}

// The vector must not have zero length, since that would divide by zero. Both uses here pass a
// fixed Z above zero.
Vec3 Normalised(const Vec3& V)
{
    const double length = std::sqrt(Dot(V, V));
    return {V.X / length, V.Y / length, V.Z / length};
}

// Points towards the light. Y points down and Z towards the viewer, so the negative X and Y put it
// at the upper left, in front of the globe.
const Vec3 kLight = Normalised({-0.55, -0.5, 0.67});

class EarthShader {
public:
    // The three noise fields get different seeds derived from the one in the look, so that clouds
    // and coastlines do not follow the same pattern. The unsigned products may wrap.
    explicit EarthShader(const EarthLook& Look)
        : FLook(Look), FLand(Look.Seed), FClouds(Look.Seed * 7919u + 13), FWarp(Look.Seed * 104729u + 7)
    {
    }

    // Colour of the globe at a point of the unit disc seen head on (y pointing down).
    Colour Surface(double Nx, double Ny) const
    {
        // Height of the sphere above the disc. The clamp keeps rounding at the rim from giving the
        // root a negative argument.
        const double nz = std::sqrt(std::max(0.0, 1 - Nx * Nx - Ny * Ny));
        const Vec3 normal {Nx, Ny, nz};
        const Vec3 p = ToGlobe(normal);

        Colour c = Ground(p);
        c = WithClouds(c, p);
        if (FLook.Graticule)
            c = WithGraticule(c, p);

        const double light = std::max(0.0, Dot(normal, kLight));
        const double shade = 0.07 + 0.93 * std::pow(light, 0.85);
        c = c * shade;

        // The limb darkens towards a dark rim; the lit side catches a blue haze of air.
        const double edge = 1 - nz;
        c = c * (0.25 + 0.75 * std::pow(nz, 0.3));
        const double haze = std::pow(edge, 2.2) * (0.25 + 0.75 * light);
        // The haze is added after all the shading, so the dark rim does not dim it.
        return c + Colour {55, 115, 255} * (0.55 * haze);
    }

    // Light of the atmosphere just outside the disc, at distance Distance (1 = the rim).
    double Glow(double Nx, double Ny, double Distance) const
    {
        // Falls from 1 at the rim to 0 at the outer end of the glow. At distance 1.07 it is 0.5,
        // and squaring leaves a quarter of the strength.
        const double t = 1 - (Distance - 1) / kGlowWidth;
        if (t <= 0)
            return 0;
        const double lit = 0.3 + 0.7 * std::max(0.0, Dot(Normalised({Nx, Ny, 0.25}), kLight));
        return t * t * lit;
    }

private:
    // Tilts about the horizontal axis first and then turns about the globe's own vertical axis.
    // Swapping the two would make Longitude turn the globe about the viewer's vertical axis
    // instead of its poles.
    Vec3 ToGlobe(const Vec3& N) const
    {
        const double ct = std::cos(FLook.Tilt), st = std::sin(FLook.Tilt);
        const Vec3 tilted {N.X, N.Y * ct - N.Z * st, N.Y * st + N.Z * ct};
        const double cl = std::cos(FLook.Longitude), sl = std::sin(FLook.Longitude);
        return {tilted.X * cl + tilted.Z * sl, tilted.Y, -tilted.X * sl + tilted.Z * cl};
    }

    Colour Ground(const Vec3& P) const
    {
        // Shifts the point at which the height is looked up, which bends the coastlines.
        const double w = FWarp.Fractal(P.X * 2 + 3, P.Y * 2, P.Z * 2, 3) - 0.5;
        const double height = FLand.Fractal(P.X * 1.7 + w, P.Y * 1.7 - w, P.Z * 1.7, 6);
        const double sea = 0.515;
        const double latitude = std::abs(P.Y);
        // Tested before the sea, so the ice caps cover water as well as land. The noise makes
        // their edge ragged, and latitude is the sine of the angle, not the angle.
        if (latitude > 0.93 + 0.06 * (FWarp.At(P.X * 6, P.Z * 6) - 0.5))
            return {232, 238, 244};
        if (height < sea) {
            // Despite its name this grows towards the shore: 0 is the darkest open water and 1 the
            // pale water at the coast.
            const double depth = SmoothStep(0.38, sea, height);
            return Mix({8, 26, 86}, {34, 96, 178}, depth);
        }
        const double rise = SmoothStep(sea, sea + 0.12, height);
        const double growth = FWarp.Fractal(P.X * 5, P.Y * 5, P.Z * 5, 3);
        const double relief = FLand.Fractal(P.X * 14, P.Y * 14, P.Z * 14, 3);
        Colour land = Mix({104, 84, 44}, {128, 90, 50}, rise);
        // Green thins out towards the poles and on higher ground, leaving the brown base colour.
        land = Mix(land, {66, 86, 38}, 0.7 * SmoothStep(0.42, 0.6, growth) * (1 - latitude) * (1 - rise));
        land = Mix(land, {168, 138, 96}, SmoothStep(0.55, 1.0, rise) * SmoothStep(0.45, 0.6, relief));
        return land * (0.78 + 0.44 * relief);
    }

    Colour WithClouds(const Colour& Ground, const Vec3& P) const
    {
        const double swirl = FWarp.Fractal(P.X * 3, P.Y * 3 + 11, P.Z * 3, 3);
        // Y is scaled twice as much as X and Z, which flattens the clouds into bands along the
        // parallels.
        const double c = FClouds.Fractal(P.X * 4.5 + 2 * swirl, P.Y * 9.0, P.Z * 4.5 - 2 * swirl, 5);
        return Mix(Ground, {246, 248, 252}, 0.9 * SmoothStep(0.56, 0.68, c));
    }

    Colour WithGraticule(const Colour& Ground, const Vec3& P) const
    {
        constexpr double kStep = std::numbers::pi / 8;
        const double longitude = std::atan2(P.X, P.Z);
        const double latitude = std::asin(std::clamp(P.Y, -1.0, 1.0));
        // Finds the distance to the nearest multiple of Step on either side. With a step of
        // 0.3927, an angle of 0.40 gives f = 0.0186 and a distance of 0.0073, which is within a
        // width of 0.016.
        auto nearLine = [](double Angle, double Step, double Width) {
            const double f = Angle / Step - std::floor(Angle / Step);
            return std::min(f, 1 - f) * Step < Width;
        };
        // Meridians draw together towards the poles, so the angular width grows to keep the drawn
        // line even. The floor of 0.25 limits it to 0.064.
        const double width = 0.016 / std::max(0.25, std::cos(latitude));
        if (nearLine(longitude, kStep, width) || nearLine(latitude, kStep, 0.016))
            return Mix(Ground, {190, 255, 230}, 0.7);
        return Ground;
    }

    EarthLook FLook;
    Noise FLand;
    Noise FClouds;
    Noise FWarp;
};

} // namespace

// The image must hold 32-bit pixels, since its rows are read and written as QRgb. A globe partly
// or wholly outside the image is clipped by the bounds below.
void PaintEarth(QImage& Image, const EarthLook& Look)
{
    const EarthShader shader(Look);
    // Disc and glow plus one spare pixel; a radius of 49 reaches 56.86 pixels from the centre.
    const double reach = Look.Radius * (1 + kGlowWidth) + 1;
    const int left = std::max(0, int(std::floor(Look.Centre.x() - reach)));
    const int right = std::min(Image.width() - 1, int(std::ceil(Look.Centre.x() + reach)));
    const int top = std::max(0, int(std::floor(Look.Centre.y() - reach)));
    const int bottom = std::min(Image.height() - 1, int(std::ceil(Look.Centre.y() + reach)));
    constexpr double kWeight = 1.0 / (kSubsamples * kSubsamples);

    for (int y = top; y <= bottom; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(Image.scanLine(y));
        for (int x = left; x <= right; ++x) {
            Colour globe;
            double cover = 0, glow = 0;
            for (int sy = 0; sy < kSubsamples; ++sy) {
                for (int sx = 0; sx < kSubsamples; ++sx) {
                    const double px = x + (sx + 0.5) / kSubsamples;
                    const double py = y + (sy + 0.5) / kSubsamples;
                    const double nx = (px - Look.Centre.x()) / Look.Radius;
                    const double ny = (py - Look.Centre.y()) / Look.Radius;
                    const double distance = std::sqrt(nx * nx + ny * ny);
                    if (distance <= 1) {
                        // Each sample is already weighted, so globe ends up scaled by the covered
                        // share of the pixel.
                        globe = globe + shader.Surface(nx, ny) * kWeight;
                        cover += kWeight;
                    } else {
                        glow += shader.Glow(nx, ny, distance) * kWeight;
                    }
                }
            }
            if (cover == 0 && glow == 0)
                continue;
            const Colour behind = Colour::Of(line[x]);
            const Colour lit = behind * (1 - 0.55 * glow) + Colour {70, 140, 255} * (0.55 * glow);
            // Only the background is scaled by the uncovered share; scaling globe by cover again
            // would darken the rim.
            line[x] = (lit * (1 - cover) + globe).ToRgb();
        }
    }
}
