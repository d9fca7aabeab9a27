#pragma once
// Counts every allocation of the executable it is linked into: the global
// operator new (replaced in alloc_counter.cpp) and, once CountSdlAllocations
// has run, SDL's own malloc, calloc and realloc.
#include <atomic>
#include <cstdint>

struct AllocCounter {
    std::atomic<int64_t> allocations{0};  // every new, malloc, calloc and realloc
    std::atomic<int64_t> live{0};         // operator new blocks not yet deleted
    // While 0 or more: that many allocations more succeed and the next one
    // fails (operator new throws std::bad_alloc, SDL's allocator returns
    // null); then it is -1 again and allocations succeed.
    std::atomic<int64_t> failAfter{-1};
};
extern AllocCounter allocCounter;

// Routes SDL's allocator through the counter; 1 on success.
int CountSdlAllocations();
// Gives SDL back the allocator it had before CountSdlAllocations.
void StopCountingSdlAllocations();
