// One heap-allocation counter for a benchmark program: global operator new and GMP's
// allocator both count here. Include from exactly one source of each benchmark program.
#pragma once
#include <gmp.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace bench {
inline std::atomic<long> g_allocs{0};
inline long Allocations() { return g_allocs.load(std::memory_order_relaxed); }

inline void* GmpAlloc(size_t n) {
  g_allocs.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  std::abort();
}
inline void* GmpRealloc(void* p, size_t, size_t n) {
  g_allocs.fetch_add(1, std::memory_order_relaxed);
  if (void* q = std::realloc(p, n ? n : 1)) return q;
  std::abort();
}
inline void GmpFree(void* p, size_t) { std::free(p); }

// The array forms need no replacement: by default they call these.
// GMP's own default functions sit on malloc as well, so a number made before this runs is
// freed correctly by the hooks.
inline const bool g_gmpHooked = (mp_set_memory_functions(GmpAlloc, GmpRealloc, GmpFree), true);
}  // namespace bench

// Kept out of line so that the compiler does not pair an inlined malloc with free in callers.
[[gnu::noinline]] void* operator new(std::size_t n) {
  bench::g_allocs.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
