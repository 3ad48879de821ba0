#pragma once
// Counts heap allocations of a benchmark program, so a benchmark can show whether a steady frame allocates.
// Replaces the global operator new/delete: include it from exactly one file of a program.
#include <atomic>
#include <cstdlib>
#include <new>

namespace benchsupport {
inline std::atomic<long> allocations{0};
}  // namespace benchsupport

// g++ flags the pairing of a replaced operator new with free once both are inlined; they do match here.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t size) {
  benchsupport::allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
