// The move-to picker's entries, the section suggestions, the search match and the wrapping
// highlight.

#include "app/features/organize/state/move_destinations.h"
#include "app/features/organize/state/picker_highlight.h"
#include "app/features/organize/state/search_match.h"
#include "app/features/organize/state/section_options.h"

#include <gtest/gtest.h>

namespace {

using models::AreaWithProjects;
using models::MoveDestination;
using models::Project;
using models::ProjectWithSubprojects;
using organize::DestinationOption;

// Checks the rules behind the pickers on plain values, with no widget, container or server: which
// entries a query leaves, what each entry carries, how loading and failed lists pass through, and
// how the highlight moves. Small builders make a fixed tree, fresh on each call, so a test may
// change its copy freely. The table tests flatten each result to a list of labels, so that one
// comparison covers membership, order and, for destinations, depth.
Project sub(const QString &id, const QString &name, std::optional<QString> color = std::nullopt)
{
    Project p;
    p.id = id;
    p.name = name;
    p.color = color;
    return p;
}

ProjectWithSubprojects project(const QString &id, const QString &name, QList<Project> subs = {},
                               std::optional<QString> color = std::nullopt)
{
    ProjectWithSubprojects p;
    p.id = id;
    p.name = name;
    p.subprojects = std::move(subs);
    p.color = color;
    return p;
}

// Each area gets the same colour and icon, so a test that needs another value sets it on its own
// copy of the tree. The system flag matters only to destinationAreasOf in these tests.
AreaWithProjects area(const QString &id, const QString &name, QList<ProjectWithSubprojects> projects,
                      bool system = false)
{
    AreaWithProjects a;
    a.id = id;
    a.name = name;
    a.projects = std::move(projects);
    a.isSystem = system;
    a.color = QStringLiteral("#112233");
    a.icon = QStringLiteral("59124"); // Work
    return a;
}

// Work: Website (Design, Copy), Hiring; Home: (no projects); Garden: Beds (Tomatoes)
QList<AreaWithProjects> tree()
{
    return {
        area("work", "Work",
             {project("web", "Website", {sub("design", "Design", "#AABBCC"), sub("copy", "Copy")},
                      "#445566"),
              project("hire", "Hiring")}),
        area("home", "Home", {}),
        area("garden", "Garden", {project("beds", "Beds", {sub("tom", "Tomatoes")})}),
    };
}

// Writes one dash per level before the label: none for the Inbox and areas, one for projects, two
// for sub-projects, as in "--Design". A wrong depth therefore fails the comparison just as a wrong
// label does.
QStringList labelsOf(const QList<DestinationOption> &options)
{
    QStringList out;
    for (const DestinationOption &o : options)
        out.push_back(QString(o.depth, QLatin1Char('-')) + o.label);
    return out;
}

struct DestinationCase {
    const char *name;
    const char *query;
    // In display order, as labelsOf writes them; an empty list means that not even the Inbox is
    // left.
    QStringList expected;
};

// An entry that matches brings its parents above it and everything inside it, but not its
// siblings. "desi" keeps Work and Website over Design and drops Copy, while "websi" keeps both
// sub-projects and drops Hiring. The query is trimmed and compared without regard to case, and a
// blank one filters nothing.
TEST(BuildDestinationOptions, FiltersAreasProjectsAndSubprojectsByTheQuery)
{
    const DestinationCase cases[] = {
        {"empty query lists everything", "",
         {"Inbox", "Work", "-Website", "--Design", "--Copy", "-Hiring", "Home", "Garden", "-Beds",
          "--Tomatoes"}},
        {"blank query is empty", "   ",
         {"Inbox", "Work", "-Website", "--Design", "--Copy", "-Hiring", "Home", "Garden", "-Beds",
          "--Tomatoes"}},
        {"part of inbox keeps it first", "inb", {"Inbox"}},
        {"upper case inbox", " INBOX ", {"Inbox"}},
        {"only a sub-project matches", "tomat", {"Garden", "-Beds", "--Tomatoes"}},
        {"a project matches: all its sub-projects", "websi",
         {"Work", "-Website", "--Design", "--Copy"}},
        {"the area matches: everything inside", "work",
         {"Work", "-Website", "--Design", "--Copy", "-Hiring"}},
        {"an area without projects matches by name", "hom", {"Home"}},
        {"a sub-project match keeps only that one", "desi", {"Work", "-Website", "--Design"}},
        {"nothing matches", "zzz", {}},
    };
    for (const DestinationCase &c : cases)
        EXPECT_EQ(labelsOf(organize::buildDestinationOptions(tree(), QString::fromUtf8(c.query))),
                  c.expected)
            << c.name;
}

TEST(BuildDestinationOptions, CarriesDestinationsIconsColoursAndDepth)
{
    // The unfiltered order fixes the indexes used below: 0 Inbox, 1 Work, 2 Website, 3 Design, 4
    // Copy, 5 Hiring.
    const QList<DestinationOption> all = organize::buildDestinationOptions(tree(), QString());
    ASSERT_GE(all.size(), 6);
    // The Inbox is the destination with neither an area nor a project.
    EXPECT_EQ(all[0].destination, MoveDestination{});
    EXPECT_EQ(all[0].icon, organize::kInboxIcon);
    EXPECT_EQ(all[0].color, std::nullopt);

    const DestinationOption &work = all[1];
    EXPECT_EQ(work.destination, (MoveDestination{QStringLiteral("work"), std::nullopt}));
    EXPECT_EQ(work.icon, char32_t(59124));
    EXPECT_EQ(work.color, QColor(0x11, 0x22, 0x33));

    const DestinationOption &website = all[2];
    // Only the project id is set; the area it lies in is not repeated in the destination.
    EXPECT_EQ(website.destination, (MoveDestination{std::nullopt, QStringLiteral("web")}));
    EXPECT_EQ(website.icon, organize::kFolderIcon);
    EXPECT_EQ(website.color, QColor(0x44, 0x55, 0x66)); // its own

    EXPECT_EQ(all[3].color, QColor(0xAA, 0xBB, 0xCC)); // Design: its own
    // A missing colour is taken from the nearest parent that has one: Copy stops at Website and
    // never reaches Work's #112233.
    EXPECT_EQ(all[4].color, QColor(0x44, 0x55, 0x66)); // Copy: its project's
    EXPECT_EQ(all[5].color, QColor(0x11, 0x22, 0x33)); // Hiring: its area's
    // A sub-project goes into the same field as a project, with nothing in the destination to tell
    // them apart.
    EXPECT_EQ(all[4].destination, (MoveDestination{std::nullopt, QStringLiteral("copy")}));
}

TEST(BuildDestinationOptions, AnUnknownIconShowsTheFolder)
{
    QList<AreaWithProjects> areas = tree();
    // Icons are stored as decimal text, so letters cannot give a code point and the folder stands
    // in.
    areas[0].icon = QStringLiteral("abc");
    areas[1].icon = QStringLiteral("58055"); // the Folder's older code point
    // The query leaves the Inbox out, which puts the area itself at index 0.
    EXPECT_EQ(organize::buildDestinationOptions(areas, QStringLiteral("work"))[0].icon,
              organize::kFolderIcon);
    EXPECT_EQ(organize::buildDestinationOptions(areas, QStringLiteral("hom"))[0].icon,
              organize::kFolderIcon);
    areas[2].icon = QStringLiteral("62085"); // Pets
    // A known number is used as the code point unchanged.
    EXPECT_EQ(organize::buildDestinationOptions(areas, QStringLiteral("gard"))[0].icon,
              char32_t(62085));
}

TEST(DestinationAreas, LeaveOutSystemAreasAndPassLoadingAndErrorsThrough)
{
    using Value = toolkit::state::AsyncValue<QList<AreaWithProjects>>;
    QList<AreaWithProjects> areas = tree();
    // Placed between Work and Home, so leaving it out must work in the middle of the list and keep
    // the order of the rest.
    areas.insert(1, area("sys", "Inbox area", {project("hidden", "Hidden")}, true));
    const Value loaded = organize::destinationAreasOf(Value::data(areas));
    ASSERT_TRUE(loaded.isData());
    // "hid" would find the project Hidden, so an empty result shows that a system area takes its
    // projects with it.
    EXPECT_EQ(labelsOf(organize::buildDestinationOptions(loaded.value(), QStringLiteral("hid"))),
              QStringList());
    EXPECT_EQ(loaded.value().size(), 3);

    EXPECT_TRUE(organize::destinationAreasOf(Value::loading()).isLoading());
    // A first load must stay without a value; an empty list here would look like a user with no
    // areas.
    EXPECT_FALSE(organize::destinationAreasOf(Value::loading()).hasValue());
    const auto error = toolkit::state::AsyncError::of(std::make_exception_ptr(std::runtime_error("x")));
    EXPECT_TRUE(organize::destinationAreasOf(Value::error(error)).hasError());
    // A reload keeps the last list, still without the system area.
    const Value reloading = organize::destinationAreasOf(Value::loading().withPrevious(Value::data(areas)));
    ASSERT_TRUE(reloading.isRefreshing());
    EXPECT_EQ(reloading.value().size(), 3);
}

models::Section sectionNamed(const QString &id, const QString &name, qint64 order = 0)
{
    models::Section s;
    s.id = id;
    s.projectId = QStringLiteral("p");
    s.name = name;
    s.sortOrder = order;
    return s;
}

QStringList labelsOf(const QList<organize::SectionOption> &options)
{
    QStringList out;
    for (const auto &o : options)
        out.push_back(o.section ? o.label : QStringLiteral("<none>"));
    return out;
}

struct SectionCase {
    const char *name;
    const char *query;
    QStringList expected;
};

// "No section" is offered as long as the trimmed query is part of that label in any case. "o" is,
// so the entry stays beside the three sections that contain an o; "DO" is not, so only Doing and
// Done remain.
TEST(BuildSectionOptions, OffersNoSectionWhileTheQueryIsPartOfIt)
{
    // The fourth section has an empty name: it is listed for an empty query and can match no
    // other.
    const QList<models::Section> sections{sectionNamed("1", "Backlog"), sectionNamed("2", "Doing"),
                                          sectionNamed("3", "Done"), sectionNamed("4", "")};
    const SectionCase cases[] = {
        {"empty: no section, then all in order", "", {"<none>", "Backlog", "Doing", "Done", ""}},
        {"first letters of no section", "no", {"<none>"}},
        {"part of no section that sections share", "o", {"<none>", "Backlog", "Doing", "Done"}},
        {"case and blanks do not matter", "  DO ", {"Doing", "Done"}},
        {"not part of no section", "xyz", {}},
        {"whole label", "No Section", {"<none>"}},
        {"a name only", "back", {"Backlog"}},
    };
    for (const SectionCase &c : cases)
        EXPECT_EQ(labelsOf(organize::buildSectionOptions(sections, QString::fromUtf8(c.query))),
                  c.expected)
            << c.name;
}

TEST(SectionOptionsFor, HasNoEntriesWithoutAProjectOrWhileLoading)
{
    using Value = toolkit::state::AsyncValue<QList<models::Section>>;
    const Value loaded = Value::data({sectionNamed("1", "Backlog")});
    // Without a project there are no entries, even though a loaded list is handed in.
    EXPECT_EQ(organize::sectionOptionsFor(std::nullopt, loaded, QString()).size(), 0);
    // While loading, and after a failure, "No section" is withheld too.
    EXPECT_EQ(organize::sectionOptionsFor(QStringLiteral("p"), Value::loading(), QString()).size(),
              0);
    // "No section" and Backlog.
    EXPECT_EQ(organize::sectionOptionsFor(QStringLiteral("p"), loaded, QString()).size(), 2);
    const Value failed =
        Value::error(toolkit::state::AsyncError::of(std::make_exception_ptr(std::runtime_error("x"))));
    EXPECT_EQ(organize::sectionOptionsFor(QStringLiteral("p"), failed, QString()).size(), 0);
}

TEST(MatchesSearchQuery, TrimsAndIgnoresCase)
{
    // A blank query matches everything, even a missing text; with any letters in the query, a
    // missing or empty text never matches.
    EXPECT_TRUE(organize::matchesSearchQuery(std::nullopt, QStringLiteral("  ")));
    EXPECT_TRUE(organize::matchesSearchQuery(QStringLiteral("Garden"), QStringLiteral(" GAR ")));
    EXPECT_FALSE(organize::matchesSearchQuery(std::nullopt, QStringLiteral("g")));
    EXPECT_FALSE(organize::matchesSearchQuery(QString(), QStringLiteral("g")));
    EXPECT_FALSE(organize::matchesSearchQuery(QStringLiteral("Garden"), QStringLiteral("gx")));
    // Empty in empty is false here, so accepting a blank query is a rule of matchesSearchQuery and
    // does not follow from this function.
    EXPECT_FALSE(organize::containsIgnoringCase(QString(), QString()));
}

TEST(PickerHighlight, WrapsAtBothEndsAndChoosesOnlyInRange)
{
    EXPECT_EQ(organize::movedHighlight(0, -1, 4), 3);
    EXPECT_EQ(organize::movedHighlight(3, +1, 4), 0);
    EXPECT_EQ(organize::movedHighlight(1, +1, 4), 2);
    // With no rows there is nothing to highlight, so the result is empty instead of an index.
    EXPECT_EQ(organize::movedHighlight(0, +1, 0), std::nullopt);
    // The move comes first and the wrap after it: 7 + 1 = 8, and 8 mod 3 = 2. Clamping 7 to the
    // last row first would have given 0.
    EXPECT_EQ(organize::movedHighlight(7, +1, 3), 2); // left over from a longer list
    EXPECT_TRUE(organize::canChooseHighlight(0, 1));
    // Index 0 is out of range in an empty list, so Enter has nothing to choose there.
    EXPECT_FALSE(organize::canChooseHighlight(0, 0));
    EXPECT_FALSE(organize::canChooseHighlight(-1, 3));
    EXPECT_EQ(organize::pickerRowHeight(true), 44);
    EXPECT_EQ(organize::pickerRowHeight(false), 36);
}

} // namespace
