/*
 * Runs the habit writes that a tap starts and tells the user how they went. Most actions pass
 * their write to withFailureToast(), which turns an exception into a logged line, a toast with
 * Retry and a false result. Retry starts the same action again as a detached task with the same
 * arguments, so a second failure gets its toast too. Skipping works differently: its toast appears
 * at once, and its Undo waits for the write through a shared future. The container is shared by
 * all of them and kept as a pointer in callbacks that outlive the call.
 */
#include "app/features/habits/state/habit_actions.h"

#include "app/components/feedback/state/toast_notices.h"
#include "app/components/feedback/state/toast_notifier.h"
#include "app/components/interaction/state/haptics.h"
#include "app/features/habits/state/habit_mutations.h"
#include "toolkit/async/detached.h"
#include "toolkit/log/log.h"

#include <QFuture>
#include <QPromise>
#include <QCoroFuture>

#include <cmath>
#include <memory>

namespace habits {

namespace ts = toolkit::state;

namespace {

// Applies to the archive toast only; the skip toast keeps the default duration.
constexpr auto kArchiveUndoFor = std::chrono::seconds(6);

HabitMutations &mutationsOf(ts::Container &container)
{
    return container.notifier(habitMutationsProvider);
}

// Runs `write`; on a failure, the error toast whose Retry starts `again`.
template<typename Write>
QCoro::Task<bool> withFailureToast(ts::Container &container, QString message, Write write,
                                   std::function<void()> again)
{
    // The write may end after its window and container went: the toast only while they live.
    const toolkit::async::Lifetime::Guard alive = mutationsOf(container).lifetime();
    // The exception ends here: callers see only true or false. A co_await isn't allowed inside a
    // catch block, and the toast needs none, so the handler just logs and the rest follows below
    // it.
    try {
        co_await write();
        co_return true;
    } catch (...) {
        appLog(QStringLiteral("[HabitActions] ") + message + QStringLiteral(" (continuing)"));
    }
    // The container is a reference that may have gone during the write, so it is used only while
    // the guard holds.
    if (alive)
        feedback::showErrorToast(container, message, std::move(again));
    co_return false;
}

} // namespace

QCoro::Task<std::optional<Habit>> checkInWithToast(ts::Container &container, Habit habit,
                                                   std::optional<LocalDate> day, std::optional<double> amount)
{
    // The retry callback can run long after this coroutine has ended, so it copies the pointer and
    // the values. The write itself may capture by reference, because it is awaited while the frame
    // still exists.
    ts::Container *target = &container;
    std::optional<Habit> written;
    co_await withFailureToast(
        container, QStringLiteral("Couldn't check in ") + habit.title,
        [&]() -> QCoro::Task<> { written = co_await mutationsOf(*target).checkIn(habit.id, day, amount, habit); },
        [target, habit, day, amount] {
            // An absent day or amount is passed on as absent, so the retry is the same request as
            // the first one.
            toolkit::async::runDetached(checkInWithToast(*target, habit, day, amount),
                                        QStringLiteral("[HabitActions] retry check-in"));
        });
    // Empty after a failure, even if Retry succeeds later: the retry is a call of its own, and its
    // result doesn't come back to this caller.
    co_return written;
}

QCoro::Task<std::optional<Habit>> resetTodayWithToast(ts::Container &container, Habit habit)
{
    ts::Container *target = &container;
    std::optional<Habit> written;
    co_await withFailureToast(
        container, QStringLiteral("Couldn't update ") + habit.title,
        [&]() -> QCoro::Task<> { written = co_await mutationsOf(*target).undoCheckIn(habit.id, habit); },
        [target, habit] {
            toolkit::async::runDetached(resetTodayWithToast(*target, habit),
                                        QStringLiteral("[HabitActions] retry reset"));
        });
    co_return written;
}

QCoro::Task<> clearDayWithToast(ts::Container &container, Habit habit, LocalDate day)
{
    ts::Container *target = &container;
    co_await withFailureToast(
        container, QStringLiteral("Couldn't update ") + habit.title,
        [&]() -> QCoro::Task<> { (void)co_await mutationsOf(*target).clearDay(habit.id, day, habit); },
        [target, habit, day] {
            // The day is copied, so a Retry pressed after midnight still clears the day that was
            // meant at first.
            toolkit::async::runDetached(clearDayWithToast(*target, habit, day),
                                        QStringLiteral("[HabitActions] retry clear"));
        });
}

QCoro::Task<> deleteCheckinWithToast(ts::Container &container, Habit habit, QString checkinId)
{
    ts::Container *target = &container;
    co_await withFailureToast(
        container, QStringLiteral("Couldn't undo that check-in"),
        [&]() -> QCoro::Task<> { (void)co_await mutationsOf(*target).deleteCheckin(habit.id, checkinId); },
        [target, habit, checkinId] {
            toolkit::async::runDetached(deleteCheckinWithToast(*target, habit, checkinId),
                                        QStringLiteral("[HabitActions] retry delete check-in"));
        });
}

QCoro::Task<> reorderWithToast(ts::Container &container, QStringList ids)
{
    ts::Container *target = &container;
    co_await withFailureToast(
        container, QStringLiteral("Couldn't save the new order"),
        [&]() -> QCoro::Task<> { co_await mutationsOf(*target).reorder(ids); },
        [target, ids] {
            // Retry sends the order of this attempt, not the one on screen when it is pressed.
            toolkit::async::runDetached(reorderWithToast(*target, ids), QStringLiteral("[HabitActions] retry reorder"));
        });
}

void skipWithUndoToast(ts::Container &container, const Habit &habit)
{
    interaction::haptics::tap();
    // The Undo may come before the skip's answer: it waits for the skip's record id, or its day
    // when the skip was queued offline.
    auto promise = std::make_shared<QPromise<std::optional<SkipResult>>>();
    // Started before the future is handed out, so the Undo can wait on a running operation.
    promise->start();
    QFuture<std::optional<SkipResult>> skipped = promise->future();
    toolkit::async::runDetached(
        [](ts::Container &container, Habit habit,
           std::shared_ptr<QPromise<std::optional<SkipResult>>> promise) -> QCoro::Task<> {
            std::optional<SkipResult> result;
            try {
                result = co_await mutationsOf(container).skip(habit.id, habit);
            } catch (...) {
                // The rolled-back habit shows the skip gone; the toast is already up.
                appLog(QStringLiteral("[HabitActions] Skip failed (ignored)"));
            }
            // Sent after a failure too, as an empty result. The Undo's wait then ends and finds
            // nothing to undo.
            promise->addResult(result);
            promise->finish();
        }(container, habit, promise),
        QStringLiteral("[HabitActions] skip"));
    ts::Container *target = &container;
    const QString id = habit.id;
    container.notifier(feedback::currentToastProvider)
        .present(feedback::ToastMessage(
            QStringLiteral("Skipped ") + habit.title, feedback::ToastTone::info,
            feedback::ToastAction::undoWith([target, id, habit, skipped]() -> QCoro::Task<> {
                // Copies of a QFuture share one state, so this waits for the same skip, or goes
                // straight on if it has already ended.
                QFuture<std::optional<SkipResult>> waiting = skipped;
                const std::optional<SkipResult> result = co_await waiting;
                // A record id undoes exactly that record; a result without one is undone by its
                // day. An empty result means the skip failed, and neither call is made.
                if (result && result->skipId)
                    (void)co_await mutationsOf(*target).undoSkip(id, *result->skipId, habit);
                else if (result)
                    (void)co_await mutationsOf(*target).undoSkipOn(id, result->day, habit);
            }),
            feedback::ToastMessage::kDefaultDuration));
}

QCoro::Task<bool> archiveWithToast(ts::Container &container, Habit habit)
{
    ts::Container *target = &container;
    const bool archived = co_await withFailureToast(
        container, QStringLiteral("Couldn't archive ") + habit.title,
        [&]() -> QCoro::Task<> { co_await mutationsOf(*target).setArchived(habit.id, true); },
        [target, habit] {
            toolkit::async::runDetached(archiveWithToast(*target, habit), QStringLiteral("[HabitActions] retry archive"));
        });
    // The Undo toast is only for an archive that went through. After a failure the error toast is
    // already up, and a successful Retry shows the Undo itself.
    if (!archived)
        co_return false;
    const QString id = habit.id;
    target->notifier(feedback::currentToastProvider)
        .present(feedback::ToastMessage(
            QStringLiteral("Archived \"") + habit.title + QLatin1Char('"'), feedback::ToastTone::success,
            feedback::ToastAction::undoWith([target, id]() -> QCoro::Task<> {
                co_await mutationsOf(*target).setArchived(id, false);
            }),
            kArchiveUndoFor));
    co_return true;
}

QCoro::Task<> restoreWithToast(ts::Container &container, Habit habit)
{
    ts::Container *target = &container;
    const bool restored = co_await withFailureToast(
        container, QStringLiteral("Couldn't restore ") + habit.title,
        [&]() -> QCoro::Task<> { co_await mutationsOf(*target).setArchived(habit.id, false); },
        [target, habit] {
            toolkit::async::runDetached(restoreWithToast(*target, habit), QStringLiteral("[HabitActions] retry restore"));
        });
    // Nothing is said here after a failure, as withFailureToast() has already done so.
    if (restored)
        feedback::showToast(*target, QStringLiteral("Restored \"") + habit.title + QLatin1Char('"'));
}

QCoro::Task<bool> deleteWithToast(ts::Container &container, Habit habit)
{
    ts::Container *target = &container;
    co_return co_await withFailureToast(
        container, QStringLiteral("Couldn't delete ") + habit.title,
        [&]() -> QCoro::Task<> { co_await mutationsOf(*target).remove(habit.id); },
        [target, habit] {
            toolkit::async::runDetached(deleteWithToast(*target, habit), QStringLiteral("[HabitActions] retry delete"));
        });
}

std::optional<double> loggableAmount(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value) || value <= 0)
        return std::nullopt;
    return value;
}

} // namespace habits
