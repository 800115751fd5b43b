// OutputWatch: a thread of the audio library's own that hears when the output is lost, drops
// what is left of it and reopens it at a steady pace until it is back.
#pragma once

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

class OutputWatch {
public:
    // What the watch does to the output. Both run with the library's lock held.
    class Output {
    public:
        // The output is gone: note what plays and close what is left of it.
        virtual void Drop() = 0;
        // One attempt to open the output again and carry on where it was dropped; true when
        // it is back.
        virtual bool Reopen() = 0;

    protected:
        ~Output() = default;
    };

    // Lock is the library's lock; Pace is the time between two attempts to reopen.
    OutputWatch(std::mutex& Lock, Output& Target, std::chrono::milliseconds Pace);
    // Stops the thread at once, also in the middle of retrying; may be called with Lock held.
    ~OutputWatch();
    OutputWatch(const OutputWatch&) = delete;
    OutputWatch& operator=(const OutputWatch&) = delete;

    // The output was lost. Any thread may call it with any lock held, also SDL's audio
    // thread from inside its own device lock: it takes no lock and only leaves word.
    void Lost();

private:
    void Run();
    void Wake();
    // Waits until woken or Timeout has passed (forever when negative); false once stopping.
    bool Sleep(std::chrono::milliseconds Timeout);
    bool SleepFor(std::chrono::milliseconds Time);
    // Takes Lock unless the watch stops first: the thread that stops it may hold Lock.
    bool LockUnlessStopped(std::unique_lock<std::mutex>& Library);

    std::mutex& FLock;
    Output& FTarget;
    const std::chrono::milliseconds FPace;
    const int FWake; // an eventfd: word of a loss, or of the stop
    std::atomic<bool> FLost = false;
    std::atomic<bool> FStopping = false;
    std::thread FThread; // last: it starts once everything above is ready
};
