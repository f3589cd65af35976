/*
 * Fills the shared list page with organizations: the constructor passes in the texts, skeleton,
 * sort button and add row, then ties row events to actions, nearly all run as detached tasks. Four
 * watches each store their latest value in a member and ask for a refresh. From those members and
 * the search text, refresh() decides what the page shows: failure, loading, empty, no match or the
 * list. The row handlers leave those members alone, so new content comes in through the watches.
 */
#include "app/features/people/ui/organizations_screen.h"

#include "app/components/add_buttons/ui/add_row.h"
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
using models::OrgSortOption;

namespace {

using OrgSortMenu = menus::SortMenuButton<OrgSortOption>;

menus::SortOptionSet<OrgSortOption> orgSortOptions()
{
    menus::SortOptionSet<OrgSortOption> options;
    options.groups = {{OrgSortOption::alphabetical, OrgSortOption::dateAdded}};
    options.glyph = [](OrgSortOption option) {
        // Anything but alphabetical takes the second branch, here and in the label below, so a
        // further option needs its own case in both as well as a place in the groups.
        return option == OrgSortOption::alphabetical ? menus::SortGlyph{0xE5D3} : menus::SortGlyph{0xEE2D};
    };
    options.label = [](OrgSortOption option) {
        return option == OrgSortOption::alphabetical ? QStringLiteral("Name") : QStringLiteral("Date added");
    };
    return options;
}

PeopleListPage::Texts organizationTexts()
{
    PeopleListPage::Texts texts;
    texts.title = QStringLiteral("Organizations");
    texts.loadingLabel = QStringLiteral("organizations");
    texts.searchLabel = QStringLiteral("Search organizations");
    texts.searchHint = QStringLiteral("Search organizations…");
    texts.emptyLine = QStringLiteral("No organizations yet");
    texts.emptyTitle = QStringLiteral("No organizations yet");
    texts.emptyText = QStringLiteral("Add the companies and teams you work with.");
    texts.emptyIcon = 0xEF0B;
    return texts;
}

loading::SkeletonRow organizationSkeleton()
{
    loading::SkeletonRow row;
    row.leading = loading::SkeletonLeading::square;
    row.leadingSize = 40;
    row.titleWidth = 150;
    row.subtitleWidth = 100;
    row.padding = QMarginsF(12, 12, 12, 12);
    return row;
}

} // namespace

// The base is built before the body runs, so the sort factory captures the container argument and
// the add row starts with an empty action. The real action needs the finished page and is set in
// the body.
OrganizationsScreen::OrganizationsScreen(ts::Container &container, QWidget *parent)
    : PeopleListPage(
          container, organizationTexts(), organizationSkeleton(),
          [&container](QWidget *parent) -> QWidget * {
              // Alphabetical is only the starting value; the orgSortProvider watch below puts the
              // current choice in. Picking an option does not touch m_sort here, as m_sort is set
              // in that watch.
              auto *sort = new OrgSortMenu(
                  {OrgSortOption::alphabetical,
                   [&container](OrgSortOption option) {
                       toolkit::async::runDetached(task_views::setOrgSort(container, option),
                                                   QStringLiteral("[OrganizationsScreen] sort"));
                   },
                   QStringLiteral("Sort organizations"), orgSortOptions(), false, std::nullopt},
                  parent);
              sort->setObjectName(QStringLiteral("organizationsSort"));
              return sort;
          },
          new add_buttons::AddRow(QStringLiteral("Add organization"), {}), parent),
      m_watch(container)
{
    setObjectName(QStringLiteral("organizationsScreen"));
    list()->setObjectName(QStringLiteral("organizationsList"));
    list()->setAccessibleName(QStringLiteral("Organizations"));
    addRow()->setObjectName(QStringLiteral("addOrganizationRow"));
    addRow()->setAction([this] {
        toolkit::async::runDetached(openNewOrganizationDialog(this, m_container, m_lifetime.guard()),
                                    QStringLiteral("[OrganizationsScreen] add"));
    });
    // Takes a guard at each call, when an action starts. The handlers capture this lambda by value
    // because the local is gone once the constructor returns.
    const auto view = [this] { return ActionView{&m_container, m_lifetime.guard()}; };
    list()->onActivate = [this](const PeopleListRow &row) { openOrganizationPage(m_container, row.organization.id); };
    list()->onMenu = [this, view](const PeopleListRow &row, QRectF anchor, bool atRow) {
        toolkit::async::runDetached(
            showOrganizationRowMenu(view(), atRow ? MenuAnchor::atRow(this, anchor) : MenuAnchor{this, anchor, false},
                                    row.organization),
            QStringLiteral("[OrganizationsScreen] menu"));
    };
    list()->onDelete = [view](const PeopleListRow &row) {
        toolkit::async::runDetached(deleteOrganizationFromRow(view(), row.organization),
                                    QStringLiteral("[OrganizationsScreen] delete"));
    };
    list()->onReparent = [view](const QString &dragged, const QString &target) {
        toolkit::async::runDetached(reparentOrganizationByDrop(view(), dragged, target),
                                    QStringLiteral("[OrganizationsScreen] drop"));
    };
    list()->onDetach = [view](const QString &dragged) {
        toolkit::async::runDetached(detachOrganizationByDrop(view(), dragged),
                                    QStringLiteral("[OrganizationsScreen] drop"));
    };

    m_watch.on(storage::organizationsProvider, [this](const ts::AsyncValue<QList<Organization>> &value) {
        // The whole AsyncValue is kept, not just its list, because refresh() has to tell a failure
        // from a load still under way.
        m_state = value;
        scheduleRefresh();
    });
    m_watch.on(activeOrganizationsProvider, [this](const QList<Organization> &active) {
        m_active = active;
        scheduleRefresh();
    });
    m_watch.on(peopleCountByOrganizationProvider, [this](const models::CountsByKey &counts) {
        m_counts = counts;
        scheduleRefresh();
    });
    m_watch.on(task_views::orgSortProvider, [this](const OrgSortOption &sort) {
        m_sort = sort;
        // The cast holds because the factory above returns an OrgSortMenu; another type of button
        // there would break it. The inputs are copied and only the current option is replaced, so
        // the callback and the option set stay.
        auto *menu = static_cast<OrgSortMenu *>(sortButton());
        OrgSortMenu::Inputs inputs = menu->inputs();
        inputs.current = sort;
        menu->setInputs(std::move(inputs));
        scheduleRefresh();
    });
    // Each watch asked as it began listening: that one refresh runs now.
    flushRefresh();
}

OrganizationsScreen::~OrganizationsScreen() = default;

void OrganizationsScreen::refresh()
{
    if (m_state.hasError()) {
        // Retrying needs only the container, so the callback captures that pointer and not the
        // page.
        ts::Container *held = &m_container;
        showError(m_state.error()->exception, [held] { held->invalidate(storage::organizationsProvider); });
        return;
    }
    // A reload keeps the list, or the failure being retried, until its result arrives.
    if (!m_state.hasValue()) {
        if (shown() != Shown::error)
            showLoading();
        return;
    }
    // Judged by the active list, not the loaded one: a load that succeeds with nothing active
    // still shows the empty page. This comes before the search is looked at, so typed text does
    // not turn it into a no-match.
    if (m_active.isEmpty()) {
        showEmpty();
        return;
    }
    // Built from all active organizations, not the matches: with 12 active and 3 matching, 12 is
    // passed.
    const QString countLine = organizationCountLine(m_active.size());
    // From here on the local list hides the shown() method used above, so a call to that method
    // has to come before this line.
    const QList<Organization> shown = sortedOrganizations(organizationsMatching(m_active, query()), m_sort);
    m_form = organizationsForm(shown, query());
    if (m_form == OrganizationsForm::noMatch) {
        showNoMatch(countLine, noOrganizationsMatching(query()));
        return;
    }
    showList(countLine, organizationRows(shown, m_form, m_counts), m_form == OrganizationsForm::tree);
}

} // namespace people
