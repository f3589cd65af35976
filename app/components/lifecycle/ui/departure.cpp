#include "app/components/lifecycle/ui/departure.h"

#include "toolkit/log/log.h"

#include <exception>
#include <utility>

namespace lifecycle {

namespace {

void runAll(std::vector<std::function<void()>> steps)
{
    for (auto &step : steps) {
        // One failing step must not leave the rest unreleased (this runs in destructors).
        try {
            step();
        } catch (const std::exception &e) {
            appLog(QStringLiteral("[Lifecycle] release step failed (continuing): %1")
                       .arg(QString::fromUtf8(e.what())));
        } catch (...) {
            appLog(QStringLiteral("[Lifecycle] release step failed (continuing)"));
        }
    }
}

} // namespace

void Departure::onStop(std::function<void()> step)
{
    if (step && !m_ran)
        m_stops.push_back(std::move(step));
}

void Departure::onRelease(std::function<void()> step)
{
    if (step && !m_ran)
        m_releases.push_back(std::move(step));
}

void Departure::stop(toolkit::time::Timer &timer)
{
    onStop([&timer] { timer.cancel(); });
}

void Departure::stop(toolkit::state::Subscription &subscription)
{
    onStop([&subscription] { subscription.cancel(); });
}

void Departure::stop(QMetaObject::Connection connection)
{
    onStop([connection] { QObject::disconnect(connection); });
}

void Departure::run()
{
    if (m_ran)
        return;
    m_ran = true;
    runAll(std::exchange(m_stops, {}));
    runAll(std::exchange(m_releases, {}));
}

} // namespace lifecycle
