/*
 * Runs one action per id at the same time, gathers the ids that failed, and turns that set into
 * toasts. The set from runForEachId is what the two report functions take: one offers an undo for
 * the ids that succeeded, the other speaks only when something failed.
 */
#include "app/features/task_actions/state/bulk_runs.h"

#include "app/components/feedback/state/toast_notices.h"
#include "app/features/task_actions/state/bulk_messages.h"
#include "app/features/tasks/tasks_module.h"
#include "toolkit/async/stack_trace.h"
#include "toolkit/log/log.h"

#include <memory>
#include <vector>

namespace task_actions {

namespace {

QCoro::Task<> runOne(QString id, QString actionName, PerIdAction action,
                     std::shared_ptr<QSet<QString>> failed)
{
    try {
        // The call sits inside the try so that an exception thrown before any task is returned
        // also counts as this id's failure.
        QCoro::Task<> running = action(id);
        co_await std::move(running);
    } catch (...) {
        appLog(QStringLiteral("[BulkActionConfigs] ") + actionName + QStringLiteral(" failed for ")
               + id + QStringLiteral(": ")
               + toolkit::async::describeException(std::current_exception()));
        failed->insert(id);
    }
}

} // namespace

QCoro::Task<QSet<QString>> runForEachId(QStringList ids, QString actionName, PerIdAction action)
{
    // Shared with each run, so the set lives as long as any run that may still insert into it.
    auto failed = std::make_shared<QSet<QString>>();
    // Each one runs up to its first wait as it is started, so all are under way before the
    // first is awaited.
    std::vector<QCoro::Task<>> running;
    running.reserve(std::size_t(ids.size()));
    for (const QString &id : ids)
        running.push_back(runOne(id, actionName, action, failed));
    // Awaiting in list order is enough: an action's exception ends in runOne, so one failure does
    // not stop the wait for the rest.
    for (QCoro::Task<> &task : running)
        co_await std::move(task);
    co_return *failed;
}

QStringList succeededIds(const QStringList &selected, const QSet<QString> &failed)
{
    // Keeps the order of the selection: a, b, c with b failed gives a, c.
    QStringList out;
    for (const QString &id : selected)
        if (!failed.contains(id))
            out.push_back(id);
    return out;
}

void showUndoToast(feedback::ToastNotifier &toasts, const QString &message,
                   std::function<QCoro::Task<>()> undo, std::chrono::milliseconds duration,
                   feedback::ToastTone tone)
{
    toasts.present(feedback::ToastMessage(message, tone,
                                          feedback::ToastAction::undoWith(std::move(undo)),
                                          duration));
}

void reportBulkResult(const BulkWording &words, const QSet<QString> &failed,
                      const QStringList &selected, BulkUndo undo, const QString &listKey,
                      tasks::ListSelectionNotifier &selection, feedback::ToastNotifier &toasts,
                      std::chrono::milliseconds duration, feedback::ToastTone tone)
{
    // The selection is cleared whatever the outcome, even when every id failed.
    selection.clearSelection(listKey);
    const QStringList succeeded = succeededIds(selected, failed);
    if (succeeded.isEmpty()) {
        feedback::showErrorToast(toasts, bulkFailureMessage(words.verb, int(selected.size()), words.noun));
        return;
    }
    // The undo gets only the ids that succeeded, held by value because the toast's action can run
    // after this function has returned.
    showUndoToast(
        toasts, bulkResultMessage(int(succeeded.size()), int(selected.size()), words.pastForm, words.noun),
        [undo = std::move(undo), succeeded] { return undo(succeeded); }, duration, tone);
}

void reportBulkFailures(const BulkWording &words, const QSet<QString> &failed,
                        const QStringList &selected, feedback::ToastNotifier &toasts)
{
    if (failed.isEmpty())
        return;
    feedback::showErrorToast(toasts, partialFailureMessage(int(failed.size()), int(selected.size()),
                                                           words.verb, words.pastForm, words.noun));
}

} // namespace task_actions
