/*
 * Builds the real TForm1 at 96 and at 144 pixels per inch and checks the geometry, fonts and
 * scrolling that result. FormAt sets up the state the form reads while it is built, so each test
 * makes one first and then inspects the form through the global Form1. Expected values come from
 * the stored design numbers, scaled by measured text height over 13, the height at 96. The
 * window's own place and outer size stay as stored, which is why enlarged controls can outgrow it.
 */
#include "RecordingAudioLibrary.h"
#include "shell/TApplication.h"
#include "window/Unit1.h"

#include <QCoreApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace {

// Builds the real form at a pretended screen resolution.
struct FormAt {
    explicit FormAt(int PixelsPerInch)
    {
        Audio.VersionWord = AudioLibraryVersion;
        TCustomForm::SetScreenPixelsPerInchForTesting(PixelsPerInch);
        // The resolution and Application are set before CreateForm, because the form is laid out
        // during that call.
        Application = &App;
        App.CreateForm(Form1);
    }
    ~FormAt()
    {
        TCustomForm::SetScreenPixelsPerInchForTesting(0);
        Form1 = nullptr;
        Application = nullptr;
    }
    // Declared before App, so it is destroyed after App and outlives it.
    RecordingAudioLibrary Audio;  // no real output for a layout test
    TApplication App;
};

} // namespace

TEST(FormScaling, NothingIsScaledAtTheDesignedResolution)
{
    FormAt form(96);
    EXPECT_EQ(Form1->TextHeight(), 13);
    EXPECT_EQ(Form1->LMDPanelFill2->BoundsRect(), QRect(6, 2, 743, 187));
    EXPECT_EQ(Form1->LMDScrollText4->BoundsRect(), QRect(262, 132, 475, 49));
    EXPECT_EQ(Form1->LMDScrollText3->Font().Height(), -15);
    EXPECT_EQ(Form1->ScrollRange(), QSize(749, 189));
    // The window itself keeps its stored place and outer size.
    EXPECT_EQ(QRect(Form1->Left(), Form1->Top(), Form1->Width(), Form1->Height()), QRect(172, 191, 762, 222));
}

TEST(FormScaling, ALargerTextSizeScalesEveryControlAndItsOwnFont)
{
    FormAt form(144);
    const int m = Form1->TextHeight();  // the measured height of "0" in the adapted window font
    ASSERT_GT(m, 13);
    // Multiplies before dividing, and truncates toward zero: with m = 19, -15 gives -285 / 13 =
    // -21.
    const auto scaled = [m](int v) { return int(int64_t(v) * m / 13); };
    EXPECT_EQ(Form1->LMDPanelFill2->Left(), scaled(6));
    // Both edges are scaled and then subtracted, which can differ from scaling the width. With m =
    // 19 the edges are 1094 and 8, so the width is 1086, while 743 scaled alone gives 1085.
    EXPECT_EQ(Form1->LMDPanelFill2->Width(), scaled(6 + 743) - scaled(6));
    EXPECT_EQ(Form1->LMDScrollText3->Top(), scaled(18));
    EXPECT_EQ(Form1->LMDScrollText3->Height(), scaled(18 + 25) - scaled(18));
    EXPECT_EQ(Form1->LMDScrollText2->Width(), scaled(280 + 463) - scaled(280));
    EXPECT_EQ(Form1->LMDScrollText3->Font().Height(), scaled(-15));
    EXPECT_EQ(Form1->LMDScrollText4->Font().Height(), scaled(-12));
    EXPECT_EQ(QRect(Form1->Left(), Form1->Top(), Form1->Width(), Form1->Height()), QRect(172, 191, 762, 222));
}

// AutoScroll: scroll bars come in only when the controls no longer fit in the client area.
TEST(FormScaling, ScrollBarsAppearOnlyWhenTheControlsDoNotFit)
{
    for (const int ppi : {96, 144}) {
        SCOPED_TRACE(ppi);
        FormAt form(ppi);
        Form1->Show();
        QCoreApplication::processEvents();
        const QWidget* window = Form1->Window();
        const QSize client = window->size();
        const QSize range = Form1->ScrollRange();
        const bool fits = range.width() <= client.width() && range.height() <= client.height();
        EXPECT_EQ(fits, ppi == 96) << "range " << range.width() << "x" << range.height();
        const auto* area = window->findChild<QScrollArea*>();
        EXPECT_EQ(area != nullptr, !fits);
        if (area) {
            EXPECT_EQ(area->widget(), Form1->Widget());
            EXPECT_TRUE(area->horizontalScrollBar()->isVisible() || area->verticalScrollBar()->isVisible());
        } else {
            // Without a scroll area, the form's widget sits at the window's origin and is exactly
            // as large as the scroll range.
            EXPECT_EQ(Form1->Widget()->mapTo(window, QPoint(0, 0)), QPoint(0, 0));
            EXPECT_EQ(Form1->Widget()->size(), range);
        }
        EXPECT_TRUE(Form1->Widget()->isVisible());
    }
}
