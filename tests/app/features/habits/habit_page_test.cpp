// A habit's page over a real server whose clock is the test's: the week strip's taps (a skip's
// dash cleared, a part day filled to its target, a double tap sent once), its dates across a
// spring-forward day and after a move to another zone, no strip for a quit habit, the twelve
// check-in lines, the reminders chips and their failed load, the "More" menu's archive and
// delete, the streak tiles, the milestone notice; and the page's renders.
#include "app/components/feedback/state/toast_notifier.h"
#include "app/components/overlay/ui/overlay_stack.h"
#include "app/components/structure/ui/section_header.h"
#include "app/core/services/timezone_service.h"
#include "app/features/habits/habits_module.h"
#include "app/features/habits/state/habit_page_rules.h"
#include "app/features/habits/state/habit_rules.h"
#include "app/features/habits/ui/habit_actions_menu.h"
#include "app/features/habits/ui/habit_checkins.h"
#include "app/features/habits/ui/habit_detail_page.h"
#include "app/features/habits/ui/habit_history_grid.h"
#include "app/features/habits/ui/habit_reminders_section.h"
#include "app/features/habits/ui/habit_route_page.h"
#include "app/features/habits/ui/habit_stats.h"
#include "app/features/habits/ui/habit_week_strip.h"
#include "app/features/habits/ui/streak_milestone_notice.h"
#include "app/features/tasks/state/subtask_counts.h"
#include "toolkit/async/detached.h"
#include "tests/app/features/habits/habit_test_support.h"
#include "tests/support/screen_shots.h"

#include <QAccessible>
#include <QApplication>
#include <QLayout>
#include <QPushButton>
#include <QTest>

namespace {

using namespace habits_test;

// Runs the habit's whole page against the base fixture's server and clock. Tests make habits
// through the server, open the page and then compare what it shows with the server's records.
class HabitPageOnServer : public HabitsOnServer {
protected:
    // Done once for the suite and before the first widget, as Qt needs its application to exist by
    // then.
    static void SetUpTestSuite() { screen_shots::prepareApplication(); }
    void SetUp() override
    {
        HabitsOnServer::SetUp();
        habits::registerModule();
    }
    void TearDown() override
    {
        // The page goes first: it was built on the window's container, so it must not outlive what
        // the base fixture takes down next.
        m_page.reset();
        HabitsOnServer::TearDown();
    }
    // The route page of the habit, shown, once its sections have loaded.
    habits::HabitDetailPage &openPage(const QString &id, QSize size = QSize(800, 1000))
    {
        (void)loadedHabits();
        // The list is loaded just before, so the page can find its habit there. A test of a habit
        // the list lacks builds its page itself.
        m_page = std::make_unique<habits::HabitRoutePage>(window(), id);
        m_page->resize(size);
        m_page->show();
        // These waits use EXPECT because gtest's ASSERT returns without a value and this function
        // has to return a page.
        EXPECT_TRUE(waitUntil([&] { return m_page->detailPage() != nullptr; }));
        habits::HabitDetailPage &page = *m_page->detailPage();
        // The three sections load on their own and may end in any order. The wait ends when each
        // has left its loading state, with content or with an error, so a test can read them at
        // once.
        EXPECT_TRUE(waitUntil([&] {
            return page.history()->shown() != habits::HabitHistorySection::Shown::loading
                   && page.checkins()->shown() != habits::HabitCheckinsList::Shown::loading
                   && page.reminders()->shown() != habits::HabitRemindersSection::Shown::loading;
        }));
        return page;
    }
    // The strip's days are read as a screen reader meets them, through accessible children: index
    // 0 is the oldest date and 6 is today.
    static QAccessibleInterface *dayOf(habits::HabitWeekStrip *strip, int index)
    {
        return QAccessible::queryAccessibleInterface(strip)->child(index);
    }
    static QStringList stripLabels(habits::HabitWeekStrip *strip)
    {
        QStringList labels;
        QAccessibleInterface *list = QAccessible::queryAccessibleInterface(strip);
        for (int i = 0; i < list->childCount(); ++i)
            labels << list->child(i)->text(QAccessible::Name);
        return labels;
    }
    // Changes the zone the server keeps for the user. ZoneGuard changes only this process's zone,
    // so a test of a move has to do both.
    void moveUserTo(const char *zone)
    {
        (void)send("PATCH", QStringLiteral("/users/me"), Json{{"timezone", zone}});
    }
    // Picks records by the server's local_date, not by their moment, so a record stays with the
    // day it was logged for whatever zone is in force.
    QList<Json> recordsOn(const QString &id, const LocalDate &day)
    {
        QList<Json> found;
        for (const Json &record : serverRecords(id))
            if (record["local_date"] == day.toKey().toStdString())
                found.append(record);
        return found;
    }
    // Gives an empty string when there is no toast, so a test can compare directly in both cases.
    QString toastText()
    {
        const std::optional<feedback::ToastMessage> toast = window().read(feedback::currentToastProvider);
        return toast ? toast->message() : QString();
    }
    static models::CheckinRequest amount(double value)
    {
        models::CheckinRequest request;
        request.value = value;
        return request;
    }
    // Made `days` before the fake clock's today.
    Habit madeBefore(int days, const QString &title, bool measurable = false, double target = 1)
    {
        const Timestamp now = m_time.now();
        // The clock goes back before the habit is made, and the server is synced to it, so the
        // server itself stamps the older creation date. For 10 days from 15 January that is the
        // 5th.
        m_time.setNow(now.addSeconds(-qint64(days) * 86400));
        syncServerClock();
        const Habit habit = made(title, measurable, target);
        // Both clocks must return to the present. If the server stayed behind, the check-ins that
        // follow would lie in its future.
        m_time.setNow(now);
        syncServerClock();
        return habit;
    }

    std::unique_ptr<habits::HabitRoutePage> m_page;
};

// ---- the week strip ------------------------------------------------------------------------

TEST_F(HabitPageOnServer, TheStripClearsASkipFillsAPartDayAndSendsADoubleTapOnce)
{
    // Noon UTC on 15 January makes the clock's today the same date as kToday, which the check-ins
    // below count back from.
    m_time.setNow(Timestamp::utc(2026, 1, 15, 12));
    // Ten days is more than the strip's seven, so no cell falls before the habit and each one
    // takes taps.
    const Habit water = madeBefore(10, QStringLiteral("Water"), true, 8);
    (void)runTask(repository()->skip(water.id, kToday.addDays(-2)));
    (void)runTask(repository()->checkIn(water.id, amount(3), kToday.addDays(-1)));
    habits::HabitDetailPage &page = openPage(water.id);
    habits::HabitWeekStrip *strip = page.weekStrip()->strip();
    // Cell 4 is two days back, the skipped 13 January. The wait is on the label because the strip
    // may get its records after the page's other sections are ready.
    ASSERT_TRUE(waitUntil([&] { return stripLabels(strip).at(4).endsWith(": skipped, tap to clear"); }));
    EXPECT_EQ(dayOf(strip, 4)->text(QAccessible::Description), "week-strip-2026-1-13");
    EXPECT_EQ(stripLabels(strip).at(5), "Wed, Jan 14: 3 logged, tap to complete");

    // The skip's dash goes with a tap on it.
    QTest::mouseClick(strip, Qt::LeftButton, {}, strip->cellRect(4).center());
    // The server is checked first and the strip second: the label must change because the record
    // is gone there.
    EXPECT_TRUE(waitUntil([&] { return recordsOn(water.id, kToday.addDays(-2)).isEmpty(); }));
    EXPECT_TRUE(waitUntil([&] { return stripLabels(strip).at(4).endsWith(": not done, tap to check in"); }));

    // 3 of 8 takes the 5 it lacks in one check-in.
    strip->tap(5);
    // The 3 logged before stays and a record of 5 joins it, so the day has two records that add up
    // to 8. The new one comes first in the server's list.
    ASSERT_TRUE(waitUntil([&] { return recordsOn(water.id, kToday.addDays(-1)).size() == 2; }));
    EXPECT_EQ(recordsOn(water.id, kToday.addDays(-1)).first()["value"], 5.0);
    EXPECT_TRUE(waitUntil([&] { return stripLabels(strip).at(5).endsWith(": done, tap to clear"); }));

    // A second tap while the first runs is dropped: one check-in, and the day is not cleared.
    strip->tap(3);
    // The day is marked pending within the tap itself, before an answer can come. That mark is
    // what makes the strip ignore the second tap.
    EXPECT_TRUE(strip->isPending(kToday.addDays(-3)));
    strip->tap(3);
    ASSERT_TRUE(waitUntil([&] { return !strip->isPending(kToday.addDays(-3)); }));
    // A second request sent by mistake would arrive only after the first ended, so the test lets
    // more time pass before counting.
    pass(std::chrono::milliseconds(200));
    EXPECT_EQ(recordsOn(water.id, kToday.addDays(-3)).size(), 1);
    // Nothing was logged on the 12th, so the tap sends the whole target, 8 less 0.
    EXPECT_EQ(recordsOn(water.id, kToday.addDays(-3)).first()["value"], 8.0);
}

// Wherever the window is on the screen, "More habit actions" opens its menu at the button and a
// right click on the ring opens its menu at the pointer.
TEST_F(HabitPageOnServer, MenusOpenAtTheirButtonAndThePointerInAMovedWindow)
{
    const Habit walk = made(QStringLiteral("Walk"));
    (void)runTask(repository()->checkIn(walk.id, amount(1), kToday));
    habits::HabitDetailPage &page = openPage(walk.id);
    // Away from the screen's corner, global and window coordinates differ by at least 160 and 140.
    // A position that mixed them would miss the limits checked below.
    m_page->move(160, 140);
    ASSERT_TRUE(waitUntil([&] { return m_page->mapToGlobal(QPoint(0, 0)).x() >= 160; }));
    // Gives the place of the topmost open card, or an empty rectangle when nothing is open; the
    // waits for opening and closing both rest on that emptiness.
    const auto openedCard = [&]() -> QRect {
        overlay::OverlayStack *stack = overlay::OverlayStack::of(m_page.get());
        if (!stack || stack->surfaces().isEmpty())
            return {};
        return stack->surfaces().last()->restingCardGeometry();
    };
    const auto closeMenu = [&] {
        // Escape goes to whatever has the focus, as a real key would, and to the page if nothing
        // has it. The menu must be gone before the next opens, or its card would be measured
        // again.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : m_page.get(), Qt::Key_Escape);
        ASSERT_TRUE(waitUntil([&] { return openedCard().isNull(); }));
    };

    QWidget *more = page.findChild<QWidget *>(QStringLiteral("habitMore"));
    ASSERT_NE(more, nullptr);
    QTest::mouseClick(more, Qt::LeftButton, {}, more->rect().center());
    ASSERT_TRUE(waitUntil([&] { return !openedCard().isNull(); }));
    // The button is mapped into the page, the same coordinates the card is compared in. Only the
    // height is checked: the card's top must lie within 24 of the button's lower edge.
    const QRect button(more->mapTo(m_page.get(), QPoint(0, 0)), more->size());
    EXPECT_LT(std::abs(openedCard().top() - button.bottom()), 24)
        << "card at " << openedCard().top() << ", button bottom " << button.bottom();
    closeMenu();

    habits::HabitCheckInRing *ring = m_page->panel()->ring();
    const QPoint pointer = ring->rect().center();
    QTest::mouseClick(ring, Qt::RightButton, {}, pointer);
    ASSERT_TRUE(waitUntil([&] { return !openedCard().isNull(); }));
    const QPoint at = ring->mapTo(m_page.get(), pointer);
    // The Manhattan length adds the sideways and downward distances, so the card's corner may be
    // off by less than 48 in all, on either side of the pointer.
    EXPECT_LT((openedCard().topLeft() - at).manhattanLength(), 48)
        << "card at " << openedCard().x() << "," << openedCard().y() << ", pointer " << at.x() << "," << at.y();
    closeMenu();
}

// A habit the list lacks (made elsewhere after the list came) shows the server's copy; a tap on
// its ring shows on the page, so the next tap clears the day instead of checking in again.
TEST_F(HabitPageOnServer, APageTheListLacksShowsItsOwnCheckIns)
{
    (void)loadedHabits();
    // Made after the list was loaded and without a refresh, so the list does not know it; the next
    // line makes sure of that.
    const Habit stretch = made(QStringLiteral("Stretch"));
    ASSERT_FALSE(listed(stretch.id));
    // Built by hand, since openPage would ask for the list again first.
    m_page = std::make_unique<habits::HabitRoutePage>(window(), stretch.id);
    m_page->resize(800, 1000);
    m_page->show();
    ASSERT_TRUE(waitUntil([&] { return m_page->panel() != nullptr; }));
    // The text before any tap is kept, as the second tap has to bring exactly this back.
    const QString before = m_page->panel()->statusText();
    const auto tapRing = [&] {
        habits::HabitCheckInRing *ring = m_page->panel()->ring();
        QTest::mouseClick(ring, Qt::LeftButton, {}, ring->rect().center());
    };
    tapRing();
    ASSERT_TRUE(waitUntil([&] { return serverHabit(stretch.id).todayValue.value_or(0) == 1; }));
    // The page must show the first check-in before the second tap. A ring still reading the old
    // state would check in again instead of clearing.
    EXPECT_TRUE(waitUntil([&] { return m_page->panel()->statusText() != before; }))
        << m_page->panel()->statusText().toStdString();
    tapRing();
    EXPECT_TRUE(waitUntil([&] { return serverHabit(stretch.id).todayValue.value_or(0) == 0; }));
    // A late answer or a reload could still change the value, so it is read again after a pause;
    // one moment at 0 would not prove that the day stays cleared.
    pass(std::chrono::milliseconds(200));
    EXPECT_EQ(serverHabit(stretch.id).todayValue.value_or(0), 0);
    EXPECT_EQ(m_page->panel()->statusText(), before);
}

// 2024-03-31 has 23 hours in Berlin; the strip still shows seven dates, and after a move to
// Tokyo its today is Tokyo's while yesterday's check-in stays on its date.
TEST_F(HabitPageOnServer, TheStripCountsDatesAcrossASpringForwardAndAMoveOfZone)
{
    const ZoneGuard berlin("Europe/Berlin");
    // The process's zone and the user's zone on the server are set together, so both sides agree
    // on which date today is.
    moveUserTo("Europe/Berlin");
    // Ten o'clock UTC is noon in Berlin, hours after the clocks went forward, so all of the short
    // day's effect is in place.
    m_time.setNow(Timestamp::utc(2024, 3, 31, 10));
    const Habit read = madeBefore(20, QStringLiteral("Read"));
    (void)runTask(repository()->checkIn(read.id, {}, LocalDate(2024, 3, 30)));
    // The anchor for today may have been read before the clock was moved by hand; invalidating it
    // makes the page work out the date anew.
    window().invalidate(services::todayAnchorProvider);
    habits::HabitDetailPage &page = openPage(read.id);
    habits::HabitWeekStrip *strip = page.weekStrip()->strip();
    ASSERT_TRUE(waitUntil([&] { return stripLabels(strip).at(5) == "Sat, Mar 30: done, tap to clear"; }));
    QStringList dates;
    // Keeps what stands before the first colon, the date, so that the comparison does not depend
    // on each day's state.
    for (const QString &label : stripLabels(strip))
        dates << label.section(QLatin1Char(':'), 0, 0);
    EXPECT_EQ(dates, (QStringList{"Mon, Mar 25", "Tue, Mar 26", "Wed, Mar 27", "Thu, Mar 28", "Fri, Mar 29",
                                  "Sat, Mar 30", "Sun, Mar 31"}));

    // 16:00 UTC is already 1 April in Tokyo.
    m_time.setNow(Timestamp::utc(2024, 3, 31, 16));
    syncServerClock();
    {
        // The inner guard ends with this block, before the Berlin guard around it, so the zones
        // are given back in reverse order.
        const ZoneGuard tokyo("Asia/Tokyo");
        moveUserTo("Asia/Tokyo");
        window().invalidate(services::todayAnchorProvider);
        (void)runTask(habitList().refreshSilently());
        // Once 1 April is in cell 6, the window has moved on by one date and 30 March sits in cell
        // 4 instead of 5. Its check-in must move with the date, not stay with the cell.
        ASSERT_TRUE(waitUntil([&] { return dayOf(strip, 6)->text(QAccessible::Description) == "week-strip-2024-4-1"; }));
        EXPECT_EQ(stripLabels(strip).at(4), "Sat, Mar 30: done, tap to clear");
        EXPECT_EQ(stripLabels(strip).at(6), "Mon, Apr 1: not done, tap to check in");
    }
}

// Also when an edit turns the habit into one, while its page is open.
TEST_F(HabitPageOnServer, AQuitHabitHasNoStripButItsHeatmap)
{
    // It starts as an ordinary measurable habit, so the page does have a strip at first and the
    // edit has something to remove.
    const Habit sugar = made(QStringLiteral("Less sugar"), true, 2);
    habits::HabitDetailPage &page = openPage(sugar.id);
    ASSERT_NE(page.weekStrip(), nullptr);
    (void)send("PUT", "/habits/" + sugar.id, Json{{"goal_direction", "at_most"}, {"expected_version", sugar.version}});
    (void)runTask(habitList().refreshSilently());
    ASSERT_TRUE(waitUntil([&] { return habits::isQuit(page.habit()); }));
    EXPECT_EQ(page.weekStrip(), nullptr);
    // findChildren also finds hidden widgets, so a count of zero shows that the strip was
    // destroyed and not just hidden.
    EXPECT_EQ(page.findChildren<habits::HabitWeekStrip *>().size(), 0);
    EXPECT_EQ(page.history()->shown(), habits::HabitHistorySection::Shown::grid);
    EXPECT_TRUE(page.history()->grid()->isVisible());
}

// ---- check-ins ---------------------------------------------------------------------------

TEST_F(HabitPageOnServer, ThirteenRecordsShowTwelveAndTheNoteAndAnUndoneLineLeavesTwelve)
{
    m_time.setNow(Timestamp::utc(2026, 1, 15, 12));
    // Forty days back leaves room for check-ins twelve days ago, which must not fall before the
    // habit.
    const Habit water = madeBefore(40, QStringLiteral("Water"), true, 8);
    (void)send("PUT", "/habits/" + water.id, Json{{"unit", "glasses"}, {"expected_version", water.version}});
    // Counting 12 down to 0 makes thirteen check-ins, one a day, with today's logged last. That is
    // why the first line of the list is 15 January.
    for (int back = 12; back >= 0; --back)
        (void)runTask(repository()->checkIn(water.id, amount(2), kToday.addDays(-back)));
    habits::HabitDetailPage &page = openPage(water.id);
    habits::HabitCheckinsList *list = page.checkins();
    ASSERT_EQ(list->shown(), habits::HabitCheckinsList::Shown::lines);
    // The header counts every record, while the list draws at most twelve and adds the note for
    // the rest.
    EXPECT_EQ(list->header()->inputs().count, 13);
    ASSERT_EQ(list->lines().size(), 12);
    EXPECT_TRUE(list->showsMoreNote());
    const habits::HabitCheckinLine *newest = list->lines().first();
    EXPECT_EQ(newest->inputs().text, "+2 glasses");
    // Only the date is compared; what follows the separator is left open.
    EXPECT_TRUE(newest->inputs().detail.startsWith("Thu, Jan 15 · ")) << newest->inputs().detail.toStdString();
    EXPECT_EQ(newest->undoButton()->accessibleName(), "Undo this check-in");

    QTest::mouseClick(static_cast<QAbstractButton *>(newest->undoButton()), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return serverRecords(water.id).size() == 12; }));
    // The list has twelve lines before and after the undo, so their number alone tells nothing.
    // The note's disappearance is the sign that the list has caught up.
    ASSERT_TRUE(waitUntil([&] { return list->lines().size() == 12 && !list->showsMoreNote(); }));
    EXPECT_EQ(list->header()->inputs().count, 12);

    list->toggle();
    // Collapsing takes the lines away altogether, so lines() is empty although twelve records
    // remain.
    EXPECT_EQ(list->shown(), habits::HabitCheckinsList::Shown::collapsed);
    EXPECT_TRUE(list->lines().isEmpty());
}

TEST_F(HabitPageOnServer, AHabitWithoutRecordsSaysSoAndItsStripStartsAtItsCreation)
{
    m_time.setNow(Timestamp::utc(2026, 1, 15, 12));
    const Habit fresh = made(QStringLiteral("Stretch"));
    habits::HabitDetailPage &page = openPage(fresh.id);
    EXPECT_EQ(page.checkins()->shown(), habits::HabitCheckinsList::Shown::empty);
    EXPECT_EQ(page.checkins()->header()->inputs().count, 0);
    const QStringList labels = stripLabels(page.weekStrip()->strip());
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(labels.at(i).endsWith(", before this habit existed")) << labels.at(i).toStdString();
    const int before = int(serverRecords(fresh.id).size());
    // Called directly and not through a click, so it is the strip's own rule that has to refuse
    // the day. The pause gives a wrongly sent request time to reach the server.
    page.weekStrip()->strip()->tap(0);
    pass(std::chrono::milliseconds(200));
    EXPECT_EQ(int(serverRecords(fresh.id).size()), before) << "a day before the habit takes no tap";
}

// ---- stats -------------------------------------------------------------------------------

TEST_F(HabitPageOnServer, TheTilesSpeakTheStreaksAndTheLastThirtyDates)
{
    m_time.setNow(Timestamp::utc(2026, 1, 15, 12));
    const Habit read = madeBefore(60, QStringLiteral("Read"));
    // Days 30 and 29 back are neighbours and make the longest streak of 2. Yesterday stands alone
    // and gives the current streak of 1, which today's still open day does not break.
    for (const int back : {30, 29, 1})
        (void)runTask(repository()->checkIn(read.id, {}, kToday.addDays(-back)));
    habits::HabitDetailPage &page = openPage(read.id);
    // Of the three check-ins only 29 and 1 days back lie within the thirty dates, hence 2.
    ASSERT_TRUE(waitUntil([&] { return page.stats()->tile(2)->inputs().value == "2"; }))
        << "29 days back counts, 30 does not";
    EXPECT_EQ(page.stats()->tile(0)->inputs().spoken, "Current streak, 1 day");
    EXPECT_EQ(page.stats()->tile(1)->inputs().spoken, "Longest streak, 2 days");
    EXPECT_EQ(page.stats()->tile(2)->inputs().spoken, "Last 30 days, completed 2 times");
}

// ---- reminders ---------------------------------------------------------------------------

TEST_F(HabitPageOnServer, RemindersShowAsClockTimesAndAFailedLoadLeavesOnlyTheButton)
{
    const Habit bare = made(QStringLiteral("Bare"));
    {
        // The section lives only in this block. Its chips state without a chip means "loaded, none
        // there", which must stay distinct from the error state checked at the end.
        habits::HabitRemindersSection section(window(), bare.id);
        ASSERT_TRUE(waitUntil([&] { return section.shown() == habits::HabitRemindersSection::Shown::chips; }));
        EXPECT_TRUE(section.chips().isEmpty());
        // The section is never shown here, so isVisible would be false for every child; isHidden
        // tells whether the button itself was hidden.
        EXPECT_FALSE(section.addButton()->isHidden());
    }
    const Habit read = made(QStringLiteral("Read"));
    (void)runTask(repository()->addReminder(read.id, QStringLiteral("07:05:00")));
    for (const auto &[use24, text] : {std::pair{true, "07:05"}, std::pair{false, "7:05 AM"}}) {
        // The same stored 07:05:00 is shown in both clock forms. The provider is invalidated each
        // time so that the new section loads afresh under the form just set.
        services::setUse24HourClock(use24);
        window().invalidate(habits::habitRemindersProvider(read.id));
        habits::HabitRemindersSection section(window(), read.id);
        ASSERT_TRUE(waitUntil([&] { return section.chips().size() == 1; }));
        EXPECT_EQ(section.chips().first()->timeText(), text);
        EXPECT_EQ(section.chips().first()->removeButton()->accessibleName(), QStringLiteral("Remove %1 reminder").arg(text));
    }
    // Takes back the choice made for the whole process, so later tests do not inherit the 12-hour
    // form.
    services::setUse24HourClock(std::nullopt);

    // A load the server refuses: a habit it does not know.
    habits::HabitRemindersSection failed(window(), newId());
    // Waits for any end of the load and only then asks for the error, so a load that wrongly
    // succeeded fails at once instead of running into the wait's limit.
    ASSERT_TRUE(waitUntil([&] { return failed.shown() != habits::HabitRemindersSection::Shown::loading; }));
    ASSERT_EQ(failed.shown(), habits::HabitRemindersSection::Shown::error);
    EXPECT_TRUE(failed.chips().isEmpty());
    // Even after a failed load a reminder can be added, so the button must not go with the chips.
    EXPECT_FALSE(failed.addButton()->isHidden());
}

// Offline, an added time shows at once and a removed one stays removed.
TEST_F(HabitPageOnServer, OfflineTheChipsFollowAnAddAndARemovalAtOnce)
{
    const Habit read = made(QStringLiteral("Read"));
    (void)runTask(repository()->addReminder(read.id, QStringLiteral("20:30:00")));
    (void)loadedHabits();
    services::setUse24HourClock(true);
    habits::HabitRemindersSection section(
        window(), read.id, [](QWidget *, schedule::TimeOfDay) -> QCoro::Task<std::optional<schedule::TimeOfDay>> {
            // Stands in for the time picker: it answers 07:05 at once, so no dialog opens and
            // nobody has to close it.
            co_return schedule::TimeOfDay{7, 5};
        });
    section.show();
    // The stored 20:30 has to be on screen before the connection goes, as it could not be loaded
    // afterwards.
    ASSERT_TRUE(waitUntil([&] { return section.chips().size() == 1; }));
    goOffline();
    section.addButton()->click();
    ASSERT_TRUE(waitUntil([&] { return section.chips().size() == 2; }));
    // Chips are ordered by time, not by when they were added: the new 07:05 comes before 20:30.
    // The last chip, removed next, is therefore the one the server already holds.
    EXPECT_EQ(section.chips().first()->timeText(), "07:05");
    QTest::mouseClick(section.chips().last()->removeButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return section.chips().size() == 1; }));
    // A reload or a late reply could bring the removed chip back, so half a second passes before
    // the chips are looked at again.
    pass(std::chrono::milliseconds(500));
    ASSERT_EQ(section.chips().size(), 1);
    EXPECT_EQ(section.chips().first()->timeText(), "07:05");
    EXPECT_EQ(section.shown(), habits::HabitRemindersSection::Shown::chips);
    services::setUse24HourClock(std::nullopt);
}

// ---- the menu ----------------------------------------------------------------------------

TEST_F(HabitPageOnServer, ArchivingClosesThePageUnarchivingKeepsItAndADeleteWaitsForTheAnswer)
{
    const Habit read = made(QStringLiteral("Read"));
    (void)loadedHabits();
    auto host = std::make_unique<QWidget>();
    host->resize(600, 500);
    host->show();
    int closed = 0;
    // Counts the requests to close, so the test sees exactly which choices close the page without
    // needing a real one.
    const auto closePage = [&] { ++closed; };
    runTask(habits::runHabitMenuChoice(window(), host.get(), *listed(read.id), QStringLiteral("archive"), closePage));
    EXPECT_TRUE(serverHabit(read.id).archivedAt);
    EXPECT_EQ(closed, 1);
    // The habit is read from the list again for each choice, so the menu acts on its current state
    // and not on a copy from before the archiving.
    runTask(habits::runHabitMenuChoice(window(), host.get(), *listed(read.id), QStringLiteral("unarchive"), closePage));
    EXPECT_FALSE(serverHabit(read.id).archivedAt);
    EXPECT_EQ(closed, 1) << "the page stays";

    // These two are written by the coroutine through references, so they must live until it ends;
    // the wait for done below makes sure of that.
    bool deleted = false;
    bool done = false;
    // Arguments, not captures: the lambda is gone before the coroutine ends.
    toolkit::async::runDetached(
        [](toolkit::state::Container &container, QPointer<QWidget> anchor, models::Habit habit,
           std::function<void()> close, bool &deletedOut, bool &doneOut) -> QCoro::Task<> {
            deletedOut = co_await habits::confirmDeleteHabit(container, anchor, std::move(habit), std::move(close));
            doneOut = true;
        }(window(), host.get(), *listed(read.id), closePage, deleted, done),
        QStringLiteral("[test] delete"));
    // The question is found as the open surface under the host. The delete was started detached
    // because it stops here for an answer that this same test has to give.
    overlay::Surface *question = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        for (auto *surface : host->findChildren<overlay::Surface *>())
            if (surface->isOpen())
                question = surface;
        return question != nullptr;
    }));
    EXPECT_EQ(send("GET", "/habits")["habits"].size(), 1u) << "nothing before the answer";
    // Closing with true is the user's yes; the coroutine goes on from here, and done turns true
    // only when the deletion has finished.
    question->close(QVariant(true));
    ASSERT_TRUE(waitUntil([&] { return done; }));
    EXPECT_TRUE(deleted);
    // One close came from archiving and one from the delete; unarchiving added none.
    EXPECT_EQ(closed, 2);
    EXPECT_EQ(send("GET", "/habits")["habits"].size(), 0u);
    // The id is marked as pending while the delete runs. A mark left behind could keep the habit
    // treated as being deleted.
    EXPECT_FALSE(window().read(tasks::pendingDeleteIdsProvider).contains(read.id)) << "unmarked afterwards";
}

// ---- the milestone notice ----------------------------------------------------------------

TEST_F(HabitPageOnServer, TheMilestoneToastComesAfterItsWaitAndEmptiesTheUnit)
{
    QWidget host;
    // The host owns the notice and deletes it. It is made before the milestone is set, so it is
    // there when the change comes.
    auto *notice = new habits::StreakMilestoneNotice(window(), &host);
    (void)notice;
    window().notifier(habits::habitStreakMilestoneProvider)
        .set(habits::HabitStreakMilestone{QStringLiteral("h"), QStringLiteral("Read"), QStringLiteral("day"), 100});
    // 1400 ms is still short of the wait, and 200 more make 1600, just past it, so the toast is
    // pinned between the two.
    pass(std::chrono::milliseconds(1400));
    EXPECT_EQ(toastText(), QString()) << "not before 1.5 s";
    pass(std::chrono::milliseconds(200));
    EXPECT_EQ(toastText(), "100-day streak on Read, quite the run");
    // The notice empties the provider once it has shown the toast; a value left there would be
    // found by the next notice built.
    EXPECT_FALSE(window().read(habits::habitStreakMilestoneProvider)) << "no other screen repeats it";
}

// ---- renders -----------------------------------------------------------------------------

TEST_F(HabitPageOnServer, RendersTheHabitPage)
{
    m_time.setNow(Timestamp::utc(2026, 1, 15, 12));
    // Lets the fixture's time pass for loads and timers, then runs Qt's event loop for 300 ms so
    // that layouts and painting finish before the picture is taken.
    const auto settle = [this] { pass(std::chrono::milliseconds(500)); QTest::qWait(300); };
    Habit water = madeBefore(200, QStringLiteral("Drink water"), true, 8);
    (void)send("PUT", "/habits/" + water.id, Json{{"unit", "glasses"}, {"color", "#6B9DAE"}, {"icon", "water"},
                                                  {"expected_version", water.version}});
    // Every fifth day is left out, which puts gaps in the heatmap. Days divisible by 3 get the
    // full 8, the others 1 to 7: 3 days back gives 8, 4 gives 5, 13 gives 7. The day 5 back is
    // thus free for the skip that follows.
    for (int back = 150; back >= 1; --back)
        if (back % 5 != 0)
            (void)runTask(repository()->checkIn(water.id, amount(back % 3 == 0 ? 8 : 1 + back % 7), kToday.addDays(-back)));
    (void)runTask(repository()->skip(water.id, kToday.addDays(-5)));
    (void)runTask(repository()->checkIn(water.id, amount(3), kToday));
    (void)runTask(repository()->addReminder(water.id, QStringLiteral("07:05:00")));
    (void)runTask(repository()->addReminder(water.id, QStringLiteral("20:30:00")));
    // A yes/no habit first, turned by the edit into a quit habit with a target of 0, so its page
    // is drawn without the strip.
    const Habit smoking = madeBefore(30, QStringLiteral("No smoking"), false, 0);
    (void)send("PUT", "/habits/" + smoking.id, Json{{"goal_direction", "at_most"}, {"period_target", 0},
                                                    {"expected_version", smoking.version}});
    const Habit fresh = made(QStringLiteral("Stretch"));
    (void)loadedHabits();
    // Draws one page in both themes. Each drawing builds its own page inside the given widget,
    // which owns it, and the check-ins are folded right after building, before settle lets time
    // pass.
    const auto shot = [&](const QString &name, const QString &id, QSize size, bool collapse = false) {
        screen_shots::renderInBothThemes(
            QStringLiteral("habits/") + name, size,
            [&](QWidget *w) {
                auto *page = new habits::HabitRoutePage(window(), id, w);
                w->layout()->addWidget(page);
                if (collapse && page->detailPage())
                    page->detailPage()->checkins()->toggle();
            },
            settle);
    };
    shot(QStringLiteral("habit_page_measurable"), water.id, QSize(800, 1500));
    shot(QStringLiteral("habit_page_checkins_collapsed"), water.id, QSize(800, 1100), true);
    shot(QStringLiteral("habit_page_quit"), smoking.id, QSize(800, 1100));
    // The page made today is drawn narrower, at 560 instead of 800, so the renders also cover a
    // slim window.
    shot(QStringLiteral("habit_page_created_today"), fresh.id, QSize(560, 1100));
}

} // namespace
