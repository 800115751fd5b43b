#include "platform/system/SystemTimer.h"

#include "platform/classes/Exception.h"
#include "platform/system/MessageBoxes.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <optional>
#include <thread>

namespace {

using namespace std::chrono_literals;

class SystemTimerTest : public testing::Test {
protected:
    void TearDown() override
    {
        SetMessageBoxHook({});
        SystemTimer::SetLimit(std::nullopt);
    }
};

// The show's own timer opens an error box from its handler and must go on ticking inside the
// box's loop: calls nest inside the first one.
TEST_F(SystemTimerTest, HandlerKeepsBeingCalledInsideTheModalBoxItOpened)
{
    QPointer<QWidget> box;
    SetMessageBoxHook([&](const BoxInfo& Info, BoxAnswer& Answer) {
        box = Info.Dialog;
        Answer = BoxAnswer::LeaveOpen;
    });

    int calls = 0;
    int depth = 0;
    int deepest = 0;
    int callsInsideBox = 0;
    SystemTimer timer(20, [&] {
        ++calls;
        ++depth;
        deepest = std::max(deepest, depth);
        if (calls == 1) {
            MessageBoxA(nullptr, "failed", "Title", MB_ICONHAND);
        } else if (box && box->isVisible()) {
            if (++callsInsideBox == 5)
                box->close();
        }
        --depth;
    });

    EXPECT_TRUE(QTest::qWaitFor([&] { return calls >= 8; }, 5000));
    EXPECT_EQ(callsInsideBox, 5);
    EXPECT_EQ(deepest, 2);
}

TEST_F(SystemTimerTest, ABusySpellGivesOneCallNotABurst)
{
    int calls = 0;
    SystemTimer timer(20, [&] { ++calls; });
    std::this_thread::sleep_for(250ms); // twelve periods fall due while the thread is busy

    ASSERT_TRUE(QTest::qWaitFor([&] { return calls > 0; }, 1000));
    EXPECT_EQ(calls, 1);
    // A burst would make up the twelve missed periods at once.
    QTest::qWait(100);
    EXPECT_LE(calls, 1 + 100 / 20 + 1);
}

// However busy the thread is, the n-th call never comes before n whole periods have passed.
TEST_F(SystemTimerTest, CountNeverRunsAheadOfElapsedTime)
{
    constexpr unsigned kInterval = 15;
    QElapsedTimer clock;
    clock.start();
    int calls = 0;
    int early = 0;
    SystemTimer timer(kInterval, [&] {
        ++calls;
        if (clock.nsecsElapsed() < qint64(calls) * kInterval * 1'000'000)
            ++early;
        if (calls % 4 == 0)
            std::this_thread::sleep_for(37ms);
    });
    QTest::qWait(600);
    EXPECT_GT(calls, 10);
    EXPECT_EQ(early, 0);
    EXPECT_LE(qint64(calls) * kInterval, clock.elapsed());
}

TEST_F(SystemTimerTest, TheLimitRefusesAFurtherTimer)
{
    SystemTimer::SetLimit(SystemTimer::LiveCount() + 2);
    std::optional<SystemTimer> first(std::in_place, 1000, [] { });
    SystemTimer second(1000, [] { });
    try {
        SystemTimer third(1000, [] { });
        FAIL() << "a third timer was granted";
    } catch (const EOutOfResources& e) {
        EXPECT_EQ(e.Message(), "Not enough timers available");
    }
    first.reset();
    EXPECT_NO_THROW(SystemTimer(1000, [] { }));
}

// A call that has fallen due but is not yet made never arrives once its timer is stopped.
// Both timers fall due at the same tick, the stopper first: its handler destroys the other
// timer in the very delivery that was about to call it.
TEST_F(SystemTimerTest, StoppingDropsACallThatFellDue)
{
    int calls = 0;
    int stops = 0;
    std::optional<SystemTimer> timer;
    SystemTimer stopper(10, [&] {
        ++stops;
        timer.reset();
    });
    timer.emplace(10, [&] { ++calls; });

    std::this_thread::sleep_for(30ms);
    QTest::qWait(50);
    EXPECT_FALSE(timer);
    EXPECT_GE(stops, 1);
    EXPECT_EQ(calls, 0);
}

TEST_F(SystemTimerTest, AHandlerMayDestroyItsOwnTimer)
{
    int calls = 0;
    std::optional<SystemTimer> timer;
    timer.emplace(10, [&] {
        ++calls;
        timer.reset();
    });
    QTest::qWait(80);
    EXPECT_EQ(calls, 1);
}

TEST_F(SystemTimerTest, IntervalsAreKeptWithinThePlatformsRange)
{
    EXPECT_EQ(SystemTimer(0, [] { }).Interval(), SystemTimer::kMinInterval);
    EXPECT_EQ(SystemTimer(20, [] { }).Interval(), 20u);
    EXPECT_EQ(SystemTimer(0xFFFFFFFF, [] { }).Interval(), SystemTimer::kMaxInterval);

    int calls = 0;
    SystemTimer fastest(0, [&] { ++calls; });
    QElapsedTimer clock;
    clock.start();
    QTest::qWait(100);
    EXPECT_GE(calls, 1);
    EXPECT_LE(calls, clock.elapsed() / int(SystemTimer::kMinInterval));
}

} // namespace
