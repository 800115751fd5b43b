#include "platform/system/SystemTimer.h"

#include "platform/classes/Exception.h"
#include "platform/system/Dispatch.h"
#include "platform/system/SystemLog.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>

namespace {

std::size_t gLiveTimers = 0;
std::optional<std::size_t> gLimit;

} // namespace

// The state outlives its SystemTimer while a handler call is running, so that a handler may
// destroy its own timer: the function object it is executing stays alive until it returns.
struct SystemTimerState {
    QTimer Timer;
    std::function<void()> Handler;
    bool Queued = false;
    bool Stopped = false;
};

namespace {

void Deliver(const std::weak_ptr<SystemTimerState>& Weak);

void QueueCall(const std::shared_ptr<SystemTimerState>& Shared)
{
    if (Shared->Queued || Shared->Stopped)
        return;
    Shared->Queued = true;
    // Queued on the application object, which lives as long as the loop: Qt never re-enters a
    // timer whose activation is still on the stack, but it does deliver posted calls inside a
    // nested loop.
    std::weak_ptr<SystemTimerState> weak = Shared;
    QMetaObject::invokeMethod(QCoreApplication::instance(), [weak] { Deliver(weak); }, Qt::QueuedConnection);
}

void Deliver(const std::weak_ptr<SystemTimerState>& Weak)
{
    const std::shared_ptr<SystemTimerState> state = Weak.lock();
    if (!state || state->Stopped)
        return;
    state->Queued = false;
    if (state->Handler)
        Dispatch(state->Handler);
}

} // namespace

SystemTimer::SystemTimer(unsigned IntervalMs, std::function<void()> Handler)
    : FInterval(std::clamp(IntervalMs, kMinInterval, kMaxInterval))
{
    if (gLimit && gLiveTimers >= *gLimit) {
        qCDebug(lcSystem, "timer refused: the limit of %zu live timers is reached", *gLimit);
        throw EOutOfResources("Not enough timers available");
    }
    if (!QCoreApplication::instance()) {
        qCDebug(lcSystem, "timer refused: there is no application object");
        throw EOutOfResources("Not enough timers available");
    }

    FState = std::make_shared<SystemTimerState>();
    FState->Handler = std::move(Handler);
    FState->Timer.setTimerType(Qt::PreciseTimer);
    std::weak_ptr<SystemTimerState> weak = FState;
    QObject::connect(&FState->Timer, &QTimer::timeout, [weak] {
        if (const std::shared_ptr<SystemTimerState> shared = weak.lock())
            QueueCall(shared);
    });
    FState->Timer.start(int(FInterval));
    if (!FState->Timer.isActive()) {
        qCDebug(lcSystem, "timer refused: this thread has no event dispatcher");
        throw EOutOfResources("Not enough timers available");
    }
    ++gLiveTimers;
}

SystemTimer::~SystemTimer()
{
    FState->Stopped = true;
    FState->Timer.stop();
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
