/*
 * Runs a goal's deletion as one coroutine: it counts what hangs on the goal, asks if there is
 * something to ask, deletes under the pending mark, then offers Undo if no question was put. The
 * guard is tested again after the count and after the question, since the screen may close during
 * either wait, and a closed screen there ends the flow with nothing deleted. Only a delete that
 * ran to its end yields true.
 */
#include "app/features/goals/ui/goal_deletion_flow.h"

#include "app/components/feedback/state/toast_notices.h"
#include "app/components/overlay/ui/confirm_dialog.h"
#include "app/features/goals/state/goal_lists.h"
#include "app/features/goals/state/goal_mutations.h"
#include "app/features/goals/state/goal_page_rules.h"
#include "app/features/goals/state/goal_page_state.h"
#include "app/features/goals/state/goal_units.h"
#include "app/features/goals/state/goal_values.h"
#include "app/features/tasks/tasks_module.h"
#include "toolkit/async/stack_trace.h"
#include "toolkit/log/log.h"

namespace goals {

namespace ts = toolkit::state;
using models::Goal;

// `held` is a copy kept in the coroutine's frame, so its id and title stay readable across the
// waits whatever the caller does with its own record.
QCoro::Task<bool> deleteGoalAsking(QWidget *context, ts::Container &owner, Goal held, toolkit::async::Lifetime::Guard guard)
{
    ts::Container *container = &owner;
    // Counted only once known: the question is never skipped for tasks that are still loading.
    const qint64 subgoals = container->read(subgoalsProvider(held.id)).size();
    QCoro::Task<std::optional<qint64>> counting = linkedTaskTotal(*container, held.id);
    const std::optional<qint64> tasks = co_await std::move(counting);
    if (!guard)
        co_return false;
    bool asked = false;
    // Stays empty only when the tasks were counted and describeGoalDeletion returns nothing for
    // the two counts. The delete then starts without a dialog and `asked` stays false, which
    // brings up Undo at the end.
    std::optional<std::pair<QString, QString>> question;
    if (!tasks) {
        question = uncountedDeletionText(held.title);
    } else if (const std::optional<GoalDeletionText> text = describeGoalDeletion(*tasks, subgoals)) {
        question = std::pair{text->title, text->message};
    }
    if (question) {
        asked = true;
        QCoro::Task<bool> asking = overlay::showConfirmDialog(context, question->first, question->second,
                                                              QStringLiteral("Delete"), true);
        const bool confirmed = co_await std::move(asking);
        if (!confirmed || !guard)
            co_return false;
    }
    bool deleted = false;
    // `deleted` is captured by reference, which holds because this frame stays suspended in the
    // co_await below while the callable runs. It is set after deleteGoal finishes, so a throw
    // leaves it false.
    QCoro::Task<> marked = tasks::markPendingDelete(*container, held.id, [container, held, &deleted]() -> QCoro::Task<> {
        QCoro::Task<> deleting = container->notifier(goalMutationsProvider).deleteGoal(held.id);
        co_await std::move(deleting);
        deleted = true;
    });
    try {
        co_await std::move(marked);
    } catch (...) {
        appLog(QStringLiteral("[GoalDetail] delete failed: ") + toolkit::async::describeException(std::current_exception()));
        if (guard)
            feedback::showFailureToast(container->notifier(feedback::currentToastProvider), std::current_exception());
        co_return false;
    }
    if (!deleted)
        co_return false;
    if (!asked) {
        // The server keeps a deleted goal for its revival by id: it comes back as it was.
        container->notifier(feedback::currentToastProvider)
            .present(feedback::ToastMessage(
                QStringLiteral("Goal ") + quotedTitle(held.title) + QStringLiteral(" deleted"),
                feedback::ToastTone::destructive,
                feedback::ToastAction::undoWith([container, held]() -> QCoro::Task<> {
                    // Undo can run long after this coroutine has ended, hence the captured copies
                    // of the pointer and the record. A failed revival is caught here: it skips the
                    // invalidate and is reported.
                    try {
                        QCoro::Task<Goal> reviving = container->notifier(goalMutationsProvider).createGoal(revivalOf(held));
                        (void)co_await std::move(reviving);
                        container->invalidate(goalsProvider);
                    } catch (...) {
                        feedback::showOperationError(*container, std::current_exception());
                    }
                }),
                kGoalUndoFor));
    }
    co_return true;
}

} // namespace goals
