/*
 * Ties one TimerClock entry to the lifetime of an object. Construction clamps the period, passes
 * the refusal checks and starts the entry; destruction takes it off the clock. A count shared by
 * all instances backs the optional limit.
 */
#include "platform/system/SystemTimer.h"

#include "platform/classes/Exception.h"
#include "platform/system/SystemLog.h"
#include "platform/system/TimerClock.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

std::size_t gLiveTimers = 0;
std::optional<std::size_t> gLimit;

} // namespace

SystemTimer::SystemTimer(unsigned IntervalMs, std::function<void()> Handler)
    : FInterval(std::clamp(IntervalMs, kMinInterval, kMaxInterval))
{
    if (gLimit && gLiveTimers >= *gLimit) {
        qCDebug(lcSystem, "timer refused: the limit of %zu live timers is reached", *gLimit);
        throw EOutOfResources("Not enough timers available");
    }
    // TimerClock::Start uses the application object without checking it, so its absence must be
    // caught first.
    if (!QCoreApplication::instance()) {
        qCDebug(lcSystem, "timer refused: there is no application object");
        throw EOutOfResources("Not enough timers available");
    }

    FEntry = std::make_shared<TimerClock::Entry>();
    FEntry->Interval = std::chrono::milliseconds(FInterval);
    FEntry->Handler = std::move(Handler);
    if (!TimerClock::Start(FEntry)) {
        qCDebug(lcSystem, "timer refused: the GUI thread runs no event loop, or this is not the GUI thread");
        throw EOutOfResources("Not enough timers available");
    }
    // Counted last: a constructor that throws gets no destructor call, so an earlier increment
    // would never be undone.
    ++gLiveTimers;
}

SystemTimer::~SystemTimer()
{
    TimerClock::Stop(FEntry);
    --gLiveTimers;
}

void SystemTimer::SetLimit(std::optional<std::size_t> Limit)
{
    gLimit = Limit;
}

std::size_t SystemTimer::LiveCount()
{
    return gLiveTimers;
}
