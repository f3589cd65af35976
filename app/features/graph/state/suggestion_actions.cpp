/*
 * Sends verdicts on connections and turns each outcome into a toast. Suggested rows go through the
 * runner: start hides the row and detaches run, which sends the verdict and then offers Undo, or
 * restores the row and offers Retry. Links already shown go through rejectSuggestion, which uses
 * the link mutations directly and has no local steps. The runner must be owned by a shared
 * pointer, since run and undo call shared_from_this. Toast callbacks hold it weakly, so a toast
 * left on screen doesn't keep it alive.
 */
#include "app/features/graph/state/suggestion_actions.h"

#include "app/components/feedback/state/toast_notifier.h"
#include "toolkit/async/detached.h"
#include "toolkit/async/stack_trace.h"
#include "toolkit/log/log.h"

namespace graph {

namespace ts = toolkit::state;
using feedback::ToastAction;
using feedback::ToastMessage;
using feedback::ToastTone;

namespace {

QString describedWithStack(const std::exception_ptr &error)
{
    return toolkit::async::describeException(error) + QLatin1Char('\n')
           + toolkit::async::stackOf(error, toolkit::async::captureStackTrace());
}

QString quoted(const QString &title)
{
    return QLatin1Char('"') + title + QLatin1Char('"');
}

void detach(QCoro::Task<> task)
{
    toolkit::async::runDetached(std::move(task), QStringLiteral("[SuggestionActionRunner]"));
}

} // namespace

SuggestionActionRunner::SuggestionActionRunner(ts::Container &container, Send send)
    : m_container(container), m_send(std::move(send))
{
}

// An empty step is skipped. Since a throwing step is caught here, a list that can't be updated
// stops neither the verdict nor the toast.
void SuggestionActionRunner::runLocal(const std::function<void()> &step, const QString &name)
{
    if (!step)
        return;
    try {
        step();
    } catch (...) {
        appLog(QStringLiteral("SuggestionActionRunner: local ") + name + QStringLiteral(" skipped: ")
               + describedWithStack(std::current_exception()));
    }
}

void SuggestionActionRunner::start(Action action)
{
    // Hiding comes first, so the row is gone before the send begins; it must also precede the move
    // of the action.
    runLocal(action.steps.hide, QStringLiteral("remove"));
    detach(run(std::move(action)));
}

namespace {

// A free coroutine with parameters by value: its frame owns the row and the step, so it doesn't
// depend on the toast's callback surviving the wait. Once the runner has gone, Undo does nothing.
QCoro::Task<> undoThrough(std::weak_ptr<SuggestionActionRunner> self, models::LinkedEntity row,
                          std::function<void()> restore)
{
    if (const std::shared_ptr<SuggestionActionRunner> runner = self.lock()) {
        QCoro::Task<> undoing = runner->undo(std::move(row), std::move(restore));
        co_await std::move(undoing);
    }
}

// The container is held as a plain pointer and must outlive the toast that offers this Undo.
// Failures end here in a log entry and a toast, without Retry.
QCoro::Task<> undoFeedback(ts::Container *units, FeedbackTarget target)
{
    try {
        QCoro::Task<> undoing = units->notifier(linkMutationsProvider).sendFeedback(target, models::RelationshipVerdict::neutral);
        co_await std::move(undoing);
    } catch (...) {
        reportFeedbackFailure(*units, std::current_exception());
    }
}

} // namespace

QCoro::Task<> SuggestionActionRunner::run(Action action)
{
    // Kept while the verdict is on its way: the send is its own.
    const std::shared_ptr<SuggestionActionRunner> keep = shared_from_this();
    const std::weak_ptr<SuggestionActionRunner> self = keep;
    // Kept beyond the catch block so that the disposed check below comes before any log, row
    // change or toast, for success and failure alike.
    std::exception_ptr failure;
    try {
        QCoro::Task<> sending = m_send(action.row, action.verdict);
        co_await std::move(sending);
    } catch (...) {
        failure = std::current_exception();
    }
    // The verdict may have reached the server, but the owner's list is no longer there to be
    // changed, so the restore step must not run.
    if (m_disposed)
        co_return;
    feedback::ToastNotifier &toasts = m_container.notifier(feedback::currentToastProvider);
    if (failure) {
        appLog(QStringLiteral("SuggestionActionRunner: feedback failed: ") + describedWithStack(failure));
        // The row returns before the toast appears, so the list already shows the failed state
        // when Retry is offered.
        runLocal(action.steps.restore, QStringLiteral("restore"));
        // Retry works once per toast: it hides the row again and sends the same verdict.
        auto used = std::make_shared<bool>(false);
        toasts.present(ToastMessage(action.failure, ToastTone::error, ToastAction::retry([self, used, action] {
                                        const std::shared_ptr<SuggestionActionRunner> runner = self.lock();
                                        // The flag is shared by copies of the callback. The first
                                        // press swaps false for true and goes on; a second finds
                                        // true and returns. If the retry fails too, run presents a
                                        // new toast with a fresh flag.
                                        if (!runner || std::exchange(*used, true))
                                            return;
                                        runLocal(action.steps.hide, QStringLiteral("remove"));
                                        detach(runner->run(action));
                                    })));
        co_return;
    }
    toasts.present(ToastMessage(action.success, action.tone,
                                ToastAction::undoWith([self, row = action.row, restore = action.steps.restore] {
                                    return undoThrough(self, row, restore);
                                })));
}

// Works in the reverse order of start: the neutral verdict goes out first and the row returns only
// once that succeeds. After a failure the row stays hidden, matching the verdict the server still
// has.
QCoro::Task<> SuggestionActionRunner::undo(models::LinkedEntity row, std::function<void()> restore)
{
    const std::shared_ptr<SuggestionActionRunner> keep = shared_from_this();
    const std::weak_ptr<SuggestionActionRunner> self = keep;
    std::exception_ptr failure;
    try {
        QCoro::Task<> sending = m_send(row, models::RelationshipVerdict::neutral);
        co_await std::move(sending);
    } catch (...) {
        failure = std::current_exception();
    }
    if (m_disposed)
        co_return;
    if (!failure) {
        runLocal(restore, QStringLiteral("restore"));
        co_return;
    }
    appLog(QStringLiteral("SuggestionActionRunner: undo failed: ") + describedWithStack(failure));
    m_container.notifier(feedback::currentToastProvider)
        .present(ToastMessage(QStringLiteral("Couldn't undo that feedback."), ToastTone::error,
                              ToastAction::retry([self, row, restore] {
                                  // Unlike the Retry in run, this one has no flag and changes no
                                  // row before sending.
                                  if (const std::shared_ptr<SuggestionActionRunner> runner = self.lock())
                                      detach(runner->undo(row, restore));
                              })));
}

void confirmSuggestion(const std::shared_ptr<SuggestionActionRunner> &runner, models::LinkedEntity row,
                       SuggestionSteps steps)
{
    SuggestionActionRunner::Action action;
    action.failure = QStringLiteral("Couldn't confirm that connection.");
    // The text must be built before the row is moved into the action below, or the title could be
    // empty. A row titled Tea gives: Confirmed "Tea".
    action.success = QStringLiteral("Confirmed ") + quoted(row.title);
    action.row = std::move(row);
    action.steps = std::move(steps);
    action.tone = ToastTone::success;
    action.verdict = models::RelationshipVerdict::confirmed;
    runner->start(std::move(action));
}

void markNotRelated(const std::shared_ptr<SuggestionActionRunner> &runner, models::LinkedEntity row,
                    SuggestionSteps steps)
{
    SuggestionActionRunner::Action action;
    action.failure = QStringLiteral("Couldn't save that feedback.");
    action.success = QStringLiteral("Marked ") + quoted(row.title) + QStringLiteral(" as not related");
    action.row = std::move(row);
    action.steps = std::move(steps);
    action.tone = ToastTone::destructive;
    // The Undo offered after this verdict sends neutral, the same as after a confirmation; it does
    // not send the opposite verdict.
    action.verdict = models::RelationshipVerdict::rejected;
    runner->start(std::move(action));
}

// Shared by the first verdict on a shown link and by its Undo, so both show the same message.
void reportFeedbackFailure(ts::Container &container, const std::exception_ptr &error)
{
    appLog(QStringLiteral("Relationship feedback failed: ") + toolkit::async::describeException(error));
    appLog(toolkit::async::stackOf(error, toolkit::async::captureStackTrace()));
    container.notifier(feedback::currentToastProvider)
        .present(ToastMessage(QStringLiteral("Couldn't save that feedback."), ToastTone::error));
}

// Accepts any verdict, despite the name. There is no row to hide or restore: the page changes
// through the refresh that follows a successful send.
QCoro::Task<> rejectSuggestion(ts::Container &container, FeedbackTarget target, models::RelationshipVerdict verdict)
{
    ts::Container *units = &container;
    try {
        QCoro::Task<> sending = container.notifier(linkMutationsProvider).sendFeedback(target, verdict);
        co_await std::move(sending);
    } catch (...) {
        reportFeedbackFailure(*units, std::current_exception());
        co_return;
    }
    // Other verdicts, such as confirmed or neutral, succeed without a toast.
    if (verdict != models::RelationshipVerdict::rejected)
        co_return;
    units->notifier(feedback::currentToastProvider)
        .present(ToastMessage(QStringLiteral("Marked ") + quoted(target.title) + QStringLiteral(" as not related"),
                              ToastTone::destructive,
                              ToastAction::undoWith([units, target] { return undoFeedback(units, target); })));
}

} // namespace graph
