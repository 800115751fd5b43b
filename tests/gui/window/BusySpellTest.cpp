#include "RealForm.h"

#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>

// Timer1 counts delivered ticks, not elapsed time: a busy spell on the GUI thread costs the
// show cycle all but one of the ticks that fell due during it.
TEST(ShowCycleTiming, ABusySpellCostsAllButOneTickAndTheCountNeverRunsAhead)
{
    RealForm form;
    form.Form().LMDScrollText3->SetInterval(65535);
    form.Form().LMDScrollText4->SetInterval(65535);
    constexpr int period = 100;  // the show's 1000 ms, ten times faster, to keep the test short
    form.Form().Timer1->SetInterval(period);
    QElapsedTimer clock;
    clock.start();

    QTest::qWait(350);
    const int before = ShowTicks;
    EXPECT_GE(before, 1);

    QElapsedTimer busy;
    busy.start();
    while (busy.elapsed() < 10 * period) { }
    // Ten periods fell due. The first delivery after the spell must be one tick, not a burst.
    ASSERT_TRUE(QTest::qWaitFor([before] { return ShowTicks != before; }, 5 * period));

    EXPECT_EQ(ShowTicks - before, 1);
    EXPECT_LE(ShowTicks, clock.elapsed() / period);
}
