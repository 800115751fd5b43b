// The 165-tick show cycle on the real form, in a current folder of the test's own: the cue,
// the stop and restart of the top band and the two picture loads, with the files present,
// missing, of another format or empty; failed loads reaching the exception display.
#include "PictureFiles.h"
#include "RealForm.h"

#include "platform/system/SystemTimer.h"
#include "tests/unit/system/TestWave.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <filesystem>

namespace {

constexpr const char* kFirst = "vestra_pallete_orlim9.bmp";
constexpr const char* kSecond = "vestra_Flyer_Blue_Green_worldLOGO.bmp";
constexpr const char* kFirstMissing = "Cannot open file .\\vestra_pallete_orlim9.bmp.";
constexpr const char* kSecondMissing = "Cannot open file .\\vestra_Flyer_Blue_Green_worldLOGO.bmp.";
constexpr QRgb kFirstColour = 0xFF1E90FF;
constexpr QRgb kSecondColour = 0xFFFF8C00;
// Where the panel is asked which picture it shows: the middle of the panel.
constexpr QPoint kProbe(371, 93);

// CutShort: a bitmap that ends a third of the way before its pixel data does.
enum class FileKind { Bitmap, CutShort, Missing, Png, Empty };

class ShowCycleTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FDir.isValid());
        FPreviousDir = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(FDir.path()));
        // The cue goes to a file: SDL's disk driver opens it when the sound service opens its
        // device, so the file's existence tells that a cue started.
        FHeard = FDir.filePath("heard.raw").toStdString();
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", FHeard.c_str(), 1);
        F.emplace();
        F->HoldTimers();
        F->ShowAndPaint();
        FBuiltInPixel = RealForm::PanelFill().pixel(kProbe);
    }

    void TearDown() override
    {
        WaitUntilTheCueDeviceCloses();
        F.reset();
        QDir::setCurrent(FPreviousDir);
    }

    void Write(const char* Name, FileKind Kind, QRgb Colour) const
    {
        const std::string path = FDir.filePath(Name).toStdString();
        switch (Kind) {
        case FileKind::Bitmap: WriteSolidBitmap(path, 743, 187, Colour & 0xFFFFFF); break;
        case FileKind::CutShort: {
            std::vector<uint8_t> bytes = BuildBgr24(743, 187, [Colour](int, int) { return Colour & 0xFFFFFF; });
            // Rows are stored bottom first: the rows from the top down to row 62 are lost.
            // erase, not resize: g++ 12 at -O3 warns falsely (-Wstringop-overflow) about a shrinking resize.
            bytes.erase(bytes.end() - std::ptrdiff_t((bytes.size() - 54) / 3), bytes.end());
            WriteBytes(path, bytes);
            break;
        }
        case FileKind::Missing: std::filesystem::remove(path); break;
        case FileKind::Png: WritePng(path); break;
        case FileKind::Empty: WriteBytes(path, {}); break;
        }
    }

    void WriteCue() const
    {
        WriteBytes(FDir.filePath("2pip.wav").toStdString(), MakeWave(TestTone {.Seconds = 0.05}));
    }

    // Which picture the panel shows: 'I' the built-in one, 'A' the first file, 'B' the second.
    char Shown() const
    {
        const QRgb pixel = RealForm::PanelFill().pixel(kProbe);
        if (pixel == kFirstColour)
            return 'A';
        if (pixel == kSecondColour)
            return 'B';
        return pixel == FBuiltInPixel ? 'I' : '?';
    }

    bool CueStarted() const { return std::filesystem::exists(FHeard); }

    // The sound service keeps its device a moment past the sound's end; while it is open the
    // disk driver keeps writing. A cue of the next test must open a device of its own.
    void WaitUntilTheCueDeviceCloses() const
    {
        if (!CueStarted())
            return;
        std::uintmax_t size = std::filesystem::file_size(FHeard);
        int steady = 0;
        for (int i = 0; i < 100 && steady < 3; ++i) {
            QTest::qWait(100);
            const std::uintmax_t now = std::filesystem::file_size(FHeard);
            steady = now == size ? steady + 1 : 0;
            size = now;
        }
    }

    QTemporaryDir FDir;
    QString FPreviousDir;
    std::string FHeard;
    std::optional<RealForm> F;
    QRgb FBuiltInPixel = 0;
};

struct FilesCase {
    const char* Name;
    FileKind First;
    FileKind Second;
};

void PrintTo(const FilesCase& Case, std::ostream* Out) { *Out << Case.Name; }

class ShowCycleFiles : public ShowCycleTest, public testing::WithParamInterface<FilesCase> { };

// Ticks 1 to 330: two whole cycles. The expected state moves as the cycle moves it: the band
// stops at 119 and restarts at 130 unless the second load failed; each picture that loads is
// shown from its tick on; each load that fails shows one box in that tick.
TEST_P(ShowCycleFiles, EveryTickOfTwoCycles)
{
    const FilesCase& c = GetParam();
    WriteCue();
    Write(kFirst, c.First, kFirstColour);
    Write(kSecond, c.Second, kSecondColour);
    const char* firstFailure = c.First == FileKind::Missing ? kFirstMissing
        : c.First == FileKind::Png                          ? "Bitmap image is not valid."
                                                            : nullptr;
    const char* secondFailure = c.Second == FileKind::Missing ? kSecondMissing : nullptr;

    char picture = 'I';
    bool running = true;
    std::vector<std::string> expectedBoxes;
    std::vector<std::string> boxes;
    TLMDScrollText& band = *Form1->LMDScrollText3;
    for (int tick = 1; tick <= 330; ++tick) {
        const int inCycle = (tick - 1) % 165 + 1;
        if (inCycle == 119) {
            running = false;
            // A file cut short inside its pixels is no error: the rows it holds are shown.
            if (c.First == FileKind::Bitmap || c.First == FileKind::CutShort)
                picture = 'A';
            if (firstFailure)
                expectedBoxes.push_back(std::to_string(tick) + ": " + firstFailure);
        }
        if (inCycle == 130) {
            if (c.Second == FileKind::Bitmap)
                picture = 'B';
            // The band's steps follow the load unless it failed.
            if (secondFailure)
                expectedBoxes.push_back(std::to_string(tick) + ": " + secondFailure);
            else
                running = true;
        }

        const size_t shownBefore = F->Boxes.size();
        F->Tick();
        for (size_t i = shownBefore; i < F->Boxes.size(); ++i) {
            const SeenBox& box = F->Boxes[i];
            boxes.push_back(std::to_string(tick) + ": " + box.Text);
            EXPECT_EQ(box.Kind, BoxKind::MessageBox);
            EXPECT_EQ(box.Caption, F->App().Title());
            EXPECT_EQ(box.Icon, BoxIcon::Error);
        }

        SCOPED_TRACE("tick " + std::to_string(tick));
        ASSERT_EQ(ShowTicks, inCycle == 165 ? 0 : inCycle);
        ASSERT_EQ(band.Running(), running);
        ASSERT_EQ(Shown(), picture);
        if (inCycle == 130 && running) {
            ASSERT_EQ(band.Step(), 0);
        }
    }
    EXPECT_EQ(boxes, expectedBoxes);
    // A zero-length file empties the picture, yet the panel went on showing the one before.
    if (c.First == FileKind::Empty) {
        EXPECT_EQ(Form1->LMDPanelFill2->FillObject().Bitmap().Empty(), c.Second != FileKind::Bitmap);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, ShowCycleFiles, testing::Values(
    FilesCase {"AllPresent", FileKind::Bitmap, FileKind::Bitmap},
    FilesCase {"NonePresent", FileKind::Missing, FileKind::Missing},
    FilesCase {"SecondMissing", FileKind::Bitmap, FileKind::Missing},
    FilesCase {"FirstMissing", FileKind::Missing, FileKind::Bitmap},
    FilesCase {"FirstIsAPng", FileKind::Png, FileKind::Bitmap},
    FilesCase {"FirstIsEmpty", FileKind::Empty, FileKind::Bitmap},
    FilesCase {"FirstIsCutShort", FileKind::CutShort, FileKind::Bitmap},
    FilesCase {"BothEmpty", FileKind::Empty, FileKind::Empty}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(ShowCycleTest, TheCueStartsAtTick119OfEachCycleAndAtNoOtherTick)
{
    WriteCue();
    Write(kFirst, FileKind::Bitmap, kFirstColour);
    Write(kSecond, FileKind::Bitmap, kSecondColour);
    for (int tick = 1; tick <= 118; ++tick)
        F->Tick();
    EXPECT_FALSE(CueStarted());
    F->Tick();
    EXPECT_TRUE(CueStarted());

    // Once the first cue is over and its device closed, nothing sounds until tick 284.
    WaitUntilTheCueDeviceCloses();
    std::filesystem::remove(FHeard);
    for (int tick = 120; tick <= 283; ++tick)
        F->Tick();
    EXPECT_FALSE(CueStarted());
    F->Tick();
    EXPECT_TRUE(CueStarted());
}

TEST_F(ShowCycleTest, TheStoppedTopBandShowsOnlyTheNewPictureFromTheSwapOn)
{
    WriteCue();
    Write(kFirst, FileKind::Bitmap, kFirstColour);
    Write(kSecond, FileKind::Bitmap, kSecondColour);
    TLMDScrollText& band = *Form1->LMDScrollText3;
    // Marks in view when the stop comes.
    while (band.TextTopNow() + 21 * band.Geometry().LineHeight > -8)
        band.TimerStep();
    const QRect place = band.BoundsRect();
    ASSERT_NE(RealForm::OnScreenPanel().copy(place), RealForm::PanelFill().copy(place));

    ShowTicks = 118;
    F->Tick();
    RealForm::Flush();
    QImage first(place.size(), QImage::Format_RGB32);
    first.fill(kFirstColour);
    EXPECT_FALSE(band.Running());
    EXPECT_EQ(RealForm::OnScreenPanel().copy(place), first);

    ShowTicks = 129;
    F->Tick();
    RealForm::Flush();
    QImage second(place.size(), QImage::Format_RGB32);
    second.fill(kSecondColour);
    EXPECT_TRUE(band.Running());
    EXPECT_EQ(band.Step(), 0);
    EXPECT_EQ(RealForm::OnScreenPanel().copy(place), second);
}

TEST_F(ShowCycleTest, ARefusedTimerAtTick130IsShownAndTheBandStaysAtStepZero)
{
    Write(kSecond, FileKind::Bitmap, kSecondColour);
    TLMDScrollText& band = *Form1->LMDScrollText3;
    band.Stop();
    SystemTimer::SetLimit(SystemTimer::LiveCount());
    ShowTicks = 129;
    F->Tick();
    SystemTimer::SetLimit(std::nullopt);

    ASSERT_EQ(F->Boxes.size(), 1u);
    EXPECT_EQ(F->Boxes[0].Text, "Not enough timers available.");
    EXPECT_EQ(Shown(), 'B');
    EXPECT_FALSE(band.Running());
    EXPECT_EQ(band.Step(), 0);
    // Nothing steps it: a timer event that came now would find it not running.
    band.TimerStep();
    EXPECT_EQ(band.Step(), 0);
}

// Timer1's own dispatch hands a failed load to the exception display, whose box runs a
// nested loop: the ticks go on inside it, and the next failure opens a box on top.
TEST_F(ShowCycleTest, FailedLoadsFromTheTimersDispatchOpenBoxesWhileTheShowGoesOn)
{
    QPointer<QWidget> firstBox;
    int32_t ticksAtSecond = -1;
    bool firstOpenAtSecond = false;
    F->OnBox = [&](const BoxInfo& Info, BoxAnswer& Answer) {
        if (Info.Text == kFirstMissing) {
            firstBox = Info.Dialog;
            Answer = BoxAnswer::LeaveOpen;
            return;
        }
        ticksAtSecond = ShowTicks;
        firstOpenAtSecond = IsMessageBoxOpen(F->App().Title(), kFirstMissing);
        QTimer::singleShot(0, [&] {
            if (firstBox)
                firstBox->close();
        });
    };
    ShowTicks = 117;
    Form1->Timer1->SetInterval(20);
    Form1->Timer1->SetEnabled(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return F->Boxes.size() >= 2 && !firstBox; }, 5000));
    Form1->Timer1->SetEnabled(false);

    ASSERT_EQ(F->Boxes.size(), 2u);
    EXPECT_EQ(F->Boxes[0].Text, kFirstMissing);
    EXPECT_EQ(F->Boxes[0].Caption, F->App().Title());
    EXPECT_EQ(F->Boxes[0].Icon, BoxIcon::Error);
    EXPECT_EQ(F->Boxes[1].Text, kSecondMissing);
    EXPECT_EQ(ticksAtSecond, 130);
    EXPECT_TRUE(firstOpenAtSecond);
    EXPECT_FALSE(Form1->LMDScrollText3->Running());
    EXPECT_EQ(Shown(), 'I');
}

} // namespace
