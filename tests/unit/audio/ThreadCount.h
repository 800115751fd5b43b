// The process's threads, as the audio tests count them to see that nothing is left running.
#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <iterator>
#include <thread>

inline size_t ThreadCount()
{
    namespace fs = std::filesystem;
    return size_t(std::distance(fs::directory_iterator("/proc/self/task"), fs::directory_iterator()));
}

// The number of threads once those that ended are gone: a joined thread's task may still be
// listed for a moment, since the kernel wakes the joiner before it has reaped the task.
inline size_t ThreadCountSettled(size_t Expected)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    size_t count = ThreadCount();
    while (count > Expected && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        count = ThreadCount();
    }
    return count;
}
