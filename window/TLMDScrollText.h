// TLMDScrollText: a windowless band that scrolls its lines upwards through itself in an endless
// loop, each line drawn as raised 3D text over what lies behind the band.
//
// Each line's three copies are composed once into a cached image when the first line comes into
// view, one byte a pixel into the band's few colours; a frame is then a copy of the band's
// background with the cached lines in view laid over it. A step recomposes, straight in the
// window's surface, only where the text was and where it goes, and puts those rows alone on
// the screen; a paint of the window composes the frame in a scratch image and draws it in one
// copy.
#pragma once

#include "platform/classes/TStrings.h"
#include "platform/controls/TGraphicControl.h"
#include "window/BandGeometry.h"
#include "window/TLMDBevel.h"

#include <QImage>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class SystemTimer;

enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TLMD3DStyle { tdNone, tdRaised, tdLowered, tdShadow, tdRaisedShadow, tdLoweredShadow, tdPColorRaised, tdPColorLowered };
enum TLMDScrollDirection { sdBottomToTop, sdTopToBottom };

// Font3D: the 3D look of the band's text.
class TLMD3DCaption : public TPersistent {
public:
    TLMD3DStyle Style = tdNone;
    int LightDepth = 1;
    int ShadowDepth = 1;
    TColor LightColor = clWhite;
    TColor ShadowColor = clGray;
    int Tracing = 0;

    static const PropertyTable& Properties();
};

class TLMDScrollText : public TGraphicControl {
public:
    explicit TLMDScrollText(TComponent* AOwner);
    ~TLMDScrollText() override;

    const char* ClassName() const override { return "TLMDScrollText"; }

    // Starts from the beginning of a pass: step 0 is drawn at once, then the timer runs.
    void Execute();
    // Stops the timer and returns to step 0 without drawing; the last frame stays until the
    // band is next painted.
    void Stop();
    bool Running() const { return FRunning; }
    int Step() const { return FStep; }

    TStrings& Lines() { return FLines; }
    TLMD3DCaption& Font3D() { return FFont3D; }
    TLMDBevel& Bevel() { return FBevel; }
    int Steps() const { return FGeometry.Steps; }
    // Values of 0 or less are refused: the band keeps its steps.
    void SetSteps(int Value);
    unsigned Interval() const { return FInterval; }
    void SetInterval(unsigned Value);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    void SetDirection(TLMDScrollDirection Value) { FDirection = Value; }
    void SetMakeVisible(bool Value) { FMakeVisible = Value; }

    // Derived from the font, the 3D settings and the lines once loading is done.
    const BandGeometry& Geometry() const { return FGeometry; }
    int CellHeight() const { return FCellHeight; }
    // The top row of the first line at the current step.
    int TextTopNow() const;

    void Paint(QPainter& Canvas) override;
    std::optional<QRect> PaintSurface(QImage& Surface, QPoint Origin) override;
    // Every frame fills the whole band: from the background copy, or from Color.
    bool Opaque() const override { return true; }
    void Invalidate() override;
    void ParentBackgroundChanged() override;
    void Loaded() override;

    // One step of the band's timer; public so that tests can drive the band without waiting.
    void TimerStep();

    // The frame of the current step, as the band puts it on the screen.
    QImage Frame();

    static const PropertyTable& Properties();

protected:
    void BoundsChanged() override;
    void FontChanged() override;
    void ColorChanged() override;

private:
    // A line's three copies as indexes into FPalette, 0 where no copy covers the pixel. The
    // text is drawn without antialiasing, so the copies' colours are all the band holds.
    struct CachedLine {
        std::vector<uint8_t> Pixels;
        int Width = 0;
        int Height = 0;
        int Left = 0;  // the text box's left edge in the band
        QRect Ink;     // the covered pixels' bounds, in the band's columns and the line's rows
        bool Empty() const { return Pixels.empty(); }
    };

    void Measure();
    void CacheLines();
    void DrawCache();
    void TakeBackground();
    void PrepareFrame();
    void ComposeFrame(QImage& Target, QPoint Origin, int Top, const QRect& Area);
    QRect InkAt(int Top) const;
    void FrameChanged();
    void DrawFrameNow();
    void BlendLine(const CachedLine& Line, int Top, QImage& Target, QPoint Origin, const QRect& Area);
    void StoreLine(const QImage& Drawn, CachedLine& Line);

    TStringList FLines;
    TLMD3DCaption FFont3D;
    TLMDBevel FBevel;
    unsigned FInterval = 50;
    TAlignment FAlignment = taCenter;
    bool FTransparent = false;
    TLMDScrollDirection FDirection = sdBottomToTop;
    bool FMakeVisible = true;

    int FStep = 0;
    bool FRunning = false;
    std::unique_ptr<SystemTimer> FTimer;

    int FCellHeight = 0;
    BandGeometry FGeometry {.Steps = 100};
    std::vector<CachedLine> FCache;
    bool FCacheStale = true;
    std::vector<QRgb> FPalette;
    QImage FBackground;
    bool FBackgroundStale = true;
    // What the screen shows of the band: a step that would show the same is not drawn.
    int FShownTop = 0;
    bool FShownValid = false;
    // Where the window's surface holds that frame, when it was drawn there by PaintSurface: a
    // step then draws only where the text was or goes.
    std::optional<QPoint> FShownAt;
};
