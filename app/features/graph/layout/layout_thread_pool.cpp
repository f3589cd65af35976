/*
 * Splits a range into chunks that the calling thread and its helpers claim from one atomic cursor.
 * The cursor holds the pass number in its upper 32 bits and the next index in its lower 32. There
 * is one pass slot, so run() calls must not overlap.
 */
#include "app/features/graph/layout/layout_thread_pool.h"

#include <algorithm>

namespace graph::layout {

LayoutThreadPool::LayoutThreadPool(int threads)
{
    // The caller of run() works too, so 4 threads mean 3 helpers.
    const int helpers = std::max(0, threads - 1);
    m_helpers.reserve(std::size_t(helpers));
    for (int i = 0; i < helpers; ++i)
        m_helpers.emplace_back([this] { helperLoop(); });
}

LayoutThreadPool::~LayoutThreadPool()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    for (std::thread &helper : m_helpers)
        helper.join();
}

int LayoutThreadPool::defaultThreadCount()
{
    const unsigned cores = std::thread::hardware_concurrency();
    // hardware_concurrency() may return 0 when the count is unknown; that becomes 1.
    return std::clamp(int(cores), 1, 4);
}

void LayoutThreadPool::work(const Pass &pass)
{
    for (;;) {
        std::uint64_t cursor = m_cursor.load();
        // A helper late from an older pass leaves here, before using that pass's context.
        if (std::uint32_t(cursor >> 32) != pass.number)
            return;
        const int begin = int(cursor & 0xFFFFFFFFu);
        if (begin >= pass.count)
            return;
        if (!m_cursor.compare_exchange_weak(cursor, cursor + std::uint64_t(pass.grain)))
            continue;
        pass.body(pass.context, begin, std::min(begin + pass.grain, pass.count));
        if (m_done.fetch_add(1) + 1 == pass.chunks) {
            // Taking the mutex keeps this notice from falling between run()'s check and its wait.
            std::lock_guard lock(m_mutex);
            m_finished.notify_all();
        }
    }
}

void LayoutThreadPool::run(int count, int grain, Body body, void *context)
{
    grain = std::max(1, grain);
    if (m_helpers.empty() || count <= grain) {
        body(context, 0, count);
        return;
    }
    Pass pass;
    {
        std::lock_guard lock(m_mutex);
        // Rounds up: 10 items in grains of 4 make 3 chunks, the last of 2.
        pass = {m_pass.number + 1, body, context, count, grain, (count + grain - 1) / grain};
        m_pass = pass;
        m_done.store(0);
        m_cursor.store(std::uint64_t(pass.number) << 32);
    }
    m_wake.notify_all();
    work(pass);
    std::unique_lock lock(m_mutex);
    // Returns only after every chunk's body has, so the context may live on the caller's stack.
    m_finished.wait(lock, [&] { return m_done.load() == pass.chunks; });
}

void LayoutThreadPool::helperLoop()
{
    std::uint32_t seen = 0;
    for (;;) {
        Pass pass;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [&] { return m_stopping || m_pass.number != seen; });
            if (m_stopping)
                return;
            pass = m_pass;
            seen = pass.number;
        }
        work(pass);
    }
}

} // namespace graph::layout
