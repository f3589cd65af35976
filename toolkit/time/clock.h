#pragma once
// The clock and the timers that everything time-dependent goes through, so that tests can
// replace both and never sleep for real seconds.

#include "toolkit/time/timestamp.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

namespace toolkit::time {

class Clock {
public:
    virtual ~Clock() = default;
    // The current instant, as a UTC value.
    [[nodiscard]] virtual Timestamp now() const = 0;
    // A stopwatch reading that never goes backwards, in microseconds.
    [[nodiscard]] virtual std::int64_t monotonicMicros() const = 0;
};

class TimerSource {
public:
    using Id = std::uint64_t;
    virtual ~TimerSource() = default;
    // Calls the callback once after the delay, on the calling thread's event loop.
    virtual Id start(std::chrono::microseconds delay, std::function<void()> callback) = 0;
    // Cancelling an id that fired or is unknown does nothing.
    virtual void cancel(Id id) = 0;

    // Expires when the source goes; a timer that outlives its source (a test's fake time)
    // then has nothing left to cancel.
    [[nodiscard]] std::weak_ptr<const void> liveness() const { return m_alive; }

private:
    std::shared_ptr<const void> m_alive = std::make_shared<int>(0);
};

// The process-wide clock and timers; the system ones unless replaced.
[[nodiscard]] Clock &clock();
[[nodiscard]] TimerSource &timers();
void setClock(Clock *clock);
void setTimerSource(TimerSource *source);

// The process-wide clock's stopwatch, for measuring spans.
[[nodiscard]] inline std::int64_t monotonicMicros()
{
    return clock().monotonicMicros();
}

// A one-shot timer cancelled when this handle goes away or is replaced.
class Timer final {
public:
    Timer() = default;
    ~Timer() { cancel(); }
    Timer(const Timer &) = delete;
    Timer &operator=(const Timer &) = delete;
    Timer(Timer &&other) noexcept
        : m_source(other.m_source), m_sourceAlive(std::move(other.m_sourceAlive)), m_id(other.m_id),
          m_fired(std::move(other.m_fired))
    {
        other.m_id = 0;
    }
    Timer &operator=(Timer &&other) noexcept;

    void start(std::chrono::microseconds delay, std::function<void()> callback);
    void cancel();
    [[nodiscard]] bool isActive() const { return m_id != 0 && m_fired && !*m_fired; }

private:
    TimerSource *m_source = nullptr;
    std::weak_ptr<const void> m_sourceAlive;
    TimerSource::Id m_id = 0;
    std::shared_ptr<bool> m_fired;
};

// Virtual time for tests: installs itself as the clock and timer source for its lifetime.
// advance() moves time forward and runs every timer that falls due, in order of due time.
class FakeTime final : public Clock, public TimerSource {
public:
    explicit FakeTime(Timestamp start = Timestamp::utc(2026, 1, 15, 12));
    ~FakeTime() override;
    FakeTime(const FakeTime &) = delete;
    FakeTime &operator=(const FakeTime &) = delete;

    [[nodiscard]] Timestamp now() const override { return m_now; }
    [[nodiscard]] std::int64_t monotonicMicros() const override { return m_monotonic; }
    Id start(std::chrono::microseconds delay, std::function<void()> callback) override;
    void cancel(Id id) override;

    void advance(std::chrono::microseconds by);
    // Sets the wall clock without moving the stopwatch or running timers (a clock change).
    void setNow(Timestamp now) { m_now = now.toUtc(); }
    [[nodiscard]] std::size_t pendingTimers() const { return m_timers.size(); }
    // Microseconds until the next timer, or -1 when none is pending.
    [[nodiscard]] std::int64_t nextDueIn() const;

private:
    Timestamp m_now;
    std::int64_t m_monotonic = 1'000'000;
    Id m_nextId = 1;
    std::map<std::pair<std::int64_t, Id>, std::function<void()>> m_timers;
    std::map<Id, std::int64_t> m_dueOf;
    Clock *m_previousClock;
    TimerSource *m_previousTimers;
};

} // namespace toolkit::time
