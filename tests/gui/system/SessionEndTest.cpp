/*
 * Raises a real SIGTERM and waits for the installed handler to run from the event loop. Each
 * installation serves one signal, and what the handler throws goes to the dispatch exception
 * handler.
 */
#include "platform/system/SessionEnd.h"

#include "platform/classes/Exception.h"
#include "platform/system/Dispatch.h"

#include <QTest>

#include <gtest/gtest.h>

#include <csignal>

namespace {

TEST(SessionEnd, SigtermCallsTheHandlerOnceOnTheGuiThread)
{
    int calls = 0;
    InstallSessionEndHandler([&] { ++calls; });
    std::raise(SIGTERM);
    EXPECT_EQ(calls, 0); // the signal only wakes the loop
    EXPECT_TRUE(QTest::qWaitFor([&] { return calls == 1; }, 2000));

    // The handler is spent, yet the signal must still be caught: SIGTERM's default action would
    // end the test program.
    std::raise(SIGTERM);
    QTest::qWait(100);
    EXPECT_EQ(calls, 1);

    // Installed again, it is armed again.
    int again = 0;
    InstallSessionEndHandler([&] { ++again; });
    std::raise(SIGTERM);
    EXPECT_TRUE(QTest::qWaitFor([&] { return again == 1; }, 2000));
    EXPECT_EQ(calls, 1);
}

TEST(SessionEnd, AnExceptionOfTheHandlerGoesToTheApplication)
{
    std::string seen;
    SetDispatchExceptionHandler([&](std::exception_ptr Error) {
        try {
            std::rethrow_exception(Error);
        } catch (const Exception& e) {
            seen = e.Message();
        }
    });
    InstallSessionEndHandler([] { throw Exception("ending failed"); });
    std::raise(SIGTERM);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !seen.empty(); }, 2000));
    EXPECT_EQ(seen, "ending failed");
    // The handler refers to the local seen, so it is removed before the test returns.
    SetDispatchExceptionHandler({});
}

} // namespace
