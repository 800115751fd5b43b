#include "platform/system/TimerClock.h"

#include "platform/system/Dispatch.h"
#include "platform/system/SystemLog.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QThread>

#include <algorithm>
#include <array>
#include <new>
#include <numeric>
#include <vector>

namespace {

constexpr std::chrono::milliseconds kShortestTick {10};

// The memory of the tick events: Qt deletes a posted event once it is delivered, and a tick's
// event is posted fifty times a second, so it comes from a few slots handed out again and
// again. More than one is in use only while a delivery runs a nested loop.
struct EventSlot {
    alignas(std::max_align_t) unsigned char Bytes[64];
    bool Used = false;
};
std::array<EventSlot, 4> gEventSlots {};

class TickEvent : public QEvent {
public:
    TickEvent() : QEvent(EventType()) { }

    static QEvent::Type EventType()
    {
        static const auto type = QEvent::Type(QEvent::registerEventType());
        return type;
    }

    static void* operator new(std::size_t Size)
    {
        for (EventSlot& slot : gEventSlots)
            if (!slot.Used && Size <= sizeof slot.Bytes) {
                slot.Used = true;
                return slot.Bytes;
            }
        return ::operator new(Size);
    }

    static void operator delete(void* Memory) noexcept
    {
        for (EventSlot& slot : gEventSlots)
            if (Memory == slot.Bytes) {
                slot.Used = false;
                return;
            }
        ::operator delete(Memory);
    }
};
static_assert(sizeof(TickEvent) <= sizeof(EventSlot::Bytes));

// The clock lives on the application object, so it ends with the event loop it runs on.
class ClockObject : public QObject {
public:
    explicit ClockObject(QObject* Parent) : QObject(Parent) { }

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

protected:
    void timerEvent(QTimerEvent*) override
    {
        // A tick only posts: Qt does not re-enter a timer whose event is still being delivered,
        // so a handler that runs a nested loop (a modal box) would stop every timer. Posted
        // events keep being delivered inside nested loops. The delivery calls the timers that
        // were due at the latest tick, so an event still queued from an earlier tick never
        // calls a timer ahead of the Qt timers that fall due with it.
        FTickTime = TimerClock::Clock::now();
        if (FPosted)
            return;
        FPosted = true;
        QCoreApplication::postEvent(this, new TickEvent);  // Qt owns and deletes it
    }

    bool event(QEvent* Event) override
    {
        if (Event->type() != TickEvent::EventType())
            return QObject::event(Event);
        FPosted = false;
        Deliver();
        return true;
    }

private:
    void Deliver()
    {
        const TimerClock::Clock::time_point now = FTickTime;
        ++FDepth;
        // By index: a handler may start timers, which adds entries, or stop them.
        for (std::size_t i = 0; i < FEntries.size(); ++i) {
            TimerClock::Entry* entry = FEntries[i].get();
            if (!entry || entry->Due > now)
                continue;
            entry->Due = TimerClock::NextDue(entry->Due, entry->Interval, now);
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

    // The period is the greatest common divisor of the live timers' periods; the Qt timer is
    // started again only when that changes.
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
        if (FTimerId != 0)
            killTimer(FTimerId);
        FTimerId = 0;
        FTick = tick;
        if (tick.count() != 0) {
            // Taken before the Qt timer starts, so that its every tick comes at or after the
            // matching point of the grid.
            FGridStart = TimerClock::Clock::now();
            FTimerId = startTimer(tick, Qt::PreciseTimer);
            for (const auto& entry : FEntries)
                if (entry)
                    entry->Due = OnGrid(entry->Due);
        }
        qCDebug(lcSystem, "the timer clock ticks every %lld ms", static_cast<long long>(tick.count()));
    }

    std::vector<std::shared_ptr<TimerClock::Entry>> FEntries;
    std::chrono::milliseconds FTick {0};
    int FTimerId = 0;
    TimerClock::Clock::time_point FGridStart;
    TimerClock::Clock::time_point FTickTime;
    bool FPosted = false;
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
        gClock = new ClockObject(application);  // owned by the application object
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
