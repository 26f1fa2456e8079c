// One heap-allocation counter for a benchmark or test program: global operator new and GMP's
// allocator both count here. Include from exactly one source of each program.
//
// To find where a frame allocates, run the program with HARUDAN_ALLOC_TRACE=N: after
// TraceAllocations() is called, the stacks of the next N allocations go to stderr
// (addresses; resolve them with addr2line -f -C -i -e <program>).
#pragma once
#include <execinfo.h>
#include <gmp.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace bench {
inline std::atomic<long> g_allocs{0};
inline long Allocations() { return g_allocs.load(std::memory_order_relaxed); }

inline std::atomic<long> g_traceLeft{0};
inline thread_local bool t_tracing = false;
// Arms the stack trace of the next HARUDAN_ALLOC_TRACE allocations (none when unset).
inline void TraceAllocations() {
  const char* n = std::getenv("HARUDAN_ALLOC_TRACE");
  if (!n) return;
  void* warm[2];
  backtrace(warm, 2);  // loads the unwinder now, not inside a hook
  g_traceLeft.store(std::atol(n));
}
inline void Counted() {
  g_allocs.fetch_add(1, std::memory_order_relaxed);
  if (g_traceLeft.load(std::memory_order_relaxed) <= 0 || t_tracing) return;
  t_tracing = true;
  g_traceLeft.fetch_sub(1);
  void* frames[24];
  int n = backtrace(frames, 24);
  static const char kMark[] = "-- allocation\n";
  (void)!write(2, kMark, sizeof kMark - 1);
  backtrace_symbols_fd(frames, n, 2);
  t_tracing = false;
}

inline void* GmpAlloc(size_t n) {
  Counted();
  if (void* p = std::malloc(n ? n : 1)) return p;
  std::abort();
}
inline void* GmpRealloc(void* p, size_t, size_t n) {
  Counted();
  if (void* q = std::realloc(p, n ? n : 1)) return q;
  std::abort();
}
inline void GmpFree(void* p, size_t) { std::free(p); }

// GMP's own default functions sit on malloc as well, so a number made before this runs is
// freed correctly by the hooks.
inline const bool g_gmpHooked = (mp_set_memory_functions(GmpAlloc, GmpRealloc, GmpFree), true);
}  // namespace bench

// Kept out of line so that the compiler does not pair an inlined malloc with free in callers.
[[gnu::noinline]] void* operator new(std::size_t n) {
  bench::Counted();
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
// The other plain forms too: a sanitizer's own versions would not pair with the ones above.
[[gnu::noinline]] void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  bench::Counted();
  return std::malloc(n ? n : 1);
}
[[gnu::noinline]] void* operator new[](std::size_t n) { return operator new(n); }
[[gnu::noinline]] void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
[[gnu::noinline]] void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
