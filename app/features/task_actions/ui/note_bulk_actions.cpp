/*
 * Builds the list of bulk actions for selected notes, each a callback that takes the selected ids
 * and returns the task doing the work. Pin, archive and delete go straight to the bulk operations
 * unit, while a move first waits for the destination picker.
 */
#include "app/features/task_actions/ui/note_bulk_actions.h"

#include "app/components/theme/ui/app_colors.h"
#include "app/features/task_actions/state/note_bulk_operations.h"
#include "app/features/task_actions/ui/task_row_actions.h"
#include "app/features/task_actions/ui/task_action_glyphs.h"

#include <QPointer>

namespace task_actions {

using toolkit::state::Container;

namespace {

constexpr char32_t kPinGlyph = 0xF00C9; // push_pin

// Key and ids are taken by value because the coroutine outlasts the call that starts it. The guard
// is taken before the picker opens, as bulk is a reference that may no longer be valid when the
// user has chosen; a dismissed picker moves nothing.
QCoro::Task<> bulkNoteMove(QPointer<QWidget> context, Container *container, QString listKey, QStringList ids)
{
    NoteBulkOperations &bulk = container->notifier(noteBulkOperationsProvider);
    const auto guard = bulk.lifetime();
    QCoro::Task<std::optional<models::MoveDestination>> picking = showMoveToMenu(context, *container);
    const std::optional<models::MoveDestination> destination = co_await std::move(picking);
    if (!destination || !guard)
        co_return;
    QCoro::Task<> moving = bulk.moveNotes(listKey, ids, *destination);
    co_await std::move(moving);
}

} // namespace

// The callbacks keep the container by pointer, so it must outlive the returned list; the widget is
// held through a QPointer, which turns null if the screen goes first.
QList<BulkAction> noteBulkActions(Container &container, QWidget *context, const QString &listKey)
{
    Container *held = &container;
    const QPointer<QWidget> screen(context);
    QList<BulkAction> actions;
    actions.push_back({kPinGlyph, QStringLiteral("Toggle pin"), std::nullopt, [held](QRectF, QStringList ids) {
                           return held->notifier(noteBulkOperationsProvider).togglePins(ids);
                       }});
    actions.push_back({glyph::move, QStringLiteral("Move"), std::nullopt,
                       [screen, held, listKey](QRectF, QStringList ids) {
                           return bulkNoteMove(screen, held, listKey, std::move(ids));
                       }});
    actions.push_back({glyph::archived, QStringLiteral("Archive"), std::nullopt,
                       [held, listKey](QRectF, QStringList ids) {
                           return held->notifier(noteBulkOperationsProvider).archiveNotes(listKey, ids);
                       }});
    // The accent colour is read while the list is being built, not when the action runs.
    actions.push_back({glyph::deleteTask, QStringLiteral("Delete"), theme::appColorsOf(context).accent,
                       [held, listKey](QRectF, QStringList ids) {
                           return held->notifier(noteBulkOperationsProvider).deleteNotes(listKey, ids);
                       }});
    return actions;
}

} // namespace task_actions
