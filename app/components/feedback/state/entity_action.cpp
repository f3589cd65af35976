/*
 * Runs a toast's action to its end and turns a throw into a failure toast. For an undo, the shown
 * toast is copied, dismissed, and its undo is started as a detached task, so the caller does not
 * wait for it. The chord test only decides; it starts nothing.
 */
#include "app/components/feedback/state/entity_action.h"

#include "app/components/feedback/state/toast_notices.h"
#include "toolkit/async/detached.h"
#include "toolkit/log/log.h"

namespace feedback {

QCoro::Task<> runEntityAction(toolkit::state::Container &container, EntityAction action)
{
    if (!action)
        co_return;
    ToastNotifier *notifier = nullptr;
    toolkit::async::Lifetime::Guard guard;
    // Looked up before the wait, so nothing after it touches the container. If the lookup throws,
    // the guard stays empty and the action still runs.
    try {
        notifier = &container.notifier(currentToastProvider);
        guard = notifier->lifetime();
    } catch (...) {
        appLog(QStringLiteral("[Toast] Toast unit unavailable for an action (continuing)"));
    }
    std::exception_ptr failure;
    try {
        QCoro::Task<> running = action();
        co_await std::move(running);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure)
        co_return;
    // The pointer stays non-null after the unit is gone, so the guard is asked too.
    if (!guard || !notifier) {
        appLog(QStringLiteral("[Toast] Action failed after the toast unit went away (ignored)"));
        co_return;
    }
    showFailureToast(*notifier, failure);
}

bool isUndoChord(int key, Qt::KeyboardModifiers modifiers)
{
    if (key != Qt::Key_Z)
        return false;
    // Ctrl+Shift+Z is turned away here although Ctrl is held.
    if (modifiers & (Qt::ShiftModifier | Qt::AltModifier))
        return false;
    return (modifiers & (Qt::ControlModifier | Qt::MetaModifier)) != 0;
}

bool undoCurrentToast(toolkit::state::Container &container)
{
    ToastNotifier &notifier = container.notifier(currentToastProvider);
    // A copy, because dismiss clears the state that current() refers to and the undo is read after
    // it.
    const std::optional<ToastMessage> toast = notifier.current();
    if (!toast || toast->action().kind != ToastActionKind::undo || !toast->action().undo)
        return false;
    notifier.dismiss(toast->identity());
    toolkit::async::runDetached(runEntityAction(container, toast->action().undo),
                                QStringLiteral("[Toast] undo"));
    return true;
}

} // namespace feedback
