// What the sidebar shows and what its rows mean: the pinned group and the views under the
// configuration, selection by route, the badges and drop specs of the destinations, the tree with
// its counts, rings, folds and slots, favourites, filters and tags, and the "Go to…" list.
#include "app/features/desktop/state/hotkey_preset.h"
#include "app/features/favorites/state/favorite_mark.h"
#include "app/features/navigation/state/destination_units.h"
#include "app/features/navigation/state/nav_destinations.h"
#include "app/features/sidebar/state/sidebar_rows.h"
#include "app/features/sidebar/state/sidebar_rules.h"

#include <gtest/gtest.h>

using namespace sidebar;
using D = models::NavDestinationId;
using Order = QList<D>;
using toolkit::time::LocalDate;

namespace {

// The plain case which the tests change one field at a time: default configuration and order, no
// tasks, tags, filters or favourites.
SidebarInputs inputs(QString location = QStringLiteral("/tasks/inbox"))
{
    SidebarInputs in;
    in.location = std::move(location);
    in.config = SidebarConfig::defaults();
    in.order = navigation::defaultSidebarDestinations();
    // The last day of a month, so that a "tomorrow" worked out from it has to cross into February.
    in.today = LocalDate(2025, 1, 31);
    // Loaded and empty, which is not the same as loading or failed: those two states put a row of
    // their own into the tree.
    in.areas = toolkit::state::AsyncValue<QList<models::AreaWithProjects>>::data({});
    return in;
}

QList<D> destinationsIn(const QList<SidebarRow> &rows, std::optional<SidebarSection> section)
{
    // Passing no section asks for the pinned group, because two empty optionals compare equal and
    // a row of a section does not match.
    QList<D> out;
    for (const SidebarRow &row : rows)
        if (row.kind == RowKind::destination && row.section == section)
            out.append(*row.destination);
    return out;
}

const SidebarRow *rowKeyed(const QList<SidebarRow> &rows, const QString &key)
{
    // Gives a pointer into the list, so a row from a temporary list may be used only within the
    // same statement. A missing key gives null, which callers check where the row is in doubt.
    for (const SidebarRow &row : rows)
        if (row.key == key)
            return &row;
    return nullptr;
}

QStringList keysOf(const QList<SidebarRow> &rows, RowKind kind)
{
    // The keys come in the order of the rows, so comparing them checks the order as well as the
    // presence.
    QStringList keys;
    for (const SidebarRow &row : rows)
        if (row.kind == kind)
            keys.append(row.key);
    return keys;
}

models::Project project(const QString &id, qint64 order, std::optional<QString> parent = std::nullopt,
                        bool archived = false)
{
    models::Project p;
    p.id = id;
    p.name = id.toUpper();
    p.sortOrder = order;
    p.parentProjectId = std::move(parent);
    // The date itself plays no part in the tests; having one is what marks the project as
    // archived.
    if (archived)
        p.archivedAt = toolkit::time::Timestamp::utc(2024, 1, 1);
    return p;
}

models::AreaWithProjects area(const QString &id, QList<models::ProjectWithSubprojects> projects = {},
                              bool system = false)
{
    models::AreaWithProjects a;
    a.id = id;
    // The name is the id in capitals, so a label such as "A1" in an accessible name can be traced
    // back to its area.
    a.name = id.toUpper();
    a.isSystem = system;
    a.projects = std::move(projects);
    return a;
}

models::ProjectWithSubprojects treeProject(const QString &id, const QString &areaId, QList<models::Project> subs = {})
{
    models::ProjectWithSubprojects p;
    p.id = id;
    p.name = id.toUpper();
    p.areaId = areaId;
    p.subprojects = std::move(subs);
    return p;
}

// ---- destinations ----------------------------------------------------------------------------

TEST(SidebarDestinations, PinnedGroupAndViewsFollowTheOrderAndTheConfiguration)
{
    SidebarInputs in = inputs();
    EXPECT_EQ(destinationsIn(sidebarRows(in), std::nullopt), (Order{D::inbox, D::today, D::tomorrow, D::next7Days}));
    EXPECT_EQ(destinationsIn(sidebarRows(in), SidebarSection::views), (Order{D::someday, D::completed, D::journal}));

    in.config.items[SidebarItem::tomorrow] = false;
    in.config.items[SidebarItem::calendar] = true;
    const QList<SidebarRow> rows = sidebarRows(in);
    EXPECT_EQ(destinationsIn(rows, std::nullopt), (Order{D::inbox, D::today, D::next7Days}));
    // Calendar takes its place ahead of "someday" by the order of destinations, not at the end
    // where a newly shown item might be expected.
    EXPECT_EQ(destinationsIn(rows, SidebarSection::views), (Order{D::calendar, D::someday, D::completed, D::journal}));

    // Inbox and Today have no item to hide them by; "Views" stays with nothing in it.
    for (auto it = in.config.items.begin(); it != in.config.items.end(); ++it)
        it.value() = false;
    // With each item switched off, whatever is left has no switch. The tags section loses its
    // header, while the filters section is gone as well, being empty and switched off.
    const QList<SidebarRow> bare = sidebarRows(in);
    EXPECT_EQ(destinationsIn(bare, std::nullopt), (Order{D::inbox, D::today}));
    EXPECT_TRUE(destinationsIn(bare, SidebarSection::views).isEmpty());
    EXPECT_TRUE(rowKeyed(bare, QStringLiteral("header:views")));
    EXPECT_FALSE(rowKeyed(bare, QStringLiteral("header:filters"))) << "saved filters hidden without a trace";
    EXPECT_FALSE(rowKeyed(bare, QStringLiteral("header:tags"))) << "the tags section hidden with its item";
}

// The route matches at a slash: "/tasks/today/x" lies below Today, while "/tasks/todayX" merely
// starts with the same letters. "/home" is a second address of Today.
struct SelectionCase {
    const char *location;
    D destination;
    bool selected;
};

class DestinationSelection : public ::testing::TestWithParam<SelectionCase> {};

TEST_P(DestinationSelection, ByRouteOrBelowIt)
{
    const SelectionCase c = GetParam();
    const QList<SidebarRow> rows = sidebarRows(inputs(QString::fromLatin1(c.location)));
    // Row keys are made of a prefix and the name of the value, for example "dest:today". A
    // destination hidden by default would have no row, and the assertion below would say so.
    const SidebarRow *row = rowKeyed(rows, QStringLiteral("dest:") + models::enumNameText(c.destination));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->selected, c.selected) << c.location;
}

INSTANTIATE_TEST_SUITE_P(Table, DestinationSelection,
                         ::testing::Values(SelectionCase{"/tasks/today", D::today, true},
                                           SelectionCase{"/home", D::today, true},
                                           SelectionCase{"/tasks/today/x", D::today, true},
                                           SelectionCase{"/tasks/todayX", D::today, false},
                                           SelectionCase{"/tasks/inbox", D::today, false},
                                           SelectionCase{"/journal/2025-01-01", D::journal, true}));

TEST(SidebarDestinations, TodaysBadgeNeedsDueTasksAndCarriesTheOverdueOnes)
{
    // Stands in for the container: navBadgeCounts asks for units through a reader, and the address
    // of the unit tells the two numbers apart. No store or server is needed.
    const auto badge = [](int today, int overdue) {
        return navigation::navBadgeCounts(
            [&](const toolkit::state::ComputedUnit<int> &unit) {
                return &unit == &navigation::overdueCountProvider ? overdue : today;
            },
            D::today);
    };
    // Two overdue tasks alone give no badge. With three due today the badge is 3 and carries the 2
    // along.
    EXPECT_EQ(badge(0, 2), std::nullopt);
    EXPECT_EQ(badge(3, 2), (navigation::NavBadgeCounts{3, 2}));

    SidebarInputs in = inputs();
    in.badges.badges.insert(D::today, navigation::NavBadgeCounts{3, 2});
    const auto rows = sidebarRows(in);
    const SidebarRow *today = rowKeyed(rows, QStringLiteral("dest:today"));
    ASSERT_TRUE(today && today->badge);
    EXPECT_EQ(destinationAccessibleName(*today), QStringLiteral("Today, 3 items, 2 overdue"));
}

TEST(SidebarDestinations, DropSpecsOfInboxTodayAndTomorrow)
{
    const LocalDate lastOfJanuary(2025, 1, 31);
    // The day after 31 January is 1 February, and the next case crosses the year from 31 December
    // 2024 to 1 January 2025. Adding one to the day number would fail in both.
    EXPECT_EQ(destinationDropSpec(D::tomorrow, lastOfJanuary),
              organize::DropSite{organize::DateSite{LocalDate(2025, 2, 1)}});
    EXPECT_EQ(destinationDropSpec(D::tomorrow, LocalDate(2024, 12, 31)),
              organize::DropSite{organize::DateSite{LocalDate(2025, 1, 1)}});
    EXPECT_EQ(destinationDropSpec(D::today, lastOfJanuary), organize::DropSite{organize::DateSite{lastOfJanuary}});
    const auto inbox = destinationDropSpec(D::inbox, lastOfJanuary);
    ASSERT_TRUE(inbox);
    // The inbox is a target and not a date, so the variant holds a TargetSite. Its index is empty:
    // the drop names the list but no place in it.
    const auto *site = std::get_if<organize::TargetSite>(&*inbox);
    ASSERT_TRUE(site);
    EXPECT_TRUE(site->target.as<models::DropTarget::Inbox>());
    EXPECT_FALSE(site->index);
    // No value means the row takes no drop, since a span of seven days does not name one date.
    EXPECT_EQ(destinationDropSpec(D::next7Days, lastOfJanuary), std::nullopt);
    EXPECT_EQ(destinationDropSpec(D::notes, lastOfJanuary), std::nullopt);
}

TEST(SidebarTexts, CountSummaryAndShortcutLabels)
{
    EXPECT_EQ(taskCountSummary(1, 0), QStringLiteral("1 item"));
    EXPECT_EQ(taskCountSummary(3, 0), QStringLiteral("3 items"));
    EXPECT_EQ(taskCountSummary(3, 2), QStringLiteral("3 items, 2 overdue"));

    using M = desktop::HotkeyModifier;
    const desktop::HotkeyPreset space = desktop::scratchPadHotkeyPresets().first();
    EXPECT_EQ(desktop::shortcutLabel(space), QStringLiteral("Ctrl+Shift+Space"));
    // The second argument chooses the symbols for the modifiers instead of words. The key itself,
    // here "Space", is spelled the same either way.
    EXPECT_EQ(desktop::keyCapLabels(space, true),
              (QList<QString>{QStringLiteral("\u2303"), QStringLiteral("\u21E7"), QStringLiteral("Space")}));
    const desktop::HotkeyPreset meta{{M::meta}, 0x37, QStringLiteral(".")};
    EXPECT_EQ(desktop::keyCapLabels(meta), (QList<QString>{QStringLiteral("Win"), QStringLiteral(".")}));
    EXPECT_EQ(desktop::keyCapLabels(meta, true).first(), QStringLiteral("\u2318"));
    // Without modifiers the label is the key alone, with no leading plus sign.
    EXPECT_EQ(desktop::shortcutLabel(desktop::HotkeyPreset{{}, 0x37, QStringLiteral(".")}), QStringLiteral("."));
}

TEST(SidebarTexts, DestinationOfRouteTakesPrimaryRoutesOnly)
{
    EXPECT_EQ(navigation::destinationOfRoute(QStringLiteral("/tasks/today")), D::today);
    // Stricter than the selection of a row: "/home" selects Today in the sidebar but is not the
    // route that Today owns, so this lookup finds nothing.
    EXPECT_EQ(navigation::destinationOfRoute(QStringLiteral("/home")), std::nullopt);
    EXPECT_EQ(navigation::destinationOfRoute(QStringLiteral("/areas/a1")), std::nullopt);
    EXPECT_EQ(navigation::lookOf(D::memories).description, QStringLiteral("Notes & moments from this day in past years"));
}

// ---- tree ---------------------------------------------------------------------------------------

TEST(SidebarTree, RingShowsTheDoneShareUpToTwoThirds)
{
    // An unfinished ring stops at two thirds, so 9 of 10 looks the same as 2 of 3 and only a
    // finished project closes the ring. Below the limit the true share shows, as with 1 of 4.
    EXPECT_DOUBLE_EQ(ringFraction(9, 10), 2.0 / 3.0);
    EXPECT_DOUBLE_EQ(ringFraction(10, 10), 1.0);
    // A project without tasks has nothing to divide by and gives an empty ring, not a full one.
    EXPECT_DOUBLE_EQ(ringFraction(0, 0), 0.0);
    EXPECT_DOUBLE_EQ(ringFraction(1, 4), 0.25);
    EXPECT_DOUBLE_EQ(ringFraction(2, 3), 2.0 / 3.0);
}

TEST(SidebarTree, AreaSlotsReorderAndRefuseWhatIsNotTheirs)
{
    SidebarInputs in = inputs();
    in.areas = toolkit::state::AsyncValue<QList<models::AreaWithProjects>>::data(
        {area("a1", {treeProject("p1", "a1"), treeProject("p2", "a1")}), area("sys", {}, true), area("a2"), area("a3")});
    // The system area lies between a1 and a2 in the input but gets no row. Slot numbers follow the
    // visible areas, so three of them have the slots 0 to 3.
    const QList<SidebarRow> rows = sidebarRows(in);
    EXPECT_EQ(keysOf(rows, RowKind::area), (QStringList{"area:a1", "area:a2", "area:a3"})) << "system areas get no node";

    const auto slot = [&](const QString &key) {
        const SidebarRow *row = rowKeyed(rows, key);
        EXPECT_TRUE(row) << key.toStdString();
        // A missing key has already failed the test at this point. The empty row lets the
        // remaining checks run instead of following a null pointer.
        return row ? *row : SidebarRow();
    };
    // Slot 3 lies below the last area and is counted with a1 still in place. Lifting a1 out leaves
    // a2 and a3, and a1 goes behind them.
    EXPECT_EQ(treeDropOrder(slot("slot:area::3"), TreeLevel::area, "a1"), (QStringList{"a2", "a3", "a1"}));
    // Slots 0 and 1 both border a1, so the order would not change. No value spares the caller a
    // write that does nothing.
    EXPECT_EQ(treeDropOrder(slot("slot:area::0"), TreeLevel::area, "a1"), std::nullopt) << "right above itself";
    EXPECT_EQ(treeDropOrder(slot("slot:area::1"), TreeLevel::area, "a1"), std::nullopt) << "right below itself";
    EXPECT_EQ(treeDropOrder(slot("slot:area::0"), TreeLevel::area, "a3"), (QStringList{"a3", "a1", "a2"}));
    EXPECT_EQ(treeDropOrder(slot("slot:project:a1:0"), TreeLevel::area, "a3"), std::nullopt)
        << "an area on a project slot";
    EXPECT_EQ(treeDropOrder(slot("slot:project:a1:2"), TreeLevel::project, "p1"), (QStringList{"p2", "p1"}));
    // Only a project of this area can be reordered here. An id that is not among a1's projects
    // gives no order, so it is not slipped in as a new one.
    EXPECT_EQ(treeDropOrder(slot("slot:project:a1:2"), TreeLevel::project, "elsewhere"), std::nullopt);

    // The local move puts the system area after the others as the list stands.
    const QList<models::AreaWithProjects> moved =
        moveAreaLocally(*in.areas.valueOrNull(), {"a1", "a2", "a3"}, "a1", 2);
    QStringList ids;
    for (const models::AreaWithProjects &a : moved)
        ids.append(a.id);
    // The index 2 counts the places left once a1 is lifted out, unlike the slot number 3 for the
    // same move. The system area is not among the ids handed in and stands ahead of them in the
    // result.
    EXPECT_EQ(ids, (QStringList{"sys", "a2", "a3", "a1"}));
}

TEST(SidebarTree, CountsFoldsAndWhatCanBeDragged)
{
    SidebarInputs in = inputs(QStringLiteral("/projects/p1"));
    in.areas = toolkit::state::AsyncValue<QList<models::AreaWithProjects>>::data(
        {area("a1", {treeProject("p1", "a1", {project("s1", 0, "p1"), project("s2", 1, "p1")})}), area("a2")});
    // For a1 the sum is 4 of its own, 2 of p1 and 1 of s1, which makes 7. Since s2 has no entry,
    // it counts as 0.
    in.taskCounts.counts = {{"p1", 2}, {"s1", 1}};
    in.areaOwnCounts.counts = {{"a1", 4}};
    in.progress.insert("p1", {9, 10});
    // "orphan" belongs to no row. A folded id that outlived its project must not disturb the
    // building of the others.
    in.config.collapsedNodes = {"a2", "orphan"};
    QList<SidebarRow> rows = sidebarRows(in);

    const SidebarRow *a1 = rowKeyed(rows, "area:a1");
    ASSERT_TRUE(a1);
    EXPECT_EQ(a1->count, 7) << "its own, its projects' and their sub-projects' open tasks";
    EXPECT_EQ(areaAccessibleName(*a1), QStringLiteral("A1, Area, 1 project"));
    EXPECT_EQ(rowKeyed(rows, "area:a2")->count, 0);
    const SidebarRow *p1 = rowKeyed(rows, "project:p1");
    ASSERT_TRUE(p1);
    EXPECT_TRUE(p1->selected);
    EXPECT_TRUE(p1->draggable);
    EXPECT_EQ(p1->progress, (ProjectProgress{9, 10}));
    // The project names its own 2 tasks. Unlike the area, it does not add the one of its
    // sub-project.
    EXPECT_EQ(projectAccessibleName(*p1), QStringLiteral("P1, Selected, 2 tasks"));
    EXPECT_EQ(keysOf(rows, RowKind::subproject), (QStringList{"sub:s1", "sub:s2"}));
    EXPECT_EQ(rowKeyed(rows, "sub:s1")->depth, 2);

    in.config.collapsedNodes.insert("p1");
    rows = sidebarRows(in);
    EXPECT_TRUE(keysOf(rows, RowKind::subproject).isEmpty());
    // The slots go with the rows they lie between. One left behind would offer a drop into a list
    // that cannot be seen.
    EXPECT_FALSE(rowKeyed(rows, "slot:sub:p1:0"));
    in.config.collapsedNodes.insert("a1");
    // Folding the area hides its projects too, whatever their own fold state is.
    EXPECT_TRUE(keysOf(sidebarRows(in), RowKind::project).isEmpty());
}

TEST(SidebarTree, NewNumbersPatchedInPlaceGiveTheRowsBuiltAfresh)
{
    SidebarInputs before = inputs(QStringLiteral("/projects/p1"));
    before.areas = toolkit::state::AsyncValue<QList<models::AreaWithProjects>>::data(
        {area("a1", {treeProject("p1", "a1", {project("s1", 0, "p1")})}), area("a2")});
    before.taskCounts.counts = {{"p1", 2}};
    before.badges.badges.insert(D::inbox, navigation::NavBadgeCounts{4, 0});
    SidebarInputs after = before;
    after.taskCounts.counts = {{"p1", 3}, {"s1", 1}};
    after.areaOwnCounts.counts = {{"a2", 5}};
    after.progress.insert("s1", {1, 2});
    after.badges.badges.clear();
    after.badges.badges.insert(D::today, navigation::NavBadgeCounts{1, 1});
    // The precondition of patchCounts: it puts new numbers into existing rows and cannot add, drop
    // or move one.
    ASSERT_TRUE(differsInCountsOnly(before, after));
    QList<SidebarRow> rows = sidebarRows(before);
    const QList<int> changed = patchCounts(rows, after);
    // The rule that patching must keep: the result equals what a full build gives. A new number
    // shown in a row has to be handled in both ways, or this comparison fails.
    EXPECT_EQ(rows, sidebarRows(after));
    QStringList keys;
    for (int i : changed)
        keys.append(rows.at(i).key);
    // Inbox loses its 4 and Today gains 1. Area a1 goes from 2 to 4, p1 from 2 to 3, s1 from 0 to
    // 1 with a ring, and a2 from 0 to 5. Other rows must not be reported as changed.
    EXPECT_EQ(keys, (QStringList{"dest:inbox", "dest:today", "area:a1", "project:p1", "sub:s1", "area:a2"}));

    after.config.collapsedNodes.insert("p1");
    EXPECT_FALSE(differsInCountsOnly(before, after)) << "a fold changes the rows";
}

TEST(SidebarTree, NoAreaGroupAndItsProjects)
{
    SidebarInputs in = inputs();
    const models::Project loose = project("loose", 0);
    in.standaloneProjects = {loose};
    // A project without an area brings no list of sub-projects, so they are found through the
    // parent id among all projects. By sort order 1 and 2, "a" comes before "b", although it
    // stands after it here.
    in.allProjects = {loose, project("b", 2, "loose"), project("a", 1, "loose"), project("gone", 0, "loose", true)};
    QList<SidebarRow> rows = sidebarRows(in);
    ASSERT_TRUE(rowKeyed(rows, "noArea"));
    const SidebarRow *node = rowKeyed(rows, "project:loose");
    ASSERT_TRUE(node);
    EXPECT_TRUE(node->draggable) << "picked up to go into an area";
    EXPECT_FALSE(node->areaId);
    EXPECT_EQ(node->subprojectIds, (QStringList{"a", "b"})) << "archived ones left out, by sort order";
    EXPECT_EQ(keysOf(rows, RowKind::addArea), QStringList{"addArea"});

    // The group exists for its projects alone and goes with the last of them, while the row for
    // adding an area does not depend on either.
    in.standaloneProjects.clear();
    rows = sidebarRows(in);
    EXPECT_FALSE(rowKeyed(rows, "noArea"));
    EXPECT_EQ(keysOf(rows, RowKind::addArea), QStringList{"addArea"}) << "always there, even with no areas";
}

TEST(SidebarTree, LoadingAndFailedAreas)
{
    SidebarInputs in = inputs();
    in.areas = toolkit::state::AsyncValue<QList<models::AreaWithProjects>>::loading();
    // Loading and failure use the same key, so one state row takes the place of the other and the
    // kind tells them apart.
    EXPECT_EQ(keysOf(sidebarRows(in), RowKind::areasLoading), QStringList{"areas:state"});
    in.areas = toolkit::state::AsyncValue<QList<models::AreaWithProjects>>::error(
        toolkit::state::AsyncError::of(std::make_exception_ptr(std::runtime_error("down"))));
    EXPECT_EQ(keysOf(sidebarRows(in), RowKind::areasError), QStringList{"areas:state"});
    // After a failed load the areas are unknown, which differs from having none: the add row shown
    // for an empty tree is missing here.
    EXPECT_TRUE(keysOf(sidebarRows(in), RowKind::addArea).isEmpty());
}

// ---- favourites and filters -------------------------------------------------------------------

favorites::FavoriteDisplayItem favorite(models::FavoriteType type, QString title, QString route,
                                        std::optional<QString> icon = std::nullopt)
{
    favorites::FavoriteDisplayItem item;
    // A fixed id, so the row's key is made of the type and "e1", as in "fav:project:e1".
    item.favorite.entityId = QStringLiteral("e1");
    item.favorite.type = type;
    item.title = std::move(title);
    item.route = std::move(route);
    item.icon = std::move(icon);
    return item;
}

TEST(SidebarFavorites, MarkLabelAndSelection)
{
    using T = models::FavoriteType;
    // A leading emoji in the title becomes the mark and is cut from the label together with the
    // space after it.
    const favorites::FavoriteMark split = favorites::favoriteMark(favorite(T::note, QStringLiteral("\U0001F680 Launch"), "/notes/e1"));
    EXPECT_EQ(split.emoji, QStringLiteral("\U0001F680"));
    EXPECT_EQ(split.label, QStringLiteral("Launch"));
    // An emoji with nothing after it stays in the label, because cutting it out would leave the
    // row without a name. The mark is then the glyph of the type.
    const favorites::FavoriteMark lone = favorites::favoriteMark(favorite(T::note, QStringLiteral("\U0001F680"), "/notes/e1"));
    EXPECT_TRUE(lone.emoji.isEmpty());
    EXPECT_EQ(lone.glyph, favorites::favoriteRowGlyph(T::note));
    EXPECT_EQ(lone.label, QStringLiteral("\U0001F680"));
    // An area's own icon, through the icon table (61585 is the folder).
    EXPECT_EQ(favorites::favoriteMark(favorite(T::area, "Home", "/areas/e1", QStringLiteral("61585"))).glyph, char32_t(61585));
    EXPECT_EQ(favorites::favoriteMark(favorite(T::project, "P", "/projects/e1")).glyph, char32_t(0xEFAE));

    // The address lies one step below the favourite's own route, so the selection has to accept
    // deeper pages and not just the exact one.
    SidebarInputs in = inputs(QStringLiteral("/projects/e1/board"));
    EXPECT_FALSE(rowKeyed(sidebarRows(in), "header:favorites")) << "no favourites, no header";
    in.favorites = {favorite(T::project, "P", "/projects/e1")};
    const QList<SidebarRow> rows = sidebarRows(in);
    ASSERT_TRUE(rowKeyed(rows, "header:favorites"));
    EXPECT_TRUE(rowKeyed(rows, "fav:project:e1")->selected) << "below its route counts in the sidebar";
}

TEST(SidebarFilters, OpenFilterAndTheEmptyLine)
{
    EXPECT_EQ(openFilterId(QStringLiteral("/filters/f1")), QStringLiteral("f1"));
    EXPECT_EQ(openFilterId(QStringLiteral("/tasks/today")), std::nullopt);

    // The address has the form of a filter, but no saved filter has that id. Adding "f1" below
    // must therefore end the empty line without selecting the new row.
    SidebarInputs in = inputs(QStringLiteral("/filters/unsaved"));
    QList<SidebarRow> rows = sidebarRows(in);
    ASSERT_TRUE(rowKeyed(rows, "filters:empty"));
    EXPECT_EQ(rowKeyed(rows, "filters:empty")->label, QStringLiteral("Click + to create a filter"));
    models::PinnedFilter f;
    f.id = QStringLiteral("f1");
    f.name = QStringLiteral("Urgent");
    in.filters = {f};
    rows = sidebarRows(in);
    EXPECT_FALSE(rowKeyed(rows, "filters:empty"));
    EXPECT_FALSE(rowKeyed(rows, "filter:f1")->selected) << "\"/filters/unsaved\" selects no saved filter";
    in.location = QStringLiteral("/filters/f1");
    EXPECT_TRUE(rowKeyed(sidebarRows(in), "filter:f1")->selected);
}

// ---- "Go to…" -----------------------------------------------------------------------------------

TEST(GoToList, StartsOnTheCurrentDestinationAndWraps)
{
    // The list is the sidebar's order with the settings added at the end, so the index of the last
    // entry moves when destinations are added.
    const QList<D> list = goToDestinations(navigation::defaultSidebarDestinations());
    EXPECT_EQ(list.last(), D::settings);
    EXPECT_EQ(list.at(goToInitialIndex(list, QStringLiteral("/tasks/inbox"))), D::inbox);
    EXPECT_EQ(list.at(goToInitialIndex(list, QStringLiteral("/home"))), D::today);
    // A page that belongs to no destination starts the list at its top, since some entry has to be
    // marked.
    EXPECT_EQ(goToInitialIndex(list, QStringLiteral("/projects/p1")), 0);
    const int last = int(list.size()) - 1;
    // One step up from 0 lands on the last entry and one step down from the last on 0. A negative
    // remainder must not get through as an index.
    EXPECT_EQ(goToMovedIndex(0, -1, int(list.size())), last);
    EXPECT_EQ(goToMovedIndex(last, +1, int(list.size())), 0);
    // An empty list has no size to wrap by and keeps the index at 0, which is then no valid entry.
    EXPECT_EQ(goToMovedIndex(0, +1, 0), 0);
}

// ---- tags -----------------------------------------------------------------------------------

models::Tag usedTag(const QString &id, qint64 usage, const QString &name = {})
{
    models::Tag tag;
    tag.id = id;
    // With no name given the id serves as the name, which is enough where the order by name plays
    // no part.
    tag.name = name.isEmpty() ? id : name;
    tag.usageCount = usage;
    return tag;
}

struct TagsSectionCase {
    const char *what;
    int used;
    int unused;
    int rows;
    const char *all; // "" for no "All" row
};

class SidebarTagsSection : public ::testing::TestWithParam<TagsSectionCase> {};

TEST_P(SidebarTagsSection, ShowsTheMostUsedAndTheAllRow)
{
    const TagsSectionCase c = GetParam();
    SidebarInputs in = inputs();
    // Counts run from 1 upward, so each of these tags is in use and no two tie. The second loop
    // adds tags with a count of 0.
    for (int i = 0; i < c.used; ++i)
        in.tags.append(usedTag(QStringLiteral("u%1").arg(i), 1 + i));
    for (int i = 0; i < c.unused; ++i)
        in.tags.append(usedTag(QStringLiteral("z%1").arg(i), 0));
    const QList<SidebarRow> rows = sidebarRows(in);
    EXPECT_EQ(keysOf(rows, RowKind::tag).size(), c.rows) << c.what;
    const SidebarRow *all = rowKeyed(rows, QStringLiteral("tags:all"));
    // The empty text is the table's way of saying that the row must be missing, as opposed to
    // present with another label.
    if (*c.all == '\0') {
        EXPECT_FALSE(all) << c.what;
    } else {
        ASSERT_TRUE(all) << c.what;
        EXPECT_EQ(all->label, QString::fromUtf8(c.all)) << c.what;
        EXPECT_EQ(all->route, "/tags");
    }
    EXPECT_FALSE(rowKeyed(rows, QStringLiteral("tags:empty"))) << c.what;
}

// Ten used tags show 8 rows and the full number. Three used and two unused show 3 rows, and the
// label counts all 5. With unused tags alone there are no rows and no number, and with both tags
// in view the extra row is left out.
INSTANTIATE_TEST_SUITE_P(
    Counts, SidebarTagsSection,
    ::testing::Values(TagsSectionCase{"ten used", 10, 0, 8, "All 10 tags"},
                      TagsSectionCase{"three used, two unused", 3, 2, 3, "All 5 tags"},
                      TagsSectionCase{"only unused", 0, 2, 0, "All tags"},
                      TagsSectionCase{"every tag shown", 2, 0, 2, ""}));

TEST(SidebarTags, WithoutTagsOneLineSaysWhereTheyCome)
{
    const QList<SidebarRow> rows = sidebarRows(inputs());
    const SidebarRow *header = rowKeyed(rows, QStringLiteral("header:tags"));
    ASSERT_TRUE(header);
    // The header and its action are there even without a tag, so the way to the page of tags does
    // not depend on having some.
    EXPECT_TRUE(header->hasManageAction);
    const SidebarRow *empty = rowKeyed(rows, QStringLiteral("tags:empty"));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->label, "Tags you add appear here");
    EXPECT_EQ(empty->section, SidebarSection::tags) << "folds with its section";
    EXPECT_FALSE(rowKeyed(rows, QStringLiteral("tags:all")));
}

TEST(SidebarTags, RowsGoByUseThenNameAndTheOpenTagIsSelected)
{
    // Three addresses: the tag itself, the page of all tags, and "/tags/bee", which begins with
    // the same letters as "/tags/b" but is another tag.
    for (const char *location : {"/tags/b", "/tags", "/tags/bee"}) {
        SidebarInputs in = inputs(QString::fromLatin1(location));
        // "b" leads with 5 uses. The other two tie at 2 and go by name, where "Alpha" comes before
        // "beta", so the order of the ids, a then c, is turned round.
        in.tags = {usedTag("a", 2, "beta"), usedTag("b", 5, "Zed"), usedTag("c", 2, "Alpha")};
        const QList<SidebarRow> rows = sidebarRows(in);
        EXPECT_EQ(keysOf(rows, RowKind::tag), (QStringList{"tag:b", "tag:c", "tag:a"})) << "ties by name, case ignored";
        QStringList selected;
        for (const SidebarRow &row : rows)
            if (row.kind == RowKind::tag && row.selected)
                selected.append(row.id);
        EXPECT_EQ(selected, location == QLatin1String("/tags/b") ? QStringList{"b"} : QStringList{}) << location;
        EXPECT_EQ(rowKeyed(rows, QStringLiteral("tag:b"))->route, "/tags/b");
    }
}

TEST(SidebarTags, ANewCountReshapesTheSection)
{
    // Counts move tag rows: a change of them is no patch in place.
    SidebarInputs before = inputs();
    before.tags = {usedTag("a", 1), usedTag("b", 2)};
    SidebarInputs after = before;
    // From 1 to 3 tag "a" passes "b" with its 2, so the two rows would change places. Patching
    // leaves rows where they are, so this has to count as a change of shape.
    after.tags[0].usageCount = 3;
    EXPECT_FALSE(differsInCountsOnly(before, after));
}

} // namespace
