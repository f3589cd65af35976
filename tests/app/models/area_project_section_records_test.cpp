/*
 * Tests how area, project and section JSON turns into records and back, and how the create and
 * update requests turn into JSON bodies. Constant texts hold flat server objects, and two builders
 * nest them into one tree: area a1 holds project p1, which holds sub-project p2. The record tests
 * send that JSON through the record_checks helpers, then alter parsed copies to reach defaults,
 * failures and dropped entries. The request tests fill records, convert them with toJson and
 * compare the result with expected text. Tests share just the constant texts, so they can run in
 * any order.
 */
#include "app/models/area.h"
#include "app/models/section.h"

#include "toolkit/log/log.h"

#include "tests/app/models/record_checks.h"

#include <gtest/gtest.h>

using namespace models;
using record_checks::readBoth;
using record_checks::tryReadBoth;
using record_checks::expectRequired;
using record_checks::keysOf;
using record_checks::expectRoundTrip;

namespace {


// The optional values differ from the defaults that DefaultsOfMinimalObjects expects: tab "notes"
// instead of "tasks", order 2 instead of 0, is_system true instead of false. A field that is
// silently not read would therefore show up in the round trip. Keep that property when changing
// the text.
const char *kArea = R"({"id": "a1", "name": "Work", "color": "#336699", "icon": "briefcase",
  "sort_order": 2, "default_tab": "notes", "archived_at": "2024-03-01T12:00:00.000Z",
  "is_system": true, "created_at": "2024-01-05T08:00:00.000Z",
  "updated_at": "2024-02-06T09:30:00.250Z"})";

// The updated_at fraction .000123 has microseconds, so a timestamp cut to milliseconds would not
// write back the same text. View mode "board" and version 4 also differ from the defaults "list"
// and 1.
const char *kProject = R"({"id": "p2", "name": "Launch", "color": "#aa0000", "area_id": "a1",
  "parent_project_id": "p1", "view_mode": "board", "sort_order": 1, "default_tab": "notes",
  "archived_at": null, "created_at": "2024-01-06T08:00:00.000Z",
  "updated_at": "2024-01-07T08:00:00.000123Z", "version": 4})";

// One optional value is null here while order 3 and is_collapsed true differ from their defaults.
// The printed form of this object is spelled out in EqualityHashAndPrintedForm, so an edit here
// must be repeated there.
const char *kSection = R"({"id": "s1", "project_id": "p1", "name": "Backlog", "sort_order": 3,
  "is_collapsed": true, "archived_at": null, "created_at": "2024-01-06T08:00:00.000Z",
  "updated_at": "2024-01-06T08:00:00.000Z"})";

// Builds a new value on every call, so a test may erase or overwrite keys without affecting
// another. The nested p2 names p1 as its parent and a1 as its area, which keeps the ids consistent
// through the tree.
Json projectTree()
{
    // The outer project has no created_at or updated_at, although a plain Project requires both.
    // ProjectWithSubprojects is a slimmer row that needs id and name, while the projects nested in
    // it are full ones.
    Json tree = Json::parse(R"({"id": "p1", "name": "Website", "color": null, "area_id": "a1",
      "parent_project_id": null, "sort_order": 0, "default_tab": "tasks", "subprojects": []})");
    tree["subprojects"].push_back(Json::parse(kProject));
    return tree;
}

// Also without timestamps, as AreaWithProjects is read from a list row and not from a full area
// object. Reading it exercises three levels: area, project and sub-project.
Json areaRow()
{
    Json row = Json::parse(R"({"id": "a1", "name": "Work", "color": "#336699", "icon": null,
      "sort_order": 2, "default_tab": "tasks", "is_system": false, "projects": []})");
    row["projects"].push_back(projectTree());
    return row;
}


TEST(AreaProjectSectionRecords, ReadTheServerFormAndWriteItBackKeyForKey)
{
    expectRoundTrip<Area>(Json::parse(kArea));
    expectRoundTrip<Project>(Json::parse(kProject));
    expectRoundTrip<Section>(Json::parse(kSection));
    expectRoundTrip<ProjectWithSubprojects>(projectTree());
    expectRoundTrip<AreaWithProjects>(areaRow());

    const AreaWithProjects row = readBoth<AreaWithProjects>(areaRow());
    // The size checks are ASSERTs because the lines after them index element 0, which must not
    // happen on an empty list.
    ASSERT_EQ(row.projects.size(), 1);
    ASSERT_EQ(row.projects[0].subprojects.size(), 1);
    // A sub-project read inside the tree must equal the same text read alone, so nesting may not
    // change how a Project is decoded.
    EXPECT_EQ(row.projects[0].subprojects[0], readBoth<Project>(Json::parse(kProject)));
}

TEST(AreaProjectSectionRecords, DefaultsOfMinimalObjects)
{
    // Holds just the four required keys of an area, so the values checked below come from the
    // record's defaults.
    const Area area = readBoth<Area>(Json::parse(R"({"id": "a", "name": "Home",
      "created_at": "2024-01-01T00:00:00Z", "updated_at": "2024-01-01T00:00:00Z"})"));
    EXPECT_EQ(area.defaultTab, QStringLiteral("tasks"));
    EXPECT_EQ(area.sortOrder, 0);
    EXPECT_FALSE(area.isSystem);
    EXPECT_EQ(area.archivedAt, std::nullopt);

    // An explicit null for view_mode and default_tab gives the same default as a missing key. The
    // order 3.7 is cut to 3, where rounding would give 4, and the absent version becomes 1.
    const Project project = readBoth<Project>(Json::parse(R"({"id": "p", "name": "P",
      "view_mode": null, "default_tab": null, "sort_order": 3.7,
      "created_at": "2024-01-01T00:00:00Z", "updated_at": "2024-01-01T00:00:00Z"})"));
    EXPECT_EQ(project.viewMode, QStringLiteral("list"));
    EXPECT_EQ(project.defaultTab, QStringLiteral("tasks"));
    EXPECT_EQ(project.sortOrder, 3);
    EXPECT_EQ(project.version, 1);

    const Section section = readBoth<Section>(Json::parse(R"({"id": "s", "project_id": "p",
      "name": "S", "created_at": "2024-01-01T00:00:00Z", "updated_at": "2024-01-01T00:00:00Z"})"));
    EXPECT_FALSE(section.isCollapsed);
    EXPECT_EQ(section.sortOrder, 0);

    // A missing project list and a null one both read as empty. Something present that is not a
    // list is a different matter and fails the read, as the end of
    // ABadNestedProjectDropsOnlyItself shows.
    for (const char *projects : {R"({"id": "a", "name": "A"})",
                                 R"({"id": "a", "name": "A", "projects": null})"}) {
        const auto row = readBoth<AreaWithProjects>(Json::parse(projects));
        EXPECT_TRUE(row.projects.isEmpty()) << projects;
        EXPECT_EQ(row.defaultTab, QStringLiteral("tasks"));
    }
}

TEST(AreaProjectSectionRecords, UnknownTabAndViewModeNamesStayText)
{
    // Both fields are plain text in the record and not enums, so a name this client has no meaning
    // for is kept as it came instead of failing the read or turning into the default.
    Json object = Json::parse(kProject);
    object["view_mode"] = "timeline";
    object["default_tab"] = "files";
    const Project project = readBoth<Project>(object);
    EXPECT_EQ(project.viewMode, QStringLiteral("timeline"));
    EXPECT_EQ(project.defaultTab, QStringLiteral("files"));
}

TEST(AreaProjectSectionRecords, RequiredFieldsMissingNullOrMistypedFailTheRead)
{
    // The braces list the keys that must be present and well formed. Keys left out of a list, such
    // as sort_order, have a default or may be empty.
    expectRequired<Area>(Json::parse(kArea), {"id", "name", "created_at", "updated_at"});
    expectRequired<Project>(Json::parse(kProject), {"id", "name", "created_at", "updated_at"});
    expectRequired<Section>(Json::parse(kSection),
                            {"id", "project_id", "name", "created_at", "updated_at"});
    expectRequired<AreaWithProjects>(areaRow(), {"id", "name"});
    expectRequired<ProjectWithSubprojects>(projectTree(), {"id", "name"});

    // An optional field is still checked when present: archived_at may be null, as in kSection,
    // but a text that is no time fails the whole section.
    Json badTime = Json::parse(kSection);
    badTime["archived_at"] = "last week";
    EXPECT_FALSE(tryReadBoth<Section>(badTime));
    // The same holds for a field with a default. Null or a missing key gives "tasks", while the
    // number 1 is an error and is not replaced by the default.
    Json badTab = Json::parse(kArea);
    badTab["default_tab"] = 1;
    EXPECT_FALSE(tryReadBoth<Area>(badTab));
}

// One unreadable project or sub-project is dropped on its own; the area row and its other
// projects still load.
TEST(AreaProjectSectionRecords, ABadNestedProjectDropsOnlyItself)
{
    Json row = areaRow();
    // The first of three faults, placed two levels down: a sub-project without its required
    // updated_at, added after the readable p2.
    Json brokenSub = Json::parse(kProject);
    brokenSub.erase("updated_at");
    brokenSub["id"] = "broken-sub";
    row["projects"][0]["subprojects"].push_back(brokenSub);
    // The second fault sits one level up. This project still carries a good sub-project, which is
    // lost along with it because the project itself has no name.
    Json brokenProject = projectTree();
    brokenProject["id"] = "broken-project";
    brokenProject.erase("name");
    row["projects"].push_back(brokenProject);
    // The third fault is an element that is not even an object; it has to be skipped in the same
    // way and must not fail the list.
    row["projects"].push_back(7);

    (void)tryReadBoth<AreaWithProjects>(row);
    // Created after the tryReadBoth call above, so that the count below covers the one tryFromJson
    // call and not the earlier reads of the same row.
    toolkit::log::Capture log;
    QString error;
    const auto area = tryFromJson<AreaWithProjects>(row, &error);
    ASSERT_TRUE(area) << error.toStdString();
    ASSERT_EQ(area->projects.size(), 1);
    EXPECT_EQ(area->projects[0].id, QStringLiteral("p1"));
    ASSERT_EQ(area->projects[0].subprojects.size(), 1);
    EXPECT_EQ(area->projects[0].subprojects[0].id, QStringLiteral("p2"));
    // One line per dropped entry: the sub-project without updated_at, the project without a name,
    // and the bare 7 make three. A second report of the same entry would break the count.
    EXPECT_EQ(log.lines().size(), 3) << log.lines().join(u'\n').toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Project.updatedAt: a value is required")));
    EXPECT_TRUE(log.contains(QStringLiteral("Skipping undecodable")));

    // Dropping applies to the elements of a list. An object where the list belongs leaves nothing
    // to go through, so the area as a whole fails.
    Json notAList = areaRow();
    notAList["projects"] = Json::object();
    EXPECT_FALSE(tryReadBoth<AreaWithProjects>(notAList)) << "the list itself must be a list";
}

TEST(AreaProjectSectionRecords, EqualityHashAndPrintedForm)
{
    const AreaWithProjects a = readBoth<AreaWithProjects>(areaRow());
    AreaWithProjects b = readBoth<AreaWithProjects>(areaRow());
    EXPECT_EQ(a, b);
    EXPECT_EQ(hashRecord(a), hashRecord(b));

    // A copy of p1 under a new id, put after p1 in one area and before it in the other. The lists
    // [p1, p3] and [p3, p1] hold the same records, so just their order can tell the two areas
    // apart.
    ProjectWithSubprojects second = a.projects[0];
    second.id = QStringLiteral("p3");
    AreaWithProjects ab = a;
    ab.projects.push_back(second);
    AreaWithProjects ba = a;
    ba.projects.prepend(second);
    EXPECT_NE(ab, ba) << "the order of the projects counts";
    EXPECT_NE(hashRecord(ab), hashRecord(ba));

    // The change from 4 to 5 lies in the innermost record, so a comparison that stopped at the
    // area or at its projects would miss it.
    b.projects[0].subprojects[0].version = 5;
    EXPECT_NE(a, b) << "nested records compare deeply";

    EXPECT_EQ(toString(readBoth<Section>(Json::parse(kSection))),
              QStringLiteral("Section(id: s1, projectId: p1, name: Backlog, sortOrder: 3, "
                             "isCollapsed: true, archivedAt: null, "
                             "createdAt: 2024-01-06 08:00:00.000Z, "
                             "updatedAt: 2024-01-06 08:00:00.000Z)"));
    const QString printed = toString(a);
    EXPECT_TRUE(printed.startsWith(QStringLiteral(
        "AreaWithProjects(id: a1, name: Work, color: #336699, icon: null, sortOrder: 2, "
        "defaultTab: tasks, isSystem: false, projects: [ProjectWithSubprojects(id: p1, ")))
        << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("subprojects: [Project(id: p2, name: Launch, ")));
    // The closing marks end, in order, the Project, the subprojects list, the
    // ProjectWithSubprojects, the projects list and the area. This also pins version, subprojects
    // and projects as the last fields of their records.
    EXPECT_TRUE(printed.endsWith(QStringLiteral("version: 4)])])")));
}

// Creates a default record, lets the callback change it and returns it, so a case names just the
// fields it cares about and the rest keep their defaults. T has to be written out because it
// cannot be deduced from the callback, and it must be default constructible.
template<typename T, typename F>
T made(F set)
{
    T record;
    set(record);
    return record;
}

// The body is already converted when the table is built, while the expected text is parsed later
// in the loop. The name is what identifies a failing row.
struct BodyCase {
    const char *name;
    Json body;
    const char *expected;
};

// Create bodies write an unset field as null, whereas update bodies leave it out, so that an
// update touches nothing it does not mention. Several rows set fields that the body must not
// carry.
TEST(AreaProjectSectionRequests, BodiesHoldExactlyTheirKeysInOrder)
{
    const std::vector<BodyCase> cases = {
        {"createAreaWithoutIdYet",
         toJson(made<CreateAreaRequest>([](CreateAreaRequest &r) {
             r.name = QStringLiteral("Home");
             r.importSource = QStringLiteral("never sent");
             r.importExternalId = QStringLiteral("never sent");
         })),
         R"({"id": null, "name": "Home", "color": null, "icon": null})"},
        {"createArea",
         toJson(made<CreateAreaRequest>([](CreateAreaRequest &r) {
             r.id = QStringLiteral("a9");
             r.name = QStringLiteral("Home");
             r.color = QStringLiteral("#00ff00");
             r.icon = QStringLiteral("house");
         })),
         R"({"id": "a9", "name": "Home", "color": "#00ff00", "icon": "house"})"},
        {"updateAreaNothing", toJson(UpdateAreaRequest{}), "{}"},
        {"updateAreaUnsentFields",
         toJson(made<UpdateAreaRequest>([](UpdateAreaRequest &r) {
             // Both values are set and yet the body stays empty: an area update does not send its
             // order or archived flag. A project update does send archived, as the restore row
             // shows.
             r.sortOrder = 3;
             r.archived = true;
         })),
         "{}"},
        {"updateArea",
         toJson(made<UpdateAreaRequest>([](UpdateAreaRequest &r) {
             r.name = QStringLiteral("N");
             r.color = QStringLiteral("#111111");
             r.icon = QStringLiteral("i");
             r.sortOrder = 1;
             r.defaultTab = QStringLiteral("notes");
         })),
         R"({"name": "N", "color": "#111111", "icon": "i", "default_tab": "notes"})"},
        {"createProjectWithoutArea",
         toJson(made<CreateProjectRequest>([](CreateProjectRequest &r) {
             r.id = QStringLiteral("p9");
             r.name = QStringLiteral("P");
         })),
         R"({"id": "p9", "name": "P", "color": null, "area_id": null,
             "parent_project_id": null})"},
        {"createSubproject",
         toJson(made<CreateProjectRequest>([](CreateProjectRequest &r) {
             r.id = QStringLiteral("p9");
             r.name = QStringLiteral("P");
             r.color = QStringLiteral("#123456");
             r.areaId = QStringLiteral("a1");
             // The parent is part of the body when a project is created. The full project update
             // below sets the same field and expects it to be absent.
             r.parentProjectId = QStringLiteral("p1");
             r.importSource = QStringLiteral("never sent");
         })),
         R"({"id": "p9", "name": "P", "color": "#123456", "area_id": "a1",
             "parent_project_id": "p1"})"},
        {"updateProjectRestore",
         toJson(made<UpdateProjectRequest>([](UpdateProjectRequest &r) { r.archived = false; })),
         R"({"archived": false})"},
        {"updateProject",
         toJson(UpdateProjectRequest{
             .name = QStringLiteral("N"), .color = QStringLiteral("#222222"),
             .areaId = QStringLiteral("a2"),
             .parentProjectId = QStringLiteral("never sent"),
             .viewMode = QStringLiteral("board"), .sortOrder = 9,
             .defaultTab = QStringLiteral("notes"), .archived = true, .expectedVersion = 4}),
         R"({"name": "N", "color": "#222222", "area_id": "a2", "view_mode": "board",
             "default_tab": "notes", "archived": true, "expected_version": 4})"},
        {"updateProjectOutOfItsArea",
         toJson(made<UpdateProjectRequest>([](UpdateProjectRequest &r) { r.areaId = models::cleared; })),
         R"({"area_id": null})"},
        {"createSection",
         toJson(made<CreateSectionRequest>([](CreateSectionRequest &r) {
             r.name = QStringLiteral("Done");
             r.projectId = QStringLiteral("p1");
             r.importExternalId = QStringLiteral("never sent");
         })),
         R"({"id": null, "name": "Done", "project_id": "p1"})"},
        {"updateSectionUnsentField",
         toJson(made<UpdateSectionRequest>([](UpdateSectionRequest &r) { r.archived = true; })),
         "{}"},
        {"updateSection",
         toJson(made<UpdateSectionRequest>([](UpdateSectionRequest &r) {
             r.name = QStringLiteral("N");
             // False is a set value and not an unset one, so the key must appear. A check for
             // truth instead of presence would lose the request to expand a section.
             r.isCollapsed = false;
         })),
         R"({"name": "N", "is_collapsed": false})"},
    };
    for (const BodyCase &c : cases) {
        const Json expected = Json::parse(c.expected);
        EXPECT_EQ(c.body, expected) << c.name << ": " << c.body.dump();
        // Compares the key names as sequences, which makes their order part of the expectation,
        // for instance id before name.
        EXPECT_EQ(keysOf(c.body), keysOf(expected)) << c.name << ": " << c.body.dump();
    }
}

TEST(AreaProjectSectionRequests, PrintedFormsBeginWithTheirFirstField)
{
    const auto area =
        made<CreateAreaRequest>([](CreateAreaRequest &r) { r.name = QStringLiteral("H"); });
    // The printed form shows the import fields although the JSON body leaves them out, so it is no
    // guide to what gets sent.
    EXPECT_EQ(toString(area),
              QStringLiteral("CreateAreaRequest(id: null, name: H, color: null, icon: null, "
                             "importSource: null, importExternalId: null)"));
    const auto project =
        made<UpdateProjectRequest>([](UpdateProjectRequest &r) { r.archived = false; });
    // The areaId of an update has three states. Untouched prints as "kept" and sends no key, a
    // text sends that id, and models::cleared sends null to take the project out of its area. The
    // other unset fields print as null.
    EXPECT_EQ(toString(project),
              QStringLiteral("UpdateProjectRequest(name: null, color: null, areaId: kept, "
                             "parentProjectId: null, viewMode: null, sortOrder: null, "
                             "defaultTab: null, archived: false, expectedVersion: null)"));
    EXPECT_TRUE(toString(UpdateSectionRequest{})
                    .startsWith(QStringLiteral("UpdateSectionRequest(name: null, ")));
}

} // namespace
