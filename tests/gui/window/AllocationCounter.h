// AllocationCounter: counts the heap allocations the process makes while one is alive. The
// test program replaces malloc, calloc and realloc, which operator new and Qt allocate through.
#pragma once

#include <cstddef>

class AllocationCounter {
public:
    AllocationCounter();
    ~AllocationCounter();

    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    std::size_t Count() const;

    // False where the replacement cannot be installed (under AddressSanitizer, which has its
    // own allocator).
    static bool Available();
};
