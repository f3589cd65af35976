#pragma once
// The words of a bulk action's outcome. The noun is "task" or "note"; it takes an "s" unless
// the count that decides it is 1.

#include <QString>

namespace task_actions {

// "3 tasks deleted" when all succeeded, else "2 of 3 tasks completed"; the plural follows the
// selected count.
[[nodiscard]] QString bulkResultMessage(int succeeded, int selected, const QString &pastForm,
                                        const QString &noun = QStringLiteral("task"));
// "Could not delete the task. Try again."
[[nodiscard]] QString bulkFailureMessage(const QString &verb, int count,
                                         const QString &noun = QStringLiteral("task"));
// bulkFailureMessage when all failed, else "1 of 2 tasks could not be moved. Try again.".
[[nodiscard]] QString partialFailureMessage(int failed, int total, const QString &verb,
                                            const QString &pastForm,
                                            const QString &noun = QStringLiteral("task"));

} // namespace task_actions
