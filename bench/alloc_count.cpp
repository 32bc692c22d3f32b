// Replaces the global operator new so the benchmark can tell whether a steady
// frame allocates. Only new is counted; SDL's own C allocations are not.
#include "alloc_count.h"

#include <cstdlib>
#include <new>

namespace {
std::size_t gAllocations = 0;  // the benchmark is single-threaded

void* allocate(std::size_t n) {
    ++gAllocations;
    if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
    throw std::bad_alloc();
}
}  // namespace

std::size_t allocationCount() { return gAllocations; }

void* operator new(std::size_t n) { return allocate(n); }
void* operator new[](std::size_t n) { return allocate(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
