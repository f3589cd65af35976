#include "app/features/notes/state/note_mutations.h"

#include "app/core/repositories/repository_units.h"

namespace notes {

QCoro::Task<Note> NoteMutations::restoreVersion(QString noteId, QString versionId)
{
    const auto guard = lifetime();
    auto repository = ref().read(repositories::noteRepositoryProvider);
    QCoro::Task<Note> restoring = repository->restoreNoteVersion(noteId, versionId);
    Note restored = co_await std::move(restoring);
    if (guard && ref().container().exists(notesProvider))
        ref().notifier(notesProvider).replaceNote(restored);
    co_return restored;
}

const toolkit::state::NotifierUnit<NoteMutations> noteMutationsProvider{
    QStringLiteral("noteMutationsProvider"), toolkit::state::Life::Kept};

} // namespace notes
