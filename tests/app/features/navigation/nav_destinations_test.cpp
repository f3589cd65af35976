// Which destination a location makes active, what choosing one does, the order the views are
// offered in, and the rows of the drawer and the interim column.
#include "app/components/feedback/state/toast_notifier.h"
#include "app/features/assistant/state/assistant_units.h"
#include "app/features/desktop/state/desktop_units.h"
#include "app/features/navigation/state/destination_units.h"
#include "app/features/navigation/state/nav_destinations.h"
#include "app/features/navigation/state/nav_rows.h"
#include "app/features/navigation/ui/destination_actions.h"
#include "app/features/panels/panels_module.h"
#include "app/features/panels/state/panel_units.h"
#include "tests/app/features/settings/daily_note_switch.h"

#include <gtest/gtest.h>

using namespace navigation;
using D = models::NavDestinationId;

namespace {

// One row of the table below: the destination asked about, where the app is, and whether the two
// belong together. The location is a plain C string converted with fromLatin1 in the test body, so
// keep it to Latin-1 characters.
struct ActiveCase {
    D destination;
    const char *location;
    bool active;
};

class ActiveDestination : public ::testing::TestWithParam<ActiveCase> {};

TEST_P(ActiveDestination, FollowsTheRouteAndWhatLiesBelowIt)
{
    const ActiveCase c = GetParam();
    // The message names the row in words, because gtest prints a struct it has no printer for as
    // raw bytes.
    EXPECT_EQ(isNavDestinationActive(c.destination, QString::fromLatin1(c.location)), c.active)
        << models::enumName(c.destination) << " at " << c.location;
}

// The rows come in pairs around the path boundary. "/notes/abc" lies below "/notes" and counts,
// while "/notesx" merely starts with the same letters and must not, so a bare prefix comparison
// would fail here. Today also answers to "/home", which shares nothing with "/tasks/today".
INSTANTIATE_TEST_SUITE_P(
    Table, ActiveDestination,
    ::testing::Values(ActiveCase{D::today, "/tasks/today", true}, ActiveCase{D::today, "/home", true},
                      ActiveCase{D::today, "/tasks/todayx", false},
                      ActiveCase{D::notes, "/notes/abc", true}, ActiveCase{D::notes, "/notesx", false},
                      ActiveCase{D::settings, "/settings/sidebar", true},
                      ActiveCase{D::settings, "/settingsx", false},
                      ActiveCase{D::inbox, "/tasks/today", false},
                      // Toggles have no route and are never active.
                      ActiveCase{D::scratchPad, "/", false}, ActiveCase{D::aiChat, "/chat", false}));

TEST(ActiveDestinationIndex, IsTheFirstMatchOfTheList)
{
    // The result is a position in this list, not a property of the destination: "/home" belongs to
    // today, which stands second here, so the answer is 1. A location that no listed destination
    // claims gives nullopt rather than a fallback index.
    const QList<D> order{D::inbox, D::today, D::notes};
    EXPECT_EQ(activeDestinationIndex(order, QStringLiteral("/home")), 1);
    EXPECT_EQ(activeDestinationIndex(order, QStringLiteral("/notes/x")), 2);
    EXPECT_EQ(activeDestinationIndex(order, QStringLiteral("/calendar")), std::nullopt);
}

// Being active and being exactly there are different things. At "/notes/abc" notes is active, yet
// choosing it still navigates, which brings the user back from one note to "/notes". In the same
// way "/home" makes today active but choosing today goes to "/tasks/today". The two toggles carry
// a kind of their own and ignore the location.
TEST(DestinationChoice, NavigatesUnlessAlreadyExactlyThere)
{
    using Kind = DestinationChoice::Kind;
    EXPECT_EQ(choiceFor(D::notes, QStringLiteral("/notes")).kind, Kind::nothing);
    EXPECT_EQ(choiceFor(D::notes, QStringLiteral("/notes/abc")),
              (DestinationChoice{Kind::navigate, QStringLiteral("/notes")}));
    EXPECT_EQ(choiceFor(D::today, QStringLiteral("/home")),
              (DestinationChoice{Kind::navigate, QStringLiteral("/tasks/today")}));
    EXPECT_EQ(choiceFor(D::scratchPad, QStringLiteral("/notes")).kind, Kind::toggleScratchPad);
    EXPECT_EQ(choiceFor(D::aiChat, QStringLiteral("/notes")).kind, Kind::toggleAssistant);
}

TEST(DestinationActivation, ScratchPadTwiceShowsThenHidesWithoutNavigating)
{
    toolkit::state::Container container;
    QStringList navigated;
    // Records each route asked for, so that the empty list at the end proves that neither
    // activation navigated.
    const Navigate navigate = [&](const QString &route) { navigated << route; };
    activateDestination(container, D::scratchPad, QStringLiteral("/tasks/today"), navigate);
    EXPECT_TRUE(container.read(desktop::scratchPadVisibilityProvider));
    activateDestination(container, D::scratchPad, QStringLiteral("/tasks/today"), navigate);
    EXPECT_FALSE(container.read(desktop::scratchPadVisibilityProvider));
    EXPECT_TRUE(navigated.isEmpty());
}

TEST(DestinationActivation, TheAssistantGateSaysItIsOffAndOpensNothing)
{
    // The call takes no container, so doing it once up front serves both containers of this test.
    panels::registerModule();
    toolkit::state::Container container;
    // An empty navigate callback is enough, since neither the gate nor the panel toggle goes to a
    // route.
    activateDestination(container, D::aiChat, QStringLiteral("/tasks/today"), {});
    const auto toast = container.read(feedback::currentToastProvider);
    // An ASSERT rather than an EXPECT, because the lines after it read through the optional.
    ASSERT_TRUE(toast.has_value());
    EXPECT_EQ(toast->message(), QStringLiteral("The AI assistant is off. Turn it on in Settings."));
    EXPECT_EQ(toast->tone(), feedback::ToastTone::info);
    EXPECT_EQ(toast->duration(), std::chrono::milliseconds(4000));
    EXPECT_FALSE(container.read(panels::aiPanelProvider));

    // Switched on, the destination toggles the assistant panel through the panel layout.
    toolkit::state::Container available;
    // A second container starts without the toast and the panel state of the first. Reusing the
    // first one would leave its "off" toast in place and spoil the check that switching on shows
    // none.
    available.notifier(assistant::aiEnabledProvider).set(true);
    activateDestination(available, D::aiChat, QStringLiteral("/tasks/today"), {});
    EXPECT_TRUE(available.read(panels::aiPanelProvider));
    EXPECT_FALSE(available.read(feedback::currentToastProvider).has_value());
    activateDestination(available, D::aiChat, QStringLiteral("/tasks/today"), {});
    EXPECT_FALSE(available.read(panels::aiPanelProvider));
}

TEST(ViewOrder, LeavesOutWhatCannotBeShownAndFollowsTheSwitch)
{
    toolkit::state::Container container;
    const QList<D> all = container.read(visibleViewOrderProvider);
    // In a fresh container the assistant is off and daily notes are on, so the visible order is
    // the default list unchanged.
    EXPECT_EQ(all, defaultSidebarDestinations());
    EXPECT_EQ(all.first(), D::inbox);
    EXPECT_FALSE(all.contains(D::aiChat));

    settings_test::switchDailyNotesAsLoaded(container, false);
    // The switch has to settle before the units that depend on it are read again.
    container.flush();
    const QList<D> without = container.read(visibleViewOrderProvider);
    // The assistant was already absent from the order above, so the switch takes out journal alone
    // and 16 views become 15. Adding a view to the defaults changes this number.
    EXPECT_EQ(without.size(), 15);
    EXPECT_FALSE(without.contains(D::journal));
    // The set names the assistant as well, although the default order never contained it: it
    // collects what cannot be shown, not what was removed from the order.
    EXPECT_EQ(container.read(unavailableDestinationsProvider), (QSet<D>{D::journal, D::aiChat}));
}

// ---- rows ----------------------------------------------------------------------------------

NavRowInputs inputsAt(const QString &location)
{
    // Just the location and the views are filled in. Everything else keeps the defaults of
    // NavRowInputs, and a test sets what it is about.
    NavRowInputs inputs;
    inputs.location = location;
    inputs.views = defaultSidebarDestinations();
    return inputs;
}

// Keeps the rows of kind entry in their order, so that an areas placeholder or error row cannot
// shift the checks made by position.
QStringList labelsOf(const QList<NavRow> &rows)
{
    QStringList labels;
    for (const NavRow &row : rows)
        if (row.kind == NavRow::Kind::entry)
            labels << row.label;
    return labels;
}

// Looks at rows of every kind and returns the first with this label, or nullptr. The pointer leads
// into the given list, so the list must outlive it and stay unchanged: pass a named list, never
// the direct result of drawerRows.
const NavRow *rowLabelled(const QList<NavRow> &rows, const QString &label)
{
    for (const NavRow &row : rows)
        if (row.label == label)
            return &row;
    return nullptr;
}

// The system flag matters to the drawer: an area that carries it gets no row.
models::AreaWithProjects area(const QString &id, const QString &name, bool system = false)
{
    models::AreaWithProjects a;
    a.id = id;
    a.name = name;
    a.isSystem = system;
    return a;
}

models::ProjectWithSubprojects project(const QString &id, const QString &name)
{
    models::ProjectWithSubprojects p;
    p.id = id;
    p.name = name;
    return p;
}

TEST(DrawerRows, HiddenSidebarItemsAreSkippedButTodayAndInboxStay)
{
    NavRowInputs inputs = inputsAt(QStringLiteral("/tasks/today"));
    // Three items are hidden but a single one disappears: Tomorrow goes, while Today and Inbox
    // ignore the setting.
    inputs.hiddenSidebarItems = {QStringLiteral("tomorrow"), QStringLiteral("today"), QStringLiteral("inbox")};
    const QStringList labels = labelsOf(drawerRows(inputs, {}));
    EXPECT_FALSE(labels.contains(QStringLiteral("Tomorrow")));
    EXPECT_TRUE(labels.contains(QStringLiteral("Today")));
    EXPECT_TRUE(labels.contains(QStringLiteral("Inbox")));
    // After the views and areas: the fixed entries in their order.
    EXPECT_EQ(labels.mid(labels.size() - 4),
              (QStringList{"Tags", "Scratch Pad", "AI Chat", "Settings"}));
}

TEST(DrawerRows, AreasLoadingFailingAndLoaded)
{
    const NavRowInputs inputs = inputsAt(QStringLiteral("/projects/p1"));
    using Areas = toolkit::state::AsyncValue<QList<models::AreaWithProjects>>;
    // The same inputs are taken through the three states of the areas value, with the rows built
    // anew after each change.
    DrawerAreaInputs areas;
    areas.areas = Areas::loading();
    QList<NavRow> rows = drawerRows(inputs, areas);
    const auto placeholder = std::find_if(rows.cbegin(), rows.cend(), [](const NavRow &row) {
        return row.kind == NavRow::Kind::areasPlaceholder;
    });
    ASSERT_NE(placeholder, rows.cend());
    EXPECT_EQ(placeholder->label, QStringLiteral("your areas"));

    // The error row has to carry the retry action, as a row without it would leave the user no way
    // to load the areas again from here.
    areas.areas = Areas::error(toolkit::state::AsyncError::of(std::make_exception_ptr(std::runtime_error("x"))));
    rows = drawerRows(inputs, areas);
    EXPECT_TRUE(std::any_of(rows.cbegin(), rows.cend(), [](const NavRow &row) {
        return row.kind == NavRow::Kind::areasError && row.action == NavRow::Action::retryAreas;
    }));

    models::AreaWithProjects work = area(QStringLiteral("a1"), QStringLiteral("Work"));
    work.projects = {project(QStringLiteral("p1"), QStringLiteral("Launch")),
                     project(QStringLiteral("p2"), QStringLiteral("Idle"))};
    areas.areas = Areas::data({area(QStringLiteral("s"), QStringLiteral("System"), true), work});
    // Only p1 has a count and a progress. Launch therefore shows the badge {4, 0} and 6 of 10,
    // while Idle, missing from both maps, gets no badge at all instead of a zero.
    areas.projectTaskCounts.counts = {{QStringLiteral("p1"), 4}};
    areas.progress = {{QStringLiteral("p1"), ProjectProgress{6, 10}}};
    // The assignment replaces the list, so iterators and pointers taken from the earlier rows must
    // not be used past this point.
    rows = drawerRows(inputs, areas);
    EXPECT_EQ(rowLabelled(rows, QStringLiteral("System")), nullptr);
    const NavRow *launch = rowLabelled(rows, QStringLiteral("Launch"));
    ASSERT_NE(launch, nullptr);
    EXPECT_TRUE(launch->selected);
    EXPECT_EQ(launch->route, QStringLiteral("/projects/p1"));
    EXPECT_EQ(launch->badge, (NavBadgeCounts{4, 0}));
    EXPECT_EQ(launch->progress, (ProjectProgress{6, 10}));
    EXPECT_EQ(launch->indent, 20);
    const NavRow *idle = rowLabelled(rows, QStringLiteral("Idle"));
    ASSERT_NE(idle, nullptr);
    EXPECT_FALSE(idle->badge.has_value()); // no open tasks, no count
    // Selection stays with the project whose route is open and does not spread to the area around
    // it.
    EXPECT_FALSE(rowLabelled(rows, QStringLiteral("Work"))->selected);
}

TEST(DrawerRows, InTheBarsEditModeOnlyDestinationsOutsideTheBarDrag)
{
    NavRowInputs inputs = inputsAt(QStringLiteral("/tasks/inbox"));
    inputs.editingBar = true;
    // Inbox holds a slot, so its row is marked as in the bar and cannot be dragged in a second
    // time. Calendar and Scratch Pad hold none and can be dragged, the latter although it is a
    // toggle without a route.
    inputs.barSlots = {D::today, D::inbox, D::notes, D::settings};
    const QList<NavRow> rows = drawerRows(inputs, {});
    EXPECT_TRUE(rowLabelled(rows, QStringLiteral("Inbox"))->inBar);
    EXPECT_FALSE(rowLabelled(rows, QStringLiteral("Inbox"))->draggable);
    EXPECT_TRUE(rowLabelled(rows, QStringLiteral("Calendar"))->draggable);
    EXPECT_TRUE(rowLabelled(rows, QStringLiteral("Scratch Pad"))->draggable);
    // A row that is no destination never drags.
    EXPECT_FALSE(rowLabelled(rows, QStringLiteral("Tags"))->draggable);

    // The slots stay filled on purpose: Inbox still holds one, yet its inBar must now be false, so
    // both flags depend on the edit mode and not on the slots alone.
    inputs.editingBar = false;
    for (const NavRow &row : drawerRows(inputs, {}))
        EXPECT_FALSE(row.draggable || row.inBar) << row.label.toStdString();
}

} // namespace
