#pragma once

#include <QCoroTask>
#include <QString>

namespace toolkit::async {

// Lets a task run on without an owner. Whatever it throws is logged under the tag with
// "(ignored)", handed to the uncaught-error handler, and never leaves the coroutine.
void runDetached(QCoro::Task<> task, QString tag);

// The same for a task with a value nobody reads.
template<typename T>
void runDetached(QCoro::Task<T> task, QString tag)
{
    runDetached([](QCoro::Task<T> running) -> QCoro::Task<> { (void)co_await std::move(running); }(std::move(task)),
                std::move(tag));
}

} // namespace toolkit::async
