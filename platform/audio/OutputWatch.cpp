#include "platform/audio/OutputWatch.h"

#include "platform/audio/AudioError.h"
#include "platform/audio/VestraAudio.h"

#include <cerrno>
#include <cstdint>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

// The thread sleeps in poll() with a relative timeout rather than on a condition variable:
// a change of the wall clock never stretches a pause, and the pauses follow a clock that a
// test speeds up the way it speeds up the program's own timers.

OutputWatch::OutputWatch(std::mutex& Lock, Output& Target, std::chrono::milliseconds Pace)
    : FLock(Lock), FTarget(Target), FPace(Pace), FWake(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
    if (FWake < 0)
        throw AudioError(VA_ERROR_UNKNOWN);
    try {
        FThread = std::thread([this] { Run(); });
    } catch (...) {
        close(FWake);
        throw;
    }
}

OutputWatch::~OutputWatch()
{
    FStopping = true;
    Wake();
    FThread.join();
    close(FWake);
}

void OutputWatch::Lost()
{
    FLost = true;
    Wake();
}

void OutputWatch::Wake()
{
    const std::uint64_t one = 1;
    while (write(FWake, &one, sizeof one) < 0 && errno == EINTR) { }
}

bool OutputWatch::Sleep(std::chrono::milliseconds Timeout)
{
    pollfd wake{FWake, POLLIN, 0};
    if (!FStopping && poll(&wake, 1, int(Timeout.count())) > 0) {
        std::uint64_t count;
        (void)!read(FWake, &count, sizeof count);
    }
    return !FStopping;
}

bool OutputWatch::SleepFor(std::chrono::milliseconds Time)
{
    // A loss heard meanwhile wakes the thread early; the pause still runs its full length.
    const auto until = std::chrono::steady_clock::now() + Time;
    for (auto now = std::chrono::steady_clock::now(); now < until; now = std::chrono::steady_clock::now()) {
        if (!Sleep(std::chrono::ceil<std::chrono::milliseconds>(until - now)))
            return false;
    }
    return !FStopping;
}

bool OutputWatch::LockUnlessStopped(std::unique_lock<std::mutex>& Library)
{
    // The lock is held only for the length of one library call, so trying it again and again
    // costs little, and a release that holds it can stop this thread without a deadlock.
    while (!Library.try_lock()) {
        if (!Sleep(std::chrono::milliseconds(2)))
            return false;
    }
    return !FStopping;
}

void OutputWatch::Run()
{
    std::unique_lock library(FLock, std::defer_lock);
    for (;;) {
        while (!FLost.exchange(false)) {
            if (!Sleep(std::chrono::milliseconds(-1)))
                return;
        }
        if (!LockUnlessStopped(library))
            return;
        FTarget.Drop();
        library.unlock();

        // Down until an attempt succeeds; a loss heard meanwhile is the same loss.
        for (bool back = false; !back;) {
            if (!SleepFor(FPace))
                return;
            FLost = false;
            if (!LockUnlessStopped(library))
                return;
            back = FTarget.Reopen();
            library.unlock();
        }
    }
}
