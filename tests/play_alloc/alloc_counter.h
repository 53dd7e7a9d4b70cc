// Counting allocator for the program it is linked into: every global
// operator new (plain, array, aligned, nothrow) adds one to a process-wide
// count. Tests take the count before and after the work they watch.
//
// With tracing on, each counted allocation also writes its size and a
// backtrace to stderr (symbol names need the program linked with exported
// symbols; pipe through c++filt), so the call sites of unexpected allocations
// can be read off.
#pragma once

#include <cstdint>

namespace alloc_count {

// Allocations since the program started.
int64_t count();
// Turns the per-allocation backtrace on or off.
void setTrace(bool on);
// True when the environment asks for traces (VELVANE_ALLOC_TRACE=1).
bool traceRequested();

}  // namespace alloc_count
