// The show's steady state allocates nothing: neither a timer's delivery nor a band's step,
// over a few hundred of each on the real form.
#include "AllocationCounter.h"
#include "RealForm.h"

#include "platform/system/SystemTimer.h"

#include <QBackingStore>
#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class SteadyStateTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (!AllocationCounter::Available())
            GTEST_SKIP() << "allocations cannot be counted under a sanitizer's allocator";
    }
};

// Runs the event loop until Done, without qWait's own bookkeeping.
template <typename Predicate>
bool RunUntil(Predicate Done, int TimeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!Done()) {
        if (clock.elapsed() > TimeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

TEST_F(SteadyStateTest, TimerDeliveriesAllocateNothing)
{
    RealForm form;
    form.HoldTimers();
    int fast = 0;
    int slow = 0;
    SystemTimer fastTimer(10, [&] { ++fast; });
    SystemTimer slowTimer(20, [&] { ++slow; });
    ASSERT_TRUE(RunUntil([&] { return fast >= 10; }, 5000));  // past the first ticks

    const int fastBefore = fast;
    AllocationCounter counter;
    ASSERT_TRUE(RunUntil([&] { return fast >= fastBefore + 200; }, 20000));
    EXPECT_EQ(counter.Count(), 0u) << "over " << fast - fastBefore << " and " << slow << " deliveries";
}

// A band step that moves its text by no whole pixel allocates nothing; one that draws puts the
// rows it changed straight on the window's surface and allocates no more than the platform's
// own flush of a rectangle does, measured in the same run: what the band composes, it composes
// in memory it already holds, and no paint event is made.
TEST_F(SteadyStateTest, BandStepsAllocateNothingOfTheirOwn)
{
    RealForm form;
    form.HoldTimers();
    form.ShowAndPaint();
    QWidget* window = form.Form().Window();
    QWidget* panel = form.Form().LMDPanelFill2->Widget();
    for (TLMDScrollText* band : {form.Form().LMDScrollText4, form.Form().LMDScrollText3}) {
        SCOPED_TRACE(band->Name());
        // A whole pass first: the steps counted below show frames the pass showed already, so
        // every height of changed rows that they flush has come up once.
        for (int i = 0; i <= band->Steps(); ++i)
            band->TimerStep();
        RealForm::Flush();

        constexpr int kFlushes = 50;
        const QRegion inWindow(QRect(panel->mapTo(window, band->BoundsRect().topLeft()), band->BoundsRect().size()));
        std::size_t flushes = 0;
        {
            AllocationCounter counter;
            for (int i = 0; i < kFlushes; ++i)
                window->backingStore()->flush(inWindow, window->windowHandle());
            flushes = counter.Count();
        }

        int frames = 0;
        std::size_t inFrames = 0;
        std::size_t inOtherSteps = 0;
        AllocationCounter counter;
        for (int i = 0; i < 300; ++i) {
            const int top = band->TextTopNow();
            const std::size_t before = counter.Count();
            band->TimerStep();
            const std::size_t made = counter.Count() - before;
            if (band->TextTopNow() != top) {
                ++frames;
                inFrames += made;
            } else {
                inOtherSteps += made;
            }
        }
        EXPECT_GT(frames, 10);
        EXPECT_EQ(inOtherSteps, 0u) << "over " << 300 - frames << " steps that draw nothing";
        EXPECT_LE(inFrames * kFlushes, flushes * std::size_t(frames))
            << inFrames << " allocations over " << frames << " frames; the platform's flush of the rectangle makes "
            << double(flushes) / kFlushes << " each";
    }
}

} // namespace
