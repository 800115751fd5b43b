/*
 * Counts heap allocations by defining malloc, calloc and realloc in the program and passing each
 * call on to glibc. The replacements add to a shared total only while at least one counter is
 * alive. Under a sanitizer they are left out and Available returns false.
 */
#include "AllocationCounter.h"

#include <atomic>

#if defined(__SANITIZE_ADDRESS__)
#define VP_OWN_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer) || __has_feature(thread_sanitizer)
#define VP_OWN_ALLOCATOR 1
#endif
#endif

namespace {

std::atomic<int> gCounting {0};
std::atomic<std::size_t> gCount {0};

} // namespace

#ifndef VP_OWN_ALLOCATOR
namespace {

void Note()
{
    // Nothing here may allocate, since that would enter malloc again.
    if (gCounting.load(std::memory_order_relaxed) != 0)
        gCount.fetch_add(1, std::memory_order_relaxed);
}

} // namespace

// glibc's allocator under its own names; the replacements below only count and pass on.
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);

void* malloc(std::size_t Size)
{
    Note();
    return __libc_malloc(Size);
}

void* calloc(std::size_t Count, std::size_t Size)
{
    Note();
    return __libc_calloc(Count, Size);
}

void* realloc(void* Memory, std::size_t Size)
{
    Note();
    return __libc_realloc(Memory, Size);
}
}
#endif

AllocationCounter::AllocationCounter()
{
    // The total is shared, so a counter made inside another's lifetime restarts the outer count
    // too.
    gCount = 0;
    ++gCounting;
}

AllocationCounter::~AllocationCounter()
{
    --gCounting;
}

std::size_t AllocationCounter::Count() const
{
    return gCount.load();
}

bool AllocationCounter::Available()
{
#ifdef VP_OWN_ALLOCATOR
    return false;
#else
    return true;
#endif
}
