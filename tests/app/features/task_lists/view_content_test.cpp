// What each task view lists: its sections, counts, notices, rows with their positions and
// contexts, the gaps, and the Completed view's day groups with the held-back oldest day.
#include "app/features/task_lists/state/view_content.h"
#include "tests/app/features/task_views/task_views_test_support.h"

#include <gtest/gtest.h>

namespace view_content_test {

using task_lists::ContentNotice;
using task_lists::ItemKind;
using task_lists::ListItem;
using task_views_testing::dueOn;
using task_views_testing::SystemZone;
using task_views_testing::task;
using toolkit::time::LocalDate;
using toolkit::time::Timestamp;
using Kind = ContentNotice::Kind;

// Feeds hand-made inputs to the functions that turn tasks and notes into list content, with no
// server or widget involved, and compares what they return. Most checks go through shape, which
// reduces the items to short strings, so one comparison covers which headers, rows and slots there
// are and their order. Notices, fill flags and row options do not appear in those strings and are
// checked separately. Many blocks change one setting on the same input and build the content
// again, so the difference comes from that setting. Days depend on the time zone, so the tests
// that make tasks fix the zone first.
const LocalDate kToday(2026, 1, 15);

// "header:overdue 1", "task:a", "gap", "slot:notice" ... as a person reads the list.
QStringList shape(const QList<ListItem> &items, bool gaps = false)
{
    QStringList out;
    // Gaps are left out unless asked for, and spaces are always left out, so a test about rows
    // does not break over spacing.
    for (const ListItem &item : items) {
        switch (item.kind) {
        case ItemKind::header:
        case ItemKind::dayHeader:
            // A count is written only when it is set and above zero: 1 gives "Overdue 1", while 0
            // and no count both give the bare title.
            out << item.header.title + (item.header.count && *item.header.count > 0
                                            ? QLatin1Char(' ') + QString::number(*item.header.count)
                                            : QString());
            break;
        case ItemKind::gap:
            if (gaps)
                out << QStringLiteral("gap");
            break;
        case ItemKind::space:
            break;
        // Rows, cards and slots are named by their key, which carries the kind as well, as in
        // "task:late" or "slot:notice".
        default:
            out << item.key;
        }
    }
    return out;
}

// Sets only the day; each block fills in what it needs on top of the defaults.
task_lists::TodayInputs today()
{
    task_lists::TodayInputs in;
    in.anchor = kToday;
    return in;
}

// Works on its own copy, so the task passed in keeps its priority.
models::Task priority(models::Task t, models::TaskPriority p)
{
    t.priority = p;
    return t;
}

TEST(TodayContent, SectionsAndNoticesByWhatThereIs)
{
    SystemZone zone("UTC");
    const models::Task late = dueOn(task(QStringLiteral("late")), kToday.addDays(-2));
    const models::Task now = dueOn(task(QStringLiteral("now")), kToday);

    {
        SCOPED_TRACE("only overdue tasks: both headers, the Today header without a count");
        auto in = today();
        // An overdue task stands in both lists: today holds all open tasks of the view, and
        // overdue names those that belong to the upper section. Here nothing is left for Today,
        // hence its header without a count.
        in.today = {late};
        in.overdue = {late};
        EXPECT_EQ(shape(task_lists::todayContent(in).items), (QStringList{"Overdue 1", "task:late", "Today"}));
    }
    {
        SCOPED_TRACE("a filter hiding everything: the notice naming it, no headers");
        auto in = today();
        in.today = {late, now};
        in.overdue = {late};
        in.choices.filter = models::TaskPriorityFilter::high;
        const auto content = task_lists::todayContent(in);
        // The overdue section goes as well: the filter applies to both sections, and one notice
        // stands for the whole list.
        EXPECT_EQ(shape(content.items), (QStringList{"slot:notice"}));
        EXPECT_EQ(content.notice.kind, Kind::filter);
        EXPECT_EQ(content.notice.body, QStringLiteral("No high priority tasks for today."));
    }
    {
        SCOPED_TRACE("nothing open, habits due, one done: the day notice, then the habits");
        auto in = today();
        in.habitsShown = true;
        // A copy of the task due today, now finished on that day. It appears only in
        // completedToday, so no open task is left.
        models::Task done = now;
        done.completedAt = kToday.toUtcMidnight();
        in.completedToday = {done};
        const auto content = task_lists::todayContent(in);
        EXPECT_EQ(content.notice.kind, Kind::dayNotice);
        EXPECT_EQ(content.notice.title, QStringLiteral("No tasks left for today."));
        EXPECT_EQ(shape(content.items), (QStringList{"slot:notice", "slot:habits"}));
        // Only a notice that stands alone may fill the rest of the view.
        EXPECT_FALSE(content.items.first().fillsRest) << "the habits follow it";
    }
    {
        SCOPED_TRACE("nothing at all: the empty state fills the rest, no end space");
        const auto content = task_lists::todayContent(today());
        // Without a finished task or habits the notice is a different kind from the one in the
        // block above.
        EXPECT_EQ(content.notice.kind, Kind::todayEmpty);
        // Counts the items themselves, because shape would hide a trailing space.
        ASSERT_EQ(content.items.size(), 1);
        EXPECT_TRUE(content.items.first().fillsRest);
    }
    {
        SCOPED_TRACE("collapsed overdue keeps its header and count");
        auto in = today();
        in.today = {late, now};
        in.overdue = {late};
        // Hides the overdue rows only. The late task does not move down into Today, whose count
        // stays 1.
        in.overdueCollapsed = true;
        EXPECT_EQ(shape(task_lists::todayContent(in).items), (QStringList{"Overdue 1", "Today 1", "task:now"}));
    }
    {
        SCOPED_TRACE("completed tasks count but show only with the switch");
        auto in = today();
        in.today = {now};
        models::Task done = task(QStringLiteral("done"));
        done.completedAt = kToday.toUtcMidnight();
        in.completedToday = {done};
        // The finished task is in the input already, but adds neither a row nor a header while the
        // switch is off.
        EXPECT_EQ(shape(task_lists::todayContent(in).items), (QStringList{"Today 1", "task:now"}));
        in.choices.showCompleted = true;
        const auto content = task_lists::todayContent(in);
        EXPECT_EQ(shape(content.items), (QStringList{"Today 1", "task:now", "Completed 1", "task:done"}));
        // The completed row is last but one: the list closes with an item that shape leaves out.
        const ListItem &completed = content.items[int(content.items.size()) - 2];
        EXPECT_TRUE(completed.row.completedRow);
        EXPECT_EQ(completed.row.context->completedDay, kToday);
    }
}

TEST(TodayContent, RowsEnterInOrderAndGapsOnlyOutsideSelection)
{
    SystemZone zone("UTC");
    auto in = today();
    // The number given to a is larger than b's, yet a comes first below, because the overdue
    // section goes ahead of Today even when sorting by hand.
    const models::Task a = dueOn(task(QStringLiteral("a"), 2), kToday.addDays(-1));
    const models::Task b = dueOn(task(QStringLiteral("b"), 1), kToday);
    const models::Task c = dueOn(task(QStringLiteral("c"), 3), kToday);
    in.today = {a, b, c};
    in.overdue = {a};
    in.choices.sort = models::TaskSortOption::manual;
    const auto content = task_lists::todayContent(in);
    // There is one gap after every header and every row, including the last, so a row can be
    // dropped at either end of a section: five entries, five gaps.
    EXPECT_EQ(shape(content.items, true),
              (QStringList{"Overdue 1", "gap", "task:a", "gap", "Today 2", "gap", "task:b", "gap", "task:c", "gap"}));
    EXPECT_EQ(content.orderedIds, (QStringList{"a", "b", "c"})) << "overdue first, then today";
    QList<int> positions;
    for (const ListItem &item : content.items)
        if (item.kind == ItemKind::task)
            positions << item.row.position;
    // Positions run on across the sections: b is first under Today but has position 1, matching
    // its place in orderedIds.
    EXPECT_EQ(positions, (QList<int>{0, 1, 2}));

    in.choices.selectionMode = true;
    in.choices.selected = {QStringLiteral("b")};
    const auto selecting = task_lists::todayContent(in);
    // Gaps are asked for here too, so their absence means that none were made.
    EXPECT_EQ(shape(selecting.items, true), (QStringList{"Overdue 1", "task:a", "Today 2", "task:b", "task:c"}));
    for (const ListItem &item : selecting.items)
        if (item.kind == ItemKind::task) {
            EXPECT_FALSE(item.row.reorderable) << "rows cannot be dragged while selecting";
            // Checks both ways: b is marked, and a and c are not.
            EXPECT_EQ(item.row.selected, item.task->id == QStringLiteral("b"));
        }
}

TEST(OtherViews, InboxSomedayTomorrowAndNext7Days)
{
    SystemZone zone("UTC");
    {
        SCOPED_TRACE("an inbox of notes only shows only the notes");
        task_lists::InboxInputs in;
        models::Note note;
        note.id = QStringLiteral("n1");
        in.notes = {note};
        // With no tasks at all there is still no notice and no task header, since the notes give
        // the view something to show.
        EXPECT_EQ(shape(task_lists::inboxContent(in).items), (QStringList{"Notes 1", "note:n1"}));
    }
    {
        SCOPED_TRACE("a filter with no match in someday, and clearing it");
        task_lists::SomedayInputs in;
        in.tasks = {priority(task(QStringLiteral("s")), models::TaskPriority::low)};
        in.choices.filter = models::TaskPriorityFilter::high;
        const auto filtered = task_lists::somedayContent(in);
        EXPECT_EQ(filtered.notice.body, QStringLiteral("No high priority tasks in someday."));
        // Someday puts a notice in place of the hidden rows, unlike Tomorrow in the next block.
        EXPECT_EQ(shape(filtered.items), (QStringList{"slot:notice"}));
        in.choices.filter = models::TaskPriorityFilter::all;
        // The same input with the filter cleared; someday lists its tasks without a header.
        EXPECT_EQ(shape(task_lists::somedayContent(in).items), (QStringList{"task:s"}));
    }
    {
        SCOPED_TRACE("tomorrow with a filter hiding all: no rows, no empty card");
        task_lists::TomorrowInputs in;
        in.anchor = kToday;
        in.tasks = {dueOn(task(QStringLiteral("t")), kToday.addDays(1))};
        in.choices.filter = models::TaskPriorityFilter::high;
        const auto content = task_lists::tomorrowContent(in);
        // The task exists and is only hidden, so saying that there are no tasks would be wrong.
        EXPECT_EQ(content.notice.kind, Kind::none);
        EXPECT_TRUE(shape(content.items).isEmpty());
        in.tasks.clear();
        // The filter is still set to high; what brings the notice now is that the input itself is
        // empty.
        EXPECT_EQ(task_lists::tomorrowContent(in).notice.title, QStringLiteral("No tasks for tomorrow"));
    }
    {
        SCOPED_TRACE("next 7 days: Today first, weekdays, Next Week for the seventh day");
        task_lists::Next7Inputs in;
        in.anchor = kToday;
        in.today = kToday;
        in.tasksByDay[kToday] = {dueOn(task(QStringLiteral("t0")), kToday)};
        in.tasksByDay[kToday.addDays(2)] = {dueOn(task(QStringLiteral("t2")), kToday.addDays(2))};
        in.tasksByDay[kToday.addDays(7)] = {dueOn(task(QStringLiteral("t7")), kToday.addDays(7))};
        // A day with events but no tasks still gets its section: a header without a count, and a
        // slot whose key ends in the date.
        in.eventDays = {kToday.addDays(1)};
        const auto content = task_lists::next7DaysContent(in);
        // The 15th is a Thursday, so two days on is Saturday the 17th, and the 22nd, seven days
        // on, is headed "Next Week". The days from the 18th to the 21st have neither tasks nor
        // events and get no header.
        EXPECT_EQ(shape(content.items), (QStringList{"Today 1", "task:t0", "Tomorrow", "slot:events:2026-01-16",
                                                     "Saturday 1", "task:t2", "Next Week 1", "task:t7"}));
        for (const ListItem &item : content.items)
            if (item.kind == ItemKind::task)
                EXPECT_EQ(item.row.context->day, task_views::taskDueDay(*item.task)) << "rows show their time only";
        // The header carries the day of its section.
        EXPECT_EQ(content.items.first().header.dropDay, kToday);
        const QList<LocalDate> range = task_lists::next7DaysRange(kToday, in.tasksByDay);
        EXPECT_EQ(range.first(), kToday) << "today joins the range when it has tasks";
        EXPECT_EQ(range.last(), kToday.addDays(7));
    }
}

TEST(CompletedContent, GroupsByLocalDayAndHoldsBackThePartialOldestDay)
{
    // Set before any grouping, because the same moment can fall on different days in different
    // zones.
    SystemZone zone("Europe/Athens"); // two hours east of UTC in January
    // Takes moments in UTC; the grouping turns them into local days.
    const auto doneAt = [](const char *id, const Timestamp &at) {
        models::Task t = task(QString::fromLatin1(id));
        t.completedAt = at;
        return t;
    };
    // Hides the helper function of the same name within this test.
    const LocalDate today(2026, 1, 15);
    const QList<models::Task> loaded{
        doneAt("late", Timestamp::utc(2026, 1, 14, 23, 30)), // 01:30 on the 15th here
        doneAt("y", Timestamp::utc(2026, 1, 14, 10)),
        doneAt("old1", Timestamp::utc(2025, 12, 30, 10)),
        doneAt("old2", Timestamp::utc(2025, 12, 30, 8)),
    };
    // Four tasks make three groups: the two finished on 30 December, at 12:00 and 10:00 local
    // time, share one.
    const auto groups = task_lists::groupCompletedByDay(loaded, today);
    ASSERT_EQ(groups.size(), 3);
    EXPECT_EQ(groups[0].label, QStringLiteral("Today"));
    EXPECT_EQ(task_views_testing::idsOf(groups[0].tasks), (QStringList{"late"}));
    EXPECT_EQ(groups[1].label, QStringLiteral("Yesterday"));
    EXPECT_EQ(groups[2].label, QStringLiteral("Tue, Dec 30, 2025")) << "another year shows its year";

    // While more pages exist the oldest day may be partial: held back from the list.
    task_lists::CompletedInputs in;
    in.filtered = loaded;
    in.today = today;
    in.hasMore = true;
    // Both tasks of 30 December are dropped, since a later page could bring more of that day and
    // the group would then be incomplete.
    EXPECT_EQ(task_views_testing::idsOf(task_lists::dropPartialOldestDay(loaded, true)),
              (QStringList{"late", "y"}));
    const auto content = task_lists::completedContent(in);
    // The held-back day leaves no header behind; the "Show older" slot stands in its place.
    EXPECT_EQ(shape(content.items), (QStringList{"Today 1", "task:late", "Yesterday 1", "task:y", "slot:showOlder"}));
    // Four tasks are loaded although only two are listed, and the loaded number is the one shown.
    EXPECT_EQ(task_lists::loadedOfTotal(4, 1204), QStringLiteral("4 of 1,204")) << "held-back tasks count";

    // A first page all of one day shows that day at once, with "Show older" for the rest.
    in.filtered = {doneAt("a", Timestamp::utc(2026, 1, 15, 9)), doneAt("b", Timestamp::utc(2026, 1, 15, 8))};
    // The oldest day is also the only one here, so holding it back would leave no tasks to show.
    // It stays, though hasMore is still true.
    EXPECT_EQ(shape(task_lists::completedContent(in).items),
              (QStringList{"Today 2", "task:a", "task:b", "slot:showOlder"}));
}

TEST(CompletedContent, TheEmptyPageOnlyWhenNothingMoreCanCome)
{
    task_lists::CompletedInputs in;
    in.today = kToday;
    // No tasks, no further pages and no day limit: only then is the general empty notice right.
    EXPECT_EQ(task_lists::completedContent(in).notice.title, QStringLiteral("No completed tasks"));
    // A first page of hidden tasks with more behind it keeps "Show older" within reach.
    in.hasMore = true;
    const auto more = task_lists::completedContent(in);
    EXPECT_EQ(more.notice.kind, Kind::none);
    // Nothing to list yet, but an older page may still have something, so the slot must remain as
    // the way to reach it.
    EXPECT_EQ(shape(more.items), (QStringList{"slot:showOlder"}));
    // A day limit with nothing on or before it: the list page with its sentence.
    in.hasMore = false;
    // The same empty input as at the start of the test; the limit alone changes which notice is
    // chosen.
    in.dayLimitSet = true;
    const auto limited = task_lists::completedContent(in);
    EXPECT_EQ(limited.notice.kind, Kind::nothingOnOrBefore);
    EXPECT_EQ(limited.notice.title, QStringLiteral("Nothing completed on or before this day."));
}

} // namespace view_content_test
