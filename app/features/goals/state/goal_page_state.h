#pragma once
// What a goal's page reads from state before it acts.

#include "toolkit/state/container.h"

#include <QCoroTask>
#include <QString>

#include <optional>

namespace goals {

// The total of the goal's linked tasks: the loaded reply's, else read from the server now; none
// when they cannot be read.
QCoro::Task<std::optional<qint64>> linkedTaskTotal(toolkit::state::Container &container, QString goalId);

} // namespace goals
