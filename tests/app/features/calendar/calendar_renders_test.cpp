// The calendar's screens rendered light and dark under build/screens/calendar_events/ against
// the stand-in provider: the Google Calendar settings with no account and with two (one to
// reconnect), Today and Next 7 Days with the event cards, and a card's menu.
#include "app/components/events/ui/event_agenda_box.h"
#include "app/features/calendar/ui/calendar_settings_section.h"
#include "app/features/organize/state/move_destinations.h"
#include "app/features/task_lists/ui/task_list_view.h"
#include "app/features/task_lists/ui/task_view_screen.h"
#include "tests/app/features/calendar/calendar_server_fixture.h"
#include "tests/support/screen_shots.h"
#include "toolkit/router/motion.h"

#include <QApplication>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

namespace calendar_renders_test {

using namespace calendar_testing;

// Adds pictures to the server fixture, so each test can set up accounts and tasks on a real server
// before it draws. A render takes two callbacks: one fills the given widget, the other waits until
// the units behind it have loaded.
class CalendarRenders : public CalendarOnServer {
protected:
    // GoogleTest runs this once, before the first test of the suite, and not before each test.
    static void SetUpTestSuite() { screen_shots::prepareApplication(); }

    // Settles the window: events, then the units' reloads.
    void settleFor(int ms)
    {
        // Waits in slices of 20 ms, during which Qt handles events: 300 gives 15 slices, and
        // anything under 20 gives none.
        for (int i = 0; i < ms / 20; ++i)
            QTest::qWait(20);
    }
    void renderSettings(const QString &name)
    {
        screen_shots::renderInBothThemes(
            QStringLiteral("calendar_events/") + name, QSize(720, 560),
            [&](QWidget *w) {
                // The page is a child of the given widget, so Qt deletes it with that widget, and
                // the rows go with the page.
                auto *page = new QWidget(w);
                auto *column = new QVBoxLayout(page);
                column->addWidget(new calendar::GoogleCalendarSettingsSection(window(), page));
                column->addWidget(new calendar::EventNoteDestinationRow(window(), page));
                // The stretch takes the spare height, so the two sections stay together at the
                // top.
                column->addStretch(1);
                w->layout()->addWidget(page);
            },
            [&] {
                // The accounts must have loaded, while the calendars and the areas need only have
                // stopped loading. An error in either of those two still lets the picture be
                // taken.
                ASSERT_TRUE(waitUntil([&] {
                    return window().read(calendar::googleCalendarSettingsAccountsProvider).isData()
                        && !window().read(calendar::googleCalendarsListProvider).isLoading()
                        && !window().read(organize::destinationAreasProvider).isLoading();
                }));
                // The units being ready does not mean the widgets have drawn them, so the event
                // loop runs a little longer.
                settleFor(300);
            });
    }
};

TEST_F(CalendarRenders, SettingsWithoutAnAccount)
{
    renderSettings(QStringLiteral("settings_none"));
}

TEST_F(CalendarRenders, SettingsWithTwoAccountsOneToReconnect)
{
    connect();
    // A second account beside the default one. Only this one has its grant withdrawn, so the
    // picture shows both kinds of row.
    connect(QStringLiteral("second.calendar@example.com"));
    state(tasks_test::Json{{"email", "second.calendar@example.com"}, {"revoked", true}});
    (void)send("POST", QStringLiteral("/_test/calendar/sync"), tasks_test::Json{{"email", "second.calendar@example.com"}});
    renderSettings(QStringLiteral("settings_two_accounts"));
    const auto accounts = window().read(calendar::googleCalendarSettingsAccountsProvider);
    ASSERT_TRUE(accounts.isData());
    ASSERT_EQ(accounts.value().size(), 2);
    // One comparison covers both accounts: the flag must be true for the second address and false
    // for the other.
    for (const models::GoogleAccount &account : accounts.value())
        EXPECT_EQ(account.needsReauth, account.email == QStringLiteral("second.calendar@example.com")) << account.email.toStdString();
}

TEST_F(CalendarRenders, TodayAndNextSevenDaysWithTheirCards)
{
    // Stays in force to the end of the test, so it covers both screens.
    toolkit::motion::ReducedMotionScope still(true);
    connect();
    // The day comes from the fixture's clock, not the machine's, so the tasks fall due on the day
    // the app takes for today and two days later.
    const toolkit::time::LocalDate today = toolkit::time::LocalDate::of(m_time.now());
    (void)makeServerTask(QStringLiteral("Prepare the review notes"),
                         tasks_test::Json{{"due_date", today.toUtcMidnight().toIso8601().toStdString()}});
    (void)makeServerTask(QStringLiteral("Book the offsite venue"),
                         tasks_test::Json{{"due_date", today.addDays(2).toUtcMidnight().toIso8601().toStdString()}});
    // Both views go through the same steps. The lambdas copy kind with an initialiser because
    // C++17 does not let a lambda capture a structured binding directly.
    for (const auto &[name, kind] : {std::pair("today", task_lists::TaskViewKind::today),
                                     std::pair("next_7_days", task_lists::TaskViewKind::next7days)}) {
        screen_shots::renderInBothThemes(
            QStringLiteral("calendar_events/") + QString::fromLatin1(name), QSize(1000, 640),
            [&, kind = kind](QWidget *w) { w->layout()->addWidget(new task_lists::TaskViewScreen(window(), kind, w)); },
            [&, kind = kind] {
                // Each screen waits for its own events unit, and for the connected flag first,
                // since without an account an empty list could pass for a loaded one.
                ASSERT_TRUE(waitUntil([&] {
                    const auto connected = window().read(calendar::googleCalendarConnectedProvider);
                    return connected.isData() && connected.value()
                        && (kind == task_lists::TaskViewKind::today ? window().read(calendar::todayEventsProvider).isData()
                                                                    : window().read(calendar::upcomingEventsProvider).isData());
                }));
                settleFor(500);
            });
    }
}

// Needs no account: the event is made by hand and handed straight to the box.
TEST_F(CalendarRenders, ACardsMenu)
{
    GoogleCalendarEvent review;
    review.id = QStringLiteral("design-review");
    review.summary = QStringLiteral("Design review");
    // Only the date-time is set, so the event counts as timed, from 14:00 to 15:00 at UTC+1.
    review.start = models::GoogleEventDateTime{std::nullopt, QStringLiteral("2026-03-04T14:00:00+01:00"), std::nullopt};
    review.end = models::GoogleEventDateTime{std::nullopt, QStringLiteral("2026-03-04T15:00:00+01:00"), std::nullopt};
    // Set by the first callback and used by the second. The widget it is built into owns it, so
    // the test does not delete it.
    events::EventAgendaBox *box = nullptr;
    screen_shots::renderInBothThemes(
        QStringLiteral("calendar_events/card_menu"), QSize(640, 360),
        [&](QWidget *w) {
            box = new events::EventAgendaBox(w);
            events::EventAgendaBox::Inputs in;
            in.events = {review};
            // Notes are looked up by event id; this entry is what makes the card offer to open a
            // note.
            in.noteByEvent = {{review.id, QStringLiteral("n1")}};
            box->setInputs(std::move(in));
            w->layout()->addWidget(box);
            // The cast relies on the given widget having a vertical box layout.
            static_cast<QVBoxLayout *>(w->layout())->addStretch(1);
        },
        [&] {
            settleFor(100);
            // Asserted before first(), which must not be called on an empty list.
            ASSERT_EQ(box->cards().size(), 1);
            events::MeetingNoteCard *card = box->cards().first();
            EXPECT_EQ(card->menuEntries().first().label, QStringLiteral("Open meeting note"));
            // The menu opens at a screen position, so the point inside the card is mapped to
            // global coordinates first.
            card->openMenu(card->mapToGlobal(QPoint(120, 20)));
            settleFor(300);
        });
}

} // namespace calendar_renders_test
