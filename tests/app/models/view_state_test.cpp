/*
 * Checks equality, hashing and printed text of the small value types that hold view state. Two
 * templates carry most of the checks: one demands that equal values also hash alike, the other
 * demands inequality alone. A test typically builds a value, copies it, changes one field and
 * hands both to a template, so a failure points at that field. Where hashes must differ too, the
 * test asserts that separately. No state is shared between tests, so they can run in any order.
 */
#include "app/models/task_list_snapshot.h"
#include "app/models/view_state.h"
#include "app/models/view_state_values.h"

#include <gtest/gtest.h>

using namespace models;

namespace {

// Equality and hash are checked together because QHash and QSet look a key up by its hash first:
// two equal values with different hashes could end up as two entries.
template<typename T>
void expectSame(const T &a, const T &b)
{
    EXPECT_TRUE(a == b);
    EXPECT_EQ(qHash(a), qHash(b));
}

// Leaves the hash alone on purpose, since unequal values may share one; the task list snapshots
// further down do.
template<typename T>
void expectDifferent(const T &a, const T &b)
{
    EXPECT_FALSE(a == b);
}

// Only the id varies, so two results differ exactly when their ids do. The id is read as Latin-1.
Memory memory(const char *id)
{
    Memory m;
    m.id = QString::fromLatin1(id);
    m.localDate = QStringLiteral("2024-03-10");
    m.headline = QStringLiteral("A year ago");
    return m;
}

TEST(ViewStateRecords, PrintedFormsFollowTheRecordRule)
{
    EXPECT_EQ(toString(OnboardingState{true, QStringLiteral("u1")}),
              QStringLiteral("OnboardingState(completed: true, forUserId: u1)"));
    // An unset optional prints as null, not as empty text.
    EXPECT_EQ(toString(OnboardingState{}),
              QStringLiteral("OnboardingState(completed: false, forUserId: null)"));
    EXPECT_EQ(toString(InScreenFindState{true, QStringLiteral("milk"), 2, 5}),
              QStringLiteral("InScreenFindState(isOpen: true, query: milk, currentMatchIndex: 2, "
                             "matchCount: 5)"));

    // Fields left unset here show the defaults in the printed form: the goal type prints as binary
    // and the optional ones as null. The target is a real number, so 10 prints as 10.0, and UTC
    // times end in Z with three digits of milliseconds.
    GoalCelebration celebration;
    celebration.goalId = QStringLiteral("g1");
    celebration.goalTitle = QStringLiteral("Run");
    celebration.targetValue = 10;
    celebration.startDate = Timestamp::utc(2024, 1, 1);
    celebration.completedAt = Timestamp::utc(2024, 3, 1, 8, 30);
    EXPECT_EQ(toString(celebration),
              QStringLiteral("GoalCelebration(goalId: g1, goalTitle: Run, goalType: binary, "
                             "targetValue: 10.0, currentValue: null, unit: null, targetDate: "
                             "null, startDate: 2024-01-01 00:00:00.000Z, completedAt: 2024-03-01 "
                             "08:30:00.000Z, xpEarned: null, leveledUp: false)"));

    GoalCelebration rewarded = celebration;
    // Going from null to 50 in this single field must be enough to break equality.
    rewarded.xpEarned = 50;
    expectSame(celebration, GoalCelebration(celebration));
    expectDifferent(celebration, rewarded);
}

TEST(ViewStateRecords, MemoriesHistoryComparesItsListInOrder)
{
    const MemoriesHistoryState a{{memory("m1"), memory("m2")}, QStringLiteral("c2"), false};
    const MemoriesHistoryState same{{memory("m1"), memory("m2")}, QStringLiteral("c2"), false};
    const MemoriesHistoryState reordered{
        {memory("m2"), memory("m1")}, QStringLiteral("c2"), false};
    // Differs from a in the loading flag alone, so equality has to cover the flag as well as the
    // list and cursor.
    MemoriesHistoryState loading = a;
    loading.loadingMore = true;
    expectSame(a, same);
    expectDifferent(a, reordered);
    expectDifferent(a, loading);
    // Stricter than equality requires: a hash that merely added up the elements would give m1, m2
    // and m2, m1 the same result and fail here.
    EXPECT_NE(hashRecord(a), hashRecord(reordered));
}

TEST(ViewStateRecords, DeleteConfirmCopyAndGoogleSyncStatusPrintTheirOwnForms)
{
    const DeleteConfirmCopy copy{QStringLiteral("Delete project?"),
                                 QStringLiteral("Its tasks are deleted too.")};
    EXPECT_EQ(toString(copy),
              QStringLiteral("DeleteConfirmCopy(Delete project? / Its tasks are deleted too.)"));
    expectSame(copy, DeleteConfirmCopy(copy));
    // The title is kept and only the second text changes, so a comparison that stopped at the
    // title would fail.
    expectDifferent(copy, DeleteConfirmCopy{copy.title, QString()});

    const GoogleSyncStatus reauth{GoogleSyncState::needsReauth, QStringLiteral("Sign in again")};
    EXPECT_EQ(toString(reauth),
              QStringLiteral("GoogleSyncStatus(GoogleSyncState.needsReauth, Sign in again)"));
    EXPECT_EQ(toString(GoogleSyncStatus{GoogleSyncState::ok, std::nullopt}),
              QStringLiteral("GoogleSyncStatus(GoogleSyncState.ok, null)"));
    // The message is built a second time, so equality has to rest on its content.
    expectSame(reauth,
               GoogleSyncStatus{GoogleSyncState::needsReauth, QStringLiteral("Sign in again")});
    // One field changes at a time: here the message becomes null while the state stays, and on the
    // next line the state changes while the message stays.
    expectDifferent(reauth, GoogleSyncStatus{GoogleSyncState::needsReauth, std::nullopt});
    expectDifferent(reauth, GoogleSyncStatus{GoogleSyncState::failed, reauth.message});
}

// A slot can point to the earlier slot it replaced, so equality and hashing have to follow that
// pointer and printing has to recurse through it.
TEST(QuickAddDateSlotValue, ComparesAndPrintsTheSlotBeforeParsing)
{
    const LocalDateTime friday(LocalDate(2024, 3, 15));
    const QuickAddDateSlot typed{friday, false, false, nullptr};
    QuickAddDateSlot parsed = typed;
    // make_shared copies the empty slot, so the pointer owns an object of its own and not the one
    // that empty() refers to.
    parsed.beforeNlp = std::make_shared<const QuickAddDateSlot>(QuickAddDateSlot::empty());

    // The same date, once typed by hand and once parsed out of the title, are different slots.
    expectDifferent(parsed, typed);
    QuickAddDateSlot parsedAgain = typed;
    parsedAgain.beforeNlp = std::make_shared<const QuickAddDateSlot>();
    expectSame(parsed, parsedAgain); // separate earlier slots, equal by value

    // The date is local, so no Z follows the time. The inner slot prints in the same form, and the
    // recursion ends at its null pointer.
    EXPECT_EQ(toString(parsed),
              QStringLiteral("QuickAddDateSlot(2024-03-15 00:00:00.000, hasTime: false, "
                             "isDefault: false, beforeNlp: QuickAddDateSlot(null, hasTime: false, "
                             "isDefault: false, beforeNlp: null))"));

    expectSame(QuickAddDateSlot::empty(), QuickAddDateSlot{});
    // empty() must refer to one lasting object; building a new one on each call would fail this
    // address check.
    EXPECT_EQ(&QuickAddDateSlot::empty(), &QuickAddDateSlot::empty());
    // Neither slot has a date; the default flag alone tells them apart.
    expectDifferent(QuickAddDateSlot::empty(),
                    QuickAddDateSlot{std::nullopt, false, true, nullptr});
}

TEST(ComparedValues, HotkeyPresetIgnoresItsLabel)
{
    using M = HotkeyModifier;
    const HotkeyPreset space{{M::control, M::shift}, 0x2C, QStringLiteral("Space")};
    // The hash must leave the label out too, or these equal presets would hash apart.
    expectSame(space, HotkeyPreset{{M::control, M::shift}, 0x2C, QStringLiteral("Leertaste")});
    // Modifiers compare position by position.
    expectDifferent(space, HotkeyPreset{{M::shift, M::control}, 0x2C, space.label});
    // The label is reused here and below, so the difference can come only from the second modifier
    // or from the key code.
    expectDifferent(space, HotkeyPreset{{M::control, M::alt}, 0x2C, space.label});
    expectDifferent(space, HotkeyPreset{{M::control, M::shift}, 0x37, space.label});
}

TEST(ComparedValues, DropTargetsCompareByKindAndIds)
{
    using T = DropTarget;
    // A default target is the inbox.
    expectSame(T(T::Inbox{}), T());
    expectSame(T(T::Project{QStringLiteral("p1")}), T(T::Project{QStringLiteral("p1")}));
    expectSame(T(T::Section{QStringLiteral("p1"), std::nullopt}),
               T(T::Section{QStringLiteral("p1"), std::nullopt}));
    expectSame(T(T::DocumentBlock{QStringLiteral("d"), QStringLiteral("b")}),
               T(T::DocumentBlock{QStringLiteral("d"), QStringLiteral("b")}));

    // Several pairs carry the same ids under different kinds, such as project p1 and section p1
    // with no section id, so the kind must count. The block pair swaps d and b, which catches a
    // hash that ignores position.
    const std::vector<std::pair<T, T>> different = {
        {T::Project{QStringLiteral("p1")}, T::Section{QStringLiteral("p1"), std::nullopt}},
        {T::Project{QStringLiteral("p1")}, T::Section{QStringLiteral("p1"), QStringLiteral("s")}},
        {T::Section{QStringLiteral("p1"), std::nullopt},
         T::Section{QStringLiteral("p1"), QStringLiteral("s")}},
        {T::Project{QStringLiteral("x")}, T::Area{QStringLiteral("x")}},
        {T::Inbox{}, T::Area{QString()}},
        {T::DocumentBlock{QStringLiteral("d"), QStringLiteral("b")},
         T::DocumentBlock{QStringLiteral("b"), QStringLiteral("d")}},
    };
    for (const auto &[a, b] : different) {
        expectDifferent(a, b);
        EXPECT_NE(qHash(a), qHash(b));
    }
    // Stops the test on null, because the next line dereferences the same lookup.
    ASSERT_NE(T(T::Area{QStringLiteral("a")}).as<T::Area>(), nullptr);
    EXPECT_EQ(T(T::Area{QStringLiteral("a")}).as<T::Area>()->areaId, QStringLiteral("a"));
    // The default target holds the inbox, and asking for another kind yields null.
    EXPECT_EQ(T().as<T::Area>(), nullptr);
}

TEST(ComparedValues, MoveDestinationInboxHasNeitherId)
{
    expectSame(MoveDestination{}, MoveDestination{std::nullopt, std::nullopt});
    expectSame(MoveDestination{QStringLiteral("a"), QStringLiteral("p")},
               MoveDestination{QStringLiteral("a"), QStringLiteral("p")});
    // The same id sits in the other position: x as first id is not x as second.
    expectDifferent(MoveDestination{QStringLiteral("x"), std::nullopt},
                    MoveDestination{std::nullopt, QStringLiteral("x")});
    expectDifferent(MoveDestination{}, MoveDestination{QStringLiteral("a"), std::nullopt});
}

TEST(ComparedValues, CollectionsCompareByTheirOwnRules)
{
    // QMap keeps its keys sorted, so the order of insertion must not show in equality or hash.
    QMap<QString, qint64> forward;
    forward.insert(QStringLiteral("inbox"), 3);
    forward.insert(QStringLiteral("today"), 1);
    QMap<QString, qint64> backward;
    backward.insert(QStringLiteral("today"), 1);
    backward.insert(QStringLiteral("inbox"), 3);
    expectSame(CountsByKey{forward}, CountsByKey{backward});
    // The keys stay the same and one count goes from 3 to 4, so values have to be compared as
    // well.
    backward[QStringLiteral("inbox")] = 4;
    expectDifferent(CountsByKey{forward}, CountsByKey{backward});

    expectSame(IdSetValue{{QStringLiteral("a"), QStringLiteral("b")}},
               IdSetValue{{QStringLiteral("b"), QStringLiteral("a")}});
    expectDifferent(IdSetValue{{QStringLiteral("a")}}, IdSetValue{{}});

    Task milk;
    milk.id = QStringLiteral("t1");
    milk.title = QStringLiteral("Milk");
    Task renamed = milk;
    renamed.title = QStringLiteral("Oat milk");
    Task bread;
    bread.id = QStringLiteral("t2");
    // Unlike the id sets above, task lists are ordered: swapping the two tasks makes a different
    // snapshot.
    expectSame(TaskListSnapshot{{milk, bread}}, TaskListSnapshot{{milk, bread}});
    expectDifferent(TaskListSnapshot{{milk, bread}}, TaskListSnapshot{{bread, milk}});
    // A changed task is a change even though the ids, and so the hash, stay the same.
    expectDifferent(TaskListSnapshot{{milk}}, TaskListSnapshot{{renamed}});

    HabitDraft draft;
    // Weekdays form a set, so 1, 3, 5 and 5, 3, 1 are equal until 7 is added.
    draft.weekdays = {1, 3, 5};
    HabitDraft sameDays = draft;
    sameDays.weekdays = {5, 3, 1};
    expectSame(draft, sameDays);
    sameDays.weekdays.insert(7);
    expectDifferent(draft, sameDays);

    // Times count to the minute: 9:00:00 equals 9:00:30, and the hash has to drop the seconds too.
    // The list after the time keeps its order, so 0, 1 differs from 1, 0.
    expectSame(DeadlineReminderSettings{true, QTime(9, 0), {0, 1}},
               DeadlineReminderSettings{true, QTime(9, 0, 30), {0, 1}});
    expectDifferent(DeadlineReminderSettings{true, QTime(9, 0), {0, 1}},
                    DeadlineReminderSettings{true, QTime(9, 0), {1, 0}});
    expectDifferent(DeadlineReminderSettings{},
                    DeadlineReminderSettings{true, QTime(9, 1), {0, 1}});
}

TEST(ComparedValues, RealsCompareAndHashByNumericValue)
{
    // 0.0 and -0.0 compare equal but have different bits, so a hash over the raw bits would break
    // the rule that equal values hash alike.
    expectSame(WeatherLocation{QStringLiteral("Oslo"), 0.0, 10.75},
               WeatherLocation{QStringLiteral("Oslo"), -0.0, 10.75});
    expectSame(VisibleBlockSpan{3, 0.0, 0.5}, VisibleBlockSpan{3, -0.0, 0.5});
    expectDifferent(VisibleBlockSpan{3, 0.1, 0.5}, VisibleBlockSpan{3, 0.5, 0.1});
    // Swapping 0.1 and 0.5 must change the hash, so each real has to be mixed in by position.
    EXPECT_NE(qHash(VisibleBlockSpan{3, 0.1, 0.5}), qHash(VisibleBlockSpan{3, 0.5, 0.1}));

    const GraphLabelStyleKey label{QStringLiteral("Inbox"), 12, 0xff202020};
    // Leaving out the last argument must equal passing 400, and the integer 12 converts to the
    // same real as 12.0.
    expectSame(label, GraphLabelStyleKey{QStringLiteral("Inbox"), 12.0, 0xff202020, 400});
    GraphLabelStyleKey spaced = label;
    spaced.letterSpacing = 0.2;
    expectDifferent(label, spaced);
    GraphLabelStyleKey bold = label;
    bold.fontWeight = 700;
    expectDifferent(label, bold);

    PanelLayout layout;
    layout.windowWidth = 1400;
    layout.detailFits = true;
    expectSame(layout, PanelLayout(layout));
    PanelLayout narrower = layout;
    narrower.detailMaxWidth = 480;
    expectDifferent(layout, narrower);
}

TEST(ComparedValues, DraftsCompareEveryField)
{
    PinnedFilterDraft filter;
    filter.name = QStringLiteral("Work ");
    PinnedFilterDraft sameFilter = filter;
    expectSame(filter, sameFilter);
    // The change lies inside the nested criteria, so equality has to descend into them.
    sameFilter.criteria.completionStatus = CompletionStatus::all;
    expectDifferent(filter, sameFilter);

    FormDraftSnapshot goal{QStringLiteral("Read"), QString(), QStringLiteral("numeric"),
                           QStringLiteral("12"), QStringLiteral("books"), std::nullopt};
    expectSame(goal, FormDraftSnapshot(goal));
    FormDraftSnapshot dated = goal;
    dated.targetDate = Timestamp::local(2024, 12, 31);
    expectDifferent(goal, dated);

    expectSame(ShortcutSettingsStatus{true, false}, ShortcutSettingsStatus{true, false});
    // Both values have exactly one flag set, so each flag must be compared with its own
    // counterpart.
    expectDifferent(ShortcutSettingsStatus{true, false}, ShortcutSettingsStatus{false, true});
}

} // namespace
