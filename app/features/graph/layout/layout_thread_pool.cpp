#include "app/features/graph/layout/layout_thread_pool.h"

#include <algorithm>

namespace graph::layout {

LayoutThreadPool::LayoutThreadPool(int threads)
{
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
    return std::clamp(int(cores), 1, 4);
}

void LayoutThreadPool::work()
{
    for (;;) {
        const int begin = m_next.fetch_add(m_grain, std::memory_order_relaxed);
        if (begin >= m_count)
            return;
        m_body(m_context, begin, std::min(begin + m_grain, m_count));
    }
}

void LayoutThreadPool::run(int count, int grain, Body body, void *context)
{
    grain = std::max(1, grain);
    if (m_helpers.empty() || count <= grain) {
        body(context, 0, count);
        return;
    }
    {
        std::lock_guard lock(m_mutex);
        m_body = body;
        m_context = context;
        m_count = count;
        m_grain = grain;
        m_next.store(0, std::memory_order_relaxed);
        m_busy = int(m_helpers.size());
        ++m_pass;
    }
    m_wake.notify_all();
    work();
    std::unique_lock lock(m_mutex);
    m_done.wait(lock, [this] { return m_busy == 0; });
}

void LayoutThreadPool::helperLoop()
{
    std::uint64_t seen = 0;
    for (;;) {
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [&] { return m_stopping || m_pass != seen; });
            if (m_stopping)
                return;
            seen = m_pass;
        }
        work();
        bool last = false;
        {
            std::lock_guard lock(m_mutex);
            last = --m_busy == 0;
        }
        if (last)
            m_done.notify_one();
    }
}

} // namespace graph::layout
