#pragma once
// "/journal": the daily notes as a diary, newest day first under month and day headings, each as
// a preview card; "Jump to a date" opens (and makes on the server) the note of any day from
// 1 January 2000 to today, and the empty journal offers "Write today's entry".

#include "app/features/notes/notes_module.h"
#include "app/features/task_lists/task_lists_module.h"
#include "toolkit/state/watch.h"

#include <QCoroTask>
#include <QWidget>

namespace controls {
class GlyphButton;
}
namespace loading {
class LoadingSpinner;
}
namespace task_lists {
class ListPageHeader;
class TaskListView;
}

namespace notes {

class NoteListBody;

inline const QString kJournalListKey = QStringLiteral("journal");

// "No entries yet", "1 entry", "N entries".
[[nodiscard]] QString journalCountLabel(qsizetype count);
// The month headings, day headings and preview cards (25 ms apart, up to 10 places), or the
// empty state; 80 px at the end.
[[nodiscard]] QList<task_lists::ListItem> journalItems(const QList<JournalDay> &days, const toolkit::time::LocalDate &today,
                                                       bool selecting, const QSet<QString> &selected);

class JournalScreen final : public QWidget {
    Q_OBJECT
public:
    explicit JournalScreen(toolkit::state::Container &container, QWidget *parent = nullptr);
    ~JournalScreen() override;

    [[nodiscard]] task_lists::TaskListView *list() const;
    [[nodiscard]] task_lists::ListPageHeader *header() const { return m_header; }
    [[nodiscard]] QWidget *jumpButton() const;
    [[nodiscard]] bool isBusy() const { return m_busy; }
    [[nodiscard]] QString bodyState() const;
    void flushRebuild();

    void openEntry(const models::Note &entry);
    QCoro::Task<> jumpToDate();
    QCoro::Task<> openDailyNoteFor(toolkit::time::LocalDate day);

private:
    void rebuild();
    void setBusy(bool busy);

    toolkit::state::Container &m_container;
    task_lists::ListPageHeader *m_header = nullptr;
    controls::GlyphButton *m_jump = nullptr;
    loading::LoadingSpinner *m_spinner = nullptr;
    NoteListBody *m_body = nullptr;
    task_lists::TaskListView *m_list = nullptr;
    bool m_busy = false;
    toolkit::async::Lifetime m_lifetime;
    toolkit::state::Watch m_watch; // last
};

} // namespace notes
