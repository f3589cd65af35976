/*
 * Supplies the process-wide clock and timer source from two atomic pointers, where null means the
 * system default. A Timer asks timers() for the current source when it starts and keeps that
 * source for its cancel, so a later replacement doesn't redirect it. Handle and callback wrapper
 * share a fired flag. FakeTime puts itself into both pointers and runs callbacks from inside
 * advance(), without an event loop.
 */
#include "toolkit/time/clock.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QMutex>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <chrono>

namespace toolkit::time {
namespace {

class SystemClock final : public Clock {
public:
    SystemClock() { m_stopwatch.start(); }
    Timestamp now() const override
    {
        const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
                                std::chrono::system_clock::now().time_since_epoch())
                                .count();
        return Timestamp::fromMicrosecondsSinceEpoch(micros, true);
    }
    std::int64_t monotonicMicros() const override { return m_stopwatch.nsecsElapsed() / 1000; }

private:
    QElapsedTimer m_stopwatch;
};

class QtTimerSource final : public TimerSource {
public:
    Id start(std::chrono::microseconds delay, std::function<void()> callback) override
    {
        // Ids begin at 1 because Timer uses 0 for no timer.
        const Id id = m_nextId.fetch_add(1);
        // Owned by the application so a timer still waiting (or waiting to be
        // deleted) when the loop stops goes with it instead of leaking.
        QCoreApplication *app = QCoreApplication::instance();
        auto *timer = new QTimer(app && app->thread() == QThread::currentThread() ? app : nullptr);
        timer->setSingleShot(true);
        // Rounds up to whole milliseconds: 1 microsecond gives 1 ms, 1500 give 2 ms, and a
        // negative delay counts as zero.
        const qint64 ms = (std::max<std::int64_t>(delay.count(), 0) + 999) / 1000;
        timer->setTimerType(ms < 2000 ? Qt::PreciseTimer : Qt::CoarseTimer);
        QObject::connect(timer, &QTimer::timeout, timer, [this, id, timer, cb = std::move(callback)] {
            {
                QMutexLocker lock(&m_mutex);
                // Forgetting the id first makes a cancel from inside the callback a no-op, so the
                // QTimer isn't deleted during its own signal. The lock ends before cb() because
                // starting or cancelling a timer there takes it again.
                m_timers.remove(id);
            }
            timer->deleteLater();
            cb();
        });
        {
            QMutexLocker lock(&m_mutex);
            m_timers.insert(id, timer);
        }
        timer->start(int(std::min<qint64>(ms, std::numeric_limits<int>::max())));
        return id;
    }

    void cancel(Id id) override
    {
        QPointer<QTimer> timer;
        {
            QMutexLocker lock(&m_mutex);
            timer = m_timers.take(id);
        }
        if (!timer)
            return;
        timer->stop();
        // Freed now on its own thread: no event loop may run after this.
        if (timer->thread() == QThread::currentThread())
            delete timer;
        else
            timer->deleteLater();
    }

private:
    std::atomic<Id> m_nextId{1};
    QMutex m_mutex;
    QHash<Id, QPointer<QTimer>> m_timers;
};

SystemClock &systemClock()
{
    static SystemClock instance;
    return instance;
}

QtTimerSource &systemTimers()
{
    static QtTimerSource instance;
    return instance;
}

std::atomic<Clock *> g_clock{nullptr};
std::atomic<TimerSource *> g_timers{nullptr};

} // namespace

Clock &clock()
{
    Clock *c = g_clock.load();
    return c ? *c : systemClock();
}

TimerSource &timers()
{
    TimerSource *t = g_timers.load();
    return t ? *t : systemTimers();
}

void setClock(Clock *c)
{
    g_clock.store(c);
}

void setTimerSource(TimerSource *source)
{
    g_timers.store(source);
}

Timer &Timer::operator=(Timer &&other) noexcept
{
    if (this != &other) {
        cancel();
        m_source = other.m_source;
        m_sourceAlive = std::move(other.m_sourceAlive);
        m_id = other.m_id;
        m_fired = std::move(other.m_fired);
        other.m_id = 0;
    }
    return *this;
}

void Timer::start(std::chrono::microseconds delay, std::function<void()> callback)
{
    cancel();
    m_source = &timers();
    m_sourceAlive = m_source->liveness();
    m_fired = std::make_shared<bool>(false);
    // The flag is set before the callback runs, so isActive() is already false inside it and a
    // restart from there skips cancelling a finished timer.
    m_id = m_source->start(delay, [fired = m_fired, cb = std::move(callback)] {
        *fired = true;
        cb();
    });
}

void Timer::cancel()
{
    // m_source is a raw pointer, so it is used only while the liveness token shows that the source
    // still exists.
    if (m_id != 0 && m_source && m_fired && !*m_fired && !m_sourceAlive.expired())
        m_source->cancel(m_id);
    m_id = 0;
}

FakeTime::FakeTime(Timestamp start)
    : m_now(start.toUtc()), m_previousClock(g_clock.load()), m_previousTimers(g_timers.load())
{
    setClock(this);
    setTimerSource(this);
}

FakeTime::~FakeTime()
{
    // Nested instances must end in reverse order of creation, since each puts back the pointers it
    // found at construction.
    setClock(m_previousClock);
    setTimerSource(m_previousTimers);
}

TimerSource::Id FakeTime::start(std::chrono::microseconds delay, std::function<void()> callback)
{
    const Id id = m_nextId++;
    const std::int64_t due = m_monotonic + std::max<std::int64_t>(delay.count(), 0);
    // The id in the key breaks ties, so timers due at the same moment run in the order they were
    // started. m_dueOf leads cancel() from an id to this key, so both maps must change together.
    m_timers.emplace(std::make_pair(due, id), std::move(callback));
    m_dueOf.emplace(id, due);
    return id;
}

void FakeTime::cancel(Id id)
{
    auto it = m_dueOf.find(id);
    if (it == m_dueOf.end())
        return;
    m_timers.erase(std::make_pair(it->second, id));
    m_dueOf.erase(it);
}

void FakeTime::advance(std::chrono::microseconds by)
{
    const std::int64_t target = m_monotonic + std::max<std::int64_t>(by.count(), 0);
    // Timers started by callbacks run too when they fall due before the target.
    while (!m_timers.empty() && m_timers.begin()->first.first <= target) {
        // The entry leaves both maps before its callback runs, so the callback can start or cancel
        // timers.
        auto node = m_timers.extract(m_timers.begin());
        const std::int64_t due = node.key().first;
        m_dueOf.erase(node.key().second);
        // Time stops at each due point: advancing 10,000 from 1,000,000 runs a timer due at
        // 1,004,000 with the stopwatch at that value. Adding the difference to m_now keeps any
        // jump made by setNow().
        m_now = m_now.addMicroseconds(due - m_monotonic);
        m_monotonic = due;
        node.mapped()();
    }
    m_now = m_now.addMicroseconds(target - m_monotonic);
    m_monotonic = target;
}

std::int64_t FakeTime::nextDueIn() const
{
    if (m_timers.empty())
        return -1;
    return m_timers.begin()->first.first - m_monotonic;
}

} // namespace toolkit::time
