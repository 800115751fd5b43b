// Seeded value noise and a small random generator for the procedural textures. Everything
// is computed from integer hashes, so a picture comes out the same on every run.
#pragma once

#include <cstdint>

class Noise {
public:
    explicit Noise(uint32_t Seed) : FSeed(Seed) { }

    // Smoothly interpolated lattice noise in [0, 1].
    double At(double X, double Y) const;
    double At(double X, double Y, double Z) const;

    // Octaves summed at doubling frequency and halving weight, normalised to [0, 1].
    double Fractal(double X, double Y, int Octaves) const;
    double Fractal(double X, double Y, double Z, int Octaves) const;

private:
    double Lattice(int32_t X, int32_t Y, int32_t Z) const;

    uint32_t FSeed;
};

// SplitMix64: a tiny generator whose sequence is fixed by its seed.
class Random {
public:
    explicit Random(uint64_t Seed) : FState(Seed) { }

    uint64_t Next();
    double Uniform(double Low, double High);  // [Low, High)
    int Below(int Count);                     // [0, Count)

private:
    uint64_t FState;
};

double SmoothStep(double Edge0, double Edge1, double X);
