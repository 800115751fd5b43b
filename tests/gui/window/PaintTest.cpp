// What the real form puts on the screen: the panel's picture and its replacements, and the
// bands' 3D text over it, step by step, through starting, stopping and picture changes.
#include "PictureFiles.h"
#include "RealForm.h"

#include "platform/classes/Cp1252.h"
#include "platform/classes/Exception.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QPainter>
#include <QTemporaryDir>

#include <set>

namespace {

const QColor kOrange(255, 128, 64);
const QColor kBrown(185, 61, 0);
const QColor kDarkRed(64, 0, 0);
const QColor kYellow(255, 255, 0);
const QColor kNavy(0, 0, 128);

QImage Rgb32(const QImage& Image)
{
    return Image.convertToFormat(QImage::Format_RGB32);
}

// The first pixel where two images differ, for a failure message; empty when they agree.
std::string FirstDifference(const QImage& Actual, const QImage& Expected)
{
    if (Actual.size() != Expected.size())
        return "sizes differ";
    int count = 0;
    std::string first;
    for (int y = 0; y < Actual.height(); ++y)
        for (int x = 0; x < Actual.width(); ++x)
            if (Actual.pixel(x, y) != Expected.pixel(x, y) && count++ == 0)
                first = "at (" + std::to_string(x) + ", " + std::to_string(y) + "): " + QColor(Actual.pixel(x, y)).name().toStdString()
                    + " instead of " + QColor(Expected.pixel(x, y)).name().toStdString();
    return count == 0 ? "" : std::to_string(count) + " pixels differ, first " + first;
}

#define EXPECT_SAME_PIXELS(actual, expected) EXPECT_EQ(FirstDifference(Rgb32(actual), Rgb32(expected)), "")

// The panel's picture's pixels, at panel coordinates: the built-in one until a test loads
// another.
QImage Picture(const QRect& Rect)
{
    return Rgb32(Form1->LMDPanelFill2->FillObject().Bitmap().Image().copy(Rect));
}

class PaintTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FDir.isValid());
        F.HoldTimers();
        F.ShowAndPaint();
        // Both shown bands from the start of a pass, with nothing stepping them but the test.
        Form1->LMDScrollText4->Execute();
        Form1->LMDScrollText3->Execute();
        RealForm::Flush();
    }

    std::string Path(const char* Name) const { return FDir.filePath(Name).toStdString(); }

    void Load(const std::string& File) const { Form1->LMDPanelFill2->FillObject().Bitmap().LoadFromFile(File); }

    RealForm F;
    QTemporaryDir FDir;
};

TEST_F(PaintTest, ThePanelShowsTheBuiltInPictureTopLeftAndUnscaled)
{
    const QImage panel = RealForm::PanelPixels();
    ASSERT_EQ(panel.size(), QSize(743, 187));
    EXPECT_EQ(panel.pixel(0, 0), Picture(QRect(0, 0, 1, 1)).pixel(0, 0));
    EXPECT_EQ(panel.pixel(742, 186), Picture(QRect(742, 186, 1, 1)).pixel(0, 0));
    // Everything else too, bands included: at step 0 they show the picture behind them. The
    // picture's columns 743 and 744 and its row 187 have no place on the panel.
    EXPECT_SAME_PIXELS(panel, Picture(QRect(0, 0, 743, 187)));
    EXPECT_SAME_PIXELS(RealForm::OnScreenPanel(), panel);
}

struct Replacement {
    const char* Name;
    int Width;
    int Height;
};

void PrintTo(const Replacement& Case, std::ostream* Out) { *Out << Case.Name; }

class PanelReplacement : public PaintTest, public testing::WithParamInterface<Replacement> { };

TEST_P(PanelReplacement, IsDrawnAtTheTopLeftAtItsOwnSize)
{
    const Replacement& c = GetParam();
    const std::string file = Path("replacement.bmp");
    WritePatternBitmap(file, c.Width, c.Height, 0x5A);
    Load(file);
    RealForm::Flush();

    const QColor face = ColorToQColor(clBtnFace);
    QImage expected(743, 187, QImage::Format_RGB32);
    for (int y = 0; y < 187; ++y)
        for (int x = 0; x < 743; ++x)
            expected.setPixel(x, y, x < c.Width && y < c.Height ? 0xFF000000u | PatternColor(x, y, 0x5A) : face.rgb());
    EXPECT_SAME_PIXELS(RealForm::PanelPixels(), expected);
    EXPECT_SAME_PIXELS(RealForm::OnScreenPanel(), expected);
}

INSTANTIATE_TEST_SUITE_P(Sizes, PanelReplacement, testing::Values(
    Replacement {"Smaller400x100", 400, 100},
    Replacement {"ExactlyThePanel", 743, 187},
    Replacement {"NarrowerOnly", 742, 187},
    Replacement {"LowerOnly", 743, 186},
    Replacement {"Larger1000x300", 1000, 300},
    Replacement {"OnePixel", 1, 1}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(PaintTest, AFailedLoadAndAZeroLengthLoadChangeNoPixel)
{
    const QImage before = RealForm::PanelPixels();
    const std::string png = Path("picture.bmp");
    WritePng(png);
    const std::string empty = Path("empty.bmp");
    WriteBytes(empty, {});

    EXPECT_THROW(Load(Path("missing.bmp")), Exception);
    EXPECT_THROW(Load(png), Exception);
    RealForm::Flush();
    EXPECT_SAME_PIXELS(RealForm::PanelPixels(), before);

    Load(empty);
    EXPECT_TRUE(Form1->LMDPanelFill2->FillObject().Bitmap().Empty());
    // No change notice: the rendered picture stays, also for a band that takes a new copy.
    Form1->LMDScrollText3->Invalidate();
    Form1->LMDScrollText4->Invalidate();
    RealForm::Flush();
    EXPECT_SAME_PIXELS(RealForm::PanelPixels(), before);
    EXPECT_SAME_PIXELS(RealForm::OnScreenPanel(), before);
}

TEST_F(PaintTest, ABandIsLentThePicturesPixelsAndTheyOutliveAPictureChange)
{
    TLMDPanelFill& panel = *Form1->LMDPanelFill2;
    const QRect band = Form1->LMDScrollText4->BoundsRect();
    const QImage lent = panel.BackgroundArea(band);
    const QImage& picture = panel.FillObject().Bitmap().Image();
    EXPECT_EQ(lent.constBits(), picture.constScanLine(band.top()) + band.left() * 4) << "the picture's own pixels, not a copy";
    const QImage before = lent.copy();
    EXPECT_SAME_PIXELS(before, Picture(band));

    const std::string file = Path("green.bmp");
    WriteSolidBitmap(file, 743, 187, 0x00C000);
    Load(file);
    EXPECT_SAME_PIXELS(lent, before);
    // A place the picture does not cover is painted as before: here the new picture is
    // smaller than the panel's right column.
    WriteSolidBitmap(file, 20, 20, 0x00C000);
    Load(file);
    EXPECT_SAME_PIXELS(panel.BackgroundArea(band), RealForm::PanelFill().copy(band));
    EXPECT_EQ(panel.BackgroundArea(band).pixel(30, 0), QColor(ColorToQColor(panel.Color())).rgb());
}

TEST_F(PaintTest, ALoadRepaintsThePanelAtOnceAndTheBandsAtTheirNextPaint)
{
    const std::string file = Path("green.bmp");
    WriteSolidBitmap(file, 743, 187, 0x00C000);
    const QRect top = Form1->LMDScrollText3->BoundsRect();
    const QRect lower = Form1->LMDScrollText4->BoundsRect();
    const QImage oldTop = Picture(top);
    const QImage oldLower = Picture(lower);

    Load(file);
    // Before the load returned the panel was on the screen with the new picture, the bands
    // still over their old copies.
    const QImage during = RealForm::OnScreenPanel();
    EXPECT_EQ(during.pixelColor(0, 0), QColor(0, 0xC0, 0));
    EXPECT_EQ(during.pixelColor(742, 186), QColor(0, 0xC0, 0));
    EXPECT_SAME_PIXELS(during.copy(top), oldTop);
    EXPECT_SAME_PIXELS(during.copy(lower), oldLower);

    // The background-changed notice reached both: their next paint takes the new picture.
    RealForm::Flush();
    QImage green(lower.size(), QImage::Format_RGB32);
    green.fill(QColor(0, 0xC0, 0));
    const QImage after = RealForm::OnScreenPanel();
    EXPECT_SAME_PIXELS(after.copy(top), green.copy(QRect(QPoint(0, 0), top.size())));
    EXPECT_SAME_PIXELS(after.copy(lower), green);
}

TEST_F(PaintTest, ExecuteShowsAHiddenBandAndIgnoresABandWithoutLines)
{
    TLMDScrollText& band = *Form1->LMDScrollText4;
    band.Stop();
    band.SetVisible(false);
    band.Execute();
    EXPECT_TRUE(band.Visible());
    EXPECT_TRUE(band.Running());

    band.Stop();
    band.Lines().Clear();
    band.Execute();
    EXPECT_FALSE(band.Running());
}

TEST_F(PaintTest, StepsOfZeroOrLessAreRefused)
{
    TLMDScrollText& band = *Form1->LMDScrollText4;
    band.SetSteps(0);
    band.SetSteps(-6000);
    EXPECT_EQ(band.Steps(), 6000);
    EXPECT_EQ(band.Geometry().Steps, 6000);
}

// One band's look, as the form's description sets it: where each copy of a line goes and in
// which colour, back to front.
struct TextCopy {
    int Offset;
    QColor Color;
};

struct BandLook {
    const char* Name;
    TLMDScrollText* TForm1::*Band;
    bool Centred;
    std::vector<TextCopy> Copies; // shadow, light, face
    int Line;                     // a line with text, and where to bring its top to
    int LineTopAtMost;
    bool WiderThanBand;           // whether that line's text box overhangs the band
};

void PrintTo(const BandLook& Case, std::ostream* Out) { *Out << Case.Name; }

// What the band should show at its current step over Background, drawn here on its own
// terms: every line in view, its three copies as single lines of text at the text box's
// corner moved by their offsets.
QImage ExpectedFrame(TLMDScrollText& Band, const BandLook& Look, const QImage& Background)
{
    QImage frame = Rgb32(Background);
    QPainter painter(&frame);
    const QFont font = QFontFromFont(Band.Font(), false);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    const int lineHeight = Band.Geometry().LineHeight;
    const int top = TextTop(Band.Step(), Band.Geometry());
    const int depths = Band.Font3D().LightDepth + Band.Font3D().ShadowDepth;
    for (int i = 0; i < Band.Lines().Count(); ++i) {
        const int rowTop = top + i * lineHeight;
        if (rowTop >= Band.Height() || rowTop + lineHeight <= 0)
            continue;
        const QString text = QStringFromCp1252(Band.Lines().Strings(i));
        const int width = metrics.horizontalAdvance(text) + depths + 2;
        const int left = Look.Centred ? (Band.Width() - width) / 2 : 0;
        for (const TextCopy& copy : Look.Copies) {
            painter.setPen(copy.Color);
            painter.drawText(QRect(left + copy.Offset, rowTop + copy.Offset, width, lineHeight),
                Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip, text);
        }
    }
    return frame;
}

class BandFrames : public PaintTest, public testing::WithParamInterface<BandLook> {
protected:
    TLMDScrollText& Band() const { return *(Form1->*GetParam().Band); }
    QImage Behind() const { return Picture(Band().BoundsRect()); }

    // Steps the band until its chosen line has risen far enough.
    void StepToTheLine() const
    {
        TLMDScrollText& band = Band();
        const BandLook& look = GetParam();
        const QFontMetrics metrics(QFontFromFont(band.Font(), false));
        const int width = metrics.horizontalAdvance(QStringFromCp1252(band.Lines().Strings(look.Line)))
            + band.Font3D().LightDepth + band.Font3D().ShadowDepth + 2;
        ASSERT_EQ(width > band.Width(), look.WiderThanBand) << "line " << look.Line << " is " << width << " wide";
        while (band.TextTopNow() + look.Line * band.Geometry().LineHeight > look.LineTopAtMost)
            band.TimerStep();
        ASSERT_NE(Rgb32(band.Frame()), Behind()) << "no text in view at step " << band.Step();
    }

    QImage OnScreenBand() const { return RealForm::OnScreenPanel().copy(Band().BoundsRect()); }
};

TEST_P(BandFrames, ShowOnlyThePictureAtStepZero)
{
    EXPECT_EQ(Band().Step(), 0);
    EXPECT_TRUE(Band().Running());
    EXPECT_SAME_PIXELS(Band().Frame(), Behind());
    EXPECT_SAME_PIXELS(OnScreenBand(), Behind());
}

TEST_P(BandFrames, DrawThreeCopiesOfEachLineInTheirColours)
{
    // The built-in picture is black behind much of the top band, where its black faces would
    // not show; this one holds none of the text's colours.
    const std::string file = Path("pattern.bmp");
    WritePatternBitmap(file, 743, 187, 0x5A);
    Load(file);
    RealForm::Flush();
    StepToTheLine();
    const QImage frame = Rgb32(Band().Frame());
    EXPECT_SAME_PIXELS(frame, ExpectedFrame(Band(), GetParam(), Behind()));
    EXPECT_SAME_PIXELS(OnScreenBand(), frame);

    // Each copy shows in its exact colour, and nothing but the picture and them shows: the
    // top band's font colour (navy) never does.
    const QImage behind = Behind();
    std::set<QRgb> colours;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x)
            if (frame.pixel(x, y) != behind.pixel(x, y))
                colours.insert(frame.pixel(x, y));
    std::set<QRgb> expected;
    for (const TextCopy& copy : GetParam().Copies)
        expected.insert(copy.Color.rgb());
    EXPECT_EQ(colours, expected);
    EXPECT_EQ(colours.count(kNavy.rgb()), 0u);
}

TEST_P(BandFrames, WrapAfterStepsPlusOneToStepOne)
{
    TLMDScrollText& band = Band();
    for (int i = 0; i < band.Steps(); ++i)
        band.TimerStep();
    EXPECT_EQ(band.Step(), band.Steps());
    EXPECT_EQ(band.TextTopNow(), -band.Geometry().TextHeight());
    EXPECT_SAME_PIXELS(band.Frame(), Behind());

    // Step Steps + 1 shows no text either; the counter is then back at 0, undrawn.
    band.TimerStep();
    EXPECT_EQ(band.Step(), 0);
    EXPECT_SAME_PIXELS(band.Frame(), Behind());
    EXPECT_SAME_PIXELS(OnScreenBand(), Behind());

    band.TimerStep();
    EXPECT_EQ(band.Step(), 1);
    EXPECT_EQ(band.TextTopNow(), TextTop(1, band.Geometry()));
    EXPECT_TRUE(band.Running());
}

TEST_P(BandFrames, ExecuteOnARunningBandRestartsAtStepZeroAtOnce)
{
    StepToTheLine();
    Band().Execute();
    EXPECT_TRUE(Band().Running());
    EXPECT_EQ(Band().Step(), 0);
    // Drawn before Execute returned.
    EXPECT_SAME_PIXELS(OnScreenBand(), Behind());
    EXPECT_SAME_PIXELS(Band().Frame(), Behind());
}

TEST_P(BandFrames, StopLeavesTheLastFrameUntilTheNextPaint)
{
    StepToTheLine();
    const QImage last = OnScreenBand();
    Band().Stop();
    EXPECT_FALSE(Band().Running());
    EXPECT_EQ(Band().Step(), 0);
    // Stopping again changes nothing, and nothing asks for a paint meanwhile.
    Band().Stop();
    RealForm::Flush();
    EXPECT_FALSE(Band().Running());
    EXPECT_EQ(Band().Step(), 0);
    EXPECT_SAME_PIXELS(OnScreenBand(), last);
    // A stopped band does not step.
    Band().TimerStep();
    EXPECT_EQ(Band().Step(), 0);

    // The next paint shows step 0: the picture only.
    Form1->LMDPanelFill2->Widget()->update();
    RealForm::Flush();
    EXPECT_SAME_PIXELS(OnScreenBand(), Behind());
}

TEST_P(BandFrames, ShowANewPictureFromTheirNextPaintRunningOrStopped)
{
    StepToTheLine();
    // The other shown band is stopped, this one keeps running with text in view.
    TLMDScrollText& other = Form1->LMDScrollText3 == &Band() ? *Form1->LMDScrollText4 : *Form1->LMDScrollText3;
    other.Stop();
    const std::string file = Path("replacement.bmp");
    WritePatternBitmap(file, 743, 187, 0xA5);
    Load(file);
    RealForm::Flush();

    const QImage picture = Rgb32(Form1->LMDPanelFill2->FillObject().Bitmap().Image());
    const QImage screen = RealForm::OnScreenPanel();
    EXPECT_SAME_PIXELS(screen.copy(Band().BoundsRect()), ExpectedFrame(Band(), GetParam(), picture.copy(Band().BoundsRect())));
    EXPECT_SAME_PIXELS(screen.copy(other.BoundsRect()), picture.copy(other.BoundsRect()));
    // And the next steps go on over the new picture.
    Band().TimerStep();
    EXPECT_SAME_PIXELS(Band().Frame(), ExpectedFrame(Band(), GetParam(), picture.copy(Band().BoundsRect())));
}

INSTANTIATE_TEST_SUITE_P(Bands, BandFrames, testing::Values(
    // The first star-field line, brought up until its light and face copies are both in view;
    // it is wider than the band, and loses its right end.
    BandLook {"TopBand", &TForm1::LMDScrollText3, false, {{18, kBrown}, {0, kOrange}, {16, Qt::black}}, 21, -8, true},
    // The first text line, with the next one coming in under it.
    BandLook {"LowerBand", &TForm1::LMDScrollText4, true, {{2, kDarkRed}, {0, kOrange}, {1, kYellow}}, 5, 20, false},
    // The longest star-field line, centred and wider than the band: it loses both ends.
    BandLook {"LowerBandWideLine", &TForm1::LMDScrollText4, true, {{2, kDarkRed}, {0, kOrange}, {1, kYellow}}, 49, 20, true}),
    [](const auto& Info) { return std::string(Info.param.Name); });

} // namespace
