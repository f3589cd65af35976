#pragma once
// The body both note screens stand on: the loading rows, the error view with its retry, or the
// painted list of note cards in a 720 px column that pulls to refresh; the list's selection
// (modifier clicks, Ctrl+A, Escape) and its bar of note bulk actions standing in for the header;
// and the cards' own actions.

#include "app/components/loading/state/skeleton_layout.h"
#include "app/features/task_lists/task_lists_module.h"

#include <QWidget>

#include <memory>

class QStackedLayout;
class QVBoxLayout;

namespace structure {
class PageBodyFrame;
}
namespace task_lists {
class DecorIndex;
}
namespace task_actions {
class SelectionActionBar;
}

namespace notes {

// A note card's loading row: three bars, the title across the card, then 200 and 80 px lines.
[[nodiscard]] loading::SkeletonRow noteCardSkeleton();

// The screen's page body, a centred column as wide as the list's, for the header and the body:
// the header stands over the list's column at every window width. The screen sets the list as
// the frame's page scroll once it has made its body.
[[nodiscard]] structure::PageBodyFrame *noteScreenFrame(toolkit::state::Container &container, QWidget *screen);
[[nodiscard]] QVBoxLayout *noteScreenColumn(const structure::PageBodyFrame *frame);

class NoteListBody final : public QWidget {
public:
    // `label` names the loading rows for assistive technology.
    NoteListBody(toolkit::state::Container &container, QString listKey, const QString &label,
                 const QString &listName, QWidget *parent = nullptr);
    ~NoteListBody() override;

    [[nodiscard]] task_lists::TaskListView *list() const { return m_list; }
    [[nodiscard]] task_actions::SelectionActionBar *selectionBar() const { return m_bar; }
    // "loading", "error" or "list".
    [[nodiscard]] const QString &state() const { return m_state; }
    [[nodiscard]] const QStringList &orderedIds() const { return m_orderedIds; }

    // The hooks every note list has; the screen adds its own before setting them.
    [[nodiscard]] task_lists::TaskListHooks hooks();
    // Follows the notes list's state; true when the list shows.
    bool syncState();
    // A new build of the list: its ids in order, the rows' surroundings looked up again.
    void beginItems(QStringList orderedIds);
    // In selection mode the bar stands in place of `header`, in the header's column.
    void syncSelection(QWidget *header, bool selecting);
    [[nodiscard]] std::optional<QSet<QString>> selectedIds() const;
    // The screen's build, run at the end of the turn that changed a unit, once however many did.
    void setRebuild(std::function<void()> rebuild) { m_rebuild = std::move(rebuild); }
    void scheduleRebuild();
    // Runs a pending build now.
    void flushRebuild();

private:
    void show(const QString &state);

    toolkit::state::Container &m_container;
    QString m_listKey;
    QStackedLayout *m_stack;
    QWidget *m_loading;
    task_lists::TaskListView *m_list;
    QWidget *m_listPage;
    QWidget *m_error = nullptr;
    task_actions::SelectionActionBar *m_bar = nullptr;
    QString m_state;
    QStringList m_orderedIds;
    std::shared_ptr<task_lists::DecorIndex> m_decor;
    std::function<void()> m_rebuild;
    bool m_rebuildPending = false;
};

} // namespace notes
