#include "app/features/people/ui/people_screen.h"

#include "app/components/menus/ui/sort_menu_button.h"
#include "app/core/storage/list_units.h"
#include "app/features/people/state/people_units.h"
#include "app/features/people/ui/people_actions.h"
#include "app/features/people/ui/people_entry_actions.h"
#include "app/features/people/ui/people_list_view.h"
#include "app/features/task_views/task_views_module.h"
#include "toolkit/async/detached.h"

namespace people {

namespace ts = toolkit::state;
using models::PeopleSortOption;

namespace {

using PeopleSortMenu = menus::SortMenuButton<PeopleSortOption>;

menus::SortOptionSet<PeopleSortOption> peopleSortOptions()
{
    menus::SortOptionSet<PeopleSortOption> options;
    options.groups = {{PeopleSortOption::byOrganization, PeopleSortOption::alphabetical, PeopleSortOption::dateAdded}};
    options.glyph = [](PeopleSortOption option) {
        switch (option) {
        case PeopleSortOption::byOrganization:
            return menus::SortGlyph{0xEF0B};
        case PeopleSortOption::alphabetical:
            return menus::SortGlyph{0xE5D3};
        case PeopleSortOption::dateAdded:
            break;
        }
        return menus::SortGlyph{0xEE2D};
    };
    options.label = [](PeopleSortOption option) {
        switch (option) {
        case PeopleSortOption::byOrganization:
            return QStringLiteral("Organization");
        case PeopleSortOption::alphabetical:
            return QStringLiteral("Name");
        case PeopleSortOption::dateAdded:
            break;
        }
        return QStringLiteral("Date added");
    };
    return options;
}

PeopleSortMenu::Inputs sortInputs(ts::Container &container, PeopleSortOption current)
{
    return {current,
            [&container](PeopleSortOption option) {
                toolkit::async::runDetached(task_views::setPeopleSort(container, option),
                                            QStringLiteral("[PeopleListScreen] sort"));
            },
            QStringLiteral("Sort people"), peopleSortOptions(),
            // Highlighted off the grouped order.
            current != PeopleSortOption::byOrganization, std::nullopt};
}

PeopleListPage::Texts peopleTexts()
{
    PeopleListPage::Texts texts;
    texts.title = QStringLiteral("People");
    texts.loadingLabel = QStringLiteral("people");
    texts.searchLabel = QStringLiteral("Search people");
    texts.searchHint = QStringLiteral("Search people…");
    texts.emptyLine = QStringLiteral("No one yet");
    texts.emptyTitle = QStringLiteral("No people yet");
    texts.emptyText = QStringLiteral("Add the people you work with.");
    texts.emptyIcon = 0xE486;
    texts.emptyIconSize = 64;
    return texts;
}

loading::SkeletonRow personSkeleton()
{
    loading::SkeletonRow row;
    row.leading = loading::SkeletonLeading::circle;
    row.leadingSize = 40;
    row.titleWidth = 150;
    row.subtitleWidth = 100;
    row.padding = QMarginsF(12, 12, 12, 12);
    return row;
}

} // namespace

PeopleListScreen::PeopleListScreen(ts::Container &container, QWidget *parent)
    : PeopleListPage(
          container, peopleTexts(), personSkeleton(),
          [&container](QWidget *parent) -> QWidget * {
              auto *sort = new PeopleSortMenu(sortInputs(container, PeopleSortOption::byOrganization), parent);
              sort->setObjectName(QStringLiteral("peopleSort"));
              return sort;
          },
          new AddPersonRow({}), parent),
      m_watch(container)
{
    setObjectName(QStringLiteral("peopleScreen"));
    list()->setObjectName(QStringLiteral("peopleList"));
    list()->setAccessibleName(QStringLiteral("People"));
    addRow()->setObjectName(QStringLiteral("addPersonRow"));
    addRow()->setAction([this] {
        toolkit::async::runDetached(openNewPersonDialog(this, m_container, std::nullopt),
                                    QStringLiteral("[PeopleListScreen] add"));
    });
    const auto view = [this] { return ActionView{&m_container, m_lifetime.guard()}; };
    list()->onActivate = [this](const PeopleListRow &row) { openPersonPage(m_container, row.person.id); };
    list()->onMenu = [this, view](const PeopleListRow &row, QRectF anchor, bool atRow) {
        toolkit::async::runDetached(
            showPersonRowMenu(view(), atRow ? MenuAnchor::atRow(this, anchor) : MenuAnchor{this, anchor, false},
                              row.person),
            QStringLiteral("[PeopleListScreen] menu"));
    };
    list()->onDelete = [view](const PeopleListRow &row) {
        toolkit::async::runDetached(deletePersonFromRow(view(), row.person), QStringLiteral("[PeopleListScreen] delete"));
    };

    m_watch.on(storage::peopleProvider, [this](const ts::AsyncValue<QList<PersonWithOrg>> &value) {
        m_state = value;
        scheduleRefresh();
    });
    m_watch.on(activePeopleProvider, [this](const QList<PersonWithOrg> &active) {
        m_active = active;
        scheduleRefresh();
    });
    m_watch.on(task_views::peopleSortProvider, [this](const PeopleSortOption &sort) {
        m_sort = sort;
        static_cast<PeopleSortMenu *>(sortButton())->setInputs(sortInputs(m_container, sort));
        scheduleRefresh();
    });
    // Each watch asked as it began listening: that one refresh runs now.
    flushRefresh();
}

PeopleListScreen::~PeopleListScreen() = default;

void PeopleListScreen::refresh()
{
    if (m_state.hasError()) {
        ts::Container *held = &m_container;
        showError(m_state.error()->exception, [held] { held->invalidate(storage::peopleProvider); });
        return;
    }
    // A reload keeps the list, or the failure being retried, until its result arrives.
    if (!m_state.hasValue()) {
        if (shown() != Shown::error)
            showLoading();
        return;
    }
    if (m_active.isEmpty()) {
        showEmpty();
        return;
    }
    const QString countLine = peopleCountLine(m_active.size());
    const QList<PersonWithOrg> shown = peopleMatching(m_active, query());
    if (shown.isEmpty() && !query().isEmpty()) {
        showNoMatch(countLine, noPeopleMatching(query()));
        return;
    }
    // A query that keeps everyone hands back the list itself: the rows already show it.
    if (this->shown() == Shown::list && m_sort == m_listedSort && shown.size() == m_listed.size()
        && shown.constData() == m_listed.constData()) {
        keepList(countLine);
        return;
    }
    m_listed = shown;
    m_listedSort = m_sort;
    showList(countLine, peopleRows(shown, m_sort), false);
}

} // namespace people
