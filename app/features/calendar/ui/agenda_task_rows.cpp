/*
 * Keeps one process-wide factory for the agenda's task rows and calls it on demand; a result
 * without a widget counts as no rows.
 */
#include "app/features/calendar/ui/agenda_task_rows.h"

namespace calendar {

namespace {

AgendaTaskRowFactory &registered()
{
    // Built on first use, so registering during static initialisation works too.
    static AgendaTaskRowFactory factory;
    return factory;
}

} // namespace

void setAgendaTaskRowFactory(AgendaTaskRowFactory factory)
{
    registered() = std::move(factory);
}

std::optional<AgendaTaskRows> makeAgendaTaskRows(toolkit::state::Container &container, QWidget *parent)
{
    if (!registered())
        return std::nullopt;
    AgendaTaskRows rows = registered()(container, parent);
    return rows.widget ? std::optional(std::move(rows)) : std::nullopt;
}

} // namespace calendar
