#include "platform/system/TimerClock.h"

#include "platform/system/Dispatch.h"
#include "platform/system/SystemLog.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <QThread>

#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <numeric>
#include <vector>

namespace {

constexpr std::chrono::milliseconds kShortestTick {10};

timespec TimespecFrom(TimerClock::Clock::duration Duration)
{
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(Duration).count();
    return timespec {time_t(ns / 1'000'000'000), long(ns % 1'000'000'000)};
}

// The clock lives on the application object, so it ends with the event loop it runs on. It
// ticks on a timerfd: the kernel keeps the period, and the thread wakes once a tick to read the
// descriptor and call every timer that has fallen due. The notifier keeps firing inside nested
// loops, so a handler that runs one (a modal box) goes on being called in it, and no event is
// posted or allocated per tick.
class ClockObject : public QObject {
public:
    ClockObject(QObject* Parent, int Descriptor)
        : QObject(Parent), FDescriptor(Descriptor), FNotifier(Descriptor, QSocketNotifier::Read, this)
    {
        FNotifier.setEnabled(false);
        QObject::connect(&FNotifier, &QSocketNotifier::activated, this, [this] { OnTick(); });
    }

    ~ClockObject() override
    {
        FNotifier.setEnabled(false);
        close(FDescriptor);
    }

    // A descriptor for a new clock, or -1 when the system has none to give.
    static int NewDescriptor() { return timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC); }

    void Add(const std::shared_ptr<TimerClock::Entry>& Timer)
    {
        Timer->Due = TimerClock::Clock::now() + Timer->Interval;
        FEntries.push_back(Timer);
        Retune();
        Timer->Due = OnGrid(Timer->Due);
    }

    void Remove(const std::shared_ptr<TimerClock::Entry>& Timer)
    {
        const auto found = std::find(FEntries.begin(), FEntries.end(), Timer);
        if (found == FEntries.end())
            return;
        // A delivery may be walking the list: the slot is emptied now and closed up after it.
        found->reset();
        if (FDepth == 0)
            CloseGaps();
        Retune();
    }

    std::chrono::milliseconds Tick() const { return FTick; }

private:
    void OnTick()
    {
        // The count of periods since the last read is of no use: the periods that fell due
        // while the thread was busy merge into the one call each timer is about to get.
        uint64_t expirations = 0;
        if (read(FDescriptor, &expirations, sizeof expirations) != ssize_t(sizeof expirations))
            return;  // nothing due after all: a read that raced a retune
        Deliver(TimerClock::Clock::now());
    }

    void Deliver(TimerClock::Clock::time_point Now)
    {
        ++FDepth;
        // By index: a handler may start timers, which adds entries, or stop them.
        for (std::size_t i = 0; i < FEntries.size(); ++i) {
            TimerClock::Entry* entry = FEntries[i].get();
            if (!entry || entry->Due > Now)
                continue;
            entry->Due = TimerClock::NextDue(entry->Due, entry->Interval, Now);
            const std::shared_ptr<TimerClock::Entry> held = FEntries[i];
            if (held->Handler)
                Dispatch(held->Handler);
        }
        if (--FDepth == 0)
            CloseGaps();
    }

    // The first tick at or after Due. A timer due there is called at that very tick: were its
    // times left between ticks, a tick that comes a little late or early against them would
    // now and then find two periods due, merge them and lose a step. Later times stay on the
    // grid when the period is a multiple of the tick, as the tick is their common divisor.
    TimerClock::Clock::time_point OnGrid(TimerClock::Clock::time_point Due) const
    {
        if (FTick.count() == 0 || Due <= FGridStart + FTick)
            return std::max(Due, FGridStart + FTick);
        const TimerClock::Clock::duration tick = FTick;
        return FGridStart + tick * ((Due - FGridStart + tick - TimerClock::Clock::duration(1)) / tick);
    }

    void CloseGaps()
    {
        std::erase(FEntries, nullptr);
    }

    // The period is the greatest common divisor of the live timers' periods; the clock is
    // set again only when that changes.
    void Retune()
    {
        std::chrono::milliseconds::rep divisor = 0;
        for (const auto& entry : FEntries)
            if (entry)
                divisor = std::gcd(divisor, std::chrono::duration_cast<std::chrono::milliseconds>(entry->Interval).count());
        const std::chrono::milliseconds tick = divisor == 0 ? std::chrono::milliseconds(0)
                                                            : std::max(kShortestTick, std::chrono::milliseconds(divisor));
        if (tick == FTick)
            return;
        FTick = tick;
        itimerspec setting {};  // all zero: disarmed
        if (tick.count() != 0) {
            // Taken before the descriptor is set, so that its every tick comes at or after the
            // matching point of the grid.
            FGridStart = TimerClock::Clock::now();
            setting.it_interval = TimespecFrom(tick);
            setting.it_value = TimespecFrom(tick);
            for (const auto& entry : FEntries)
                if (entry)
                    entry->Due = OnGrid(entry->Due);
        }
        timerfd_settime(FDescriptor, 0, &setting, nullptr);
        FNotifier.setEnabled(tick.count() != 0);
        qCDebug(lcSystem, "the timer clock ticks every %lld ms", static_cast<long long>(tick.count()));
    }

    const int FDescriptor;
    QSocketNotifier FNotifier;
    std::vector<std::shared_ptr<TimerClock::Entry>> FEntries;
    std::chrono::milliseconds FTick {0};
    TimerClock::Clock::time_point FGridStart;
    int FDepth = 0;
};

QPointer<ClockObject> gClock;

ClockObject* TheClock(bool Create)
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!application)
        return nullptr;
    if (!gClock && Create) {
        if (!QAbstractEventDispatcher::instance(application->thread()))
            return nullptr;
        const int descriptor = ClockObject::NewDescriptor();
        if (descriptor < 0) {
            qCDebug(lcSystem, "the timer clock has no descriptor: %s", std::strerror(errno));
            return nullptr;
        }
        gClock = new ClockObject(application, descriptor);  // owned by the application object
    }
    return gClock;
}

} // namespace

bool TimerClock::Start(const std::shared_ptr<Entry>& Timer)
{
    if (QThread::currentThread() != QCoreApplication::instance()->thread())
        return false;
    ClockObject* clock = TheClock(true);
    if (!clock)
        return false;
    clock->Add(Timer);
    return true;
}

void TimerClock::Stop(const std::shared_ptr<Entry>& Timer)
{
    if (ClockObject* clock = TheClock(false))
        clock->Remove(Timer);
}

std::chrono::milliseconds TimerClock::Tick()
{
    const ClockObject* clock = TheClock(false);
    return clock ? clock->Tick() : std::chrono::milliseconds(0);
}

TimerClock::Clock::time_point TimerClock::NextDue(Clock::time_point Due, Clock::duration Interval, Clock::time_point Now)
{
    if (Due > Now)
        return Due;
    return Due + Interval * (1 + (Now - Due) / Interval);
}
