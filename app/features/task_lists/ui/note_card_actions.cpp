/*
 * Builds a note card's menu and carries out what is picked there, swiped, held, deleted or
 * dropped. The hooks set by addNoteCardHooks start coroutines that run detached through
 * runCardTask; a menu pick goes on to runNoteCardAction, which branches on the option's string
 * key. Writes go through the notes mutations notifier, and a successful archive or delete ends in
 * a toast. Because the view, the card or the notifier can go while a coroutine waits, a lifetime
 * token, QPointer or RowHandle is taken before the wait and tested after it.
 */
#include "app/features/task_lists/ui/note_card_actions.h"

#include "app/components/feedback/state/toast_notices.h"
#include "app/components/icons/ui/icons.h"
#include "app/components/interaction/state/haptics.h"
#include "app/components/overlay/ui/adaptive_surface.h"
#include "app/components/overlay/ui/confirm_dialog.h"
#include "app/core/repositories/note_repository.h"
#include "app/core/repositories/repository_units.h"
#include "app/features/notes/notes_module.h"
#include "app/features/organize/organize_module.h"
#include "app/features/tags/tags_module.h"
#include "app/features/task_actions/task_actions_module.h"
#include "app/features/tasks/tasks_module.h"
#include "toolkit/async/detached.h"
#include "toolkit/log/log.h"

#include <QPointer>

namespace task_lists {

namespace {

using models::Note;
namespace ts = toolkit::state;

// Prefix shared by the dropped-failure log line and the labels of detached tasks, as in
// "[NoteCard] menu".
const QString kCardTag = QStringLiteral("[NoteCard] ");
constexpr std::chrono::milliseconds kUndoFor{6000};

// Takes over the task, so the hooks can return at once while it goes on. `what` is read as
// Latin-1, so keep it to plain ASCII words.
void runCardTask(QCoro::Task<> task, const char *what)
{
    toolkit::async::runDetached(std::move(task), kCardTag + QString::fromLatin1(what));
}


// The card still shows this note: it has not left the list while a menu or a popover was open.
bool stillShown(const RowHandle &card)
{
    return card.isShown();
}

} // namespace

// The first field of an option is the key that runNoteCardAction compares against. A key renamed
// here must be renamed there too, since an unmatched key falls through its chain and does nothing.
QList<overlay::MenuOption> noteCardMenuOptions(const Note &note, bool inSelectionScope)
{
    QList<overlay::MenuOption> options;
    // One key serves both labels because the action toggles: for a pinned note "pin" unpins.
    options.append({QStringLiteral("pin"), QChar(0xF2D7),
                    note.isPinned ? QStringLiteral("Unpin") : QStringLiteral("Pin to top")});
    options.append({QStringLiteral("move"), QChar(0xE2C7), QStringLiteral("Move to…")});
    options.append({QStringLiteral("tags"), QChar(0xE570), QStringLiteral("Tags")});
    // Exactly one of the two entries is added, and they have different keys because they run
    // different coroutines.
    if (note.archivedAt)
        options.append({QStringLiteral("unarchive"), QChar(0xEE82), QStringLiteral("Unarchive")});
    else
        options.append({QStringLiteral("archive"), QChar(0xEE82), QStringLiteral("Archive")});
    if (inSelectionScope)
        options.append({QStringLiteral("select"), QChar(0xE157), QStringLiteral("Select")});
    options.append({QStringLiteral("delete"), QChar(0xE1BB), QStringLiteral("Delete"), true});
    return options;
}

// Awaits the action and swallows its failure, either into the operation error or into the log, so
// callers see a normal return in both cases. `action` is taken by value: it lives in this
// coroutine's frame until the end, which keeps the captures of a lambda coroutine valid while its
// task is awaited.
QCoro::Task<> guardCardAction(RowHandle card, ts::Container &container, std::function<QCoro::Task<>()> action)
{
    ts::Container *held = &container;
    try {
        // The call stands inside the try as well, so an action that throws before it returns a
        // task is handled like one that fails while awaited.
        QCoro::Task<> running = action();
        co_await std::move(running);
    } catch (...) {
        if (stillShown(card))
            feedback::showOperationError(*held, std::current_exception());
        else
            appLog(kCardTag + QStringLiteral("A failure for a card that has gone is dropped"));
    }
}

// Waits for the archive write first; the callback and the toast with Undo follow only on success.
// A failure ends the coroutine after showing the error, so neither of them runs.
QCoro::Task<> archiveNoteWithUndo(QWidget *context, ts::Container &container, Note note, std::function<void()> archived)
{
    // Tracks the mutations notifier, not the widget: the error and the `archived` callback depend
    // on that notifier still being there after the wait.
    const auto alive = container.notifier(notes::noteMutationsProvider).lifetime();
    ts::Container *held = &container;
    // Holds shared ownership of the toast notifier across the wait, so that it still exists when
    // the toast is shown at the end.
    auto toasts = container.notifier(feedback::currentToastProvider).shared_from_this();
    try {
        QCoro::Task<> archiving = container.notifier(notes::noteMutationsProvider).setArchived(note.id, true);
        co_await std::move(archiving);
    } catch (...) {
        if (alive)
            feedback::showOperationError(*held, std::current_exception());
        co_return;
    }
    if (archived && alive)
        archived();
    // Reached after any successful archive, whatever `alive` says. Undo captures the id by value
    // because this frame, and `note` with it, has ended by the time the button is pressed; it
    // writes the opposite archived state.
    task_actions::showUndoToast(
        *toasts, QStringLiteral("Note archived"),
        [held, id = note.id]() { return held->notifier(notes::noteMutationsProvider).setArchived(id, false); },
        kUndoFor, feedback::ToastTone::success);
}

// The counterpart of archiveNoteWithUndo: the same write with false, then a plain toast without
// Undo and without a callback.
QCoro::Task<> unarchiveNote(QWidget *context, ts::Container &container, Note note)
{
    const auto alive = container.notifier(notes::noteMutationsProvider).lifetime();
    ts::Container *held = &container;
    try {
        QCoro::Task<> restoring = container.notifier(notes::noteMutationsProvider).setArchived(note.id, false);
        co_await std::move(restoring);
    } catch (...) {
        if (alive)
            feedback::showOperationError(*held, std::current_exception());
        co_return;
    }
    feedback::showToast(*held, QStringLiteral("Note unarchived"));
}

// Runs in a fixed order: fetch the note, confirm if it is a daily note, delete, callback, toast.
// Until the delete starts, the loss of `context` cancels everything; after it, the loss only
// silences the error and the callback, while the toast still appears.
QCoro::Task<> deleteNoteFromCard(QWidget *context, ts::Container &container, Note note, std::function<void()> deleted)
{
    // Turns null when the widget is destroyed, so it can be tested after each wait where the raw
    // pointer could not.
    QPointer<QWidget> alive(context);
    ts::Container *held = &container;
    auto toasts = container.notifier(feedback::currentToastProvider).shared_from_this();
    // This copy decides between the two ways of deleting and is what Undo hands back for
    // restoring, which is why the fetched note is preferred to the listed one.
    Note whole = note;
    try {
        QCoro::Task<Note> fetching = container.read(repositories::noteRepositoryProvider)->getNote(note.id);
        whole = co_await std::move(fetching);
        // The date chooses the branch below. If the fetched note lacks it but the listed one has
        // it, keeping the listed date makes sure that a journal entry still gets the question and
        // no Undo.
        if (!whole.dailyNoteDate)
            whole.dailyNoteDate = note.dailyNoteDate;
    } catch (...) {
        // A failed fetch does not stop the delete. The reset also undoes a partly finished
        // assignment.
        whole = note; // the listed note stands in
    }
    if (!alive)
        co_return;
    if (whole.dailyNoteDate) {
        // Undo is not offered for these notes, so the question has to come before the write.
        QCoro::Task<bool> asking = overlay::showConfirmDialog(
            context, QStringLiteral("Delete this journal entry?"),
            QStringLiteral("This daily note will be deleted. This cannot be undone."), QStringLiteral("Delete"), true);
        // The widget can go while the dialog is open, so even a confirmed answer is dropped when
        // `alive` has turned null.
        const bool confirmed = co_await std::move(asking);
        if (!confirmed || !alive)
            co_return;
    }
    try {
        QCoro::Task<> deleting = held->notifier(notes::noteMutationsProvider).deleteNote(whole.id);
        co_await std::move(deleting);
    } catch (...) {
        if (alive)
            feedback::showOperationError(*held, std::current_exception());
        co_return;
    }
    if (deleted && alive)
        deleted();
    if (whole.dailyNoteDate) {
        // Returns before the Undo toast, in keeping with the dialog's "This cannot be undone."
        feedback::showToast(*held, QStringLiteral("Journal entry deleted"));
        co_return;
    }
    // The closure carries the whole note by value, since restoring needs its content and not just
    // its id.
    task_actions::showUndoToast(
        *toasts, QStringLiteral("Note deleted"),
        [held, whole]() -> QCoro::Task<> {
            // Restoring yields the note, but an Undo action is a task without a result, so the
            // value is awaited and discarded.
            QCoro::Task<Note> restoring = held->notifier(notes::noteMutationsProvider).restoreDeletedNote(whole);
            (void)co_await std::move(restoring);
        },
        kUndoFor, feedback::ToastTone::destructive);
}

// Dispatches one picked key. `anchor` is in global coordinates. Pin and move are wrapped in
// guardCardAction, while archive, unarchive and delete catch the failures of their own writes.
QCoro::Task<> runNoteCardAction(TaskListView *view, ts::Container &container, RowHandle card, Note note,
                                QString key, QRect anchor, QString selectionListKey)
{
    if (!stillShown(card))
        co_return;
    ts::Container *held = &container;
    // Taken before the first wait, because `view` must not be touched afterwards unless this token
    // still holds.
    const auto alive = view->lifetime();
    // Mapped now, while the view is known to exist; the popovers anchor in the view's coordinates.
    const QRectF localAnchor(view->mapFromGlobal(anchor.topLeft()), anchor.size());
    if (key == QLatin1String("pin")) {
        co_await guardCardAction(card, container, [held, id = note.id]() {
            return held->notifier(notes::noteMutationsProvider).togglePin(id);
        });
    } else if (key == QLatin1String("move")) {
        QCoro::Task<std::optional<models::MoveDestination>> picking =
            organize::showLocationPopover(view, container, localAnchor, note.areaId, note.projectId);
        const std::optional<models::MoveDestination> picked = co_await std::move(picking);
        // Three separate reasons to stop: the popover was dismissed, the view has gone, or the
        // note left the list while the popover was open.
        if (!picked || !alive || !stillShown(card))
            co_return;
        const models::MoveDestination destination = *picked;
        // This lambda is no coroutine itself: it returns the task of the chosen mutation directly.
        co_await guardCardAction(card, *held, [held, note, destination]() -> QCoro::Task<> {
            notes::NoteMutations &mutations = held->notifier(notes::noteMutationsProvider);
            // The project wins when both are set. Area A without a project calls moveToArea with
            // A; area A with project P calls moveToProject with P; with neither set, moveToProject
            // gets an empty project.
            if (destination.areaId && !destination.projectId)
                return mutations.moveToArea(note, *destination.areaId);
            return mutations.moveToProject(note, destination.projectId);
        });
    } else if (key == QLatin1String("tags")) {
        // The tags as they stand now are handed to the popover as its starting set.
        const QStringList current = tags::tagIdsOfEntity(container, {models::TaggableEntityType::note, note.id});
        co_await tags::showTagsPopover(view, container, note.id, models::TaggableEntityType::note, current,
                                       localAnchor);
    } else if (key == QLatin1String("archive")) {
        co_await archiveNoteWithUndo(view, container, note);
    } else if (key == QLatin1String("unarchive")) {
        co_await unarchiveNote(view, container, note);
    } else if (key == QLatin1String("select")) {
        // An empty key means there is no selection scope, so there is nothing to start.
        if (!selectionListKey.isEmpty())
            container.notifier(tasks::listSelectionProvider).startSelection(selectionListKey, QStringLiteral("note"),
                                                                            note.id);
    } else if (key == QLatin1String("delete")) {
        co_await deleteNoteFromCard(view, container, note);
    }
}

// Copies the notes in the order of the view's items. Rows without a list are skipped before the
// list is compared, so the dereference there is valid.
QList<Note> notesOfList(const TaskListView &view, const RowList &list)
{
    QList<Note> out;
    for (const ListItem &item : view.items())
        if (item.kind == ItemKind::note && item.row.list && *item.row.list == list)
            out.append(*item.note);
    return out;
}

// Turns a key press into the same kind of DropAction that a drag delivers, then applies it through
// applyNoteDrop. Nothing happens for a row that is no note, has no list or cannot be reordered.
void moveNoteBy(TaskListView *view, ts::Container &container, const ListItem &item, int delta)
{
    if (!item.note || !item.row.list || !item.row.reorderable)
        return;
    const RowList &list = *item.row.list;
    const qsizetype at = list.ids.indexOf(item.note->id);
    // Stops at the ends of the section and when the id is not in it. With three ids, the first
    // note going up gives 0 - 1 = -1 and the last going down gives 2 + 1 = 3; both return.
    if (at < 0 || at + delta < 0 || at + delta >= list.ids.size())
        return;
    // The target is a gap counted with the note still in place, so moving down has to pass the
    // note itself and its neighbour. In [a, b, c] with b at 1, up gives 0, before a, and down
    // gives 3, after c; 2 would be the gap right behind b, where it already is.
    const qsizetype target = delta < 0 ? at - 1 : at + 2;
    const std::optional<organize::DropAction> action = organize::DropCoordinator::resolveTaskDrop(
        organize::DragPayload::ofNote(*item.note), organize::PositionSite{list.listKey, target, list.ids});
    if (!action)
        return;
    runCardTask(notes::applyNoteDrop(view, container, *action, *item.note, list.listKey, notesOfList(*view, list)),
        "move");
}

// Sets only the note hooks and leaves the others in `hooks` as they are. The lambdas keep plain
// pointers to the container and the view, so both must outlive the hooks.
void addNoteCardHooks(TaskListHooks &hooks, ts::Container &container, TaskListView *view, QString selectionListKey)
{
    ts::Container *held = &container;
    hooks.noteMenu = [held, view, selectionListKey](const Note &note, RowHandle card, QRect anchor) {
        interaction::haptics::selectionClick();
        const bool scoped = !selectionListKey.isEmpty();
        // The lambda captures nothing and receives its state as parameters: a coroutine copies its
        // parameters into its frame, whereas captures would die with this temporary closure at the
        // first suspension.
        runCardTask([](TaskListView *view, ts::Container *held, RowHandle card, Note note, QRect anchor,
               QString selectionListKey, bool scoped) -> QCoro::Task<> {
                const auto alive = view->lifetime();
                // The menu is placed in window coordinates. The untouched global `anchor` is
                // passed on below, because runNoteCardAction maps it into the view itself.
                const QRectF local(view->window()->mapFromGlobal(anchor.topLeft()), anchor.size());
                QCoro::Task<std::optional<QString>> picking =
                    overlay::showAnchoredMenu(local, view, noteCardMenuOptions(note, scoped));
                const std::optional<QString> picked = co_await std::move(picking);
                // A pick for a card that has gone (its note left the list) is dropped.
                if (!picked || !alive || !stillShown(card))
                    co_return;
                co_await runNoteCardAction(view, *held, card, note, *picked, anchor, selectionListKey);
            }(view, held, card, note, anchor, selectionListKey, scoped),
            "menu");
    };
    hooks.deleteNote = [held, view](const Note &note, RowHandle) { runCardTask(deleteNoteFromCard(view, *held, note), "delete"); };
    // In a list with a selection a hold starts it with this note; elsewhere it opens the menu.
    if (!selectionListKey.isEmpty())
        hooks.noteLongPress = [held, selectionListKey](const Note &note, RowHandle) {
            interaction::haptics::impact();
            held->notifier(tasks::listSelectionProvider).startSelection(selectionListKey, QStringLiteral("note"), note.id);
        };
    // Describes what a swipe will do without doing it. Its two directions must match those in
    // noteSwiped, or the card would show one action and run another.
    hooks.noteSwipeAction = [](const Note &note, bool towardsEnd) -> std::optional<swipe::RowSwipeAction> {
        swipe::RowSwipeAction action;
        if (towardsEnd) {
            action.icon = char32_t(0xEE82);
            action.background = kArchiveSwipeColor;
            action.label = QStringLiteral("Archive");
        } else {
            action.icon = char32_t(0xF2D7);
            action.background = kPinSwipeColor;
            action.label = note.isPinned ? QStringLiteral("Unpin") : QStringLiteral("Pin");
        }
        return action;
    };
    // Archiving handles its own failure and offers Undo, so it runs unguarded; the pin toggle has
    // no handling of its own and goes through guardCardAction.
    hooks.noteSwiped = [held, view](const Note &note, RowHandle card, bool towardsEnd) {
        if (towardsEnd) {
            runCardTask(archiveNoteWithUndo(view, *held, note), "swipe archive");
            return;
        }
        runCardTask(guardCardAction(card, *held,
                            [held, id = note.id]() { return held->notifier(notes::noteMutationsProvider).togglePin(id); }),
            "swipe pin");
    };
    hooks.dropNote = [held, view](const Note &note, const std::any &change, const RowList &list) {
        // The pointer form of any_cast gives null for a different type instead of throwing, so a
        // foreign change is ignored.
        const auto *action = std::any_cast<organize::DropAction>(&change);
        if (!action)
            return;
        runCardTask(notes::applyNoteDrop(view, *held, *action, note, list.listKey, notesOfList(*view, list)), "drop");
    };
}

} // namespace task_lists
