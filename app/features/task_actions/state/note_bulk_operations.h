#pragma once
// The bulk actions over the selected notes of a list: one note write per id, all at once, each
// with its own optimistic change; the outcome in one toast. Undo of a delete brings the notes
// that went through back under their own ids.

#include "app/models/note.h"
#include "app/models/view_state_values.h"
#include "toolkit/state/state.h"

#include <QCoroTask>
#include <QHash>
#include <QStringList>

namespace task_actions {

class NoteBulkOperations final : public toolkit::state::Notifier<toolkit::state::Nothing> {
public:
    // The selection stays on; failures are reported with "pin".
    QCoro::Task<> togglePins(QStringList ids);
    // An area alone files each note there; a project or the Inbox (neither) takes each note out
    // of its area. The list leaves selection mode.
    QCoro::Task<> moveNotes(QString listKey, QStringList ids, models::MoveDestination destination);
    QCoro::Task<> archiveNotes(QString listKey, QStringList ids);
    // "2 of 3 notes deleted" with Undo for 6 seconds; the list leaves selection mode.
    QCoro::Task<> deleteNotes(QString listKey, QStringList ids);
    // Each deleted note that was remembered comes back under its own id; a partial failure fails
    // with "1 of 2 notes could not be restored. Try again.".
    QCoro::Task<> restoreDeletedNotes(QHash<QString, models::Note> deleted, QStringList succeeded);

protected:
    toolkit::state::Nothing build() override { return {}; }
};

extern const toolkit::state::NotifierUnit<NoteBulkOperations> noteBulkOperationsProvider;

} // namespace task_actions
