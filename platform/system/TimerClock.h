// TimerClock: the one clock that the GUI thread's window timers run on. It ticks at the
// greatest common divisor of their periods, so timers whose periods divide each other wake
// the thread together, and each tick calls every timer that has fallen due. Nothing is posted
// or allocated per tick.
#pragma once

#include <chrono>
#include <functional>
#include <memory>

class TimerClock {
public:
    using Clock = std::chrono::steady_clock;

    // One timer on the clock. The clock holds it while its handler runs, so that a handler may
    // stop its own timer.
    struct Entry {
        Clock::duration Interval;
        Clock::time_point Due;
        std::function<void()> Handler;
    };

    // Adds a timer whose first call falls due one Interval from now; false when the GUI thread
    // has no event loop to run the clock on.
    static bool Start(const std::shared_ptr<Entry>& Timer);
    // Takes the timer off the clock; a call not yet made is dropped. Safe inside its handler.
    static void Stop(const std::shared_ptr<Entry>& Timer);

    // The clock's period now: the greatest common divisor of the live timers' periods, at
    // least the shortest period a timer may have; zero when no timer is live.
    static std::chrono::milliseconds Tick();

    // Due is advanced past Now by whole periods: the periods that fell due while the thread
    // was busy merge into the one call that is about to be made.
    static Clock::time_point NextDue(Clock::time_point Due, Clock::duration Interval, Clock::time_point Now);
};
