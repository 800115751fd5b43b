// Drawing a control straight into its window's surface: only where nothing covers it, exactly
// its own rectangle, and with a failure handed to the application as a paint event's would be.
#include "platform/controls/TGraphicControl.h"
#include "platform/controls/TWinControl.h"
#include "platform/controls/WindowSurface.h"
#include "platform/classes/Exception.h"
#include "platform/system/Dispatch.h"

#include <gtest/gtest.h>

#include <QBitmap>
#include <QPainter>
#include <QRegion>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <functional>

namespace {

// A window of 200 x 100 with a host widget at (20, 10), 150 x 80, whose rectangle (10, 10,
// 40, 20) is the one drawn; each case adds what may cover it.
struct Cover {
    const char* Name;
    std::function<void(QWidget& Window, QWidget& Host)> Add;
    bool Uncovered;
};

// GoogleTest finds this through Cover's namespace and prints the case's name instead of the
// struct's raw bytes.
void PrintTo(const Cover& Case, std::ostream* Out) { *Out << Case.Name; }

const QRect kRect(10, 10, 40, 20);

QWidget* Child(QWidget& Parent, const QRect& Geometry)
{
    auto* child = new QWidget(&Parent);
    child->setGeometry(Geometry);
    // Qt leaves a child hidden when it is added to a window already on screen, so the explicit
    // show matters for covers added late. A new child is stacked above its older siblings.
    child->show();
    return child;
}

class UncoveredTest : public testing::TestWithParam<Cover> { };

TEST_P(UncoveredTest, SaysWhetherTheRectangleShowsWhole)
{
    QWidget window;
    window.resize(200, 100);
    // A sibling made before the host lies under it.
    QWidget* below = Child(window, QRect(0, 0, 200, 100));
    QWidget* host = Child(window, QRect(20, 10, 150, 80));
    GetParam().Add(window, *host);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // In window coordinates the rectangle spans x 30 to 69 and y 20 to 39, since the host is at
    // (20, 10).
    EXPECT_EQ(WindowSurface::Uncovered(*host, kRect), GetParam().Uncovered);
    (void)below;
}

// Children are placed in host coordinates, siblings in window coordinates. The corner child at
// (49, 29) overlaps just the rectangle's last pixel, which is enough to count as covered. The host
// moved to x = 170 puts the rectangle at 180 to 219, past the window's last column, 199. The mask
// leaves 0 to 19 of the host, so part of the rectangle is cut away.
INSTANTIATE_TEST_SUITE_P(Cases, UncoveredTest, testing::Values(
    Cover {"NothingOverIt", [](QWidget&, QWidget&) { }, true},
    Cover {"AChildBesideIt", [](QWidget&, QWidget& h) { Child(h, QRect(60, 10, 20, 20)); }, true},
    Cover {"AChildOverACorner", [](QWidget&, QWidget& h) { Child(h, QRect(49, 29, 5, 5)); }, false},
    Cover {"AHiddenChildOverIt", [](QWidget&, QWidget& h) { Child(h, QRect(0, 0, 150, 80))->hide(); }, true},
    Cover {"ASiblingAboveTheHost", [](QWidget& w, QWidget&) { Child(w, QRect(40, 30, 10, 10)); }, false},
    Cover {"ASiblingAboveBesideIt", [](QWidget& w, QWidget&) { Child(w, QRect(180, 0, 20, 20)); }, true},
    Cover {"TheHostLoweredUnderASibling", [](QWidget& w, QWidget& h) { Child(w, QRect(40, 30, 10, 10)); h.lower(); }, false},
    Cover {"TheWindowCutsItOff", [](QWidget&, QWidget& h) { h.move(170, 10); }, false},
    Cover {"TheHostIsMasked", [](QWidget&, QWidget& h) { h.setMask(QRegion(0, 0, 20, 20)); }, false}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// Reads back what the screen shows, not what the widget would render if asked. RGB32 makes alpha
// 255, so pixels compare equal to qRgb values.
QImage OnScreen(QWidget& Window)
{
    return Window.screen()->grabWindow(Window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

// Gives the window a known white, against which a pixel drawn outside the rectangle would show.
class PaintedWindow : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::white); }
};

TEST(WindowSurfacePaint, DrawsTheRectangleAtItsPlaceInTheWindowAndPutsItOnTheScreen)
{
    PaintedWindow window;
    window.resize(200, 100);
    QWidget* host = Child(window, QRect(20, 10, 150, 80));
    host->setAttribute(Qt::WA_NoSystemBackground);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();

    WindowSurface::FlushRegions cache;
    QPoint origin;
    // The callback gets the whole window's surface and the place of kRect in it, so it must add
    // Origin to each coordinate itself. The rectangle it returns is relative to Origin; an empty
    // optional means it declined to draw.
    const bool drawn = WindowSurface::Paint(*host, kRect, cache, [&](QImage& Surface, QPoint Origin) {
        origin = Origin;
        for (int y = 0; y < kRect.height(); ++y)
            for (int x = 0; x < kRect.width(); ++x)
                Surface.setPixel(Origin.x() + x, Origin.y() + y, qRgb(255, 0, 0));
        return std::optional(QRect(QPoint(0, 0), kRect.size()));
    });
    ASSERT_TRUE(drawn);
    // The host's (20, 10) plus the rectangle's (10, 10).
    EXPECT_EQ(origin, QPoint(30, 20));
    const QImage screen = OnScreen(window);
    // The first and last pixels of the rectangle: 30 + 40 - 1 = 69 and 20 + 20 - 1 = 39.
    for (const QPoint p : {QPoint(30, 20), QPoint(69, 39)})
        EXPECT_EQ(screen.pixel(p), qRgb(255, 0, 0)) << p.x() << "," << p.y();
    // One pixel to the left, to the right and below: these must still be white.
    for (const QPoint p : {QPoint(29, 20), QPoint(70, 39), QPoint(30, 40)})
        EXPECT_EQ(screen.pixel(p), qRgb(255, 255, 255)) << p.x() << "," << p.y();

    // Covered, hidden, or refused by the drawing: nothing is drawn.
    bool called = false;
    const auto draw = [&](QImage&, QPoint) {
        called = true;
        return std::optional(QRect());
    };
    // Overlaps the rectangle at 10 to 19 in both directions.
    QWidget* cover = Child(*host, QRect(0, 0, 20, 20));
    EXPECT_FALSE(WindowSurface::Paint(*host, kRect, cache, draw));
    // Removed first, so that the next refusal can come from the hidden host and not from the
    // cover.
    delete cover;
    host->hide();
    EXPECT_FALSE(WindowSurface::Paint(*host, kRect, cache, draw));
    // Paint turned both down before calling the drawing code, so a refused paint leaves the
    // surface untouched.
    EXPECT_FALSE(called);
    host->show();
    EXPECT_FALSE(WindowSurface::Paint(*host, kRect, cache, [](QImage&, QPoint) { return std::optional<QRect>(); }));
    // A translucent window's surface is cleared before each paint: it keeps no pixels to build on.
    window.setAttribute(Qt::WA_TranslucentBackground);
    EXPECT_FALSE(WindowSurface::Paint(*host, kRect, cache, draw));
    EXPECT_FALSE(called);
}

TEST(WindowSurfaceFlushRegions, MoveTheRegionOfAHeightIntoPlaceAndStartAgainForANewRectangle)
{
    WindowSurface::FlushRegions regions;
    const QRect band(30, 20, 40, 20);
    // A pointer is kept to show that the next request of the same height returns the same region
    // object, moved. A caller holding the reference therefore sees it change: its top goes from 20
    // + 3 = 23 to 20 + 11 = 31.
    const QRegion* five = &regions.Rows(band, 3, 5);
    EXPECT_EQ(*five, QRegion(QRect(30, 23, 40, 5)));
    EXPECT_EQ(&regions.Rows(band, 11, 5), five);
    EXPECT_EQ(*five, QRegion(QRect(30, 31, 40, 5)));
    EXPECT_EQ(regions.Rows(band, 0, 20), QRegion(band));
    // Asking for height 20 in between does not disturb later answers for height 5.
    EXPECT_EQ(regions.Rows(band, 0, 5), QRegion(QRect(30, 20, 40, 5)));
    // The same rows of a band moved by 5 must start at x = 35; a region kept from the old band
    // would still say 30.
    EXPECT_EQ(regions.Rows(band.translated(5, 0), 0, 5), QRegion(QRect(35, 20, 40, 5)));
}

// A graphic control that counts how it was painted, and may fail.
class Probe : public TGraphicControl {
public:
    using TGraphicControl::TGraphicControl;
    const char* ClassName() const override { return "Probe"; }
    // Holds for both ways of painting, as each fills the control's whole rectangle.
    bool Opaque() const override { return true; }
    void Paint(QPainter& Canvas) override
    {
        ++Painted;
        Canvas.fillRect(QRect(0, 0, Width(), Height()), Qt::blue);
    }
    std::optional<QRect> PaintSurface(QImage& Surface, QPoint Origin) override
    {
        // Counted before the throw, so a failed attempt shows up in Surfaced too.
        ++Surfaced;
        if (Fail)
            throw EOutOfResources("Out of system resources");
        for (int y = 0; y < Height(); ++y)
            for (int x = 0; x < Width(); ++x)
                Surface.setPixel(Origin.x() + x, Origin.y() + y, qRgb(0, 0, 255));
        return QRect(0, 0, Width(), Height());
    }
    int Painted = 0;
    int Surfaced = 0;
    bool Fail = false;
};

class SurfaceRepaintTest : public testing::Test {
protected:
    void SetUp() override
    {
        Host.SetBounds(0, 0, 200, 100);
        Host.Widget()->setGeometry(100, 100, 200, 100);
        First.SetBounds(10, 10, 40, 20);
        First.SetParent(&Host);
        Host.Widget()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Host.Widget()));
        QCoreApplication::processEvents();
        // Showing the window has already painted the control; the count restarts so that a test
        // sees just its own repaints. Surfaced is not reset, because the tests expect it to be
        // still 0 here.
        First.Painted = 0;
    }
    // A test's handler captures that test's locals by reference, so it must not stay installed for
    // the next one.
    void TearDown() override { SetDispatchExceptionHandler({}); }

    // Host is declared first and so destroyed last, after the control that has it as parent.
    TWinControl Host {nullptr};
    Probe First {nullptr};
};

TEST_F(SurfaceRepaintTest, AnUncoveredControlGoesStraightToTheSurface)
{
    First.Repaint();
    EXPECT_EQ(First.Surfaced, 1);
    EXPECT_EQ(First.Painted, 0);
    EXPECT_EQ(OnScreen(*Host.Widget()).pixel(10, 10), qRgb(0, 0, 255));
}

TEST_F(SurfaceRepaintTest, AControlUnderALaterOneIsRepaintedAsUsual)
{
    Probe later(nullptr);
    // First covers x 10 to 49 and y 10 to 29, so the two share x 40 to 49 and y 20 to 29.
    later.SetBounds(40, 20, 40, 20);
    later.SetParent(&Host);
    // Lets the paints caused by adding the control happen now, before the count is cleared.
    QCoreApplication::processEvents();
    First.Painted = 0;
    First.Repaint();
    EXPECT_EQ(First.Surfaced, 0);
    EXPECT_EQ(First.Painted, 1);
    // later goes out of scope before Host does, so it is detached while both still exist.
    later.SetParent(nullptr);
}

TEST_F(SurfaceRepaintTest, AFailureGoesToTheApplicationOnceAndNothingIsPaintedAgain)
{
    std::vector<std::string> failures;
    SetDispatchExceptionHandler([&](std::exception_ptr Failure) {
        try {
            // Rethrowing is how the handler gets at the exception's type and message from the
            // pointer.
            std::rethrow_exception(Failure);
        } catch (const Exception& error) {
            failures.push_back(error.Message());
        }
    });
    First.Fail = true;
    First.Repaint();
    // One report, one surface attempt and no ordinary paint: a failure must not fall back to
    // Paint, which would run the drawing a second time.
    EXPECT_EQ(failures, std::vector<std::string> {"Out of system resources"});
    EXPECT_EQ(First.Surfaced, 1);
    EXPECT_EQ(First.Painted, 0);

    // The surface was left ready for the next paint.
    First.Fail = false;
    First.Repaint();
    EXPECT_EQ(First.Surfaced, 2);
    EXPECT_EQ(OnScreen(*Host.Widget()).pixel(10, 10), qRgb(0, 0, 255));
}

} // namespace
