// The notes screen's lists under each filter, with the list preferences stored on a real server:
// archived projects, daily notes and the scratch pad left out where they should be, the filter
// coming back from the stored keys, and a refused store bringing back the previous filter.

#include "app/components/feedback/state/toast_notifier.h"
#include "app/features/notes/state/note_filter.h"
#include "app/features/navigation/state/nav_counts.h"
#include "app/features/notes/state/note_list_units.h"
#include "app/features/task_views/state/derived_task_units.h"
#include "app/features/task_views/state/list_view_choices.h"
#include "tests/app/features/notes/note_filter_fixture.h"

#include <algorithm>

namespace {

using models::FilterCriteria;
using models::NoteFilterType;
using notes::NotesFilter;
using notes_test::NoteFilterOnServer;
using tasks_test::newId;
using tasks_test::runTask;
using tasks_test::text;
using tasks_test::waitUntil;
using toolkit::json::Json;

// Sorting the ids lets two lists be compared whatever order the notes came in. Duplicates are
// kept, so a note listed twice still fails a comparison.
QStringList filterIds(const QList<models::Note> &notes)
{
    QStringList ids;
    for (const models::Note &note : notes)
        ids.append(note.id);
    ids.sort();
    return ids;
}

// Takes the list by value, so the caller's list, such as the const expectation of a case, keeps
// its own order.
QStringList sorted(QStringList ids)
{
    ids.sort();
    return ids;
}

// An id or name left out stays unset rather than becoming an empty string. Criteria are not a
// parameter: a custom filter gets them from the caller afterwards.
NotesFilter filterOf(NoteFilterType type, std::optional<QString> id = std::nullopt,
                     std::optional<QString> name = std::nullopt)
{
    NotesFilter filter;
    filter.type = type;
    filter.entityId = std::move(id);
    filter.entityName = std::move(name);
    return filter;
}

// Builds one list holding a note for each reason to be shown or left out, then sets the filters
// one after another in the same window and compares the derived lists and counts with it.
TEST_F(NoteFilterOnServer, EachFilterSelectsItsNotes)
{
    const QString area = makeArea("Work");
    const QString project = makeProject("Launch", area);
    const QString shelved = makeProject("Shelved", area);
    const QString loose = makeServerNote("Loose").id;
    const QString pinned = makeServerNote("Pinned", Json{{"is_pinned", true}}).id;
    const QString inArea = makeServerNote("Area", Json{{"area_id", text(area)}}).id;
    const QString inProject =
        makeServerNote("Project", Json{{"area_id", text(area)}, {"project_id", text(project)}}).id;
    const QString inShelved =
        makeServerNote("Shelved", Json{{"area_id", text(area)}, {"project_id", text(shelved)}}).id;
    // The project is archived after its note is made and before loadAll, so the window loads it
    // already archived. The test never archives the note itself.
    send("PUT", "/projects/" + shelved, Json{{"archived", true}});
    loadAll();
    // The kinds the server does not make here: put into the loaded list as a fetch brings them.
    QList<models::Note> list = noteList();
    // Copying a loaded note fills the remaining fields; front() needs a list that is not empty.
    // Area and project are cleared so that being a daily note is what keeps this one out of the
    // Inbox.
    models::Note daily = list.front();
    daily.id = newId();
    daily.isDailyNote = true;
    daily.areaId.reset();
    daily.projectId.reset();
    models::Note pad = daily;
    pad.id = newId();
    pad.isDailyNote = false;
    pad.isScratchPad = true;
    // Copied from the pad with the pad flag cleared again, so archivedAt alone is what keeps it
    // out. It sits in the area, where it would otherwise be listed and counted.
    models::Note archived = pad;
    archived.id = newId();
    archived.isScratchPad = false;
    archived.areaId = area;
    archived.archivedAt = models::Timestamp::utc(2026, 1, 2);
    // The one daily note that is shown somewhere: the area filter lists it, while the filter for
    // all notes leaves it out.
    models::Note dailyInArea = daily;
    dailyInArea.id = newId();
    dailyInArea.areaId = area;
    list << daily << pad << archived << dailyInArea;
    window().notifier(notes::notesProvider).setList(list);

    EXPECT_FALSE(filterIds(window().read(notes::activeNotesProvider)).contains(inShelved));
    // The expected ids may be written in any order, because they are sorted when compared.
    struct Case {
        const char *name;
        NotesFilter filter;
        QStringList notes;
    };
    // A note can match several filters: inProject carries both an area and a project, so it
    // appears under all, area and project, but not under inbox.
    const Case cases[] = {
        {"all", filterOf(NoteFilterType::all), {loose, pinned, inArea, inProject}},
        {"inbox", filterOf(NoteFilterType::inbox), {loose, pinned}},
        {"area", filterOf(NoteFilterType::area, area, QStringLiteral("Work")),
         {inArea, inProject, dailyInArea.id}},
        {"project", filterOf(NoteFilterType::project, project, QStringLiteral("Launch")), {inProject}},
        {"archived project", filterOf(NoteFilterType::project, shelved, QStringLiteral("Shelved")), {}},
    };
    // Each case starts from the filter the previous one left. A filter that cannot be set ends the
    // test, since the lists read next would still belong to the earlier filter.
    for (const Case &c : cases) {
        ASSERT_TRUE(setFilter(c.filter)) << c.name;
        EXPECT_EQ(shownFilter(), c.filter) << c.name;
        EXPECT_EQ(filterIds(window().read(notes::filteredNotesForScreenProvider)), sorted(c.notes)) << c.name;
        const QStringList pinnedShown = filterIds(window().read(notes::filteredPinnedNotesProvider));
        const QStringList unpinnedShown = filterIds(window().read(notes::filteredUnpinnedNotesProvider));
        // Under all and inbox the pinned part is exactly the one pinned note; under area and
        // project it must be empty.
        EXPECT_EQ(pinnedShown, c.notes.contains(pinned) ? QStringList{pinned} : QStringList()) << c.name;
        // Together the two parts must give the whole list once: a note missing from both, or
        // present in both, makes the joined ids differ.
        EXPECT_EQ(sorted(pinnedShown + unpinnedShown), sorted(c.notes)) << c.name;
    }
    // The Inbox badge counts the Inbox's own notes: no day's note, no pad.
    EXPECT_EQ(window().read(navigation::inboxCountProvider) - window().read(task_views::inboxTaskCountProvider), 2);
    // The counts leave the archived project's note out as well.
    EXPECT_EQ(window().read(navigation::areaNoteCountsProvider).counts.value(area), 3);
    // The archived project has no entry at all, not an entry of zero.
    EXPECT_FALSE(window().read(navigation::projectNoteCountsProvider).counts.contains(shelved));
}

TEST_F(NoteFilterOnServer, StoredKeysComeBackAsTheFilter)
{
    const QString area = makeArea("Home");
    ASSERT_TRUE(setFilter(filterOf(NoteFilterType::area, area, QStringLiteral("Home"))));
    // Asks the server directly, so the check does not rest on what the window holds in memory.
    const Json config = send("GET", "/users/me/preferences")["sidebar_config"];
    EXPECT_EQ(config.value("list_notes_filter_type", ""), "area");
    EXPECT_EQ(config.value("list_notes_filter_entity_id", std::string()), text(area));
    EXPECT_EQ(config.value("list_notes_filter_entity_name", ""), "Home");

    // The stored values are optional strings, so a case can tell a missing key (nullopt) from an
    // empty one (QString()). The criteria flag says whether criteria are still in memory.
    struct Case {
        const char *name;
        std::optional<QString> type, id, name_;
        bool criteria;
        NotesFilter filter;
    };
    FilterCriteria criteria;
    criteria.tagIds = {QStringLiteral("t1")};
    NotesFilter custom = filterOf(NoteFilterType::custom);
    custom.criteria = criteria;
    // A missing name is replaced by the type's own word: area with id a1 and no name becomes
    // "Area". A missing id cannot be replaced, so project with only the name "P" falls back to
    // all, as does custom without criteria.
    const Case cases[] = {
        {"area without a name", QStringLiteral("area"), QStringLiteral("a1"), QString(), false,
         filterOf(NoteFilterType::area, QStringLiteral("a1"), QStringLiteral("Area"))},
        {"project without a name", QStringLiteral("project"), QStringLiteral("p1"), std::nullopt, false,
         filterOf(NoteFilterType::project, QStringLiteral("p1"), QStringLiteral("Project"))},
        {"project without an id", QStringLiteral("project"), QString(), QStringLiteral("P"), false,
         filterOf(NoteFilterType::all)},
        {"unknown type", QStringLiteral("starred"), std::nullopt, std::nullopt, false, filterOf(NoteFilterType::all)},
        {"custom after a restart", QStringLiteral("custom"), QString(), QString(), false, filterOf(NoteFilterType::all)},
        {"custom with criteria in memory", QStringLiteral("custom"), QString(), QString(), true, custom},
    };
    for (const Case &c : cases)
        EXPECT_EQ(notes::restoreNotesFilter(c.type, c.id, c.name_,
                                            c.criteria ? std::optional(criteria) : std::nullopt),
                  c.filter)
            << c.name;
}

// Goes through accepted, refused and accepted again by flipping m_refuseStore, which the wired
// client function reads whenever it is asked for a client.
TEST_F(NoteFilterOnServer, ARefusedStoreBringsBackThePreviousFilterWhole)
{
    // Must come before the first setFilter, so that the store's requests go through the switchable
    // client.
    wireStore();
    loadAll();
    FilterCriteria first;
    first.tagIds = {QStringLiteral("t1")};
    // The chip's name travels with the type, so a change of criteria reaches the server.
    NotesFilter saved = filterOf(NoteFilterType::custom, std::nullopt, notes::describeFilterCriteria(first));
    saved.criteria = first;
    ASSERT_TRUE(setFilter(saved));
    EXPECT_EQ(shownFilter(), saved);

    // Another custom filter whose store is refused: the first one's criteria stay.
    m_refuseStore = true;
    // Both filters are of type custom, so only the criteria and the name show whether the earlier
    // filter really came back.
    FilterCriteria second;
    second.priorities = {QStringLiteral("high")};
    NotesFilter refused = filterOf(NoteFilterType::custom, std::nullopt, notes::describeFilterCriteria(second));
    refused.criteria = second;
    EXPECT_FALSE(setFilter(refused));
    EXPECT_EQ(shownFilter(), saved);
    const auto toast = window().read(feedback::currentToastProvider);
    // Ends the test when no toast is shown, because the next line dereferences it.
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->message(), notes::kSaveFilterFailedMessage);

    // A refused move away from the custom filter brings it back with its criteria.
    EXPECT_FALSE(setFilter(filterOf(NoteFilterType::inbox)));
    EXPECT_EQ(shownFilter(), saved);

    // The very filter refused before is now accepted, so the refusal came from the client and not
    // from the filter.
    m_refuseStore = false;
    ASSERT_TRUE(setFilter(refused));
    EXPECT_EQ(shownFilter(), refused);
    ASSERT_TRUE(setFilter(filterOf(NoteFilterType::inbox)));
    EXPECT_EQ(shownFilter(), filterOf(NoteFilterType::inbox));
}

TEST_F(NoteFilterOnServer, SortOfAViewIsStored)
{
    runTask(notes::setNoteSort(window(), QStringLiteral("notes"), models::NoteSortOption::alphabetical));
    EXPECT_EQ(window().read(task_views::noteSortForViewProvider(QStringLiteral("notes"))),
              models::NoteSortOption::alphabetical);
    // The sort of the view "notes" is kept under its own key, list_note_sort_notes, with the
    // option written as text.
    EXPECT_EQ(send("GET", "/users/me/preferences")["sidebar_config"].value("list_note_sort_notes", ""),
              "alphabetical");
}

// Needs neither window nor server: both functions are called with plain values.
TEST(NoteFilterCriteria, CriteriaAndTheirDescription)
{
    FilterCriteria notesOnly;
    notesOnly.entityTypes = {QStringLiteral("note")};
    FilterCriteria inArea = notesOnly;
    inArea.areaIds = {QStringLiteral("a1")};
    FilterCriteria inProject = notesOnly;
    inProject.projectIds = {QStringLiteral("p1")};
    // Has no entity type on purpose: a custom filter's criteria must come back as they are,
    // without "note" being added.
    FilterCriteria own;
    own.tagIds = {QStringLiteral("t")};
    NotesFilter custom = filterOf(NoteFilterType::custom);
    custom.criteria = own;
    struct ForFilter {
        const char *name;
        NotesFilter filter;
        FilterCriteria criteria;
    };
    // Inbox gives the same criteria as all. An area without an id, or custom without criteria,
    // also falls back to notes only.
    const ForFilter forFilters[] = {
        {"all", filterOf(NoteFilterType::all), notesOnly},
        {"inbox", filterOf(NoteFilterType::inbox), notesOnly},
        {"area", filterOf(NoteFilterType::area, QStringLiteral("a1")), inArea},
        {"area without an id", filterOf(NoteFilterType::area), notesOnly},
        {"project", filterOf(NoteFilterType::project, QStringLiteral("p1")), inProject},
        {"custom", custom, own},
        {"custom without criteria", filterOf(NoteFilterType::custom), notesOnly},
    };
    for (const ForFilter &c : forFilters)
        EXPECT_EQ(notes::criteriaForNotesFilter(c.filter), c.criteria) << c.name;

    FilterCriteria everything;
    // The description gives "event" the word "Tasks", which is why that word appears twice in the
    // expected text.
    everything.entityTypes = {QStringLiteral("task"), QStringLiteral("note"), QStringLiteral("person"),
                              QStringLiteral("organization"), QStringLiteral("event")};
    everything.areaIds = {QStringLiteral("a")};
    everything.projectIds = {QStringLiteral("p"), QStringLiteral("q")};
    everything.tagIds = {QStringLiteral("t"), QStringLiteral("u")};
    everything.priorities = {QStringLiteral("high"), QStringLiteral("low"), QStringLiteral("urgent")};
    everything.dueDatePreset = models::DueDatePreset::thisWeek;
    // A range with no dates set still yields "custom date range", and it is listed beside the
    // preset instead of replacing it.
    everything.dueDateRange = models::DateRange{};
    everything.completionStatus = models::CompletionStatus::completed;
    everything.titleContains = QStringLiteral("plan");
    FilterCriteria allStatus;
    allStatus.completionStatus = models::CompletionStatus::all;
    // A title that is set but empty adds no part, so only the status remains and the text is
    // "All".
    allStatus.titleContains = QString();
    struct Described {
        const char *name;
        FilterCriteria criteria;
        QString text;
    };
    // Parts follow a fixed order, joined by commas. Counts choose singular or plural, as in "1
    // area, 2 projects", while priorities are joined by "or" and share one closing word.
    const Described described[] = {
        {"nothing", FilterCriteria{}, QStringLiteral("No filters")},
        {"every part",
         everything,
         QStringLiteral("Tasks, Notes, People, Organizations, Tasks, 1 area, 2 projects, 2 tags, "
                        "High or Low or None priority, This Week, custom date range, Completed, \"plan\"")},
        {"all statuses, empty title", allStatus, QStringLiteral("All")},
    };
    for (const Described &c : described)
        EXPECT_EQ(notes::describeFilterCriteria(c.criteria), c.text) << c.name;
}

} // namespace
