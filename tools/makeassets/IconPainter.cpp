#include "tools/makeassets/IconPainter.h"

namespace {

constexpr int kGround = kIconSize - 1;

struct Tower {
    int Left;   // first column of the lit front face
    int Front;  // width of the front face
    int Side;   // width of the shaded side face to its right
    int Top;    // roof row
};

// Back to front: each later block hides what it overlaps of the earlier ones.
constexpr Tower kTowers[] = {
    {12, 7, 3, 4},
    {3, 6, 2, 10},
    {22, 5, 3, 7},
    {8, 8, 2, 17},
    {19, 7, 2, 21},
};

// About four windows in five are lit; the rest stay dark, in a fixed scatter.
bool Lit(int X, int Y)
{
    return (X * 7 + Y * 13 + X * Y) % 5 != 2;
}

void PaintTower(IndexedIcon& Icon, const Tower& T)
{
    const int right = T.Left + T.Front + T.Side - 1;
    for (int y = T.Top - 1; y <= kGround; ++y)
        for (int x = T.Left - 1; x <= right + 1; ++x)
            Icon.Set(x, y, kBlack);
    for (int y = T.Top; y < kGround; ++y) {
        for (int x = T.Left; x <= right; ++x) {
            const bool front = x < T.Left + T.Front;
            uint8_t colour = front ? kBlue : kNavy;
            if (y == T.Top)
                colour = front ? kAqua : kTeal;
            const bool window = y >= T.Top + 2 && y < kGround - 1 && (y - T.Top) % 2 == 0
                                && (x - T.Left) % 2 == 1 && x != T.Left + T.Front - 1 && x != right;
            if (window)
                colour = Lit(x, y) ? (front ? kYellow : kOlive) : (front ? kNavy : kBlack);
            Icon.Set(x, y, colour);
        }
    }
}

} // namespace

IndexedIcon PaintMainIcon()
{
    IndexedIcon icon;
    for (const Tower& tower : kTowers)
        PaintTower(icon, tower);
    // An aerial with a red warning light on the tallest block.
    for (int y = 1; y <= 2; ++y)
        icon.Set(15, y, kSilver);
    icon.Set(15, 0, kRed);
    return icon;
}
