#pragma once
// The threads the cache reads its files and its lists' records on: kept, and few. A large read's
// buffers come from its thread's part of the heap; a thread that has read before hands out the
// memory the last read freed, where a fresh one faults in every page of a large list again (in
// a virtual machine, microseconds a page).

class QThreadPool;

namespace storage {

[[nodiscard]] QThreadPool &storageWorkers();

} // namespace storage
