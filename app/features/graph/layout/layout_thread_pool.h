#pragma once
// A fixed set of threads that share one pass of the layout (the repulsion) with the thread that
// asks. Made once per layout run and kept for all its steps: a pass hands out chunks of the
// index range through one counter and allocates nothing.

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
    void run(int count, int grain, Body body, void *context);
    void work();
    void helperLoop();

    std::vector<std::thread> m_helpers;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::uint64_t m_pass = 0;
    int m_busy = 0;
    bool m_stopping = false;
    Body m_body = nullptr;
    void *m_context = nullptr;
    int m_count = 0;
    int m_grain = 1;
    std::atomic<int> m_next{0};
};

} // namespace graph::layout
