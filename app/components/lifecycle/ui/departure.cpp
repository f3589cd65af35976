/*
 * Collects cleanup steps in three lists and runs them in a fixed order, once, at the latest from
 * the destructor. Each step reports whether it had anything to do, and those that did are passed
 * to the process-wide sink when one is set. The stop overloads and releaseTicker only register
 * work; nothing is cancelled until run().
 */
#include "app/components/lifecycle/ui/departure.h"

#include "toolkit/log/log.h"

#include <QAbstractAnimation>
#include <QObject>
#include <QPointer>

#include <exception>
#include <utility>

namespace lifecycle {

namespace {

DepartureSink &sink()
{
    static DepartureSink current;
    return current;
}

} // namespace

// The previous sink is kept and put back by the destructor, so nested scopes must end in reverse
// order.
ScopedDepartureSink::ScopedDepartureSink(DepartureSink replacement)
    : m_previous(std::exchange(sink(), std::move(replacement)))
{
}

ScopedDepartureSink::~ScopedDepartureSink()
{
    sink() = std::move(m_previous);
}

void Departure::releaseTicker(QObject *view, std::function<void()> extra)
{
    // The view may already be destroyed when the step runs; `extra` still runs then.
    QPointer<QObject> owner(view);
    add(m_ticker, kTickerStep, [owner, extra = std::move(extra)] {
        if (owner) {
            const auto animations =
                owner->findChildren<QAbstractAnimation *>(Qt::FindDirectChildrenOnly);
            for (QAbstractAnimation *animation : animations) {
                // Nothing the animation emits may reach the view any more.
                animation->blockSignals(true);
                animation->stop();
            }
        }
        if (extra)
            extra();
    });
}

void Departure::stop(QString step, toolkit::time::Timer &timer)
{
    onStop(std::move(step), [&timer] {
        // Read before cancel(), which would otherwise hide that the timer was running. The timer
        // is held by reference, so it must outlive the run.
        const bool running = timer.isActive();
        timer.cancel();
        return running;
    });
}

void Departure::stop(QString step, toolkit::state::Subscription &subscription)
{
    onStop(std::move(step), [&subscription] {
        const bool active = subscription.isActive();
        subscription.cancel();
        return active;
    });
}

void Departure::stop(QString step, QMetaObject::Connection connection)
{
    onStop(std::move(step), [connection] { return QObject::disconnect(connection); });
}

void Departure::runPhase(std::vector<Step> steps, DeparturePhase phase)
{
    for (Step &step : steps) {
        // One failing step must not leave the rest unreleased (this runs in destructors).
        bool did = false;
        try {
            did = step.work();
        } catch (const std::exception &e) {
            appLog(QStringLiteral("[Lifecycle] release step failed (continuing): %1")
                       .arg(QString::fromUtf8(e.what())));
        } catch (...) {
            appLog(QStringLiteral("[Lifecycle] release step failed (continuing)"));
        }
        // A step that threw leaves `did` false and so is not recorded.
        if (did && sink())
            sink()({m_view, phase, step.name});
    }
}

void Departure::run()
{
    if (m_ran)
        return;
    // Set before any step runs, so a step that calls run() again returns at once and one that
    // registers another step has it ignored.
    m_ran = true;
    runPhase(std::exchange(m_stops, {}), DeparturePhase::stop);
    runPhase(std::exchange(m_releases, {}), DeparturePhase::release);
    runPhase(std::exchange(m_ticker, {}), DeparturePhase::ticker);
}

} // namespace lifecycle
