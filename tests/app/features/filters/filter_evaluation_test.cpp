// A saved filter's conditions over loaded tasks and notes: the date windows counted in calendar
// days with the week ending on Sunday, due day before deadline, the area expansion through
// sub-projects, any-of tags, the text test, the notes' exclusions and order, and the candidates
// a completed status takes from the completed list.
#include "app/features/filters/state/filter_evaluation.h"

#include <gtest/gtest.h>

namespace {

using namespace filters;
using models::CompletionStatus;
using models::DueDatePreset;
using toolkit::time::Timestamp;

// The title repeats the id, and there is no date, priority or completion. Each test sets only what
// its condition looks at.
Task task(const QString &id)
{
    Task t;
    t.id = id;
    t.title = id;
    return t;
}

// A day without a time is stored as midnight UTC. The tests below use this for due days and
// deadlines, while the range test gives its ends in local midnights.
Timestamp dateOnly(const LocalDate &day)
{
    return day.toUtcMidnight();
}

// Keeps the order of the list, so comparing ids also checks the order of the result.
QStringList ids(const QList<Task> &tasks)
{
    QStringList out;
    for (const Task &t : tasks)
        out << t.id;
    return out;
}

QStringList noteIds(const QList<Note> &notes)
{
    QStringList out;
    for (const Note &n : notes)
        out << n.id;
    return out;
}

FilterCriteria withPreset(DueDatePreset preset)
{
    FilterCriteria c;
    c.dueDatePreset = preset;
    return c;
}

// Sets only the day in the context. Tags and project sets stay unset, so this suits criteria on
// dates and not those on tags or areas.
QStringList passing(const FilterCriteria &criteria, const QList<Task> &tasks, const LocalDate &today)
{
    FilterContext context;
    context.today = today;
    return ids(filterTasks(criteria, tasks, context));
}

// For each preset, builds one task per day around today and expects exactly the tasks whose offset
// lies in the window. On Monday 21 December, this week is offsets 0 to 6, which is 21 to 27
// December, and next week is 7 to 13, which runs over the year's end to 3 January.
TEST(FilterDatePresets, DaysPassByCalendarWindowsEndingOnSunday)
{
    const LocalDate sunday(2026, 12, 20);
    const LocalDate monday(2026, 12, 21);
    // Guards the table: the offsets hold only if the first date really is a Sunday, day 7 of a
    // week that starts on Monday.
    ASSERT_EQ(sunday.weekday(), 7);
    struct Case {
        const char *name;
        LocalDate today;
        DueDatePreset preset;
        // Offsets and not dates, so that one loop can build the expected ids for any starting day.
        int from; // days from today, both ends included
        int to;
    };
    const Case cases[] = {
        {"Sunday: this week is today alone", sunday, DueDatePreset::thisWeek, 0, 0},
        {"Sunday: next week is Monday to Sunday", sunday, DueDatePreset::nextWeek, 1, 7},
        {"Monday: this week is seven days", monday, DueDatePreset::thisWeek, 0, 6},
        {"Monday: next week", monday, DueDatePreset::nextWeek, 7, 13},
        {"today", monday, DueDatePreset::today, 0, 0},
        {"tomorrow", monday, DueDatePreset::tomorrow, 1, 1},
    };
    for (const Case &c : cases) {
        QList<Task> tasks;
        // Reaches three days before today and three past the latest window end, 13, so a window
        // that is too wide at either end lets an extra id through.
        for (int d = -3; d <= 16; ++d) {
            // The id is the offset itself, so a failure prints directly which days passed.
            Task t = task(QString::number(d));
            t.dueDate = dateOnly(c.today.addDays(d));
            tasks << t;
        }
        QStringList expected;
        for (int d = c.from; d <= c.to; ++d)
            expected << QString::number(d);
        EXPECT_EQ(passing(withPreset(c.preset), tasks, c.today), expected) << c.name;
    }
}

// One task has a due day and a deadline in different windows, one has only a deadline, one has
// neither. Each preset must pick exactly one of them.
TEST(FilterDatePresets, TheDueDayFirstThenTheDeadline)
{
    const LocalDate today(2026, 12, 16); // a Wednesday
    Task both = task("both");
    // Due on Tuesday the 15th, one day late, with its deadline on the 22nd. Next week runs from
    // the 21st to the 27th, so the deadline falls inside it and the due day does not.
    both.dueDate = dateOnly(today.addDays(-1));
    both.deadline = dateOnly(LocalDate(2026, 12, 22)); // next Tuesday
    Task deadlineOnly = task("deadline");
    deadlineOnly.deadline = dateOnly(today);
    Task none = task("none");
    const QList<Task> tasks{both, deadlineOnly, none};
    EXPECT_EQ(passing(withPreset(DueDatePreset::overdue), tasks, today), QStringList{"both"}) << "by its due day";
    // The due day fails this window, and the deadline is then tried. A task with a due day can
    // therefore still pass by its deadline.
    EXPECT_EQ(passing(withPreset(DueDatePreset::nextWeek), tasks, today), QStringList{"both"}) << "by its deadline";
    EXPECT_EQ(passing(withPreset(DueDatePreset::today), tasks, today), QStringList{"deadline"});
    // No date means neither a due day nor a deadline, so the task with only a deadline stays out.
    EXPECT_EQ(passing(withPreset(DueDatePreset::noDate), tasks, today), QStringList{"none"});

    FilterCriteria range;
    // The deadline is the first day of the range, so this passes only if the start is included.
    // The range has local midnights and the task a UTC one, so they must be compared as calendar
    // days and not as instants.
    range.dueDateRange = models::DateRange{LocalDate(2026, 12, 22).toLocalMidnight(),
                                           LocalDate(2026, 12, 23).toLocalMidnight()};
    EXPECT_EQ(passing(range, tasks, today), QStringList{"both"}) << "both ends included; none has no date";
}

TEST(FilterConditions, StatusTagsPrioritiesAndText)
{
    const LocalDate today(2026, 12, 16);
    Task open = task("open");
    open.title = QStringLiteral("Weekly standup notes");
    open.priority = models::TaskPriority::high;
    Task done = task("done");
    done.completedAt = today.addDays(-1).toLocalMidnight().addSeconds(3600);
    Task tagged = task("tagged");
    // The key joins the type and the id, here "task:tagged", and the value lists the tag ids of
    // that entry.
    const tags::EntityTagMap map{{QStringLiteral("task:tagged"), {QStringLiteral("y")}}};

    FilterContext context;
    context.today = today;
    // The context holds a pointer and not a copy, so the map has to outlive each run below.
    context.tags = &map;
    const QList<Task> all{open, done, tagged};
    const auto run = [&](FilterCriteria c) { return ids(filterTasks(c, all, context)); };

    // The default status takes open tasks only, which is why the completed one is missing although
    // no condition is set.
    FilterCriteria active;
    EXPECT_EQ(run(active), (QStringList{"open", "tagged"})) << "an empty criteria keeps every open task";
    FilterCriteria completed;
    completed.completionStatus = CompletionStatus::completed;
    EXPECT_EQ(run(completed), QStringList{"done"}) << "completed yesterday";
    FilterCriteria any;
    any.completionStatus = CompletionStatus::all;
    EXPECT_EQ(run(any), (QStringList{"open", "done", "tagged"}));
    FilterCriteria tagsAnyOf;
    // The task carries y and not x. It would fail if all the listed tags were required.
    tagsAnyOf.tagIds = {QStringLiteral("x"), QStringLiteral("y")};
    EXPECT_EQ(run(tagsAnyOf), QStringList{"tagged"}) << "any of the tags";
    FilterCriteria high;
    // Several priorities are alternatives too: the task is high and not low, and still passes.
    high.priorities = {QStringLiteral("high"), QStringLiteral("low")};
    EXPECT_EQ(run(high), QStringList{"open"});
    FilterCriteria text;
    text.titleContains = QStringLiteral("STANDUP");
    EXPECT_EQ(run(text), QStringList{"open"}) << "case ignored";
    // The text is trimmed before matching. Untrimmed, three spaces would be looked for in the
    // titles and match none.
    text.titleContains = QStringLiteral("   ");
    EXPECT_EQ(run(text), (QStringList{"open", "tagged"})) << "a text of spaces matches all";
}

// Joins the open list with the completed one. A task found in both, such as justDone, appears once
// and keeps its place from the open list, and the remaining completed tasks follow.
TEST(FilterCandidates, ACompletedStatusAlsoTakesTheLoadedCompletedTasksOnce)
{
    Task open = task("open");
    Task done = task("done");
    done.completedAt = Timestamp::utc(2026, 12, 15, 9);
    Task justDone = task("justDone"); // still in the open list while it leaves
    justDone.completedAt = Timestamp::utc(2026, 12, 16, 9);
    EXPECT_EQ(ids(taskCandidates({open, justDone}, {justDone, done})), (QStringList{"open", "justDone", "done"}));
    EXPECT_EQ(ids(taskCandidates({open}, {})), QStringList{"open"});
}

// Area a holds p directly, child has no area of its own, and grandchild names area c. Both
// sub-projects still belong to a, because the way down from p counts whatever area they name.
TEST(FilterAreas, AnAreaTakesItsProjectsAndTheirSubProjectsAtAnyDepth)
{
    const auto project = [](const char *id, std::optional<QString> area, std::optional<QString> parent) {
        models::Project p;
        p.id = QString::fromLatin1(id);
        p.areaId = std::move(area);
        p.parentProjectId = std::move(parent);
        return p;
    };
    const QList<models::Project> projects{
        project("p", QStringLiteral("a"), std::nullopt),
        project("child", std::nullopt, QStringLiteral("p")),
        project("grandchild", QStringLiteral("c"), QStringLiteral("child")),
        project("other", QStringLiteral("c"), std::nullopt),
        project("q", QStringLiteral("b"), std::nullopt),
    };
    // The key must not depend on the order in which the areas were picked, or the same choice
    // would count as two different ones.
    EXPECT_EQ(areaExpansionKey({QStringLiteral("b"), QStringLiteral("a")}),
              areaExpansionKey({QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(projectIdsInAreas(projects, QStringLiteral("a")),
              (QSet<QString>{QStringLiteral("p"), QStringLiteral("child"), QStringLiteral("grandchild")}));
    // p, child and grandchild come from a, and q comes from b, which makes four. Only "other",
    // directly in c, is left out.
    EXPECT_EQ(projectIdsInAreas(projects, QStringLiteral("a,b")).size(), 4);
    EXPECT_TRUE(projectIdsInAreas(projects, QString()).isEmpty());

    // A note in a sub-project that names no area matches its parent's area.
    Note inChild;
    inChild.id = QStringLiteral("n");
    inChild.projectId = QStringLiteral("child");
    const QSet<QString> expanded = projectIdsInAreas(projects, QStringLiteral("a"));
    FilterContext context;
    // Again a pointer: the expanded set must live as long as the context is used.
    context.projectsInAreas = &expanded;
    FilterCriteria area;
    area.areaIds = {QStringLiteral("a")};
    EXPECT_EQ(noteIds(filterNotes(area, {inChild}, context)), QStringList{"n"});
}

// Checks that a criteria which can never fit a note gives its reason and an empty list, while the
// others give the notes that are left, newest first.
TEST(FilterNotes, ReasonsExclusionsAndNewestFirst)
{
    struct Case {
        const char *name;
        FilterCriteria criteria;
        std::optional<QString> reason;
    };
    FilterCriteria priority;
    priority.priorities = {QStringLiteral("high")};
    // A copy with a date added, so two reasons apply at once and the one about priorities has to
    // win.
    FilterCriteria priorityAndDate = priority;
    priorityAndDate.dueDatePreset = DueDatePreset::today;
    FilterCriteria date;
    date.dueDatePreset = DueDatePreset::overdue;
    FilterCriteria completed;
    completed.completionStatus = CompletionStatus::completed;
    FilterCriteria all;
    all.completionStatus = CompletionStatus::all;
    const Case cases[] = {
        {"priorities", priority, QStringLiteral("Notes have no priority")},
        {"priorities first", priorityAndDate, QStringLiteral("Notes have no priority")},
        {"a date", date, QStringLiteral("Notes have no due date")},
        {"completed", completed, QStringLiteral("Notes cannot be completed")},
        {"all", all, std::nullopt},
        {"none", FilterCriteria{}, std::nullopt},
    };
    // More minutes means a later update, so "newer" at 5 must come before "older" at 1.
    const auto note = [](const char *id, int minutes) {
        Note n;
        n.id = QString::fromLatin1(id);
        n.updatedAt = Timestamp::utc(2026, 12, 1).addSeconds(minutes * 60);
        return n;
    };
    // The four notes that must be left out have minutes 6 to 9, all later than "newer". If one
    // slipped through, it would stand at the front of the result.
    Note archived = note("archived", 9);
    archived.archivedAt = Timestamp::utc(2026, 12, 2);
    Note daily = note("daily", 8);
    daily.isDailyNote = true;
    Note pad = note("pad", 7);
    pad.isScratchPad = true;
    Note inArchivedProject = note("shelved", 6);
    inArchivedProject.projectId = QStringLiteral("old");
    // The older note is put first on purpose: the expected order comes out only if the list is
    // really sorted.
    const QList<Note> notes{note("older", 1), archived, daily, pad, inArchivedProject, note("newer", 5)};
    const QSet<QString> archivedProjects{QStringLiteral("old")};
    FilterContext context;
    // Only the project's id ties the "shelved" note to this set. The note itself is not archived.
    context.archivedProjects = &archivedProjects;
    for (const Case &c : cases) {
        EXPECT_EQ(notesExcludedReason(c.criteria), c.reason) << c.name;
        // A reason means no notes at all; without one, the same two remain in each case.
        const QStringList expected = c.reason ? QStringList() : QStringList{"newer", "older"};
        EXPECT_EQ(noteIds(filterNotes(c.criteria, notes, context)), expected) << c.name;
    }
}

} // namespace
