#pragma once
// How the process's allocator treats large buffers. A window holds lists of thousands of
// records and rebuilds them on every change; left to its defaults, glibc hands each large buffer
// out as a fresh mapping and gives it back on free, so every rebuild faults its pages in again.

namespace toolkit::memory {

// Large buffers come from the heap, one heap for every thread, and freed memory stays for reuse,
// up to a bound. Call once, first thing in main; returns false where the allocator has no such
// settings.
bool keepLargeBuffers();

// Gives the memory freed so far back to the system, from every thread's heap: after a sign-out
// has let an account's lists go, which keepLargeBuffers would otherwise keep for reuse.
void giveBackFreeMemory();

} // namespace toolkit::memory
