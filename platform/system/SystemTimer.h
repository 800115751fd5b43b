// SystemTimer: one window timer of the program, on a Qt precise timer. Each timeout is
// queued and its handler runs from the event queue, so a handler that opens a modal box keeps
// being called inside the box's nested loop; periods that fall due while a call is still
// queued, or while the thread is busy, merge into that one call and are never made up.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>

struct SystemTimerState;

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
    // Stops the timer; a call already queued is dropped. Safe inside the timer's own handler.
    ~SystemTimer();

    SystemTimer(const SystemTimer&) = delete;
    SystemTimer& operator=(const SystemTimer&) = delete;

    unsigned Interval() const { return FInterval; }

    // Test seam: at most Limit timers may be live at once; nullopt lifts the limit.
    static void SetLimit(std::optional<std::size_t> Limit);
    static std::size_t LiveCount();

private:
    unsigned FInterval;
    std::shared_ptr<SystemTimerState> FState;
};
