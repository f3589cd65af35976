// The export's rows mapped onto areas, projects, sections, notes and tasks: the containers and
// their ids, the date grammar and all-day dates in the row's zone, durations, reminders snapped to
// the allowed offsets, the repeat rules Varnoset can hold, priorities, one level of subtasks, and
// the warnings in their order.
#include "app/features/data_import/state/import_plan.h"

#include <gtest/gtest.h>

namespace {

using namespace data_import;

// Feeds rows made in code to buildImportPlan and compares the resulting areas, projects, sections,
// notes, tasks and warnings with expected ones; readImportDate and readRecurrence are also called
// directly for the details of their grammars. The tests start from the plain row that task() makes
// and change only the fields under test, and codes() reduces the warnings to a list whose order
// and length both count. This zone is passed in as the machine's own, so results do not depend on
// where the tests run. It lies behind UTC and has summer time, so a cell without an offset gives a
// time that differs from its UTC reading and varies with the season.
const QTimeZone kMachine(QByteArrayLiteral("America/New_York"));

// A row that gives no warnings by itself: it has a title, a known kind text and no dates, reminder
// or repeat rule. The created time matters only where a row without a title has to be named in a
// message.
TickTickRow task(const char *title, const char *list = "Work", const char *folder = "Office")
{
    TickTickRow r;
    r.title = QString::fromUtf8(title);
    r.listName = QString::fromUtf8(list);
    r.folderName = QString::fromUtf8(folder);
    r.kindText = QStringLiteral("TEXT");
    r.createdTime = QStringLiteral("2024-01-01T00:00:00+0000");
    return r;
}

// Keeps order and repeats, so comparing the whole list also catches a warning that is extra,
// doubled or out of place.
QStringList codes(const ImportPlan &plan)
{
    QStringList all;
    for (const ImportWarning &w : plan.warnings)
        all.append(w.code);
    return all;
}

// The text must end in Z or an offset; without one Qt reads it in the local zone of the machine
// and the expected value would shift.
QDateTime utc(const char *text)
{
    return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODateWithMs).toUTC();
}

TEST(ImportPlan, FoldersListsAndColumnsBecomeAreasProjectsAndSections)
{
    // The inbox is the list "Inbox" without a folder. It gives no project, and as a section
    // belongs to a project, its column "Doing" is dropped too.
    TickTickRow inbox = task("In the inbox", "Inbox", "");
    inbox.columnName = QStringLiteral("Doing");
    // The same name inside a folder is an ordinary list and gets a project.
    TickTickRow foldedInbox = task("An inbox in a folder", "Inbox", "Home");
    TickTickRow board = task("On the board", "Launch", "Office");
    board.viewMode = QStringLiteral("kanban");
    board.columnName = QStringLiteral("Doing");
    // A later row of the same list says "list", but the project stays a board; its column "Not
    // Sectioned" means no section.
    TickTickRow laterOfBoard = task("Later on the board", "Launch", "Office");
    laterOfBoard.viewMode = QStringLiteral("list");
    laterOfBoard.columnName = QStringLiteral("Not Sectioned");
    TickTickRow sameColumn = task("Same column, other list", "Work", "Office");
    sameColumn.columnName = QStringLiteral("Doing");
    // "Work" was first met in "Office", so that folder keeps the project and this row only adds
    // the warning.
    TickTickRow otherFolder = task("Work in another folder", "Work", "Home");
    TickTickRow note = task("A note", "Notes", "Home");
    note.kind = TickTickKind::note;
    note.kindText = QStringLiteral("NOTE");
    note.content = QStringLiteral("one\r\ntwo");
    note.tags = {QStringLiteral("idea")};
    note.columnName = QStringLiteral("Ideas");

    const ImportPlan plan = buildImportPlan({inbox, foldedInbox, board, laterOfBoard, sameColumn, otherFolder, note}, kMachine);
    // External ids are digests of the kind and the name, so the test can work them out without
    // looking into the plan.
    const QString office = importDigest({QStringLiteral("area"), QStringLiteral("Office")});
    const QString home = importDigest({QStringLiteral("area"), QStringLiteral("Home")});
    const QString inboxProject = importDigest({QStringLiteral("project"), QStringLiteral("Inbox")});
    const QString launch = importDigest({QStringLiteral("project"), QStringLiteral("Launch")});
    const QString work = importDigest({QStringLiteral("project"), QStringLiteral("Work")});
    const QString notes = importDigest({QStringLiteral("project"), QStringLiteral("Notes")});
    // Areas, projects and sections come in the order in which the rows first mention them; "Work"
    // stands before "Notes" for that reason.
    EXPECT_EQ(plan.areas, (QList<ImportAreaItem>{{QStringLiteral("Home"), home}, {QStringLiteral("Office"), office}}));
    EXPECT_EQ(plan.projects, (QList<ImportProjectItem>{{QStringLiteral("Inbox"), inboxProject, home, false},
                                                       {QStringLiteral("Launch"), launch, office, true},
                                                       {QStringLiteral("Work"), work, office, false},
                                                       {QStringLiteral("Notes"), notes, home, false}}));
    // A section's digest includes its project's id, so the two "Doing" columns remain two
    // sections.
    const QString doingOnLaunch = importDigest({QStringLiteral("section"), launch, QStringLiteral("Doing")});
    const QString doingAtWork = importDigest({QStringLiteral("section"), work, QStringLiteral("Doing")});
    EXPECT_EQ(plan.sections, (QList<ImportSectionItem>{{QStringLiteral("Doing"), launch, doingOnLaunch},
                                                       {QStringLiteral("Doing"), work, doingAtWork},
                                                       {QStringLiteral("Ideas"), notes, importDigest({QStringLiteral("section"), notes, QStringLiteral("Ideas")})}}));
    ASSERT_EQ(plan.tasks.size(), 6);
    EXPECT_EQ(plan.tasks[0].projectExternalId, std::nullopt) << "the inbox has no project";
    EXPECT_EQ(plan.tasks[0].sectionExternalId, std::nullopt) << "nor a section";
    EXPECT_EQ(plan.tasks[1].projectExternalId, inboxProject);
    EXPECT_EQ(plan.tasks[2].sectionExternalId, doingOnLaunch);
    EXPECT_EQ(plan.tasks[3].sectionExternalId, std::nullopt) << "Not Sectioned";
    EXPECT_EQ(plan.tasks[5].projectExternalId, work) << "one project for a list in two folders";
    ASSERT_EQ(plan.notes.size(), 1);
    // The note's external id is taken from the plan itself, so this compares the title, the
    // content with its \r\n made \n, and the project.
    EXPECT_EQ(plan.notes[0], (ImportNoteItem{QStringLiteral("A note"), QStringLiteral("one\ntwo"), plan.notes[0].externalId, notes}));
    EXPECT_EQ(plan.tags, QStringList{QStringLiteral("idea")});
    // Areas, projects, sections, notes and tasks, 16 in all; the tag is not counted.
    EXPECT_EQ(plan.itemCount, 2 + 4 + 3 + 1 + 6);

    // The list in two folders is said once, naming both.
    ASSERT_EQ(codes(plan), QStringList{QStringLiteral("list_in_two_folders")});
    EXPECT_EQ(plan.warnings[0].message,
              QStringLiteral("List \"Work\" is in the folders \"Office\" and \"Home\"; both import into one project in \"Office\""));
    EXPECT_EQ(plan.warnings[0].subject, QStringLiteral("Work"));
}

TEST(ImportPlan, TheDateGrammar)
{
    // Dashes, colons, minutes and seconds may be missing, T may be a space or the time absent, and
    // a fraction follows a point or a comma. An offset is subtracted: 09:00 at +01:30 is 07:30
    // UTC, and 09:00:00,5 at -05 is 14:00:00.500. Without an offset New York applies, five hours
    // behind in March before the clock change and four in July.
    const struct {
        const char *cell;
        const char *utc;
    } read[] = {
        {"2024-03-04T09:00:00+0000", "2024-03-04T09:00:00.000Z"},
        {"2024-03-04T09:00:00Z", "2024-03-04T09:00:00.000Z"},
        {"20240304T0900z", "2024-03-04T09:00:00.000Z"},
        {"2024-03-04 09:00:00.250 +01:30", "2024-03-04T07:30:00.250Z"},
        {"2024-03-04T09:00:00,5-05", "2024-03-04T14:00:00.500Z"},
        {"2024-03-04T09", "2024-03-04T14:00:00.000Z"},       // the machine's zone (New York, winter)
        {"2024-07-04", "2024-07-04T04:00:00.000Z"},          // its midnight, in summer time
    };
    for (const auto &c : read) {
        SCOPED_TRACE(c.cell);
        const std::optional<QDateTime> at = readImportDate(QString::fromLatin1(c.cell), kMachine);
        ASSERT_TRUE(at);
        // Comparing text and not QDateTime values also requires the result to be in UTC, since two
        // QDateTime values are equal when they name the same instant in different zones.
        EXPECT_EQ(at->toString(Qt::ISODateWithMs).toStdString(), c.utc);
    }
    // With a sign the year takes six digits, so +012024 is the year 12024.
    EXPECT_EQ(readImportDate(QStringLiteral("+012024-03-04T00:00:00Z"), kMachine),
              QDateTime(QDate(12024, 3, 4), QTime(0, 0), QTimeZone::utc()))
        << "a year of six digits";
    // An empty cell is a missing date and gives no value; only a cell with unreadable text throws.
    EXPECT_EQ(readImportDate(QString(), kMachine), std::nullopt);
    // The whole cell must match and name a real date: month 13, 30 February and hour 25 fail, as
    // do a one-digit offset, a T with no hour after it and a trailing space.
    for (const char *bad : {"2024-13-01", "2024-02-30", "2024-03-04T25:00", "03/04/2024", "2024-03-04T09:00:00+2", "2024-03-04T",
                            "2024-03-04 ", "tomorrow", "2024-03-04T09:00:00 Z "}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW((void)readImportDate(QString::fromLatin1(bad), kMachine), ImportDateException);
    }
    // A task's unreadable due date fails the plan; an all-day task's start date is never read.
    TickTickRow due = task("Due");
    // One bad cell ends the whole plan with an exception; it is not turned into a warning.
    due.dueDate = QStringLiteral("soon");
    EXPECT_THROW((void)buildImportPlan({due}, kMachine), ImportDateException);
    TickTickRow allDay = task("All day");
    allDay.isAllDay = true;
    allDay.startDate = QStringLiteral("soon");
    allDay.timezone = QStringLiteral("UTC");
    EXPECT_NO_THROW((void)buildImportPlan({allDay}, kMachine));
}

TEST(ImportPlan, DatesDurationsAndAllDayDatesInTheRowsZone)
{
    // Durations are whole minutes, with seconds cut off: 09:00:00 to 10:30:59 is 90. Equal times
    // give no duration and no warning. An all-day due date is the calendar day in the row's zone,
    // stored as midnight UTC: 23:30 UTC on 4 March is already 00:30 on 5 March in Berlin. Without
    // a usable zone the UTC day stays, with a warning, but a row without a due date needs no zone
    // and gets none.
    const struct {
        const char *name;
        const char *start;
        const char *due;
        bool allDay;
        const char *zone;
        std::optional<QDateTime> dueAt;
        std::optional<int> duration;
        QStringList warnings;
    } cases[] = {
        {"90 minutes", "2024-03-04T09:00:00+0000", "2024-03-04T10:30:59+0000", false, "", utc("2024-03-04T10:30:59Z"), 90, {}},
        {"start and due equal", "2024-03-04T09:00:00+0000", "2024-03-04T09:00:00+0000", false, "", utc("2024-03-04T09:00:00Z"),
         std::nullopt, {}},
        {"25 hours", "2024-03-04T09:00:00+0000", "2024-03-05T10:00:00+0000", false, "", utc("2024-03-05T10:00:00Z"), std::nullopt,
         {QStringLiteral("duration_over_24h")}},
        {"all day in Berlin", "", "2024-03-04T23:30:00+0000", true, "Europe/Berlin", utc("2024-03-05T00:00:00Z"), std::nullopt, {}},
        {"all day without a zone", "", "2024-03-04T23:30:00+0000", true, "", utc("2024-03-04T00:00:00Z"), std::nullopt,
         {QStringLiteral("timezone_unknown")}},
        {"all day in an unknown zone", "", "2024-03-04T23:30:00+0000", true, "Mars/Olympus", utc("2024-03-04T00:00:00Z"),
         std::nullopt, {QStringLiteral("timezone_unknown")}},
        {"all day without a due date", "2024-03-04T09:00:00+0000", "", true, "", std::nullopt, std::nullopt, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TickTickRow row = task("Dated");
        row.startDate = QString::fromLatin1(c.start);
        row.dueDate = QString::fromLatin1(c.due);
        row.isAllDay = c.allDay;
        row.timezone = QString::fromLatin1(c.zone);
        const ImportPlan plan = buildImportPlan({row}, kMachine);
        ASSERT_EQ(plan.tasks.size(), 1);
        const ImportTaskItem &item = plan.tasks[0];
        EXPECT_EQ(item.dueAt, c.dueAt);
        EXPECT_EQ(item.durationMinutes, c.duration);
        // Both expectations follow from the case: a time counts only for a row that is not all-day
        // and has the date in question.
        EXPECT_EQ(item.hasDueTime, !c.allDay && c.dueAt.has_value());
        EXPECT_EQ(item.startAt.has_value(), !c.allDay && *c.start != '\0') << "an all-day task keeps no start";
        EXPECT_EQ(codes(plan), c.warnings);
    }
    // From 09:00 to 10:00 the next day is 25 hours, or 1500 minutes, above the 1440 of one day.
    // Both dates stay and only the duration is left out.
    TickTickRow over = task("Long");
    over.startDate = QStringLiteral("2024-03-04T09:00:00+0000");
    over.dueDate = QStringLiteral("2024-03-05T10:00:00+0000");
    EXPECT_EQ(buildImportPlan({over}, kMachine).warnings[0].message,
              QStringLiteral("Task \"Long\" spans 1500 minutes from Start to Due, over the server's 24h cap; imported with both "
                             "dates but no duration"));
    TickTickRow unzoned = task("Zoneless");
    unzoned.isAllDay = true;
    unzoned.dueDate = QStringLiteral("2024-03-04T23:30:00+0000");
    EXPECT_EQ(buildImportPlan({unzoned}, kMachine).warnings[0].message,
              QStringLiteral("No timezone recorded for all-day task \"Zoneless\"; using the raw UTC date"));
}

TEST(ImportPlan, RemindersSnapToTheAllowedOffsets)
{
    // A value between two offsets goes up to the next one, not to the nearest: 1 hour 30 seconds
    // counts as 61 minutes and becomes 1440, although 60 is closer. Above 1440 it comes down to
    // 1440. Duplicates collapse, and offsets keep the order of the cell, as {1440, 0} shows. Cells
    // split at spaces alone, so "PT15M," with its comma is unreadable. The sign of -PT1H is
    // ignored, a bare P is 0, and lower case is refused.
    const struct {
        const char *cell;
        QList<int> offsets;
        QStringList warnings;
    } cases[] = {
        {"PT0S PT10M PT20M P1D", {0, 15, 30, 1440}, {QStringLiteral("reminder_normalized"), QStringLiteral("reminder_normalized")}},
        {"PT15M  PT15M", {15}, {}},
        {"P2D", {1440}, {QStringLiteral("reminder_normalized")}},
        {"PT15M, -PT1H", {60}, {QStringLiteral("reminder_unparseable")}},
        {"PT1H30S P", {1440, 0}, {QStringLiteral("reminder_normalized")}},  // 61 minutes: the next offset up
        {"   ", {}, {}},
        {"pt15m", {}, {QStringLiteral("reminder_unparseable")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.cell);
        TickTickRow row = task("Remind me");
        row.reminder = QString::fromLatin1(c.cell);
        const ImportPlan plan = buildImportPlan({row}, kMachine);
        EXPECT_EQ(plan.tasks[0].reminderOffsets, c.offsets);
        EXPECT_EQ(codes(plan), c.warnings);
    }
    // The message says which way the value moved.
    TickTickRow up = task("Up");
    // Ten minutes lies between 0 and 15, so it goes up.
    up.reminder = QStringLiteral("PT10M");
    EXPECT_EQ(buildImportPlan({up}, kMachine).warnings[0].message,
              QStringLiteral("Reminder 10 min before due for \"Up\" rounded up to 15 min (server only allows [0, 15, 30, 60, 1440])"));
    // Two days are 2880 minutes; nothing allowed is that large, so this is the case that goes
    // down.
    TickTickRow down = task("Down");
    down.reminder = QStringLiteral("P2D");
    EXPECT_EQ(buildImportPlan({down}, kMachine).warnings[0].message,
              QStringLiteral("Reminder 2880 min before due for \"Down\" rounded down to 1440 min (server only allows [0, 15, 30, 60, 1440])"));
}

TEST(ImportPlan, TheRepeatRulesVarnosetHolds)
{
    // Fields not set afterwards keep their defaults, and the comparison covers them, so a rule
    // that picks up an unexpected part fails.
    const auto rule = [](const char *frequency, int interval = 1) {
        ImportRecurrence r;
        r.frequency = QString::fromLatin1(frequency);
        r.interval = interval;
        return r;
    };
    // BYDAY=-1FR splits into weekday 4, with Monday as 0, and week -1 for the last one.
    ImportRecurrence lastFriday = rule("monthly");
    lastFriday.weekdays = QList<int>{4};
    lastFriday.monthWeek = -1;
    ImportRecurrence weekdays = rule("weekly", 2);
    weekdays.weekdays = QList<int>{0, 2, 4};
    // The cell says hour 24 on 31 December, which is midnight at the start of 1 January. An end
    // date and a count are both kept when both are given.
    ImportRecurrence ending = rule("daily");
    ending.until = utc("2025-01-01T00:00:00Z");
    ending.count = 3;
    ImportRecurrence fifteenth = rule("yearly");
    fifteenth.monthDay = 15;
    // Each case has either a rule or a failure text, never both. Empty parts between semicolons
    // are skipped, WKST is accepted without effect, and a repeated FREQ takes the last value.
    // Parts are split into name and value before their names are judged, so "X" is reported as
    // malformed even though the unsupported BYSETPOS stands before it. A missing FREQ is reported
    // as an empty one, and UNTIL needs a time as well as a date.
    const struct {
        const char *cell;
        std::optional<ImportRecurrence> rule;
        const char *failure;
    } cases[] = {
        {"FREQ=MONTHLY;BYDAY=-1FR", lastFriday, ""},
        {"FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,WE,FR;WKST=MO", weekdays, ""},
        {"FREQ=DAILY;UNTIL=20241231T240000Z;COUNT=3", ending, ""},
        {"FREQ=YEARLY;;BYMONTHDAY=15", fifteenth, ""},
        {"FREQ=MONTHLY;BYDAY=1MO,3MO", std::nullopt,
         "unsupported ordinal BYDAY \"1MO,3MO\" (Varnoset holds one weekday in week 1-4 or the last week of a monthly rule)"},
        {"FREQ=WEEKLY;BYDAY=2TU", std::nullopt,
         "unsupported ordinal BYDAY \"2TU\" (Varnoset holds one weekday in week 1-4 or the last week of a monthly rule)"},
        {"FREQ=MONTHLY;BYMONTHDAY=-1", std::nullopt,
         "BYMONTHDAY out of range \"-1\" (the server accepts 1..31, so \"last day of the month\" has no equivalent)"},
        {"RRULE:FREQ=DAILY", std::nullopt, "unsupported rule part \"RRULE:FREQ\""},
        {"FREQ=HOURLY", std::nullopt, "unsupported FREQ \"HOURLY\""},
        {"INTERVAL=2", std::nullopt, "unsupported FREQ \"\""},
        {"FREQ=DAILY;INTERVAL=366", std::nullopt, "INTERVAL out of range \"366\""},
        {"FREQ=DAILY;BYDAY=XX", std::nullopt, "unsupported BYDAY token \"XX\""},
        {"FREQ=DAILY;UNTIL=20241231", std::nullopt, "invalid UNTIL \"20241231\""},
        {"FREQ=DAILY;COUNT=0", std::nullopt, "COUNT out of range \"0\" (the server requires a positive end_count)"},
        {"FREQ=DAILY;BYSETPOS=1;X", std::nullopt, "malformed rule part \"X\""},
        {"FREQ=DAILY;BYSETPOS=1", std::nullopt, "unsupported rule part \"BYSETPOS\""},
        {"FREQ=WEEKLY;FREQ=DAILY", rule("daily"), ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.cell);
        const RecurrenceReading reading = readRecurrence(QString::fromLatin1(c.cell));
        EXPECT_EQ(reading.rule, c.rule);
        EXPECT_EQ(reading.failure.toStdString(), c.failure);
    }

    // The failure text of readRecurrence goes into the warning in brackets, and the task is still
    // imported, only without its rule.
    TickTickRow repeating = task("Weekly review");
    repeating.repeat = QStringLiteral("FREQ=MONTHLY;BYDAY=1MO,3MO");
    const ImportPlan plan = buildImportPlan({repeating}, kMachine);
    EXPECT_EQ(plan.tasks[0].recurrence, std::nullopt);
    ASSERT_EQ(plan.warnings.size(), 1);
    EXPECT_EQ(plan.warnings[0].message,
              QStringLiteral("Recurrence for \"Weekly review\" is not expressible (unsupported ordinal BYDAY \"1MO,3MO\" (Varnoset "
                             "holds one weekday in week 1-4 or the last week of a monthly rule)); imported as non-recurring"));
}

TEST(ImportPlan, PrioritiesAndCompletion)
{
    // Only 0, 1, 3 and 5 have a meaning. The gaps 2 and 4 become "none" with a warning, while 0
    // gives the same "none" silently.
    const struct {
        int priority;
        const char *expected;
        bool warned;
    } priorities[] = {{0, "none", false}, {1, "low", false}, {2, "none", true}, {3, "medium", false}, {5, "high", false}, {4, "none", true}};
    for (const auto &c : priorities) {
        SCOPED_TRACE(c.priority);
        TickTickRow row = task("Ranked");
        row.priority = c.priority;
        const ImportPlan plan = buildImportPlan({row}, kMachine);
        EXPECT_EQ(plan.tasks[0].priority, QString::fromLatin1(c.expected));
        EXPECT_EQ(codes(plan), c.warned ? QStringList{QStringLiteral("priority_out_of_range")} : QStringList());
    }

    // Completion needs both status 2 and a completed time. A completed task loses its repeat rule,
    // with a warning.
    TickTickRow done = task("Done");
    done.status = 2;
    done.completedTime = QStringLiteral("2024-03-01T10:00:00+0000");
    done.repeat = QStringLiteral("FREQ=DAILY");
    // Status 2 without a time gives an open task and no warning.
    TickTickRow doneUndated = task("Done without a time");
    doneUndated.status = 2;
    TickTickRow openWithTime = task("Open with a completed time");
    openWithTime.status = 0;
    // This text would throw if it were read as a date; the completed time of an open task is left
    // alone.
    openWithTime.completedTime = QStringLiteral("not read");
    const ImportPlan plan = buildImportPlan({done, doneUndated, openWithTime}, kMachine);
    EXPECT_EQ(plan.tasks[0].completedAt, utc("2024-03-01T10:00:00Z"));
    EXPECT_EQ(plan.tasks[0].recurrence, std::nullopt);
    EXPECT_EQ(plan.tasks[1].completedAt, std::nullopt) << "imported open";
    EXPECT_EQ(plan.tasks[2].completedAt, std::nullopt);
    EXPECT_EQ(codes(plan), QStringList{QStringLiteral("completed_recurrence_dropped")});
}

TEST(ImportPlan, OneLevelOfSubtasks)
{
    // Takes the row by value and returns the changed copy, so task() results can be passed
    // straight in.
    const auto withId = [](TickTickRow row, const char *id, const char *parent = "") {
        row.taskId = QString::fromLatin1(id);
        row.parentId = QString::fromLatin1(parent);
        return row;
    };
    TickTickRow parent = withId(task("Parent"), "p");
    TickTickRow child = withId(task("Child"), "c", "p");
    // The repeat rule is dropped because the row ends up as a subtask.
    child.repeat = QStringLiteral("FREQ=DAILY");
    // Its parent is itself a subtask, which would make a second level, so it moves to the top.
    TickTickRow grandchild = withId(task("Grandchild"), "g", "c");
    TickTickRow dangling = withId(task("Dangling"), "d", "missing");
    // A title of spaces alone counts as empty. The row is left out, and a child that points to it
    // moves to the top.
    TickTickRow untitled = withId(task("  "), "u");
    TickTickRow ofUntitled = withId(task("Of untitled"), "ou", "u");
    TickTickRow note = withId(task("A note"), "n");
    note.kind = TickTickKind::note;
    TickTickRow ofNote = withId(task("Of a note"), "on", "n");
    // A task that repeats cannot keep subtasks here: its child moves to the top.
    TickTickRow repeating = withId(task("Repeating"), "r");
    repeating.repeat = QStringLiteral("FREQ=WEEKLY");
    TickTickRow ofRepeating = withId(task("Of repeating"), "or", "r");
    // Status 2 drops this rule even though no completed time is given. As the task then no longer
    // repeats, its child may stay under it.
    TickTickRow doneRepeating = withId(task("Done repeating"), "dr");
    doneRepeating.repeat = QStringLiteral("FREQ=WEEKLY");
    doneRepeating.status = 2;
    TickTickRow checklist = withId(task("Checklist child"), "cc", "dr");
    checklist.kind = TickTickKind::checklist;
    checklist.kindText = QStringLiteral("CHECKLIST");
    checklist.content = QStringLiteral("▪one");

    // The child is placed before its parent on purpose: a parent has to be found wherever its row
    // stands in the export.
    const ImportPlan plan = buildImportPlan(
        {child, parent, grandchild, dangling, untitled, ofUntitled, note, ofNote, repeating, ofRepeating, doneRepeating, checklist},
        kMachine);
    QStringList order;
    // The mark " <" shows that a task still has a parent, so one list checks both the order and
    // the nesting.
    for (const ImportTaskItem &t : plan.tasks)
        order.append(t.title + (t.parentExternalId ? QStringLiteral(" <") : QString()));
    EXPECT_EQ(order, (QStringList{QStringLiteral("Parent"), QStringLiteral("Grandchild"), QStringLiteral("Dangling"),
                                  QStringLiteral("Of untitled"), QStringLiteral("Of a note"), QStringLiteral("Repeating"),
                                  QStringLiteral("Of repeating"), QStringLiteral("Done repeating"), QStringLiteral("Child <"),
                                  QStringLiteral("Checklist child <")}))
        << "the parentless first, then the subtasks, each in row order";
    // Eight parentless tasks fill 0 to 7, so 8 is "Child" and 9 is "Checklist child".
    EXPECT_EQ(plan.tasks[8].recurrence, std::nullopt) << "a subtask does not repeat";
    EXPECT_EQ(plan.tasks[9].checklistItems.size(), 1);
    // One area, one project, one note, ten tasks and one checklist item make 14; the skipped row
    // adds nothing.
    EXPECT_EQ(plan.itemCount, 1 + 1 + 1 + 10 + 1);
    EXPECT_EQ(plan.checklistItemCount, 1);
    // Warnings follow the order of the rows, not that of the tasks: the one for "Child" comes
    // first although that task is ninth in the plan.
    EXPECT_EQ(codes(plan), (QStringList{QStringLiteral("subtask_recurrence_dropped"), QStringLiteral("parent_nesting_too_deep"),
                                        QStringLiteral("dangling_parent"), QStringLiteral("empty_title"),
                                        QStringLiteral("parent_skipped"), QStringLiteral("parent_is_note"),
                                        QStringLiteral("recurring_parent_flattened"), QStringLiteral("completed_recurrence_dropped"),
                                        QStringLiteral("checklist_item_state_unknown")}));
    EXPECT_EQ(plan.warnings[3].message,
              QStringLiteral("A row in list \"Work\" (created 2024-01-01T00:00:00+0000) has an empty Title, which the server "
                             "requires; this row is skipped entirely"));
    // Without a title there is nothing to name as the subject, so the message points to the row by
    // its list and created time.
    EXPECT_EQ(plan.warnings[3].subject, std::nullopt);
    EXPECT_EQ(plan.warnings[2].message,
              QStringLiteral("Task \"Dangling\" references parentId \"missing\", which is not present in this export; imported as "
                             "top-level"));
}

TEST(ImportPlan, ARowsWarningsComeInTheirOrder)
{
    TickTickRow row = task("Everything");
    // The kind text is matched by case: lower case "checklist" is not recognized.
    row.kindText = QStringLiteral("checklist");
    row.kind = TickTickKind::text;
    row.isFloating = true;
    // Three days are 4320 minutes, enough for the duration warning.
    row.startDate = QStringLiteral("2024-03-01T00:00:00Z");
    row.dueDate = QStringLiteral("2024-03-04T00:00:00Z");
    row.repeat = QStringLiteral("FREQ=SECONDLY");
    // One cell gives two warnings: 5 minutes moves to 15, and "bad" cannot be read.
    row.reminder = QStringLiteral("PT5M bad");
    row.priority = 9;
    row.parentId = QStringLiteral("nobody");
    const ImportPlan plan = buildImportPlan({row}, kMachine);
    // One row sets off eight warnings, so this fixes the order of the checks: kind, floating,
    // dates, repeat rule, reminders in cell order, priority and, last, the parent.
    EXPECT_EQ(codes(plan), (QStringList{QStringLiteral("kind_unrecognized"), QStringLiteral("floating_task"),
                                        QStringLiteral("duration_over_24h"), QStringLiteral("recurrence_inexpressible"),
                                        QStringLiteral("reminder_normalized"), QStringLiteral("reminder_unparseable"),
                                        QStringLiteral("priority_out_of_range"), QStringLiteral("dangling_parent")}));
}

} // namespace
