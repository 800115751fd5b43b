// Where a band's lines are at each step, and where a line's text box starts across the band.
#include "window/BandGeometry.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// The two shown bands as the real form measures them: the top band with a 17-pixel cell
// (line height 35, 54 lines, 25 rows), the lower band with a 14-pixel cell (line height 16,
// 108 lines, 49 rows).
constexpr BandGeometry kTop {35, 54, 25, 1000};
constexpr BandGeometry kLower {16, 108, 49, 6000};

struct TopCase {
    const char* Name;
    BandGeometry Geometry;
    int Step;
    int Top;
};

// Rows are named after their case, so a failure says which one.
constexpr auto kCaseName = [](const auto& Info) { return std::string(Info.param.Name); };

std::ostream& operator<<(std::ostream& Out, const TopCase& Case) { return Out << Case.Name; }

class TextTopAt : public testing::TestWithParam<TopCase> { };

TEST_P(TextTopAt, Step)
{
    EXPECT_EQ(TextTop(GetParam().Step, GetParam().Geometry), GetParam().Top);
}

INSTANTIATE_TEST_SUITE_P(Bands, TextTopAt, testing::Values(
    // Step 0: the first line starts at the bottom edge.
    TopCase {"TopStep0", kTop, 0, 25},
    TopCase {"LowerStep0", kLower, 0, 49},
    // 1915 * 0.999 = 1913.085.
    TopCase {"TopStep1", kTop, 1, 23},
    // 1777 * (1 - 1/6000) = 1776.70: the lower band needs two steps to move its first pixel.
    TopCase {"LowerStep1", kLower, 1, 49},
    TopCase {"LowerStep2", kLower, 2, 48},
    // Step Steps: the last line has just left the top edge.
    TopCase {"TopSteps", kTop, 1000, -1890},
    TopCase {"LowerSteps", kLower, 6000, -1728},
    // The step past Steps lies beyond; 1915 * -0.001 = -1.915.
    TopCase {"TopStepsPlus1", kTop, 1001, -1892},
    TopCase {"LowerStepsPlus1", kLower, 6001, -1728}), kCaseName);

// Halves go to the even neighbour: 888.5 -> 888 where rounding half up would give 889.
INSTANTIATE_TEST_SUITE_P(HalfToEven, TextTopAt, testing::Values(
    TopCase {"LowerHalfway", kLower, 3000, 888 - 1728},
    TopCase {"TopHalfway", kTop, 500, 958 - 1890},                      // 957.5 -> 958
    TopCase {"DownToEven", BandGeometry {10, 10, 5, 2}, 1, 52 - 100},    // 52.5 -> 52
    TopCase {"UpToEven", BandGeometry {10, 10, 7, 2}, 1, 54 - 100},      // 53.5 -> 54
    TopCase {"NegativeHalf", BandGeometry {10, 10, 5, 2}, 3, -52 - 100}, // -52.5 -> -52
    TopCase {"QuarterSteps", BandGeometry {2, 4, 2, 4}, 3, 2 - 8}), kCaseName);     // 2.5 -> 2

struct ViewCase {
    const char* Name;
    BandGeometry Geometry;
    int Top;
    int First;
    int Last;
};

std::ostream& operator<<(std::ostream& Out, const ViewCase& Case) { return Out << Case.Name; }

class LinesInViewAt : public testing::TestWithParam<ViewCase> { };

TEST_P(LinesInViewAt, Top)
{
    const ViewCase& c = GetParam();
    const LineRange range = LinesInView(c.Top, c.Geometry);
    if (c.First == c.Last) {
        EXPECT_TRUE(range.Empty()) << range.First << ".." << range.Last;
        return;
    }
    EXPECT_EQ(range.First, c.First);
    EXPECT_EQ(range.Last, c.Last);
}

INSTANTIATE_TEST_SUITE_P(TopBand, LinesInViewAt, testing::Values(
    ViewCase {"JustBelowTheBottomEdge", kTop, 25, 0, 0},
    ViewCase {"FirstRowShows", kTop, 24, 0, 1},
    // Line 1 starts at row 25 (outside), then at row 24 (inside).
    ViewCase {"SecondLineJustOutside", kTop, -10, 0, 1},
    ViewCase {"SecondLineEnters", kTop, -11, 0, 2},
    // Line 0 covers rows -35 to -1 (gone), then -34 to 0 (its last row shows).
    ViewCase {"FirstLineJustGone", kTop, -35, 1, 2},
    ViewCase {"FirstLineLastRow", kTop, -34, 0, 2},
    ViewCase {"LastLineLastRow", kTop, -1889, 53, 54},
    ViewCase {"JustAboveTheTopEdge", kTop, -1890, 0, 0},
    ViewCase {"FarBelow", kTop, 5000, 0, 0},
    ViewCase {"FarAbove", kTop, -5000, 0, 0}), kCaseName);

INSTANTIATE_TEST_SUITE_P(LowerBand, LinesInViewAt, testing::Values(
    // Three whole lines and one row of a fourth: 49 = 3 * 16 + 1.
    ViewCase {"FourLinesAtOnce", kLower, 0, 0, 4},
    ViewCase {"ThreeWholeLines", kLower, 1, 0, 3},
    ViewCase {"EndOfThePass", kLower, -1728 + 1, 107, 108}), kCaseName);

INSTANTIATE_TEST_SUITE_P(Degenerate, LinesInViewAt, testing::Values(
    ViewCase {"NoLines", BandGeometry {16, 0, 49, 10}, 0, 0, 0},
    ViewCase {"NoLineHeight", BandGeometry {0, 10, 49, 10}, 0, 0, 0}), kCaseName);

struct LeftCase {
    const char* Name;
    BandAlignment Alignment;
    int BandWidth;
    int TextWidth;
    int LightDepth;
    int ShadowDepth;
    int Left;
};

std::ostream& operator<<(std::ostream& Out, const LeftCase& Case) { return Out << Case.Name; }

class LineLeftOf : public testing::TestWithParam<LeftCase> { };

TEST_P(LineLeftOf, Line)
{
    const LeftCase& c = GetParam();
    EXPECT_EQ(LineLeft(c.Alignment, c.BandWidth, c.TextWidth, c.LightDepth, c.ShadowDepth), c.Left);
}

// The text box is the measured width plus both depths plus 2 wide: w = TextWidth + 4 on the
// lower band, TextWidth + 20 on the top band.
INSTANTIATE_TEST_SUITE_P(Bands, LineLeftOf, testing::Values(
    LeftCase {"CentredFits", BandAlignment::Center, 475, 100, 1, 1, 185},
    LeftCase {"CentredOddSlackTruncates", BandAlignment::Center, 475, 468, 1, 1, 1},    // 3 / 2
    LeftCase {"CentredExactFit", BandAlignment::Center, 475, 471, 1, 1, 0},
    // Wider than the band: negative, rounded toward zero (-1 / 2 is 0, -129 / 2 is -64).
    LeftCase {"CentredOnePixelWider", BandAlignment::Center, 475, 472, 1, 1, 0},
    LeftCase {"CentredMuchWider", BandAlignment::Center, 475, 600, 1, 1, -64},
    LeftCase {"CentredEvenOverhang", BandAlignment::Center, 475, 601, 1, 1, -65},
    LeftCase {"LeftNarrow", BandAlignment::Left, 399, 10, 16, 2, 0},
    LeftCase {"LeftWiderThanBand", BandAlignment::Left, 399, 1200, 16, 2, 0},
    LeftCase {"Right", BandAlignment::Right, 475, 100, 1, 1, 371}), kCaseName);

TEST(LineLeft, ACentredLineWiderThanTheBandLosesBothEnds)
{
    const int width = 600 + 4;
    const int left = LineLeft(BandAlignment::Center, 475, 600, 1, 1);
    EXPECT_LT(left, 0);
    EXPECT_GT(left + width, 475);
    // The overhang is split, the odd pixel going to the right.
    EXPECT_EQ(-left, (width - 475) / 2);
}

TEST(LineLeft, ALeftAlignedLineWiderThanTheBandLosesItsRightEndOnly)
{
    const int width = 1200 + 20;
    const int left = LineLeft(BandAlignment::Left, 399, 1200, 16, 2);
    EXPECT_EQ(left, 0);
    EXPECT_GT(left + width, 399);
}

} // namespace
