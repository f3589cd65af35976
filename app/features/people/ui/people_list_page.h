#pragma once
// What the organizations and people screens stand on alike, in the page body frame at 720 px:
// the header with its count line, the search toggle and the sort button; the search field under
// it; the screen's "Add" row; then the loading rows, the error view with its retry, the empty
// state, the no-match line or the painted list, the last two pulling to refresh. The search lives
// as long as the screen: showing it focuses the field 200 ms later, hiding it empties it.

#include "app/features/people/state/people_list_rules.h"
#include "app/components/loading/state/skeleton_layout.h"
#include "toolkit/async/lifetime.h"
#include "toolkit/state/state.h"
#include "toolkit/time/clock.h"

#include <QWidget>

#include <exception>
#include <functional>

class QStackedWidget;

namespace add_buttons {
class AddRow;
}
namespace controls {
class SquareIconToggle;
}
namespace logo {
class EmptyStateView;
}
namespace overlay {
class AppSearchField;
}
namespace structure {
class PageBodyFrame;
class PageHeader;
}
namespace theme {
class TextLabel;
}

namespace people {

class PeopleListView;

class PeopleListPage : public QWidget {
    Q_OBJECT
public:
    enum class Shown { loading, error, empty, noMatch, list };

    struct Texts {
        QString title;          // "Organizations"
        QString loadingLabel;   // "organizations": heard as "Loading organizations"
        QString searchLabel;    // "Search organizations"
        QString searchHint;     // "Search organizations…"
        QString emptyLine;      // the header's line without any
        QString emptyTitle;
        QString emptyText;
        int emptyIconSize = 48;
        char32_t emptyIcon = 0;
    };

    ~PeopleListPage() override;

    [[nodiscard]] Shown shown() const { return m_shown; }
    [[nodiscard]] structure::PageHeader *header() const { return m_header; }
    [[nodiscard]] controls::SquareIconToggle *searchToggle() const { return m_toggle; }
    [[nodiscard]] overlay::AppSearchField *searchField() const { return m_search; }
    [[nodiscard]] add_buttons::AddRow *addRow() const { return m_addRow; }
    [[nodiscard]] PeopleListView *list() const { return m_list; }
    [[nodiscard]] QWidget *sortButton() const { return m_sort; }
    [[nodiscard]] theme::TextLabel *noMatchLabel() const { return m_noMatchText; }
    [[nodiscard]] logo::EmptyStateView *emptyState() const { return m_empty; }
    [[nodiscard]] structure::PageBodyFrame *frame() const { return m_frame; }

    [[nodiscard]] bool isSearchShown() const { return m_searchShown; }
    // The search text as typed.
    [[nodiscard]] const QString &query() const { return m_query; }
    void toggleSearch();
    // As typing it in the field does.
    void setQuery(const QString &text);
    // The refresh the watches asked for, run now rather than when the event loop turns.
    void flushRefresh();

protected:
    PeopleListPage(toolkit::state::Container &container, Texts texts, loading::SkeletonRow skeletonRow,
                   std::function<QWidget *(QWidget *parent)> makeSort, add_buttons::AddRow *addRow,
                   QWidget *parent = nullptr);

    // Rebuilt on every change of what the screen shows.
    virtual void refresh() = 0;
    // What a watched unit's change asks for: one change reaches the list, its derived lists and
    // counts, so one refresh runs for all of them once the event loop turns.
    void scheduleRefresh();

    void showLoading();
    void showError(const std::exception_ptr &error, std::function<void()> retry);
    void showEmpty();
    void showNoMatch(const QString &countLine, const QString &text);
    void showList(const QString &countLine, QList<PeopleListRow> rows, bool draggable);
    // The list as it shows, its rows kept (they stand for the same records in the same order).
    void keepList(const QString &countLine);

    toolkit::state::Container &m_container;
    toolkit::async::Lifetime m_lifetime;

private:
    void setChrome(bool listShown, const QString &line);

    Texts m_texts;
    structure::PageBodyFrame *m_frame = nullptr;
    structure::PageHeader *m_header = nullptr;
    QWidget *m_actions = nullptr;
    controls::SquareIconToggle *m_toggle = nullptr;
    QWidget *m_sort = nullptr;
    overlay::AppSearchField *m_search = nullptr;
    add_buttons::AddRow *m_addRow = nullptr;
    QStackedWidget *m_stack = nullptr;
    QWidget *m_loading = nullptr;
    QWidget *m_errorPage = nullptr;
    QWidget *m_errorContent = nullptr;
    QWidget *m_emptyPage = nullptr;
    logo::EmptyStateView *m_empty = nullptr;
    QWidget *m_noMatch = nullptr;
    theme::TextLabel *m_noMatchText = nullptr;
    QWidget *m_listPage = nullptr;
    PeopleListView *m_list = nullptr;
    Shown m_shown = Shown::loading;
    bool m_searchShown = false;
    bool m_refreshPending = false;
    QString m_query;
    toolkit::time::Timer m_focusLater;
};

} // namespace people
