// The task card's detail line: the duration text, the deadline's states, the due date in a list
// of its own day, the repeat chip beside a date, the place left out in its own list, and no line
// at all when there is nothing to say.

#include "app/features/task_lists/state/card_detail_line.h"
#include "tests/app/features/task_views/task_views_test_support.h"
#include "toolkit/time/today.h"

#include <gtest/gtest.h>

namespace card_detail_line_test {

using models::DeadlineUrgency;
using task_lists::CardChip;
using task_lists::Task;
using task_lists::TaskListContext;
using task_views_testing::SystemZone;
using toolkit::time::LocalDate;
using toolkit::time::Timestamp;

// A task with a project and no date, deadline, duration or repeat set here, so each test adds just
// the fields whose chips it checks. The project id decides whether the place is shown.
Task plain()
{
    Task t = task_views_testing::task(QStringLiteral("t"));
    t.projectId = QStringLiteral("p1");
    return t;
}

// Reduces a line to its chip kinds, so one comparison checks both their order and their number.
// Tests assert on it before indexing into chips where a missing chip would put the index out of
// range.
QList<CardChip::Kind> kindsOf(const task_lists::CardDetailLine &line)
{
    QList<CardChip::Kind> kinds;
    for (const CardChip &chip : line.chips)
        kinds.append(chip.kind);
    return kinds;
}

TEST(FormatDurationMinutes, MinutesHoursAndBoth)
{
    struct Case {
        std::optional<qint64> minutes;
        QString text;
    };
    // Hours and minutes are split at 60 and a zero part is left out: 125 is 2 * 60 + 5 and gives
    // "2h 5m", while 60 gives "1h" without "0m". Zero and a missing duration both give an empty
    // text.
    const Case cases[] = {{45, "45m"}, {60, "1h"}, {90, "1h 30m"}, {125, "2h 5m"}, {1, "1m"}, {0, ""}, {std::nullopt, ""}};
    for (const Case &c : cases) {
        Task t = plain();
        t.durationMinutes = c.minutes;
        // A failure prints -1 for a missing duration, which keeps it apart from the case of 0
        // minutes.
        EXPECT_EQ(task_lists::formatDurationMinutes(t), c.text) << c.minutes.value_or(-1);
    }
    // A duration of zero must also add no chip to the line, rather than one with an empty text.
    Task none = plain();
    none.durationMinutes = 0;
    TaskListContext own;
    own.projectId = QStringLiteral("p1");
    // The date passed here has no effect on the outcome, as the task has neither a due date nor a
    // deadline.
    EXPECT_TRUE(task_lists::cardDetailLine(&own, none, {}, LocalDate(2026, 3, 10)).chips.isEmpty());
}

TEST(CardDeadlineChip, PastApproachingNormalAndNeutralWhenDone)
{
    // The zone is set before today is read, so that the local day and the UTC timestamps built
    // from it below agree.
    SystemZone zone("UTC");
    const LocalDate today = toolkit::time::todayLocalDate();
    // days is the deadline's offset from today, negative for the past.
    struct Case {
        const char *name;
        int days;
        bool completed;
        DeadlineUrgency urgency;
        char32_t icon;
    };
    // The boundary lies between three and four days ahead: three still counts as approaching with
    // the urgent glyph, four is normal with the plain one. Completion outranks the date, so
    // yesterday's deadline on a finished task has no urgency.
    const Case cases[] = {
        {"yesterday", -1, false, DeadlineUrgency::past, task_lists::kCardDeadlineUrgentGlyph},
        {"today", 0, false, DeadlineUrgency::approaching, task_lists::kCardDeadlineUrgentGlyph},
        {"tomorrow", 1, false, DeadlineUrgency::approaching, task_lists::kCardDeadlineUrgentGlyph},
        {"in three days", 3, false, DeadlineUrgency::approaching, task_lists::kCardDeadlineUrgentGlyph},
        {"in four days", 4, false, DeadlineUrgency::normal, task_lists::kCardDeadlineGlyph},
        {"yesterday, completed", -1, true, DeadlineUrgency::none, task_lists::kCardDeadlineGlyph},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Task t = plain();
        // Each deadline is a whole day stored as UTC midnight; an offset of -1 gives yesterday's.
        t.deadline = today.addDays(c.days).toUtcMidnight();
        if (c.completed)
            t.completedAt = Timestamp::utc(today.year(), today.month(), today.day(), 9, 0);
        // Without a list context the line also shows the task's place, but that is the showsPlace
        // flag and not a chip, so the deadline remains the only kind.
        const task_lists::CardDetailLine line = task_lists::cardDetailLine(nullptr, t, {}, today);
        // Fatal on a mismatch, because the checks after it read chips[0].
        ASSERT_EQ(kindsOf(line), QList<CardChip::Kind>{CardChip::Kind::deadline});
        EXPECT_EQ(line.chips[0].urgency, c.urgency);
        EXPECT_EQ(line.chips[0].icon, c.icon);
    }
}

TEST(CardDateChip, LeavesOutTheDayItsListShowsAndTakesItsTone)
{
    SystemZone zone("UTC");
    const LocalDate today = toolkit::time::todayLocalDate();
    TaskListContext day;
    // Tells the label that the list already stands for today, which makes the word "Today" on a
    // row redundant.
    day.day = today;
    // Both tasks fall on the same day and differ in having a time, which is the one part a list of
    // that day still has to show.
    const Task untimed = task_views_testing::dueOn(plain(), today);
    const Task timed = task_views_testing::dueAt(plain(), Timestamp::utc(today.year(), today.month(), today.day(), 14, 30));

    // In a list of that day: no date chip; a time alone.
    EXPECT_FALSE(task_lists::taskRowDateLabel(&day, untimed, today));
    // The label is optional: empty means no date chip at all, so it is asserted before its text is
    // read.
    const std::optional<QString> time = task_lists::taskRowDateLabel(&day, timed, today);
    ASSERT_TRUE(time);
    // Accepts either clock format for 14:30, as "14" appears in the 24-hour form and "2:30" in the
    // 12-hour one.
    EXPECT_TRUE(time->contains(QStringLiteral("14")) || time->contains(QStringLiteral("2:30"))) << time->toStdString();
    EXPECT_FALSE(time->contains(QStringLiteral("Today")));
    // Elsewhere "Today", in the text colour.
    EXPECT_EQ(task_lists::taskRowDateLabel(nullptr, untimed, today), QStringLiteral("Today"));
    // The tone depends on the due day against today: the same day is today, two days earlier is
    // overdue and two days later is other.
    EXPECT_EQ(task_lists::dueDateTone(untimed, today), task_lists::DueTone::today);
    EXPECT_EQ(task_lists::dueDateTone(task_views_testing::dueOn(plain(), today.addDays(-2)), today),
              task_lists::DueTone::overdue);
    EXPECT_EQ(task_lists::dueDateTone(task_views_testing::dueOn(plain(), today.addDays(2)), today),
              task_lists::DueTone::other);
}

TEST(CardDetailLine, ChipsInOrderAndThePlaceUnlessTheListSaysIt)
{
    SystemZone zone("UTC");
    const LocalDate today = toolkit::time::todayLocalDate();
    TaskListContext project;
    project.projectId = QStringLiteral("p1");
    TaskListContext other;
    other.projectId = QStringLiteral("p2");

    // Nothing to say in its own project: no line at all; elsewhere (or without a context) its place.
    EXPECT_TRUE(task_lists::cardDetailLine(&project, plain(), {}, today).isEmpty());
    // The place is hidden only when the context matches the task: "p1" in a list of "p2" still
    // needs it, and so does a task shown with no context.
    EXPECT_TRUE(task_lists::cardDetailLine(&other, plain(), {}, today).showsPlace);
    EXPECT_TRUE(task_lists::cardDetailLine(nullptr, plain(), {}, today).showsPlace);
    // This task has an area and no project, so it is the area id that has to match for the place
    // to be left out.
    Task inArea = task_views_testing::task(QStringLiteral("a"));
    inArea.areaId = QStringLiteral("a1");
    TaskListContext area;
    area.areaId = QStringLiteral("a1");
    EXPECT_FALSE(task_lists::cardDetailLine(&area, inArea, {}, today).showsPlace);
    TaskListContext inbox;
    // A task with no project or area set here belongs to the inbox, so the inbox list already says
    // where it is.
    inbox.isInbox = true;
    EXPECT_FALSE(task_lists::cardDetailLine(&inbox, task_views_testing::task(QStringLiteral("i")), {}, today).showsPlace);

    // Everything: deadline, date, repeat (icon only beside a date), duration, three of four tags.
    Task full = task_views_testing::dueOn(plain(), today.addDays(1));
    // The deadline falls four days after the due date, yet its chip comes first: the order follows
    // the kind of chip, not the day.
    full.deadline = today.addDays(5).toUtcMidnight();
    full.isRecurring = true;
    full.recurrenceFrequency = models::RecurrenceFrequency::daily;
    full.recurrenceInterval = 1;
    full.durationMinutes = 90;
    // Four tags go in and three tag chips come out, which caps the line at seven chips here.
    const task_lists::CardDetailLine line =
        task_lists::cardDetailLine(&project, full, {"a", "b", "c", "d"}, today);
    EXPECT_EQ(kindsOf(line), (QList<CardChip::Kind>{CardChip::Kind::deadline, CardChip::Kind::due,
                                                    CardChip::Kind::repeat, CardChip::Kind::duration,
                                                    CardChip::Kind::tag, CardChip::Kind::tag, CardChip::Kind::tag}));
    // Index 2 is the repeat chip. With the due chip beside it, it carries its icon and no text.
    EXPECT_TRUE(line.chips[2].text.isEmpty());
    EXPECT_EQ(line.chips[2].icon, task_lists::kCardRepeatGlyph);
    EXPECT_EQ(line.chips[3].icon, task_lists::kCardTimerGlyph);
    // The chip uses the same wording as formatDurationMinutes: 90 minutes is one hour and thirty.
    EXPECT_EQ(line.chips[3].text, "1h 30m");
    EXPECT_FALSE(line.showsPlace);

    // A recurring task without a date: the repeat chip says its summary.
    Task repeating = plain();
    // No due date is set, so the repeat chip has no date beside it and must explain itself in
    // words.
    repeating.isRecurring = true;
    repeating.recurrenceFrequency = models::RecurrenceFrequency::daily;
    repeating.recurrenceInterval = 1;
    const task_lists::CardDetailLine alone = task_lists::cardDetailLine(&project, repeating, {}, today);
    ASSERT_EQ(kindsOf(alone), QList<CardChip::Kind>{CardChip::Kind::repeat});
    // Compared with the summary function instead of a fixed wording; the check that follows rules
    // out a match between two empty strings.
    EXPECT_EQ(alone.chips[0].text, task_lists::recurrenceSummary(repeating));
    EXPECT_FALSE(alone.chips[0].text.isEmpty());
}

} // namespace card_detail_line_test
