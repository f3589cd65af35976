#pragma once
// The notes list's empty state for its filter: "No notes yet" with "Create note" under `all`;
// otherwise what is empty and "Clear filter".

#include "app/features/notes/state/note_filter.h"

#include <QWidget>

namespace notes {

struct NotesEmptyWords {
    QString title;
    std::optional<QString> subtitle;
    QString button;
};
[[nodiscard]] NotesEmptyWords notesEmptyWords(const NotesFilter &filter);

// `createNote`: what "Create note" opens (the composer for a note).
[[nodiscard]] QWidget *makeNotesEmptyState(toolkit::state::Container &container, const NotesFilter &filter,
                                           std::function<void()> createNote);

} // namespace notes
