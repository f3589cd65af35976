#pragma once
// "/filters/<id>": a saved filter's header (its colour, name, summary or count, "Edit filter" or
// for the new filter's draft "Save filter", the view menu) over its tasks and notes, with tabs
// when both kinds show; "unsaved" shows the new filter's draft. Loading, failure and a filter
// that is not there have their own views.

#include "app/components/controls/state/linked_tab_order.h"
#include "app/models/pinned_filter.h"
#include "toolkit/async/lifetime.h"
#include "toolkit/state/watch.h"

#include <QWidget>

class QStackedWidget;
class QPushButton;

namespace controls {
class LinkedItemsTabControl;
}
namespace logo {
class EmptyStateView;
}
namespace structure {
class PageHeader;
}
namespace task_actions {
class SelectionActionBar;
}
namespace task_lists {
class TaskListView;
}

namespace filters {

class FilterResultsScreen final : public QWidget {
    Q_OBJECT
public:
    FilterResultsScreen(toolkit::state::Container &container, QString routeId, QWidget *parent = nullptr);
    ~FilterResultsScreen() override;

    // "loading", "error", "notFound", "nothing" or "results".
    [[nodiscard]] QString shown() const { return m_shown; }
    [[nodiscard]] const std::optional<models::PinnedFilter> &filter() const { return m_filter; }
    [[nodiscard]] structure::PageHeader *header() const { return m_header; }
    [[nodiscard]] controls::LinkedItemsTabControl *tabs() const { return m_tabs; }
    [[nodiscard]] task_lists::TaskListView *list() const { return m_list; }
    [[nodiscard]] QPushButton *actionButton() const { return m_action; }
    [[nodiscard]] controls::ContentTab tab() const { return m_tab; }
    void selectTab(controls::ContentTab tab);
    // The text of the view shown in place of the results or the rows ("Filter not found"…).
    [[nodiscard]] QString emptyTitle() const;
    [[nodiscard]] QString emptyMessage() const;
    // Runs a pending rebuild now.
    void flushRebuild();

private:
    void scheduleRebuild();
    void rebuild();
    void rebuildResults();
    void setHeader();
    void showEmpty(const QString &title, const std::optional<QString> &message, bool goToday);
    void placeNotice(const QString &title, const std::optional<QString> &message);
    void runAction();
    void syncSelectionBar(const QStringList &ids, bool notes);

    toolkit::state::Container &m_container;
    QString m_routeId;
    QString m_listKey;
    std::optional<models::PinnedFilter> m_filter;
    controls::ContentTab m_tab = controls::ContentTab::tasks;
    QString m_shown;
    structure::PageHeader *m_header = nullptr;
    QPushButton *m_action = nullptr;
    controls::LinkedItemsTabControl *m_tabs = nullptr;
    QStackedWidget *m_stack = nullptr;
    QWidget *m_loading = nullptr;
    QWidget *m_error = nullptr;
    logo::EmptyStateView *m_empty = nullptr;
    QWidget *m_results = nullptr;
    task_lists::TaskListView *m_list = nullptr;
    task_actions::SelectionActionBar *m_bar = nullptr;
    QString m_noticeTitle;
    std::optional<QString> m_noticeMessage;
    bool m_rebuildPending = false;
    toolkit::async::Lifetime m_lifetime;
    toolkit::state::Watch m_watch;       // the filter list or the draft
    toolkit::state::Watch m_resultWatch; // what the shown filter's results read; last
};

} // namespace filters
