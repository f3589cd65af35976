#pragma once
// "/notes": every active note under the filter chips, pinned ones first, each section sorted by
// the view's sort, in a 720 px column; "Add note", drag to reorder or to move, multi-selection
// with the note bulk actions, and the loading rows or the error view with its retry while the
// notes list is not there.

#include "app/features/notes/notes_module.h"
#include "app/features/task_lists/task_lists_module.h"
#include "toolkit/async/lifetime.h"
#include "toolkit/state/watch.h"

#include <QCoroTask>
#include <QWidget>

namespace task_lists {
class ListPageHeader;
class TaskListView;
}
namespace task_actions {
class SelectionActionBar;
}

namespace notes {

class NoteListBody;
class NotesFilterBar;

inline const QString kNotesViewKey = QStringLiteral("notes");

struct NotesScreenInputs {
    QList<models::Note> pinned;   // sorted
    QList<models::Note> unpinned; // sorted
    bool selecting = false;
    QSet<QString> selected;
    bool dailyEntry = false;
};
// The list's items: the chips, the daily note entry, "Add note", the "Pinned" and "Notes"
// sections with their gaps (none while selecting), or the empty state; 80 px at the end.
[[nodiscard]] QList<task_lists::ListItem> notesScreenItems(NotesScreenInputs inputs);

class NotesScreen final : public QWidget {
    Q_OBJECT
public:
    explicit NotesScreen(toolkit::state::Container &container, QWidget *parent = nullptr);
    ~NotesScreen() override;

    [[nodiscard]] task_lists::TaskListView *list() const;
    [[nodiscard]] task_lists::ListPageHeader *header() const { return m_header; }
    [[nodiscard]] NotesFilterBar *filterBar() const { return m_filters; }
    [[nodiscard]] task_actions::SelectionActionBar *selectionBar() const;
    [[nodiscard]] QWidget *saveFilterButton() const { return m_saveFilter; }
    [[nodiscard]] QWidget *sortMenu() const { return m_sort; }
    // "loading", "error" or "list".
    [[nodiscard]] QString bodyState() const;
    void flushRebuild();
    QCoro::Task<> refresh();

private:
    void rebuild();
    // The empty state's "Create note": the created note's page.
    QCoro::Task<> createFromEmptyState();
    void syncHeader(int total, const NotesFilter &filter);
    // The filter editor for a new filter, begun from `from` when given ("Save as filter"); the
    // conditions it closes with, applied or saved, become the notes' custom filter.
    QCoro::Task<> filterThroughEditor(std::optional<NotesFilter> from);

    toolkit::state::Container &m_container;
    task_lists::ListPageHeader *m_header = nullptr;
    QWidget *m_saveFilter = nullptr;
    QWidget *m_sort = nullptr;
    NotesFilterBar *m_filters = nullptr;
    NoteListBody *m_body = nullptr;
    task_lists::TaskListView *m_list = nullptr;
    std::optional<NotesFilter> m_emptyFor;
    toolkit::async::Lifetime m_lifetime;
    toolkit::state::Watch m_watch; // last
};

} // namespace notes
