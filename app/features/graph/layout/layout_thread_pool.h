#pragma once
// A fixed set of threads that share one pass of the layout (the repulsion, the quadtree's
// quadrants) with the thread that asks. Made once per layout run and kept for all its steps: a
// pass hands out chunks of the index range through one counter and allocates nothing. The asking
// thread takes chunks too and waits only for chunks that others have taken, never for a helper
// that has not woken yet: on a busy machine that wait could last a whole time slice.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace graph::layout {

class LayoutThreadPool final {
public:
    // `threads` counts the calling thread too: 1 runs every pass on the caller.
    explicit LayoutThreadPool(int threads);
    ~LayoutThreadPool();
    LayoutThreadPool(const LayoutThreadPool &) = delete;
    LayoutThreadPool &operator=(const LayoutThreadPool &) = delete;

    [[nodiscard]] int threadCount() const { return int(m_helpers.size()) + 1; }

    // Calls body(begin, end) over [0, count) in chunks of `grain`, on the caller and the helpers,
    // and returns when all chunks are done.
    template<typename F>
    void forChunks(int count, int grain, F &body)
    {
        run(count, grain, [](void *context, int begin, int end) { (*static_cast<F *>(context))(begin, end); },
            &body);
    }

    // min(4, the processor count).
    [[nodiscard]] static int defaultThreadCount();

private:
    using Body = void (*)(void *context, int begin, int end);
    struct Pass {
        std::uint32_t number = 0;
        Body body = nullptr;
        void *context = nullptr;
        int count = 0;
        int grain = 1;
        int chunks = 0;
    };
    void run(int count, int grain, Body body, void *context);
    // Takes chunks of the pass while it is the current one.
    void work(const Pass &pass);
    void helperLoop();

    std::vector<std::thread> m_helpers;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_finished;
    Pass m_pass;
    bool m_stopping = false;
    // The current pass's number in the high half, its next index in the low half: a helper that
    // wakes after its pass has ended finds another number and takes nothing.
    std::atomic<std::uint64_t> m_cursor{0};
    std::atomic<int> m_done{0};
};

} // namespace graph::layout
