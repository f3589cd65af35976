/*
 * Runs writes to the same id one after another, while different ids do not wait for each other.
 * enter returns a Turn once the lane is free, and the write must keep that Turn until it is done,
 * since its release lets in the next waiter in order of arrival.
 */
#include "app/core/edits/write_lanes.h"

#include <QCoreApplication>
#include <QTimer>

namespace edits {

namespace {

struct WaitTurn final {
    std::deque<std::coroutine_handle<>> *queue;
    [[nodiscard]] bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) const { queue->push_back(handle); }
    void await_resume() const noexcept {}
};

} // namespace

WriteLanes::Turn::Turn(std::shared_ptr<Lane> lane, std::weak_ptr<QHash<QString, std::shared_ptr<Lane>>> lanes,
                           QString id)
    : m_lane(std::move(lane)), m_lanes(std::move(lanes)), m_id(std::move(id))
{
}

WriteLanes::Turn::Turn(Turn &&other) noexcept
    : m_lane(std::move(other.m_lane)), m_lanes(std::move(other.m_lanes)), m_id(std::move(other.m_id))
{
    other.m_lane.reset();
}

WriteLanes::Turn &WriteLanes::Turn::operator=(Turn &&other) noexcept
{
    if (this != &other) {
        release();
        m_lane = std::move(other.m_lane);
        m_lanes = std::move(other.m_lanes);
        m_id = std::move(other.m_id);
        other.m_lane.reset();
    }
    return *this;
}

WriteLanes::Turn::~Turn()
{
    release();
}

void WriteLanes::Turn::release()
{
    // Emptying m_lane first makes a second release, or that of a moved-from Turn, do nothing.
    const std::shared_ptr<Lane> lane = std::exchange(m_lane, nullptr);
    if (!lane)
        return;
    if (lane->waiting.empty()) {
        lane->busy = false;
        // The map is held weakly because a Turn may outlive it, and the entry goes only if it is
        // still this lane.
        if (const auto lanes = m_lanes.lock(); lanes && lanes->value(m_id) == lane)
            lanes->remove(m_id);
        return;
    }
    // The lane stays busy and passes to the next write, resumed outside this frame's unwinding.
    const std::coroutine_handle<> next = lane->waiting.front();
    lane->waiting.pop_front();
    QTimer::singleShot(0, QCoreApplication::instance(), [next] { next.resume(); });
}

QCoro::Task<WriteLanes::Turn> WriteLanes::enter(QString id)
{
    std::shared_ptr<Lane> &slot = (*m_lanes)[id];
    if (!slot)
        slot = std::make_shared<Lane>();
    // A copy, because slot refers into the hash and may dangle once other ids are added or removed
    // during the wait.
    const std::shared_ptr<Lane> lane = slot;
    if (lane->busy)
        co_await WaitTurn{&lane->waiting};
    lane->busy = true;
    co_return Turn(lane, m_lanes, id);
}

bool WriteLanes::isBusy(const QString &id) const
{
    const auto lane = m_lanes->value(id);
    return lane && lane->busy;
}

} // namespace edits
