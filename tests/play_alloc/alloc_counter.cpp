/*
 * Replaces the global new and delete operators. Each form of new funnels into allocate, which
 * counts the request, traces it if asked, then takes memory from malloc or posix_memalign; each
 * form of delete ends in free. Threads share the counter and the trace switch, while the guard
 * against nested tracing is per thread.
 */
#include "alloc_counter.h"

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <execinfo.h>
#include <new>
#include <unistd.h>

namespace {

std::atomic<int64_t> g_count{0};
std::atomic<bool> g_trace{false};
thread_local bool t_inTrace = false;

// A new made while tracing is still counted, since allocate adds to the count first, but it
// returns here at once; without the guard it could recurse without end.
void trace(std::size_t n) {
    if (t_inTrace) return;  // backtrace() may allocate on its first use
    t_inTrace = true;
    char head[64];
    int len = std::snprintf(head, sizeof head, "--- operator new(%zu)\n", n);
    if (len > 0) (void)!write(2, head, (size_t)len);
    void* frames[24];
    int depth = backtrace(frames, 24);
    backtrace_symbols_fd(frames, depth, 2);  // writes without allocating
    t_inTrace = false;
}

void* allocate(std::size_t n, std::size_t align, bool nothrow) {
    g_count.fetch_add(1, std::memory_order_relaxed);
    if (g_trace.load(std::memory_order_relaxed)) trace(n);
    // malloc(0) may return null, which would look like a failure and throw below.
    if (n == 0) n = 1;
    void* p = nullptr;
    // Plain forms pass 0 and land here, so posix_memalign sees only larger alignments, which meet
    // its minimum of a pointer's size.
    if (align <= alignof(std::max_align_t)) {
        p = std::malloc(n);
    } else if (posix_memalign(&p, align, n) != 0) {
        p = nullptr;
    }
    if (!p && !nothrow) throw std::bad_alloc();
    return p;
}

}  // namespace

namespace alloc_count {

int64_t count() { return g_count.load(std::memory_order_relaxed); }
void setTrace(bool on) { g_trace.store(on, std::memory_order_relaxed); }
bool traceRequested() {
    const char* v = std::getenv("VELVANE_ALLOC_TRACE");
    return v && std::strcmp(v, "1") == 0;
}

}  // namespace alloc_count

void* operator new(std::size_t n) { return allocate(n, 0, false); }
void* operator new[](std::size_t n) { return allocate(n, 0, false); }
// nothrow must be true here: an exception leaving a noexcept function ends the program.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return allocate(n, 0, true); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return allocate(n, 0, true); }
void* operator new(std::size_t n, std::align_val_t a) { return allocate(n, (std::size_t)a, false); }
void* operator new[](std::size_t n, std::align_val_t a) { return allocate(n, (std::size_t)a, false); }
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    return allocate(n, (std::size_t)a, true);
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    return allocate(n, (std::size_t)a, true);
}

// free also releases memory from posix_memalign, so the delete forms can ignore size and
// alignment; a null pointer is a no-op.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
