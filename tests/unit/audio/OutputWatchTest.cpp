// The watch that reopens a lost output, against an output that fails and comes back on
// command: its pace, its rest once the output is back, and its stop in every state.
#include "platform/audio/OutputWatch.h"

#include "ThreadCount.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// An output that refuses to reopen until it is told to come back.
class TestOutput final : public OutputWatch::Output {
public:
    void Drop() override
    {
        const std::lock_guard lock(FMutex);
        ++FDrops;
        FChanged.notify_all();
    }

    bool Reopen() override
    {
        const std::lock_guard lock(FMutex);
        FAttempts.push_back(Clock::now());
        FChanged.notify_all();
        return FBack;
    }

    void ComeBack()
    {
        const std::lock_guard lock(FMutex);
        FBack = true;
    }

    bool WaitUntil(const std::function<bool(int Drops, size_t Attempts)>& Done)
    {
        std::unique_lock lock(FMutex);
        return FChanged.wait_for(lock, 5s, [&] { return Done(FDrops, FAttempts.size()); });
    }

    int Drops()
    {
        const std::lock_guard lock(FMutex);
        return FDrops;
    }

    std::vector<Clock::time_point> Attempts()
    {
        const std::lock_guard lock(FMutex);
        return FAttempts;
    }

private:
    std::mutex FMutex;
    std::condition_variable FChanged;
    int FDrops = 0;
    std::vector<Clock::time_point> FAttempts;
    bool FBack = false;
};

class OutputWatchTest : public testing::Test {
protected:
    std::mutex FLibraryLock;
    TestOutput FOutput;
};

TEST_F(OutputWatchTest, DropsOnceThenRetriesAtItsPaceUntilTheOutputIsBack)
{
    constexpr auto pace = 50ms;
    OutputWatch watch(FLibraryLock, FOutput, pace);
    const Clock::time_point lost = Clock::now();
    watch.Lost();
    ASSERT_TRUE(FOutput.WaitUntil([](int, size_t attempts) { return attempts >= 3; }));
    // Word of the same loss while down neither drops again nor hurries the next attempt.
    for (int i = 0; i < 10; ++i) {
        watch.Lost();
        std::this_thread::sleep_for(5ms);
    }
    FOutput.ComeBack();
    const size_t before = FOutput.Attempts().size();
    ASSERT_TRUE(FOutput.WaitUntil([&](int, size_t attempts) { return attempts > before; }));
    std::this_thread::sleep_for(4 * pace);

    const std::vector<Clock::time_point> attempts = FOutput.Attempts();
    EXPECT_EQ(FOutput.Drops(), 1);
    EXPECT_EQ(attempts.size(), before + 1) << "the watch went on retrying once the output was back";
    EXPECT_GE(attempts[0] - lost, pace);
    for (size_t i = 1; i < attempts.size(); ++i)
        EXPECT_GE(attempts[i] - attempts[i - 1], pace) << "attempt " << i;
}

TEST_F(OutputWatchTest, ALossAfterTheOutputIsBackIsHeardAgain)
{
    FOutput.ComeBack();
    OutputWatch watch(FLibraryLock, FOutput, 10ms);
    for (int loss = 1; loss <= 3; ++loss) {
        watch.Lost();
        ASSERT_TRUE(FOutput.WaitUntil([&](int drops, size_t attempts) { return drops == loss && attempts == size_t(loss); }))
            << "loss " << loss;
    }
}

TEST_F(OutputWatchTest, StopsAtOnceInEveryStateAndLeavesNoThread)
{
    struct Case {
        const char* Name;
        bool LockFirst; // the library's lock is taken before the state is reached
        std::function<void(OutputWatch&, TestOutput&)> Reach;
    };
    const Case cases[] = {
        {"waiting for a loss", false, [](OutputWatch&, TestOutput&) { }},
        {"waiting to retry, between attempts", false, [](OutputWatch& watch, TestOutput& output) {
             watch.Lost();
             ASSERT_TRUE(output.WaitUntil([](int drops, size_t) { return drops == 1; }));
         }},
        {"waiting for the library's lock", true, [](OutputWatch& watch, TestOutput&) {
             watch.Lost();
             std::this_thread::sleep_for(20ms);
         }},
    };
    const size_t threads = ThreadCount();
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Name);
        TestOutput output;
        std::mutex lock;
        auto watch = std::make_unique<OutputWatch>(lock, output, 10s);
        EXPECT_GT(ThreadCount(), threads);
        // The stop comes with the lock held, as a release holds it while it ends the watch.
        std::unique_lock held(lock, std::defer_lock);
        if (test.LockFirst)
            held.lock();
        test.Reach(*watch, output);
        if (!test.LockFirst)
            held.lock();
        const Clock::time_point stopping = Clock::now();
        watch.reset();
        EXPECT_LT(Clock::now() - stopping, 500ms);
        held.unlock();
        EXPECT_TRUE(output.Attempts().empty()) << "an attempt after the stop";
        EXPECT_EQ(ThreadCountSettled(threads), threads);
    }
}

} // namespace
