// BandGeometry: where a scrolling band's lines are at a given step. Plain arithmetic, so that
// tests can check it without a window.
#pragma once

struct BandGeometry {
    int LineHeight = 0;  // cell height + light depth + shadow depth
    int LineCount = 0;
    int BandHeight = 0;
    int Steps = 1;

    int TextHeight() const { return LineCount * LineHeight; }
};

// The top row of the first line at step p: the text rises T + H pixels over Steps steps,
// rounded to whole pixels with halves going to the even neighbour.
int TextTop(int Step, const BandGeometry& Geometry);

// Line i occupies rows [LineTop, LineTop + LineHeight).
inline int LineTop(int Top, int Line, const BandGeometry& Geometry) { return Top + Line * Geometry.LineHeight; }

// The lines that overlap the band's rows 0 to H - 1: [First, Last).
struct LineRange {
    int First = 0;
    int Last = 0;
    bool Empty() const { return First >= Last; }
};
LineRange LinesInView(int Top, const BandGeometry& Geometry);

enum class BandAlignment { Left, Right, Center };

// The left edge of a line's text box. Width is the line's measured text width plus both
// depths plus 2; a centred line wider than the band gets a negative edge and loses both ends.
int LineLeft(BandAlignment Alignment, int BandWidth, int TextWidth, int LightDepth, int ShadowDepth);
