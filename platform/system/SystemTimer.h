// SystemTimer: one window timer of the program, on the GUI thread's TimerClock. Its handler
// runs from the event loop, nested loops included, so a handler that opens a modal box keeps
// being called inside the box's loop; periods that fall due while the thread is busy merge
// into one call and are never made up, and the n-th call never comes before n whole periods
// have passed.
#pragma once

#include "platform/system/TimerClock.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>

class SystemTimer {
public:
    // The original platform's shortest and longest periods: a shorter request (0 included)
    // runs at the shortest, a longer one at the longest.
    static constexpr unsigned kMinInterval = 10;
    static constexpr unsigned kMaxInterval = 0x7FFFFFFF;

    // Starts the timer; its first call falls due one interval from now. Each call of Handler
    // goes through Dispatch. Raises EOutOfResources("Not enough timers available") when no
    // timer can be had: the live-timer limit is reached or the thread runs no event loop.
    SystemTimer(unsigned IntervalMs, std::function<void()> Handler);
    // Stops the timer; a call that fell due but is not yet made is dropped. Safe inside the
    // timer's own handler.
    ~SystemTimer();

    SystemTimer(const SystemTimer&) = delete;
    SystemTimer& operator=(const SystemTimer&) = delete;

    unsigned Interval() const { return FInterval; }

    // Test seam: at most Limit timers may be live at once; nullopt lifts the limit.
    static void SetLimit(std::optional<std::size_t> Limit);
    static std::size_t LiveCount();

private:
    unsigned FInterval;
    std::shared_ptr<TimerClock::Entry> FEntry;
};
