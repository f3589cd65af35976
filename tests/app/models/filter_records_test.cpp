/*
 * Checks the JSON and printed forms of a pinned filter, its criteria, and the bodies that create
 * and update one. Reads start from one complete filter text or from an empty criteria object, and
 * most tests alter a parsed copy before reading it. The criteria are strict about bad values but
 * lenient about absent ones: a missing criterion takes its default, while an unreadable one makes
 * the whole filter fail. The request tests compare key lists, so a key that is left out can be
 * told from one sent as null.
 */
#include "app/models/pinned_filter.h"

#include "tests/app/models/record_checks.h"

#include <gtest/gtest.h>

using namespace models;
using record_checks::readBoth;
using record_checks::tryReadBoth;
using record_checks::expectRoundTrip;
using record_checks::keysOf;

namespace {

// completion_status is "all" here and not the default "active", so a reader that ignored the key
// would be caught. Two of the lists hold two tags and two projects, which makes a change of order
// visible.
const char *kFilter = R"({"id": "pf1", "name": "Urgent at work", "color": "#e53935",
  "is_default": true,
  "criteria": {"entity_types": ["task"], "area_ids": ["a1"], "project_ids": ["p1", "p2"],
    "tag_ids": ["t1", "t2"], "priorities": ["high", "medium"], "due_date_preset": "this_week",
    "due_date_range": {"start": "2024-06-03T00:00:00.000Z", "end": "2024-06-09T23:59:59.000Z"},
    "completion_status": "all", "title_contains": "report"},
  "sort_order": 1, "created_at": "2024-06-01T09:00:00.000Z",
  "updated_at": "2024-06-02T09:00:00.000Z"})";


TEST(PinnedFilterRecord, ReadsTheServerFormAndWritesItBackKeyForKey)
{
    const Json server = Json::parse(kFilter);
    const PinnedFilter filter = expectRoundTrip<PinnedFilter>(server);
    EXPECT_EQ(filter.criteria.dueDatePreset, DueDatePreset::thisWeek);
    EXPECT_EQ(filter.criteria.completionStatus, CompletionStatus::all);
    // Stops the test when the range is missing, because the next line dereferences the optional.
    ASSERT_TRUE(filter.criteria.dueDateRange);
    EXPECT_EQ(filter.criteria.dueDateRange->end, Timestamp::utc(2024, 6, 9, 23, 59, 59));
    // Compares the nested keys too, so a criterion dropped on writing is noticed.
    EXPECT_EQ(keysOf(toJson(filter)["criteria"]), keysOf(server["criteria"]));
}

TEST(PinnedFilterRecord, EmptyCriteriaTakeTheirDefaults)
{
    // An empty object is valid input for the criteria, as none of its keys is required.
    const FilterCriteria c = readBoth<FilterCriteria>(Json::object());
    EXPECT_TRUE(c.entityTypes.isEmpty());
    EXPECT_TRUE(c.tagIds.isEmpty());
    EXPECT_EQ(c.dueDatePreset, std::nullopt);
    EXPECT_EQ(c.dueDateRange, std::nullopt);
    EXPECT_EQ(c.completionStatus, CompletionStatus::active);
    // Defaults are written out and not skipped: an unset list becomes [], an unset single value
    // becomes null, and the status is spelled "active". Nine keys therefore travel even when none
    // came in.
    EXPECT_EQ(toJson(c), Json::parse(R"({"entity_types": [], "area_ids": [], "project_ids": [],
        "tag_ids": [], "priorities": [], "due_date_preset": null, "due_date_range": null,
        "completion_status": "active", "title_contains": null})"));
    EXPECT_EQ(toString(c),
              QStringLiteral("FilterCriteria(entityTypes: [], areaIds: [], projectIds: [], "
                             "tagIds: [], priorities: [], dueDatePreset: null, dueDateRange: null, "
                             "completionStatus: CompletionStatus.active, titleContains: null)"));
}

TEST(PinnedFilterRecord, DuePresetsTravelByTheirWireNames)
{
    // The wire name cannot be taken from the enumerator as it stands: thisWeek travels as
    // this_week and noDate as no_date. A new preset needs a wire name of its own and a row here.
    const std::vector<std::pair<const char *, DueDatePreset>> presets = {
        {"today", DueDatePreset::today}, {"tomorrow", DueDatePreset::tomorrow},
        {"this_week", DueDatePreset::thisWeek}, {"next_week", DueDatePreset::nextWeek},
        {"overdue", DueDatePreset::overdue}, {"no_date", DueDatePreset::noDate}};
    for (const auto &[wire, preset] : presets) {
        Json object = Json::object();
        object["due_date_preset"] = wire;
        const FilterCriteria c = readBoth<FilterCriteria>(object);
        EXPECT_EQ(c.dueDatePreset, preset) << wire;
        EXPECT_EQ(toJson(c)["due_date_preset"], wire);
    }
    // Printing uses the enumerator's spelling behind its type name, so this gives noDate where the
    // JSON has no_date.
    EXPECT_EQ(enumPrinted(DueDatePreset::noDate), QStringLiteral("DueDatePreset.noDate"));
}

TEST(PinnedFilterRecord, BrokenFiltersFailToRead)
{
    QString error;
    Json preset = Json::parse(kFilter);
    // The error quotes the rejected value and lists the accepted ones, even though the value sits
    // one level down inside criteria.
    preset["criteria"]["due_date_preset"] = "someday";
    EXPECT_FALSE(tryReadBoth<PinnedFilter>(preset, &error));
    EXPECT_EQ(error, QStringLiteral("`someday` is not one of the supported values: today, "
                                    "tomorrow, this_week, next_week, overdue, no_date"));
    Json status = Json::parse(kFilter);
    status["criteria"]["completion_status"] = "done";
    EXPECT_FALSE(tryReadBoth<PinnedFilter>(status, &error));
    EXPECT_EQ(error, QStringLiteral("`done` is not one of the supported values: active, completed, all"));

    // Each entry damages one thing in a fresh copy of a valid filter, so a failed read can be put
    // down to that change. Among them, "{}" is a JSON string and not an object, and the tag list
    // [t1, 2] fails as a whole instead of losing its second element.
    const std::vector<std::function<void(Json &)>> breaks = {
        [](Json &f) { f.erase("criteria"); },
        [](Json &f) { f["criteria"] = nullptr; },
        [](Json &f) { f["criteria"] = "{}"; },
        [](Json &f) { f.erase("id"); },
        [](Json &f) { f["name"] = 3; },
        [](Json &f) { f.erase("updated_at"); },
        [](Json &f) { f["is_default"] = "yes"; },
        // A criterion that cannot be read would change what the filter selects: no guessing.
        [](Json &f) { f["criteria"]["tag_ids"] = Json::parse(R"(["t1", 2])"); },
        [](Json &f) { f["criteria"]["due_date_range"].erase("end"); },
        [](Json &f) { f["criteria"]["due_date_range"]["start"] = "next monday"; },
    };
    for (std::size_t i = 0; i < breaks.size(); ++i) {
        Json object = Json::parse(kFilter);
        breaks[i](object);
        // The index in the message finds the failing lambda, since the loop gives all cases the
        // same source position.
        EXPECT_FALSE(tryReadBoth<PinnedFilter>(object)) << "case " << i;
    }
}

TEST(PinnedFilterRecord, EqualityHashAndPrintedForm)
{
    const PinnedFilter a = readBoth<PinnedFilter>(Json::parse(kFilter));
    PinnedFilter b = a;
    EXPECT_EQ(a, b);
    // Equal records must have equal hashes, or a lookup in a hash container would miss them.
    EXPECT_EQ(hashRecord(a), hashRecord(b));
    EXPECT_EQ(qHash(a.criteria), qHash(b.criteria)) << "criteria key state units";
    // The order of a list counts: the same two ids swapped make the criteria unequal, and through
    // them the whole filter. Hashes are not compared after this, as unequal values are allowed to
    // share one.
    b.criteria.tagIds = {QStringLiteral("t2"), QStringLiteral("t1")};
    EXPECT_NE(a.criteria, b.criteria) << "tag ids in another order";
    EXPECT_NE(a, b);
    const QString printed = toString(a);
    // The comma after "sortOrder: 1" is part of the prefix, so a value such as 10 would not match.
    // Lists print bare names, as in [task], while single enum values carry their type name.
    EXPECT_TRUE(printed.startsWith(QStringLiteral(
        "PinnedFilter(id: pf1, name: Urgent at work, color: #e53935, isDefault: true, "
        "criteria: FilterCriteria(entityTypes: [task], areaIds: [a1], projectIds: [p1, p2], "
        "tagIds: [t1, t2], priorities: [high, medium], dueDatePreset: DueDatePreset.thisWeek, "
        "dueDateRange: DateRange(start: 2024-06-03 00:00:00.000Z, end: 2024-06-09 23:59:59.000Z), "
        "completionStatus: CompletionStatus.all, titleContains: report), sortOrder: 1, ")))
        << printed.toStdString();
}

TEST(PinnedFilterRequests, CreateAndUpdateBodies)
{
    FilterCriteria criteria;
    criteria.tagIds = {QStringLiteral("t1")};
    criteria.dueDatePreset = DueDatePreset::overdue;
    const Json criteriaJson = toJson(criteria);

    // This initialiser leaves the id unset, and the body then has no id key at all. The unset
    // colour is treated differently and is written as null.
    CreatePinnedFilterRequest create{QStringLiteral("Overdue"), std::nullopt, criteria};
    const Json createBody = toJson(create);
    EXPECT_EQ(keysOf(createBody), (std::vector<std::string>{"name", "color", "criteria"}));
    EXPECT_TRUE(createBody["color"].is_null());
    EXPECT_EQ(createBody["criteria"], criteriaJson);
    create.id = QStringLiteral("f-1");
    EXPECT_EQ(keysOf(toJson(create)), (std::vector<std::string>{"id", "name", "color", "criteria"}))
        << "a client-made id goes first";

    // The last value is the sort order, which the update body leaves out.
    UpdatePinnedFilterRequest update{QStringLiteral("Overdue"), std::nullopt, criteria, 5};
    EXPECT_EQ(keysOf(toJson(update)), (std::vector<std::string>{"name", "color", "criteria"}))
        << "no colour is sent as null, so that it clears a stored one; the order is never sent";
    EXPECT_TRUE(toJson(update)["color"].is_null());
    update.color = QStringLiteral("#111");
    const Json updateBody = toJson(update);
    EXPECT_EQ(keysOf(updateBody), (std::vector<std::string>{"name", "color", "criteria"}));
    EXPECT_EQ(updateBody["color"], "#111");
    // The order is still held by the request and shows up in the printed form, which makes print
    // and body differ here.
    EXPECT_TRUE(toString(update).endsWith(QStringLiteral(", sortOrder: 5)")));
}

} // namespace
