#pragma once
// Writes of one note that are more than a list edit.

#include "app/features/notes/state/note_list_units.h"

#include <QCoroTask>

namespace notes {

class NoteMutations final : public toolkit::state::Notifier<toolkit::state::Nothing> {
public:
    // The version put back on the server; the reply replaces the note in the notes list. Failures
    // are thrown and change nothing here.
    QCoro::Task<Note> restoreVersion(QString noteId, QString versionId);

protected:
    toolkit::state::Nothing build() override { return {}; }
};

extern const toolkit::state::NotifierUnit<NoteMutations> noteMutationsProvider;

} // namespace notes
