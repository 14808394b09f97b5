// Heap allocations counted through a replaced global operator new, for the
// tests and benchmarks that check a screen draws without allocating.
// Replacements are defined once per program: include this header in exactly
// one source file of a test or benchmark program.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace sarvelina {

namespace counted_allocations_detail {
inline std::atomic<std::uint64_t> count{0};

inline void* allocate(std::size_t size) {
  count.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
}  // namespace counted_allocations_detail

// Allocations made by the whole program so far.
inline std::uint64_t allocationsSoFar() { return counted_allocations_detail::count.load(std::memory_order_relaxed); }

}  // namespace sarvelina

void* operator new(std::size_t size) { return sarvelina::counted_allocations_detail::allocate(size); }
void* operator new[](std::size_t size) { return sarvelina::counted_allocations_detail::allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
