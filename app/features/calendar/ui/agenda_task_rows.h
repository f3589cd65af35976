#pragma once
// The agenda's task rows are the shared rows of the task lists, which stand above the calendar:
// the task lists module registers the factory, and the agenda paints its own rows without one.

#include "app/models/task.h"
#include "toolkit/time/local_date.h"

#include <QList>

#include <functional>
#include <optional>

class QWidget;

namespace toolkit::state {
class Container;
}

namespace calendar {

struct AgendaTaskRows {
    // Its height follows its rows.
    QWidget *widget = nullptr;
    // The tasks due on the day, in order; a task due that day shows only its time.
    std::function<void(const toolkit::time::LocalDate &day, const QList<models::Task> &tasks)> show;
};

using AgendaTaskRowFactory = std::function<AgendaTaskRows(toolkit::state::Container &, QWidget *parent)>;

void setAgendaTaskRowFactory(AgendaTaskRowFactory factory);
// None while nothing is registered.
[[nodiscard]] std::optional<AgendaTaskRows> makeAgendaTaskRows(toolkit::state::Container &container, QWidget *parent);

} // namespace calendar
