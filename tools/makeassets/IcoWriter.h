// Writes a one-image Windows icon file: 32 x 32 pixels, 4 bits per pixel in the standard
// 16-colour palette, with a 1-bit transparency mask.
#pragma once

#include <QRgb>
#include <array>
#include <cstdint>
#include <vector>

inline constexpr int kIconSize = 32;

// Black, maroon, green, olive, navy, purple, teal, silver, grey, red, lime, yellow, blue,
// fuchsia, aqua, white: the order the system's 16-colour icons use.
extern const std::array<QRgb, 16> kStandardPalette;

enum PaletteIndex : uint8_t {
    kBlack, kMaroon, kGreen, kOlive, kNavy, kPurple, kTeal, kSilver,
    kGrey, kRed, kLime, kYellow, kBlue, kFuchsia, kAqua, kWhite,
};

// A palette image; rows top first. Transparent pixels show the desktop through the mask.
struct IndexedIcon {
    std::array<uint8_t, kIconSize * kIconSize> Pixels {};
    std::array<bool, kIconSize * kIconSize> Transparent {};

    IndexedIcon() { Transparent.fill(true); }
    // Pixels off the icon are clipped, as a painter clips, so shapes may reach past the edge.
    void Set(int X, int Y, uint8_t Index);
};

// ICONDIR, one ICONDIRENTRY, then the image: BITMAPINFOHEADER with the height doubled for
// the two masks, the palette, the colour (XOR) bits and the transparency (AND) bits, each
// bottom row first.
std::vector<uint8_t> EncodeIco4(const IndexedIcon& Icon);
