#pragma once

#include <QCoroTask>
#include <QString>

namespace toolkit::async {

// Lets a task run on without an owner. Whatever it throws is logged under the tag with
// "(ignored)", handed to the uncaught-error handler, and never leaves the coroutine.
void runDetached(QCoro::Task<> task, QString tag);

} // namespace toolkit::async
