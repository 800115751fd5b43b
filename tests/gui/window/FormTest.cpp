// The real window read from its embedded description: every setting arrives, the tree is
// built in order, the handlers are bound, and a refused timer aborts the construction.
#include "RealForm.h"

#include "platform/classes/Exception.h"
#include "platform/system/SystemTimer.h"

#include <gtest/gtest.h>

#include <QRect>

namespace {

class RealFormTest : public testing::Test {
protected:
    // gtest makes a new fixture for each test, so every test reads a form built afresh and not one
    // that an earlier test has changed.
    RealForm F;
};

TEST_F(RealFormTest, TheWindowSettingsArrive)
{
    TForm1& form = F.Form();
    EXPECT_EQ(form.Caption(), "Vestra-Tools :.: Orlim Libraries & Orlim9 Graphics Library.");
    EXPECT_EQ(form.Window()->windowTitle(), "Vestra-Tools :.: Orlim Libraries & Orlim9 Graphics Library.");
    EXPECT_EQ(form.Color(), 64);
    EXPECT_EQ(form.BoundsRect(), QRect(172, 191, 762, 222));
    EXPECT_EQ(form.Font().Height(), -11);
    EXPECT_EQ(form.Font().Name(), "MS Sans Serif");
    EXPECT_EQ(form.Font().Color(), clWindowText);
    EXPECT_EQ(form.Font().Charset(), TFontCharset::DEFAULT_CHARSET);
    EXPECT_EQ(form.Font().Style(), 0u);
    EXPECT_FALSE(form.OldCreateOrder());
    EXPECT_EQ(form.PixelsPerInch(), 96);
    EXPECT_EQ(form.TextHeight(), 13);
    EXPECT_TRUE(form.DoubleBuffered());
    // Hidden while constructed; shown only when the loop starts.
    EXPECT_FALSE(form.Window()->isVisible());
    // The layout is the stored one: the window's font measures 13 here, so nothing is scaled.
    EXPECT_EQ(form.ScrollRange(), QSize(749, 189));
}

TEST_F(RealFormTest, TheComponentTreeIsBuiltInStoredOrder)
{
    TForm1& form = F.Form();
    // An ASSERT, because the loop below indexes five components.
    ASSERT_EQ(form.ComponentCount(), 5);
    const TComponent* expected[] = {form.LMDScrollText2, form.LMDPanelFill2, form.LMDScrollText3, form.LMDScrollText4, form.Timer1};
    const char* names[] = {"LMDScrollText2", "LMDPanelFill2", "LMDScrollText3", "LMDScrollText4", "Timer1"};
    const char* classes[] = {"TLMDScrollText", "TLMDPanelFill", "TLMDScrollText", "TLMDScrollText", "TTimer"};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(names[i]);
        ASSERT_NE(expected[i], nullptr);
        EXPECT_EQ(form.Components(i), expected[i]);
        EXPECT_EQ(form.Components(i)->Name(), names[i]);
        EXPECT_STREQ(form.Components(i)->ClassName(), classes[i]);
        // The form owns all five, including the two bands whose parent is the panel: ownership and
        // visual nesting are separate trees.
        EXPECT_EQ(form.Components(i)->Owner(), &form);
    }

    // Five components give only two controls here, since Timer1 is not a control and
    // LMDScrollText3 and LMDScrollText4 sit inside the panel.
    ASSERT_EQ(form.ControlCount(), 2);
    EXPECT_EQ(form.Controls(0), form.LMDScrollText2);
    EXPECT_EQ(form.Controls(1), form.LMDPanelFill2);
    ASSERT_EQ(form.LMDPanelFill2->ControlCount(), 2);
    EXPECT_EQ(form.LMDPanelFill2->Controls(0), form.LMDScrollText3);
    EXPECT_EQ(form.LMDPanelFill2->Controls(1), form.LMDScrollText4);

    EXPECT_EQ(form.LMDScrollText2->BoundsRect(), QRect(280, 24, 463, 105));
    EXPECT_EQ(form.LMDPanelFill2->BoundsRect(), QRect(6, 2, 743, 187));
    EXPECT_EQ(form.LMDScrollText3->BoundsRect(), QRect(332, 18, 399, 25));
    EXPECT_EQ(form.LMDScrollText4->BoundsRect(), QRect(262, 132, 475, 49));
    // The panel is a child window of the form's surface, at its place.
    EXPECT_EQ(form.LMDPanelFill2->Widget()->parentWidget(), form.Widget());
    EXPECT_EQ(form.LMDPanelFill2->Widget()->geometry(), QRect(6, 2, 743, 187));
}

struct BandSettings {
    const char* Name;
    // A pointer to member, because the table is built without a form at hand; the test applies it
    // to the form of its own fixture.
    TLMDScrollText* TForm1::*Band;
    TAlignment Alignment;
    unsigned Interval;
    int Steps;
    int FontHeight;
    TFontStyles FontStyle;
    TColor FontColor;
    TLMD3DStyle Style3D;
    int LightDepth;
    int ShadowDepth;
    TColor ShadowColor;
    int Lines;
    bool Running;
};

// gtest finds this by argument-dependent lookup and prints the band's name in its messages;
// without it the parameter would appear as raw bytes.
void PrintTo(const BandSettings& Band, std::ostream* Out) { *Out << Band.Name; }

class BandSettingsArrive : public testing::TestWithParam<BandSettings> {
protected:
    RealForm F;
};

TEST_P(BandSettingsArrive, FromTheDescription)
{
    const BandSettings& expected = GetParam();
    TLMDScrollText& band = *(F.Form().*expected.Band);
    EXPECT_EQ(band.Alignment(), expected.Alignment);
    EXPECT_EQ(band.Interval(), expected.Interval);
    EXPECT_EQ(band.Steps(), expected.Steps);
    EXPECT_EQ(band.Font().Name(), "Arial");
    EXPECT_EQ(band.Font().Height(), expected.FontHeight);
    EXPECT_EQ(band.Font().Style(), expected.FontStyle);
    EXPECT_EQ(band.Font().Color(), expected.FontColor);
    EXPECT_EQ(band.Font().Charset(), TFontCharset::ANSI_CHARSET);
    EXPECT_FALSE(band.ParentFont());
    EXPECT_EQ(band.Font3D().Style, expected.Style3D);
    EXPECT_EQ(band.Font3D().LightDepth, expected.LightDepth);
    EXPECT_EQ(band.Font3D().ShadowDepth, expected.ShadowDepth);
    EXPECT_EQ(band.Font3D().LightColor, 4227327);
    EXPECT_EQ(band.Font3D().ShadowColor, expected.ShadowColor);
    EXPECT_EQ(band.Font3D().Tracing, 0);
    EXPECT_TRUE(band.Transparent());
    EXPECT_EQ(band.Color(), clBlack);
    EXPECT_FALSE(band.ParentColor());
    EXPECT_EQ(band.Bevel().Mode, bmCustom);
    EXPECT_EQ(band.Bevel().Width(), 0);
    EXPECT_TRUE(band.Visible());
    EXPECT_EQ(band.Lines().Count(), expected.Lines);
    // Being visible and having an interval does not make a band run: LMDScrollText2 has both and
    // is expected to stand still.
    EXPECT_EQ(band.Running(), expected.Running);
    // The derived measures: lines of the cell plus both depths, all lines counted.
    EXPECT_EQ(band.Geometry().LineHeight, band.CellHeight() + expected.LightDepth + expected.ShadowDepth);
    // For LMDScrollText3 a line is the cell height plus 16 + 2, and the text is 54 such lines
    // high.
    EXPECT_EQ(band.Geometry().TextHeight(), expected.Lines * band.Geometry().LineHeight);
    EXPECT_EQ(band.Geometry().BandHeight, band.Height());
    EXPECT_EQ(band.Geometry().Steps, expected.Steps);
}

// The rows differ only in what the description sets per band; values shared by all three, such as
// the Arial font and the light colour, are written out in the test body.
INSTANTIATE_TEST_SUITE_P(Bands, BandSettingsArrive, testing::Values(
    BandSettings {"LMDScrollText3", &TForm1::LMDScrollText3, taLeftJustify, 40, 1000, -15, fsBold, clNavy, tdPColorRaised, 16, 2, 15801, 54, true},
    BandSettings {"LMDScrollText4", &TForm1::LMDScrollText4, taCenter, 20, 6000, -12, 0, clYellow, tdRaisedShadow, 1, 1, 64, 108, true},
    BandSettings {"LMDScrollText2", &TForm1::LMDScrollText2, taCenter, 300, 2000, -12, 0, clYellow, tdRaisedShadow, 1, 1, 64, 86, false}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(RealFormTest, ThePanelAndTimerSettingsArrive)
{
    TLMDPanelFill& panel = *F.Form().LMDPanelFill2;
    EXPECT_EQ(panel.Bevel().Mode, bmCustom);
    EXPECT_EQ(panel.Bevel().Width(), 0);
    EXPECT_EQ(panel.FillObject().Style, sfBitmap);
    EXPECT_EQ(panel.FillObject().TileMode, tmNone);
    EXPECT_EQ(panel.FillObject().Alignment, agTopLeft);
    EXPECT_EQ(panel.FillObject().OffsetX, 0);
    EXPECT_EQ(panel.FillObject().OffsetY, 0);
    EXPECT_EQ(panel.TabOrder(), 0);
    EXPECT_EQ(panel.Color(), clBtnFace);
    EXPECT_TRUE(panel.Caption().empty());
    // The bitmap is slightly larger than the 743 by 187 panel, so drawn once from the top left
    // corner, with no tiling and no offset, it still reaches every edge.
    EXPECT_EQ(panel.FillObject().Bitmap().Width(), 745);
    EXPECT_EQ(panel.FillObject().Bitmap().Height(), 188);
    EXPECT_TRUE(panel.BackgroundAvailable());

    const TTimer& timer = *F.Form().Timer1;
    EXPECT_EQ(timer.Interval(), 1000u);
    EXPECT_TRUE(timer.Enabled());
}

TEST_F(RealFormTest, TheHandlersAreBoundByName)
{
    TForm1& form = F.Form();
    // OnCreate has run already, inside CreateForm: the music was started.
    ASSERT_FALSE(F.Timeline.empty());
    EXPECT_EQ(F.Timeline.front(), "Version()");
    // These must hold before the handlers are called directly below.
    ASSERT_TRUE(form.OnCreate);
    ASSERT_TRUE(form.OnClose);
    ASSERT_TRUE(form.Timer1->OnTimer());

    const int32_t ticks = ShowTicks;
    // Calls the handler directly instead of waiting 1000 ms for a tick. No event loop runs in
    // between, so the count rises by exactly one.
    form.Timer1->OnTimer()(form.Timer1);
    EXPECT_EQ(ShowTicks, ticks + 1);

    // Drops what construction recorded, so that the comparison below sees only the calls made by
    // OnClose.
    F.Timeline.clear();
    TCloseAction action = caHide;
    form.OnClose(&form, action);
    // The order counts: output is stopped before the library is released.
    EXPECT_EQ(F.Timeline, (std::vector<std::string> {"StopOutput()", "Release()"}));
    // The handler gets the action but must leave it as it was passed in.
    EXPECT_EQ(action, caHide);
}

TEST_F(RealFormTest, TheIdleBandIsCoveredByThePanelAndNeverRuns)
{
    TForm1& form = F.Form();
    // In the form's coordinates the band ends at 280 + 463 = 743 and 24 + 105 = 129, within the
    // panel's 749 and 189.
    EXPECT_TRUE(form.LMDPanelFill2->BoundsRect().contains(form.LMDScrollText2->BoundsRect()));
    F.HoldTimers();
    F.ShowAndPaint();
    EXPECT_FALSE(form.LMDScrollText2->Running());
    EXPECT_EQ(form.LMDScrollText2->Step(), 0);

    // The form's surface shows the panel's pixels all over the idle band's place.
    const QImage surface = form.Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage panel = RealForm::PanelPixels();
    const QRect idle = form.LMDScrollText2->BoundsRect();
    // The band's rectangle is in the form's coordinates while the panel's image starts at the
    // panel's own corner, so it is shifted by (-6, -2): the copy begins at (274, 22).
    EXPECT_EQ(surface.copy(idle), panel.copy(idle.translated(-form.LMDPanelFill2->Left(), -form.LMDPanelFill2->Top())));
    // And the window colour around the panel.
    EXPECT_EQ(surface.pixelColor(0, 0), QColor(64, 0, 0));
    // Column 5 is the last one left of the panel, which starts at 6.
    EXPECT_EQ(surface.pixelColor(5, 100), QColor(64, 0, 0));
}

// Each of the form's three timers is set up while it is constructed: Timer1 while the
// description is read, then LMDScrollText4 and LMDScrollText3 in the constructor. Whichever
// is refused, the window is not made.
class RefusedTimer : public testing::TestWithParam<size_t> {
protected:
    void TearDown() override
    {
        // The limit holds for the whole process; left in place, it would refuse timers to the
        // tests that follow.
        SystemTimer::SetLimit(std::nullopt);
        SetMessageBoxHook({});
        ResetShowGlobals();
    }
};

TEST_P(RefusedTimer, AbortsTheWindow)
{
    RecordingAudioLibrary audio;
    std::optional<TApplication> app(std::in_place);
    Application = &*app;
    const size_t before = SystemTimer::LiveCount();
    // The parameter is the number of timers still granted on top of those already alive. With 0
    // Timer1 is refused; with 1 Timer1 is granted and LMDScrollText4 refused; with 2 only
    // LMDScrollText3 is refused.
    SystemTimer::SetLimit(before + GetParam());
    try {
        app->CreateForm(Form1);
        // Reached only if CreateForm returns normally, which would mean that the refusal was
        // swallowed on the way.
        FAIL() << "the window was made";
    } catch (const EOutOfResources& e) {
        EXPECT_EQ(e.Message(), "Not enough timers available");
    }
    // Neither the global pointer nor the application's component list may keep a trace of the
    // half-made window.
    EXPECT_EQ(Form1, nullptr);
    EXPECT_EQ(app->ComponentCount(), 0);
    EXPECT_TRUE(audio.Calls().empty()); // OnCreate never ran
    // The timers the half-made window had are gone with it.
    EXPECT_EQ(SystemTimer::LiveCount(), before);
}

std::string RefusedTimerName(const testing::TestParamInfo<size_t>& Info)
{
    // Indexed by the number of timers granted, so the names must stay in the order in which the
    // form sets its timers up, and the parameters must stay below three.
    const char* const refused[] = {"Timer1", "LMDScrollText4", "LMDScrollText3"};
    return refused[Info.param];
}

INSTANTIATE_TEST_SUITE_P(Timers, RefusedTimer, testing::Values(0u, 1u, 2u), RefusedTimerName);

} // namespace
