#pragma once
// Tasks made by hand and a scoped system time zone for the day-rule tests.

#include "app/models/task.h"
#include "toolkit/time/local_date.h"

#include <QByteArray>

#include <cstdlib>
#include <ctime>
#include <optional>

namespace task_views_testing {

using models::Task;
using toolkit::time::LocalDate;
using toolkit::time::Timestamp;

// Sets TZ for its lifetime, so that "local" means that zone.
class SystemZone final {
public:
    explicit SystemZone(const char *zone)
    {
        if (const char *old = std::getenv("TZ")) {
            m_previous = QByteArray(old);
            m_hadPrevious = true;
        }
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~SystemZone()
    {
        if (m_hadPrevious)
            ::setenv("TZ", m_previous.constData(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    SystemZone(const SystemZone &) = delete;
    SystemZone &operator=(const SystemZone &) = delete;

private:
    QByteArray m_previous;
    bool m_hadPrevious = false;
};

inline Task task(const QString &id, qint64 sortOrder = 0)
{
    Task t;
    t.id = id;
    t.title = id;
    t.sortOrder = sortOrder;
    return t;
}

// Date-only, as the server sends it: UTC midnight of the day.
inline Task dueOn(Task t, const LocalDate &day)
{
    t.dueDate = day.toUtcMidnight();
    t.hasDueTime = false;
    return t;
}

inline Task dueAt(Task t, const Timestamp &instant)
{
    t.dueDate = instant;
    t.hasDueTime = true;
    return t;
}

inline Task withDeadline(Task t, const LocalDate &day)
{
    t.deadline = day.toUtcMidnight();
    return t;
}

inline QStringList idsOf(const QList<Task> &tasks)
{
    QStringList ids;
    for (const Task &t : tasks)
        ids << t.id;
    return ids;
}

} // namespace task_views_testing
