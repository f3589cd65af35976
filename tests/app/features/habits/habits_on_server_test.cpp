// The habit calls, writes and reminders against a real server whose clock is the test's: what
// each call sends and what reaches the entity cache, replies that cannot be read, the local
// changes of the writes with their outcomes (queued, refused, conflicting), one today for the
// request and the local change, the caller's copy of a habit the list lacks, a skip's Undo,
// milestones, and reminders added and removed online and offline.
#include "app/core/api/api_error.h"
#include "app/core/services/timezone_service.h"
#include "app/features/habits/habits_module.h"
#include "app/features/habits/state/habit_mutations.h"
#include "app/features/habits/state/habit_repository.h"
#include "app/features/habits/state/habit_units.h"
#include "app/features/habits/ui/habit_reminder_actions.h"
#include "app/components/feedback/state/toast_notifier.h"
#include "tests/app/features/habits/habit_test_support.h"
#include "tests/toolkit/time/zone_guard.h"
#include "toolkit/async/detached.h"

namespace {

using namespace habits_test;

TEST_F(HabitsOnServer, EachCallSendsItsRequestAndCachesTheHabitItAnswers)
{
    const auto repo = repository();
    const Habit habit = made(QStringLiteral("Read"));
    EXPECT_EQ(habit.userId, m_userId);
    ASSERT_TRUE(cachedHabit(habit.id));

    // No amount: "value" and "note" go as null and the server counts one, on the given day.
    const models::CheckinResponse checked = runTask(repo->checkIn(habit.id, {}, kToday));
    EXPECT_EQ(checked.checkin.value, 1.0);
    EXPECT_EQ(checked.checkin.localDate, kToday);
    EXPECT_FALSE(checked.gamification);
    EXPECT_EQ(checked.habit.todayValue, 1.0);
    // The cache holds the habit from the check-in's reply, not the one stored at its creation.
    EXPECT_EQ((*cachedHabit(habit.id))["today_value"], 1.0);

    // The day of a take-back goes as a query parameter; written into the path it would name no
    // route.
    const Habit undone = runTask(repo->undoCheckIn(habit.id, kToday));
    EXPECT_EQ(undone.todayValue, 0.0);
    // Taking a day back removes its record; it does not leave one with the value 0.
    EXPECT_EQ(serverRecords(habit.id), Json::array());

    runTask(repo->archiveHabit(habit.id));
    EXPECT_FALSE(cachedHabit(habit.id)) << "out of the cache until the next list load";
    // Archiving drops the cached copy but the habit still exists on the server, which is why it
    // can be fetched here and unarchived next.
    EXPECT_TRUE(serverHabit(habit.id).archivedAt);
    runTask(repo->unarchiveHabit(habit.id));
    EXPECT_FALSE(serverHabit(habit.id).archivedAt);

    (void)runTask(repo->checkIn(habit.id, {}, kToday.addDays(0)));
    // Records are single check-ins with their ids, while getCheckins below sums up by day. The id
    // needed for deleteCheckin therefore comes from this call. Both ranges include their last day,
    // as today's entry is found in each.
    const QList<models::HabitCheckin> records = runTask(repo->getCheckinRecords(habit.id, kToday.addDays(-90), kToday));
    ASSERT_EQ(records.size(), 1);
    const QList<models::HabitDaySummary> days = runTask(repo->getCheckins(habit.id, kToday.addDays(-181), kToday));
    ASSERT_EQ(days.size(), 1);
    EXPECT_EQ(days.first().day, kToday);
    EXPECT_TRUE(days.first().complete);
    const Habit deleted = runTask(repo->deleteCheckin(habit.id, records.first().id));
    EXPECT_EQ(deleted.todayValue, 0.0);

    runTask(repo->deleteHabit(habit.id));
    EXPECT_FALSE(cachedHabit(habit.id));
    // The deleted habit must fail with the server's 404; a leftover local copy must not answer in
    // its place.
    const std::exception_ptr gone = failureOf(repo->getHabit(habit.id));
    ASSERT_TRUE(requestError(gone));
    EXPECT_EQ(requestError(gone)->statusCode(), 404);
}

// The server has the write by the time its reply fails to read: every write says so, so no
// caller undoes or repeats it.
TEST_F(HabitsOnServer, AWriteWhoseReplyCannotBeReadIsTheUnreadableReply)
{
    const auto repo = repository();
    const Habit habit = made(QStringLiteral("Walk"));
    // The call is stored as a function because a QCoro task starts running as soon as it is
    // created, and the reply has to be arranged before that.
    struct Case {
        const char *method;
        QString path;
        std::function<QCoro::Task<>()> call;
    };
    // The vector also keeps the lambdas alive while their coroutines are suspended; a coroutine
    // lambda reads its captures from the lambda object, not from its own frame.
    const std::vector<Case> cases = {
        {"POST", "/habits/" + habit.id + "/checkin",
         [&]() -> QCoro::Task<> { (void)co_await repo->checkIn(habit.id, {}, kToday); }},
        {"POST", "/habits/" + habit.id + "/skip",
         [&]() -> QCoro::Task<> { (void)co_await repo->skip(habit.id, kToday); }},
        {"POST", QStringLiteral("/habits"),
         [&]() -> QCoro::Task<> { (void)co_await repo->createHabit(habitNamed(QStringLiteral("Swim"))); }},
        {"PUT", "/habits/" + habit.id, [&]() -> QCoro::Task<> {
             models::UpdateHabitRequest request;
             request.title = QStringLiteral("Walk far");
             request.expectedVersion = 1;
             (void)co_await repo->updateHabit(habit.id, request);
         }},
        {"DELETE", "/habits/" + habit.id + "/checkin",
         [&]() -> QCoro::Task<> { (void)co_await repo->undoCheckIn(habit.id, kToday); }},
    };
    for (const Case &c : cases) {
        // The cases share the same assertions, so the trace is what tells which call failed.
        SCOPED_TRACE(c.method + (" " + c.path.toStdString()));
        // The status is a success and only the body is wrong. One body serves each case: it has no
        // habit fields, and its "checkin" is a string where a record is expected.
        refuseNext(c.method, c.path, 200, Json{{"checkin", "not a record"}});
        const std::optional<api::ApiRequestError> error = requestError(failureOf(c.call()));
        ASSERT_TRUE(error);
        EXPECT_TRUE(error->isUnreadable());
        EXPECT_EQ(error->message(), "The server response could not be read.");
    }
    // A reply that lacks "gamification" or holds null there is no award.
    const models::CheckinResponse plain = runTask(repo->checkIn(habit.id, {}, kToday));
    EXPECT_FALSE(plain.gamification);
    // The reminders route answers with a bare array, so an object wrapped around a list has the
    // wrong shape even though the list inside it is valid.
    refuseNext("GET", "/habits/" + habit.id + "/reminders", 200, Json{{"reminders", Json::array()}});
    const std::optional<api::ApiRequestError> notAList = requestError(failureOf(repo->getReminders(habit.id)));
    ASSERT_TRUE(notAList);
    EXPECT_TRUE(notAList->isUnreadable()) << "a reminder reply that is not a list";
}

// The create whose reply was lost keeps its entry under its own id: nothing undoes it, and a
// second try would be the same habit.
TEST_F(HabitsOnServer, ACreateWhoseReplyCannotBeReadKeepsItsEntry)
{
    (void)loadedHabits();
    models::CreateHabitRequest request = habitNamed(QStringLiteral("Stretch"));
    // The client picks the id before sending, which is what lets the entry be found again although
    // the reply never yields one.
    const QString id = *request.id;
    // The status says the habit was created, but an id that is a number cannot be read as a
    // string, so decoding fails after a successful write.
    refuseNext("POST", QStringLiteral("/habits"), 201, Json{{"id", 5}});
    // The create returns the local habit here and does not throw, so a caller can go on with the
    // same id.
    const Habit local = runTask(mutations().create(request));
    EXPECT_EQ(local.id, id);
    ASSERT_TRUE(listed(id));
    EXPECT_EQ(listed(id)->sortOrder, 999);

    // The created habit stands at the end at once and gives way to the server's copy.
    const Habit created = runTask(mutations().create(habitNamed(QStringLiteral("Sleep"))));
    EXPECT_FALSE(created.userId.isEmpty());
    EXPECT_EQ(habitList().current().last().id, created.id);
    EXPECT_EQ(listed(created.id)->userId, m_userId);
}

TEST_F(HabitsOnServer, ASilentRefreshSentBeforeALocalWriteNeverPutsTheOlderListBack)
{
    (void)made(QStringLiteral("Read"));
    (void)loadedHabits();
    // A refresh the start-up passes began would make ours give way without asking.
    ASSERT_TRUE(waitUntil([&] { return runTask(habitList().refreshSilently()); }));
    // The id exists only once the write has run, so the write and the check share this variable by
    // reference.
    QString walk;
    expectAnOlderRefreshKeepsTheWrite(
        QStringLiteral("/habits"), [this] { return habitList().refreshSilently(); },
        [this, &walk] { walk = runTask(mutations().create(habitNamed(QStringLiteral("Walk")))).id; },
        [this, &walk] { return listed(walk).has_value(); });
}

TEST_F(HabitsOnServer, ACheckInChangesTheListAtOnceAndTakesTheServersCopy)
{
    // Made before the list is loaded, so the load brings it in and the check-in below finds it
    // without a copy from the caller.
    const Habit habit = made(QStringLiteral("Meditate"));
    (void)loadedHabits();

    // The result is empty when no write was made, which is how the repeated check-in and the
    // unknown id below report themselves.
    const std::optional<Habit> done = runTask(mutations().checkIn(habit.id));
    ASSERT_TRUE(done);
    EXPECT_EQ(done->todayValue, 1.0);
    EXPECT_EQ(listed(habit.id)->isExpectedToday, false);
    EXPECT_EQ(m_reschedules, 1);
    EXPECT_FALSE(runTask(mutations().checkIn(habit.id))) << "a simple habit is done once a day";
    // The empty result alone would not prove that nothing was sent; the single record on the
    // server does.
    EXPECT_EQ(serverRecords(habit.id).size(), 1u);

    EXPECT_FALSE(runTask(mutations().checkIn(newId()))) << "a habit nobody has: no call";

    const Habit measured = made(QStringLiteral("Pages"), true, 20);
    // The habit was created past the loaded list, so the list must be refreshed before a mutation
    // can find it by id.
    ASSERT_TRUE(runTask(habitList().refreshSilently()));
    (void)runTask(mutations().checkIn(measured.id, std::nullopt, 5.0));
    (void)runTask(mutations().checkIn(measured.id, std::nullopt, 7.0));
    EXPECT_EQ(listed(measured.id)->todayValue, 12.0) << "a measurable habit takes every check-in";
}

// A refused check-in puts the habit back as it was and the list is loaded again.
TEST_F(HabitsOnServer, ARefusedCheckInRestoresTheHabitAndReachesTheCaller)
{
    const Habit habit = made(QStringLiteral("Floss"));
    (void)loadedHabits();
    // Covers the next check-in of this habit; it is set after the habit was made and loaded, so
    // those requests go through as usual.
    refuseNext("POST", "/habits/" + habit.id + "/checkin", 422, Json{{"message", "Nope"}});
    const std::optional<api::ApiRequestError> error =
        requestError(failureOf(mutations().checkIn(habit.id)));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->statusCode(), 422);
    // The local change had raised this to 1 and cleared the expectation, so both fields have to go
    // back, not just the amount.
    EXPECT_EQ(listed(habit.id)->todayValue, 0.0);
    EXPECT_EQ(listed(habit.id)->isExpectedToday, true);
    EXPECT_EQ(m_reschedules, 1) << "rescheduled whether or not the write went through";
}

TEST_F(HabitsOnServer, AQueuedCheckInKeepsItsProgressAndLiftsASkip)
{
    // With a target of 5, the later amount of 2 is partial progress, so the test covers an amount
    // that does not finish the habit.
    const Habit habit = made(QStringLiteral("Run"), true, 5);
    (void)loadedHabits();
    // Skipped while online, so the server holds the skip too and the replayed check-in has to lift
    // it there as well. This is also the first of the two reschedules counted below.
    ASSERT_TRUE(runTask(mutations().skip(habit.id)));
    EXPECT_EQ(listed(habit.id)->todaySkipped, true);

    goOffline();
    // A queued check-in returns the local habit like a successful one. Reminder changes differ:
    // offline they throw the queued error, although their local change stays.
    const std::optional<Habit> local = runTask(mutations().checkIn(habit.id, std::nullopt, 2.0));
    ASSERT_TRUE(local);
    EXPECT_EQ(listed(habit.id)->todayValue, 2.0);
    EXPECT_EQ(listed(habit.id)->todaySkipped, false) << "a check-in after a skip is no longer skipped";
    EXPECT_EQ(m_reschedules, 2);
    goOnline();
    // The queue can only drain once the connection is back, so goOnline comes first; until the
    // replay the server knows nothing of the amount.
    replayQueue();
    EXPECT_EQ(serverHabit(habit.id).todayValue, 2.0);
    EXPECT_EQ(serverHabit(habit.id).todaySkipped, false);
}

// Today is the anchor's day, for the local change and the request alike, even when the clock
// has passed midnight since.
TEST_F(HabitsOnServer, ACheckInForTodayGoesOutForTheAnchorsDay)
{
    // One second before midnight, so the habit is created and the anchor is read while it is still
    // 15 January.
    m_time.setNow(Timestamp::utc(2026, 1, 15, 23, 59, 59));
    syncServerClock();
    const Habit habit = made(QStringLiteral("Journal"));
    (void)loadedHabits();
    // Besides checking the day, this read fixes the anchor before the clock moves; the second read
    // below shows that it has not followed.
    ASSERT_EQ(window().read(services::todayAnchorProvider), kToday);
    // The clock moves on; the anchor has not been renewed yet when the tap lands.
    m_time.setNow(Timestamp::utc(2026, 1, 16, 0, 0, 5));
    // The server now believes it is 16 January. A request without a date would be recorded there,
    // so a record dated the 15th proves that the check-in carried its own day.
    syncServerClock();
    ASSERT_EQ(window().read(services::todayAnchorProvider), kToday);
    ASSERT_TRUE(runTask(mutations().checkIn(habit.id)));
    const Json records = serverRecords(habit.id);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]["local_date"], "2026-01-15");
}

// A page showing a habit the list lacks writes from its copy; the unloaded list is left alone.
TEST_F(HabitsOnServer, AHabitTheListLacksIsWrittenFromTheCallersCopy)
{
    // Made elsewhere, so that nothing of it is cached here.
    const Habit habit = models::fromJson<Habit>(
        send("POST", QStringLiteral("/habits"), models::toJson(habitNamed(QStringLiteral("Water"), true, 8))));
    // The list's load waits on the server while the page shows the habit it fetched itself.
    (void)send("POST", QStringLiteral("/_test/hold"), Json{{"key", "list"}, {"method", "GET"}, {"path", "/habits"}});
    // Listening starts the list's load, and the subscription keeps the list in use until the test
    // ends.
    const toolkit::state::Subscription watched =
        window().listen(habits::habitsProvider, [](const auto *, const auto &) {}, true);
    // The test must wait until the server holds the request; otherwise the list might finish
    // loading before the check-in and the case would not arise.
    ASSERT_TRUE(waitUntil([&] { return send("GET", QStringLiteral("/_test/hold?key=list"))["caught"] == true; }));
    ASSERT_TRUE(window().read(habits::habitsProvider).isLoading());

    // The last argument is the caller's copy. An id that is neither in the list nor passed along
    // like this leads to no call.
    const std::optional<Habit> done = runTask(mutations().checkIn(habit.id, std::nullopt, 3.0, habit));
    ASSERT_TRUE(done);
    EXPECT_EQ(done->todayValue, 3.0);
    EXPECT_EQ(serverHabit(habit.id).todayValue, 3.0);
    // Adding to a list that is still loading must not turn it into loaded data: the page would
    // then show this one habit as if it were the complete list.
    habitList().appendHabit(habit);
    habitList().removeHabit(habit.id);
    EXPECT_TRUE(window().read(habits::habitsProvider).isLoading()) << "no one-habit list is published";

    (void)send("POST", QStringLiteral("/_test/release"), Json{{"key", "list"}});
    ASSERT_TRUE(waitUntil([&] { return window().read(habits::habitsProvider).isData(); }));
    // The appended and removed copy leaves no trace: the habit is present because the server's
    // reply contains it.
    EXPECT_TRUE(listed(habit.id)) << "the list as the server sent it";
}

// A skip's Undo deletes the skip's own record, after the skip was answered: the amounts of the
// day stay.
TEST_F(HabitsOnServer, UndoingASkipKeepsTheDaysAmounts)
{
    const Habit habit = made(QStringLiteral("Steps"), true, 8);
    (void)loadedHabits();
    (void)runTask(mutations().checkIn(habit.id, std::nullopt, 3.0));
    // The result carries the id of the record made for the skip. Undo needs that id, because the
    // day also holds the check-in of 3 and clearing the whole day would lose it.
    const std::optional<habits::SkipResult> skipped = runTask(mutations().skip(habit.id));
    ASSERT_TRUE(skipped);
    ASSERT_TRUE(skipped->skipId);
    EXPECT_EQ(listed(habit.id)->todaySkipped, true);
    const std::optional<Habit> undone = runTask(mutations().undoSkip(habit.id, *skipped->skipId));
    ASSERT_TRUE(undone);
    EXPECT_EQ(undone->todaySkipped, false);
    EXPECT_EQ(undone->todayValue, 3.0);
    // Before the undo the day had two records, the amount and the skip; the one left is the
    // amount.
    EXPECT_EQ(serverRecords(habit.id).size(), 1u);
}

TEST_F(HabitsOnServer, ReachingAStreakOfSevenAnnouncesMilestoneSeven)
{
    // The habit is created a week early, so that the check-ins entered for past days fall after
    // its creation.
    m_time.setNow(Timestamp::utc(2026, 1, 8, 12));
    syncServerClock();
    const Habit habit = made(QStringLiteral("Read"));
    m_time.setNow(Timestamp::utc(2026, 1, 15, 12));
    syncServerClock();
    // Counts from 9 to 14 January, six days in a row, which leaves the streak one short of 7. They
    // go through the repository, so the mutation below is the one that takes the streak from 6 to
    // 7.
    for (int back = 6; back >= 1; --back)
        (void)runTask(repository()->checkIn(habit.id, {}, kToday.addDays(-back)));
    (void)loadedHabits();
    ASSERT_EQ(listed(habit.id)->currentStreak, 6);
    (void)runTask(mutations().checkIn(habit.id));
    const std::optional<habits::HabitStreakMilestone> milestone = window().read(habits::habitStreakMilestoneProvider);
    ASSERT_TRUE(milestone);
    EXPECT_EQ(milestone->milestone, 7);
    EXPECT_EQ(milestone->habitId, habit.id);
    EXPECT_EQ(milestone->periodWord, "day");
}

TEST_F(HabitsOnServer, ACheckInForAnotherDayChangesOnlyItsHistoryDayAtFirst)
{
    // Created on 10 January so that 13 January, the day checked in below, lies within the habit's
    // life.
    m_time.setNow(Timestamp::utc(2026, 1, 10, 12));
    syncServerClock();
    const Habit habit = made(QStringLiteral("Swim"), true, 2);
    m_time.setNow(Timestamp::utc(2026, 1, 15, 12));
    syncServerClock();
    (void)loadedHabits();
    auto history = habits::habitHistoryProvider(habit.id);
    // The history has to be in use and loaded before the check-in, so that there is a list for the
    // local change to enter.
    const toolkit::state::Subscription held = window().listen(history, [](const auto *, const auto &) {}, true);
    ASSERT_TRUE(waitUntil([&] { return window().read(history).isData(); }));
    // Offline, no reply can fill in the history, so the day that appears must come from the local
    // change.
    goOffline();
    // An amount of 2 meets the habit's target of 2, so the day, 13 January, shows as complete.
    ASSERT_TRUE(runTask(mutations().checkIn(habit.id, kToday.addDays(-2), 2.0)));
    ASSERT_EQ(window().read(history).value().size(), 1);
    EXPECT_EQ(window().read(history).value().first().day, kToday.addDays(-2));
    EXPECT_TRUE(window().read(history).value().first().complete);
    EXPECT_EQ(listed(habit.id)->todayValue, 0.0) << "today is untouched";

    // Clearing today is taking back today.
    goOnline();
    // Puts the record of 13 January on the server before today is written and cleared, so the
    // final count of 1 can tell the two days apart.
    replayQueue();
    (void)runTask(mutations().checkIn(habit.id, std::nullopt, 1.0));
    (void)runTask(mutations().clearDay(habit.id, kToday));
    EXPECT_EQ(listed(habit.id)->todayValue, 0.0);
    EXPECT_EQ(serverRecords(habit.id).size(), 1u) << "the other day's record stays";
}

TEST_F(HabitsOnServer, ReorderNumbersByPositionAndAStaleUpdateShowsTheServersCopy)
{
    const Habit a = made(QStringLiteral("A"));
    const Habit b = made(QStringLiteral("B"));
    (void)loadedHabits();
    // The unknown id takes position 1, giving b 0 and a 2. Numbering by position in the given list
    // keeps the local order equal to the one the server stores, and an id nobody has does not fail
    // the call.
    runTask(mutations().reorder({b.id, newId(), a.id}));
    EXPECT_EQ(listed(b.id)->sortOrder, 0);
    EXPECT_EQ(listed(a.id)->sortOrder, 2) << "gaps included";
    EXPECT_EQ(serverHabit(a.id).sortOrder, 2);

    (void)send("PUT", "/habits/" + a.id, Json{{"title", "A elsewhere"}});
    models::UpdateHabitRequest request;
    request.title = QStringLiteral("A here");
    // The title was just changed past the list, so the version held here is behind the server's
    // and the update must be answered with a conflict.
    request.expectedVersion = listed(a.id)->version;
    const std::optional<api::ApiRequestError> conflict =
        requestError(failureOf(mutations().update(a.id, request)));
    ASSERT_TRUE(conflict);
    EXPECT_EQ(conflict->statusCode(), 409);
    // After the conflict the list shows the server's title, not the local edit and not the title
    // from before both.
    EXPECT_EQ(listed(a.id)->title, "A elsewhere");

    // The conflict brought in the server's copy with its version, so the same request passes once
    // it is based on that version.
    request.expectedVersion = listed(a.id)->version;
    request.color = models::cleared;
    const std::optional<Habit> updated = runTask(mutations().update(a.id, request));
    ASSERT_TRUE(updated);
    EXPECT_EQ(updated->title, "A here");
}

TEST_F(HabitsOnServer, ARefusedDeletePutsTheHabitBackAtTheEndThenInItsPlace)
{
    const Habit a = made(QStringLiteral("A"));
    const Habit b = made(QStringLiteral("B"));
    (void)loadedHabits();
    refuseNext("DELETE", "/habits/" + a.id, 422);
    EXPECT_TRUE(failureOf(mutations().remove(a.id)));
    // The delete puts the habit back locally before the list is loaded again. The size alone could
    // be met by that first step, so the wait also asks for the refresh to be over.
    ASSERT_TRUE(waitUntil([&] { return !habitList().isRefreshing() && habitList().current().size() == 2; }));
    // The restored habit first stands at the end, after b; its place at the front returns with the
    // server's order.
    ASSERT_TRUE(waitUntil([&] { return habitList().current().first().id == a.id; }));
    runTask(mutations().remove(b.id));
    EXPECT_FALSE(listed(b.id));
    // The refused habit still answers on the server after the other one was deleted.
    EXPECT_FALSE(serverRecords(a.id).is_null());
}

TEST_F(HabitsOnServer, AStaleCheckRefreshesOnlyAfterThirtySeconds)
{
    (void)loadedHabits();
    (void)send("POST", QStringLiteral("/habits"),
               models::toJson(habitNamed(QStringLiteral("Made elsewhere"))));
    // No time has passed since the load, so no refresh happens and the habit made elsewhere stays
    // unseen.
    runTask(habits::refreshHabitsIfStale(window()));
    EXPECT_TRUE(habitList().current().isEmpty()) << "fresh enough";
    // One second past the limit of thirty. The server's clock is moved along so that both sides
    // still agree on the time.
    m_time.advance(std::chrono::seconds(31));
    syncServerClock();
    runTask(habits::refreshHabitsIfStale(window()));
    EXPECT_EQ(habitList().current().size(), 1);
}

// A habit's reminders are held twice in the window: in their own unit, and inside the habit in the
// list. The helpers read each place separately, so a test can check that a change reached both, or
// only the first when no list is loaded.
class HabitRemindersOnServer : public HabitsOnServer {
protected:
    habits::HabitRemindersNotifier &reminders(const QString &id)
    {
        return window().notifier(habits::habitRemindersProvider(id));
    }
    // Gives an empty list both for no reminders and for a unit without data, so a test that
    // expects none should know by other means that the unit is loaded.
    QStringList timesOf(const QString &id)
    {
        QStringList times;
        const auto unit = habits::habitRemindersProvider(id);
        // Kept in a local because the pointer taken from it below points into this state.
        const auto state = window().read(unit);
        if (const QList<models::HabitReminder> *list = state.valueOrNull())
            for (const models::HabitReminder &r : *list)
                times << r.remindAt;
        return times;
    }
    // The habit must be in the loaded list, since the result of the lookup is dereferenced without
    // a check.
    QStringList listedTimes(const QString &id)
    {
        QStringList times;
        // value_or returns a list of its own, which the loop keeps alive. A reference into the
        // temporary habit would dangle once the loop starts.
        for (const models::HabitReminder &r : listed(id)->reminders.value_or(QList<models::HabitReminder>()))
            times << r.remindAt;
        return times;
    }
    void loadReminders(const QString &id)
    {
        // Stored in the fixture so that the unit stays in use after this helper returns; a local
        // subscription would end here.
        m_kept.push_back(
            window().listen(habits::habitRemindersProvider(id), [](const auto *, const auto &) {}, true));
        ASSERT_TRUE(waitUntil([&] { return window().read(habits::habitRemindersProvider(id)).isData(); }));
    }
    std::vector<toolkit::state::Subscription> m_kept;
};

TEST_F(HabitRemindersOnServer, AddedTimesAreSortedKeptOnceAndMirroredInTheHabit)
{
    const Habit habit = made(QStringLiteral("Vitamins"));
    // The later time is posted first, so the order expected below has to come from sorting, not
    // from the order of creation.
    for (const char *time : {"21:00:00", "08:00:00"})
        (void)send("POST", "/habits/" + habit.id + "/reminders", Json{{"remind_at", time}});
    (void)loadedHabits();
    loadReminders(habit.id);
    runTask(reminders(habit.id).add(QStringLiteral("07:30:00")));
    EXPECT_EQ(timesOf(habit.id), (QStringList{"07:30:00", "08:00:00", "21:00:00"}));
    EXPECT_EQ(listedTimes(habit.id), timesOf(habit.id));
    // The two times posted directly to the server count for nothing here; the one reschedule
    // belongs to the add.
    EXPECT_EQ(m_reschedules, 1);
    runTask(reminders(habit.id).add(QStringLiteral("07:30:00")));
    EXPECT_EQ(timesOf(habit.id).size(), 3) << "the server answers a repeated time with its reminder";

    // Sorting puts 07:30 first, so this is the reminder that was just added, now with an id that
    // can be removed.
    const models::HabitReminder morning = window().read(habits::habitRemindersProvider(habit.id)).value().first();
    runTask(reminders(habit.id).remove(morning.id));
    EXPECT_EQ(timesOf(habit.id), (QStringList{"08:00:00", "21:00:00"}));
    EXPECT_EQ(listedTimes(habit.id), timesOf(habit.id));
    EXPECT_EQ(send("GET", "/habits/" + habit.id + "/reminders").size(), 2u);
}

// A refresh on its way while a time is added must not bring back the list without it.
TEST_F(HabitRemindersOnServer, ARefreshOlderThanAnAddedTimeDoesNotDropIt)
{
    const Habit habit = made(QStringLiteral("Vitamins"));
    (void)send("POST", "/habits/" + habit.id + "/reminders", Json{{"remind_at", "08:00:00"}});
    (void)loadedHabits();
    loadReminders(habit.id);
    // A refresh the start-up passes began would make ours give way without asking.
    ASSERT_TRUE(waitUntil([&] { return runTask(habitList().refreshSilently()); }));
    hold("older", "GET", QStringLiteral("/habits"));
    bool refreshed = false;
    // The refresh cannot be awaited here, as its reply is held until later. The list and the flag
    // are passed as parameters because a coroutine copies those into its frame, while captures
    // would be gone with the temporary lambda.
    toolkit::async::runDetached(
        [](habits::HabitsNotifier *list, bool *done) -> QCoro::Task<> {
            *done = co_await list->refreshSilently();
        }(&habitList(), &refreshed),
        QStringLiteral("[Test] refresh"));
    // The add must come after the refresh has reached the server; otherwise the refresh would be
    // the newer of the two and prove nothing.
    ASSERT_TRUE(waitUntil([&] { return caught("older"); }));
    runTask(reminders(habit.id).add(QStringLiteral("07:30:00")));
    release("older");
    // The flag is a local that the detached coroutine writes to through a pointer, so the test
    // must not end before it is set.
    ASSERT_TRUE(waitUntil([&] { return refreshed; }));
    // The old reply has arrived by now, and the habit in the list still carries the added time.
    EXPECT_EQ(listedTimes(habit.id), (QStringList{"07:30:00", "08:00:00"}));
}

TEST_F(HabitRemindersOnServer, WithTheListNotLoadedTheRemindersAloneChange)
{
    const Habit habit = made(QStringLiteral("Walk"));
    loadReminders(habit.id);
    runTask(reminders(habit.id).add(QStringLiteral("09:00:00")));
    EXPECT_EQ(timesOf(habit.id), QStringList{"09:00:00"});
    // exists asks without creating; reading the list here would start it and spoil the check.
    // Mirroring a reminder must not start a load of its own.
    EXPECT_FALSE(window().exists(habits::habitsProvider));
}

// Offline, a removal stays removed (and no longer rings) and an addition shows and rings at
// once; the server catches up on replay.
TEST_F(HabitRemindersOnServer, OfflineChangesShowAndArmAtOnce)
{
    const Habit habit = made(QStringLiteral("Stretch"));
    const Json evening = send("POST", "/habits/" + habit.id + "/reminders", Json{{"remind_at", "20:00"}});
    (void)loadedHabits();
    ASSERT_TRUE(runTask(habitList().refreshSilently()));
    loadReminders(habit.id);
    goOffline();
    // The queued removal reaches the caller as an error, though it is not undone. Callers have to
    // tell this error from a real failure before they report anything.
    const std::exception_ptr removal =
        failureOf(reminders(habit.id).remove(QString::fromStdString(evening["id"].get<std::string>())));
    EXPECT_TRUE(api::isOfflineQueuedError(removal));
    // The queued error must not become the state of the unit, or the page would show a failure in
    // place of the changed list.
    EXPECT_TRUE(window().read(habits::habitRemindersProvider(habit.id)).isData());
    EXPECT_TRUE(timesOf(habit.id).isEmpty());
    EXPECT_TRUE(listedTimes(habit.id).isEmpty());
    EXPECT_EQ(m_reschedules, 1) << "disarmed";

    const std::exception_ptr addition = failureOf(reminders(habit.id).add(QStringLiteral("06:45:00")));
    EXPECT_TRUE(api::isOfflineQueuedError(addition));
    EXPECT_EQ(timesOf(habit.id), QStringList{"06:45:00"});
    EXPECT_EQ(listedTimes(habit.id), QStringList{"06:45:00"});
    EXPECT_EQ(m_reschedules, 2) << "armed";

    goOnline();
    replayQueue();
    // Both changes are replayed: the 20:00 reminder is gone and the new one is there, so exactly
    // one remains.
    const Json onServer = send("GET", "/habits/" + habit.id + "/reminders");
    ASSERT_EQ(onServer.size(), 1u);
    EXPECT_EQ(onServer[0]["remind_at"], "06:45:00");
}

// A time added offline and removed before a load brought its server id stays removed, whether its
// create was still queued or already replayed.
TEST_F(HabitRemindersOnServer, ATimeAddedOfflineAndRemovedStaysRemoved)
{
    // The server and the window last through both rounds, so each round uses a habit of its own.
    for (const bool replayedFirst : {false, true}) {
        SCOPED_TRACE(replayedFirst ? "replayed before the removal" : "removed while queued");
        const Habit habit = made(replayedFirst ? QStringLiteral("Read") : QStringLiteral("Write"));
        loadReminders(habit.id);
        goOffline();
        EXPECT_TRUE(api::isOfflineQueuedError(failureOf(reminders(habit.id).add(QStringLiteral("06:45:00")))));
        const models::HabitReminder local = window().read(habits::habitRemindersProvider(habit.id)).value().first();
        // The server has not answered the create yet, so the entry carries an id made on the
        // client.
        ASSERT_TRUE(local.id.startsWith(QLatin1String("local-")));
        // After the replay the server has the reminder under its own id, while the window still
        // knows the local one. The removal then has to reach the server's reminder from an id the
        // server did not give out.
        if (replayedFirst) {
            goOnline();
            replayQueue();
        }
        // No failure in either round, not even offline in the first one, where removing a reminder
        // that the server already has would throw the queued error.
        EXPECT_FALSE(failureOf(reminders(habit.id).remove(local.id)));
        EXPECT_TRUE(timesOf(habit.id).isEmpty());
        goOnline();
        replayQueue();
        // Neither the create nor a removal may be left waiting, or a later replay could bring the
        // time back.
        EXPECT_TRUE(m_queue->isEmpty());
        EXPECT_EQ(send("GET", "/habits/" + habit.id + "/reminders"), Json::array());
    }
}

TEST_F(HabitRemindersOnServer, ARefusedRemovalPutsTheServersListBack)
{
    const Habit habit = made(QStringLiteral("Floss"));
    const Json night = send("POST", "/habits/" + habit.id + "/reminders", Json{{"remind_at", "22:00"}});
    loadReminders(habit.id);
    const QString id = QString::fromStdString(night["id"].get<std::string>());
    // The path includes the reminder's id, so the refusal hits this removal and not another
    // request of the habit.
    refuseNext("DELETE", "/habits/" + habit.id + "/reminders/" + id, 422);
    EXPECT_TRUE(failureOf(reminders(habit.id).remove(id)));
    // Posted as "22:00", the time comes back from the server with its seconds.
    EXPECT_EQ(timesOf(habit.id), QStringList{"22:00:00"});
}

// The section's handlers: the picked time goes out as "HH:MM:00"; a dismissed dial sends
// nothing; failures become toasts naming what failed, with "Retry".
TEST_F(HabitRemindersOnServer, TheSectionsHandlersAddPickedTimesAndToastFailures)
{
    const Habit habit = made(QStringLiteral("Journal"));
    loadReminders(habit.id);
    // Shared by reference with the fake dial below: no value stands for a dismissed dial, and
    // setting it later changes what the same dial returns.
    std::optional<schedule::TimeOfDay> choice;
    int asked = 0;
    // The lambda is a coroutine with captures by reference, so it must outlive its tasks,
    // including the one that Retry starts.
    const habits::PickReminderTime pick = [&](QWidget *, schedule::TimeOfDay initial)
        -> QCoro::Task<std::optional<schedule::TimeOfDay>> {
        ++asked;
        // The dial is expected to open at 9:00 each time, even after another time has been picked.
        EXPECT_EQ(initial, (schedule::TimeOfDay{9, 0}));
        co_return choice;
    };
    runTask(habits::addHabitReminder(window(), nullptr, habit.id, pick));
    EXPECT_EQ(send("GET", "/habits/" + habit.id + "/reminders").size(), 0u) << "dismissed";

    choice = schedule::TimeOfDay{7, 5};
    runTask(habits::addHabitReminder(window(), nullptr, habit.id, pick));
    // Hour 7 and minute 5 are padded to two digits each.
    EXPECT_EQ(timesOf(habit.id), QStringList{"07:05:00"});

    refuseNext("POST", "/habits/" + habit.id + "/reminders", 422, Json{{"message", "No"}});
    // The handler keeps the refusal to itself and shows a toast, so running it does not throw.
    runTask(habits::addHabitReminder(window(), nullptr, habit.id, pick));
    std::optional<feedback::ToastMessage> toast = window().read(feedback::currentToastProvider);
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->message(), "Couldn't add that reminder");
    ASSERT_TRUE(toast->action().callback);
    toast->action().callback();
    // Retry starts on its own and cannot be awaited, hence the wait. The dial was asked for the
    // dismissal, the successful add and the refused one, so Retry makes four. It picks 7:05 again,
    // which the server answers with the existing reminder, so the list keeps one entry.
    ASSERT_TRUE(waitUntil([&] { return asked == 4; })) << "Retry opens the dial again";

    const QString id = window().read(habits::habitRemindersProvider(habit.id)).value().first().id;
    refuseNext("DELETE", "/habits/" + habit.id + "/reminders/" + id, 422, Json{{"message", "No"}});
    // The id selects the reminder; the text passed last is what the toast names.
    runTask(habits::removeHabitReminder(window(), habit.id, id, QStringLiteral("7:05")));
    // Read again because the earlier value is a copy that still holds the message of the failed
    // add.
    toast = window().read(feedback::currentToastProvider);
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->message(), "Couldn't remove the 7:05 reminder");
    EXPECT_EQ(timesOf(habit.id), QStringList{"07:05:00"}) << "the server's list is back";
}

} // namespace
