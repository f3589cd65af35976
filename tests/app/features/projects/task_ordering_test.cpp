// Task and note order, the priority filter, the default order of a list, the emoji test of a
// name and the arrangement of a reorder.

#include "app/features/projects/state/apply_reorder.h"
#include "app/features/task_views/state/task_ordering.h"
#include "app/core/services/mention_text.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using models::NoteSortOption;
using models::TaskPriority;
using models::TaskPriorityFilter;
using models::TaskSortOption;
using projects::Note;
using projects::Task;
using toolkit::time::Timestamp;

// An omitted title becomes the id. The creation day is the same for all, so tasks tie on it until
// createdOn gives them another.
Task task(const char *id, qint64 sortOrder, const QString &title = {})
{
    Task t;
    t.id = QString::fromLatin1(id);
    t.title = title.isEmpty() ? t.id : title;
    t.sortOrder = sortOrder;
    t.createdAt = Timestamp::utc(2024, 1, 1);
    return t;
}

// Takes its task by value and returns the changed copy, as dueOn and createdOn do, so the calls
// nest around one task() without a named variable.
Task withPriority(Task t, TaskPriority priority)
{
    t.priority = priority;
    return t;
}

// The hour is fixed at 09:00 UTC, so two tasks given the same day hold equal timestamps and tie. A
// task that never passes through here has no due date.
Task dueOn(Task t, int day)
{
    t.dueDate = Timestamp::utc(2024, 3, day, 9);
    return t;
}

// February lies after the January day that task() sets, so a task given a day here counts as newer
// than one left alone.
Task createdOn(Task t, int day)
{
    t.createdAt = Timestamp::utc(2024, 2, day);
    return t;
}

// Reduces a list to its ids, so a comparison checks which tasks are there and in what order, and
// no other field.
QStringList idsOf(const QList<Task> &tasks)
{
    QStringList ids;
    for (const Task &t : tasks)
        ids.append(t.id);
    return ids;
}

QStringList noteIdsOf(const QList<Note> &notes)
{
    QStringList ids;
    for (const Note &n : notes)
        ids.append(n.id);
    return ids;
}

// Each option sorts the same five tasks. Sort order runs from 1 for a to 5 for e, so the ids in
// alphabetical order are also the order expected within a tie.
TEST(TaskOrdering, EveryOptionOrdersWithSortOrderBreakingTies)
{
    // Given out of sort order, so that a tie that ignores sort order shows.
    const QList<Task> tasks = {
        createdOn(dueOn(withPriority(task("e", 5, "banana"), TaskPriority::low), 4), 3),
        createdOn(withPriority(task("d", 4, "Apple"), TaskPriority::none), 1),
        createdOn(dueOn(withPriority(task("c", 3, "cherry"), TaskPriority::high), 2), 5),
        createdOn(dueOn(withPriority(task("b", 2, "apple"), TaskPriority::medium), 4), 2),
        createdOn(withPriority(task("a", 1, "[@Zed](person:1) call"), TaskPriority::high), 4),
    };
    struct Case {
        TaskSortOption option;
        QStringList expected;
    };
    // Ties follow ascending sort order in the descending options too: b stays before e under
    // dueDate and dueDateDesc. A descending order is therefore not the ascending list reversed.
    // Under priorityAsc low, medium and high turn round, but d, which has no priority, stays last:
    // e, b, a, c, d. dateCreated puts the newest first, while dueDate starts with the earliest.
    const Case cases[] = {
        {TaskSortOption::manual, {"a", "b", "c", "d", "e"}},
        // Same due day for b and e: sort order; no due date last, in both directions.
        {TaskSortOption::dueDate, {"c", "b", "e", "a", "d"}},
        {TaskSortOption::dueDateDesc, {"b", "e", "c", "a", "d"}},
        {TaskSortOption::priority, {"a", "c", "b", "e", "d"}},
        {TaskSortOption::priorityAsc, {"e", "b", "a", "c", "d"}},
        // "@zed call" sorts before letters; "apple"/"Apple" tie and follow sort order.
        {TaskSortOption::alphabetical, {"a", "b", "d", "e", "c"}},
        {TaskSortOption::alphabeticalDesc, {"c", "e", "b", "d", "a"}},
        {TaskSortOption::dateCreated, {"c", "a", "e", "b", "d"}},
        {TaskSortOption::dateCreatedAsc, {"d", "b", "e", "a", "c"}},
    };
    for (const Case &c : cases) {
        const QList<Task> input = tasks;
        EXPECT_EQ(idsOf(task_views::sortTasksBy(input, c.option)), c.expected)
            << models::enumName(c.option);
        EXPECT_EQ(idsOf(input), idsOf(tasks)) << "the input stays as it was";
        // An empty list must come back empty for the option at hand, without an error.
        EXPECT_TRUE(task_views::sortTasksBy({}, c.option).isEmpty());
    }
}

TEST(TaskOrdering, TitleKeysCompareCodeUnitsWithoutCollation)
{
    // "é" (U+00E9) comes after "z" by code unit, though a collation would put it next to "e".
    const QList<Task> tasks = {task("accent", 1, QStringLiteral("\u00e9clair")),
                               task("zebra", 2, "zebra"), task("egg", 3, "Egg")};
    // "Egg" is lowered first, so the keys start with U+0065, U+007A and U+00E9. The sort orders 1,
    // 2, 3 would give the opposite list, so the titles alone decide here.
    EXPECT_EQ(idsOf(task_views::sortTasksBy(tasks, TaskSortOption::alphabetical)),
              (QStringList{"egg", "zebra", "accent"}));
    // A mention link shrinks to its label, with the "@" kept and the kind and id dropped, before
    // the text is lowered.
    EXPECT_EQ(task_views::displayTitleKey("Ask [@Ann Lee](person:7)"), "ask @ann lee");
}

// Holds two readers of the link syntax to one result: the sort key must equal the lowered display
// text. No expected strings are written down, so a change to the syntax in one function has to be
// made in the other as well.
TEST(TaskOrdering, TitleKeyReadsMentionsAsTheDisplayTextDoes)
{
    const char *titles[] = {
        "Plain Title",
        "[@Ann Lee](person:7) call",
        "Ask [#Tag](tag:3) and [[[Wiki Page]]](note:9) NOW",
        "[@a](x) and b:c) trailing",       // the kind runs up to the first colon
        "[@](person:1) [@x](:1) [@x](p:) [@x] (p:1)", // empty parts and a gap: no links
        "[[[only]]](note:1)[@Two](person:2)",
        "[[@Nested](person:1)](",
        "[[[a]](x:1) [#b](y:2",
        "[@CafÉ](person:1) ÉTÉ",
        "]( stray [ brackets ](",
    };
    for (const char *title : titles) {
        // Reads the literal as UTF-8, which the title with "É" needs: its letters outside ASCII
        // must be lowered alike on both sides.
        const QString text = QString::fromUtf8(title);
        EXPECT_EQ(task_views::displayTitleKey(text), services::mentionPlainText(text).toLower())
            << title;
    }
}

TEST(TaskOrdering, PriorityFilterKeepsOnlyItsPriorityAndAllIsTheSameList)
{
    const QList<Task> tasks = {withPriority(task("h", 1), TaskPriority::high),
                               withPriority(task("m", 2), TaskPriority::medium),
                               withPriority(task("l", 3), TaskPriority::low),
                               withPriority(task("n", 4), TaskPriority::none),
                               withPriority(task("h2", 5), TaskPriority::high)};
    const QList<Task> all = task_views::filterTasksByPriority(tasks, TaskPriorityFilter::all);
    // isSharedWith is true only while both lists use the same data block, so this fails if the
    // filter builds a new list, even one with equal contents.
    EXPECT_TRUE(all.isSharedWith(tasks)) << "no copy for all";
    // Matches keep the order they came in. The task n, with no priority, turns up under "all" but
    // under none of the three other filters.
    EXPECT_EQ(idsOf(task_views::filterTasksByPriority(tasks, TaskPriorityFilter::high)),
              (QStringList{"h", "h2"}));
    EXPECT_EQ(idsOf(task_views::filterTasksByPriority(tasks, TaskPriorityFilter::medium)),
              (QStringList{"m"}));
    EXPECT_EQ(idsOf(task_views::filterTasksByPriority(tasks, TaskPriorityFilter::low)),
              (QStringList{"l"}));
    EXPECT_TRUE(task_views::filterTasksByPriority({}, TaskPriorityFilter::high).isEmpty());
}

TEST(TaskOrdering, DefaultSortByListKeyAndTheComparatorRefusesAlphabetical)
{
    // A project's list starts in manual order. The five other keys below, an area's among them,
    // start by priority.
    EXPECT_EQ(task_views::defaultTaskSortFor(task_views::projectViewKey("p1")), TaskSortOption::manual);
    for (const char *key : {"area_a1", "inbox", "today", "someday", "projects"})
        EXPECT_EQ(task_views::defaultTaskSortFor(key), TaskSortOption::priority) << key;
    // The two alphabetical options work through sortTasksBy, as the first test shows, but have no
    // comparator to hand out. Code that asks for one must expect the exception.
    for (TaskSortOption option : {TaskSortOption::alphabetical, TaskSortOption::alphabeticalDesc})
        EXPECT_THROW((void)task_views::taskSortComparator(option), std::invalid_argument);
    EXPECT_NO_THROW((void)task_views::taskSortComparator(TaskSortOption::dueDate));
}

// Modified days fall in May and created days in April, so the two dates of a note never coincide
// and a sort by the wrong one shows.
Note note(const char *id, qint64 sortOrder, const char *title, int modifiedDay, int createdDay)
{
    Note n;
    n.id = QString::fromLatin1(id);
    n.title = QString::fromUtf8(title);
    n.sortOrder = sortOrder;
    n.updatedAt = Timestamp::utc(2024, 5, modifiedDay);
    n.createdAt = Timestamp::utc(2024, 4, createdDay);
    return n;
}

TEST(NoteOrdering, EveryOptionWithSortOrderTies)
{
    // Newest first as they arrive; "apple" and "Apple" tie on their key.
    const QList<Note> notes = {note("c", 3, "apple", 9, 1), note("a", 1, "Apple", 5, 3),
                               note("b", 2, "banana", 5, 2)};
    struct Case {
        NoteSortOption option;
        QStringList expected;
    };
    // Notes a and c tie on the title and a and b on the modified day 5. Sort order settles both:
    // alphabeticalDesc gives b, a, c, where reversing the ascending list would give b, c, a.
    const Case cases[] = {
        {NoteSortOption::manual, {"a", "b", "c"}},
        {NoteSortOption::alphabetical, {"a", "c", "b"}},
        {NoteSortOption::alphabeticalDesc, {"b", "a", "c"}},
        {NoteSortOption::dateModified, {"c", "a", "b"}},
        {NoteSortOption::dateModifiedAsc, {"a", "b", "c"}},
        {NoteSortOption::dateCreated, {"a", "b", "c"}},
        {NoteSortOption::dateCreatedAsc, {"c", "b", "a"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(noteIdsOf(task_views::sortNotesBy(notes, c.option)), c.expected)
            << models::enumName(c.option);
}

// The icon is a whole grapheme, which may hold several code points, and it has to come first: the
// rocket after "Work" does not count.
TEST(EmojiIcon, FirstGraphemeWhenItIsAnEmoji)
{
    struct Case {
        const char *name;
        QString text;
        std::optional<QString> expected;
    };
    // Each indicator takes two UTF-16 units, so the flag spans four, and cutting it after the
    // first character would leave half a flag.
    const QString flag = QStringLiteral("\U0001F1EB\U0001F1F7"); // regional indicators F R
    // Starts with an ordinary "1", so the first code point cannot settle the matter. "1 thing"
    // below is the counterpart that must give nothing.
    const QString keycap = QStringLiteral("1\uFE0F\u20E3");
    const QString rocket = QStringLiteral("\U0001F680");
    const QString heart = QStringLiteral("\u2764\uFE0F"); // text default made emoji by FE0F
    const Case cases[] = {
        {"flag", flag + QStringLiteral(" France trip"), flag},
        {"keycap", keycap + QStringLiteral(" First"), keycap},
        {"emoji presentation", rocket + QStringLiteral("Launch"), rocket},
        {"variation selector", heart + QStringLiteral(" Home"), heart},
        {"letter", QStringLiteral("Work \U0001F680"), std::nullopt},
        {"digit alone", QStringLiteral("1 thing"), std::nullopt},
        {"empty", QString(), std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(task_views::emojiIconOf(c.text), c.expected) << c.name;
}

// The defaulted comparison covers key and value, so the last check sees the positions written into
// the items as well as their order.
struct Item {
    QString key;
    int value = 0;
    friend bool operator==(const Item &, const Item &) = default;
};

TEST(ApplyReorder, NamedFirstUnknownKeysSkippedOthersKeepTheirOrder)
{
    // The key "b" occurs twice here but once in the result: five items go in and four come out.
    const QList<Item> items = {{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}, {"b", 5}};
    const std::function<QString(const Item &)> keyOf = [](const Item &i) { return i.key; };
    // Writes the index in the key list into the item. With the keys c, zz, b that is 0 for "c" and
    // 2 for "b", while "a" and "d", which are not named, keep their own 1 and 4.
    const std::function<Item(const Item &, qsizetype)> position = [](const Item &i, qsizetype j) {
        return Item{i.key, int(j)};
    };
    const QList<Item> arranged =
        projects::arrangeByKeys<Item, QString>(items, keyOf, {"c", "zz", "b"}, position);
    // "zz" names nothing but still counts for the positions; the later "b" wins; "a" and "d"
    // follow in their order.
    const QList<Item> expected = {{"c", 0}, {"b", 2}, {"a", 1}, {"d", 4}};
    EXPECT_EQ(arranged, expected);
}

} // namespace
