/*
 * Hashes the corners of an integer lattice to values from 0 to 1, blends between them for smooth
 * noise and stacks octaves of that for finer detail. Noise holds just a seed and its methods are
 * const, so lookups can come in any order and repeat exactly. Random is the opposite: each draw
 * advances its state, so adding or reordering draws changes all later results.
 */
#include "tools/makeassets/Noise.h"

#include <algorithm>
#include <cmath>

namespace {

uint32_t Mix(uint32_t X)
{
    X ^= X >> 16;
    X *= 0x7FEB352Du;
    X ^= X >> 15;
    X *= 0x846CA68Bu;
    X ^= X >> 16;
    return X;
}

double Fade(double T)
{
    // The slope is zero at T = 0 and T = 1, so neighbouring cells join without visible creases.
    return T * T * T * (T * (T * 6 - 15) + 10);
}

double Lerp(double A, double B, double T)
{
    return A + (B - A) * T;
}

} // namespace

double Noise::Lattice(int32_t X, int32_t Y, int32_t Z) const
{
    uint32_t h = Mix(FSeed ^ 0x9E3779B9u);
    // Mixing after each coordinate makes their order count, so (1, 2) and (2, 1) hash through
    // different chains.
    h = Mix(h ^ uint32_t(X));
    h = Mix(h ^ uint32_t(Y));
    h = Mix(h ^ uint32_t(Z));
    return double(h) / 4294967295.0;
}

double Noise::At(double X, double Y) const
{
    return At(X, Y, 0.0);
}

double Noise::At(double X, double Y, double Z) const
{
    // A plain cast would round towards zero; floor puts X = -0.25 in cell -1 with fraction 0.75.
    const double fx = std::floor(X), fy = std::floor(Y), fz = std::floor(Z);
    const int32_t x0 = int32_t(fx), y0 = int32_t(fy), z0 = int32_t(fz);
    const double tx = Fade(X - fx), ty = Fade(Y - fy), tz = Fade(Z - fz);
    auto plane = [&](int32_t z) {
        const double a = Lerp(Lattice(x0, y0, z), Lattice(x0 + 1, y0, z), tx);
        const double b = Lerp(Lattice(x0, y0 + 1, z), Lattice(x0 + 1, y0 + 1, z), tx);
        return Lerp(a, b, ty);
    };
    return Lerp(plane(z0), plane(z0 + 1), tz);
}

double Noise::Fractal(double X, double Y, int Octaves) const
{
    return Fractal(X, Y, 0.0, Octaves);
}

double Noise::Fractal(double X, double Y, double Z, int Octaves) const
{
    double sum = 0, weight = 1, total = 0, scale = 1;
    for (int i = 0; i < Octaves; ++i) {
        // Each octave is shifted so that the lattice points of the octaves do not line up.
        sum += weight * At(X * scale + 17.3 * i, Y * scale - 9.1 * i, Z * scale + 5.7 * i);
        total += weight;
        weight *= 0.5;
        scale *= 2;
    }
    // Octaves must be at least 1, or this divides zero by zero. Three octaves give a total of 1 +
    // 0.5 + 0.25 = 1.75.
    return sum / total;
}

uint64_t Random::Next()
{
    uint64_t z = (FState += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double Random::Uniform(double Low, double High)
{
    // Keeps the top 53 bits, which a double holds exactly, and divides by 2 to the power 53.
    return Low + (High - Low) * double(Next() >> 11) / 9007199254740992.0;
}

int Random::Below(int Count)
{
    // Count must be positive, since zero would be a division by zero.
    return int(Next() % uint64_t(Count));
}

double SmoothStep(double Edge0, double Edge1, double X)
{
    // The edges must differ. With edges 0 and 10, X = 2.5 gives t = 0.25 and a result of about
    // 0.156.
    const double t = std::clamp((X - Edge0) / (Edge1 - Edge0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}
