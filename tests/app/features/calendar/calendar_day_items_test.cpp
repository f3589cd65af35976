// What the day views do with an event and what the user does with one, against a real server:
// meeting notes made once however quickly "Create meeting note" is chosen again, a cached range
// shown while the connection is still being checked, the callback link while signed in, and the
// settings page's account list when the accounts cannot be read.
#include "tests/app/features/calendar/calendar_server_fixture.h"

#include "app/components/entities/state/entity_navigator.h"
#include "app/components/events/ui/event_agenda_box.h"
#include "app/components/feedback/state/toast_notifier.h"
#include "app/features/auth/state/auth_environment.h"
#include "app/features/auth/state/auth_state.h"
#include "app/features/calendar/calendar_module.h"
#include "app/features/calendar/state/meeting_notes.h"
#include "app/features/calendar/ui/calendar_settings_section.h"
#include "app/features/notes/state/note_list_units.h"
#include "app/features/task_lists/ui/today_slots.h"
#include "app/core/services/external_link.h"
#include "app/features/calendar/state/calendar_view_state.h"
#include "app/features/calendar/ui/task_timeline_adapter.h"
#include "app/features/calendar/ui/time_grid_view.h"
#include "tests/app/features/auth/auth_test_support.h"
#include "toolkit/async/lifetime.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTest>

namespace calendar_day_items_test {

using namespace calendar_testing;
using tasks_test::Json;

// Looks through the widgets of the whole application, because a popup menu is a window of its own
// and need not be under the test's host. Hidden ones are passed over, so null means that none is
// on screen now.
QWidget *shownNamed(const QString &name)
{
    for (QWidget *widget : QApplication::allWidgets())
        if (widget->objectName() == name && widget->isVisible())
            return widget;
    return nullptr;
}

// Adds to the server fixture a navigator that records where the app wants to go, and helpers to
// pick menu entries, sign in and read notes back from the server.
class DayItemsOnServer : public CalendarOnServer {
protected:
    void SetUp() override
    {
        CalendarOnServer::SetUp();
        // A failed ASSERT in the base SetUp() returns from that function alone, so without this
        // check the code below would go on with a fixture that is not ready.
        if (HasFatalFailure())
            return;
        // Both push and go write to the same list, so the tests see where the app went but not by
        // which of the two. The location is empty, as if no page were open.
        entities::EntityNavigator navigator;
        navigator.push = [this](const QString &location) { m_pushed.append(location); };
        navigator.go = [this](const QString &location) { m_pushed.append(location); };
        navigator.location = [] { return QString(); };
        window().notifier(entities::entityNavigatorProvider).set(std::move(navigator));
    }
    // Each call builds an equal event, so a test can call it again just for the id. 09:30 at
    // +01:00 is 08:30 UTC, the time in the id's ending.
    static GoogleCalendarEvent standup()
    {
        GoogleCalendarEvent event;
        event.id = QStringLiteral("standup_20260302T083000Z");
        event.summary = QStringLiteral("Standup");
        event.start = models::GoogleEventDateTime{std::nullopt, QStringLiteral("2026-03-02T09:30:00+01:00"), std::nullopt};
        event.end = models::GoogleEventDateTime{std::nullopt, QStringLiteral("2026-03-02T09:45:00+01:00"), std::nullopt};
        return event;
    }
    // The server's notes made for `eventId`.
    QStringList serverNotesFor(const QString &eventId)
    {
        QStringList ids;
        // The high limit is there to get the notes in one page; a note left on a later page would
        // make a duplicate go unseen.
        const Json page = send("GET", QStringLiteral("/notes?limit=10000"));
        for (const Json &row : page["notes"])
            if (row["google_event_id"] == Json(eventId.toStdString()))
                ids << QString::fromStdString(row["id"].get<std::string>());
        return ids;
    }
    // Picks an entry of the card's menu, as the pointer does.
    bool choose(events::MeetingNoteCard *card, const QString &label)
    {
        // The point lies within the card and is turned into screen coordinates, which is what the
        // menu is opened with.
        card->openMenu(card->mapToGlobal(QPoint(40, 10)));
        QWidget *menu = nullptr;
        if (!waitUntil([&] { return (menu = shownNamed(QStringLiteral("appPopupMenu"))) != nullptr; }))
            return false;
        for (auto *entry : menu->findChildren<QAbstractButton *>())
            if (entry->text() == label) {
                // Waits until the menu is gone, so that a second choose() right after does not
                // find the old one. A false result means that the menu did not open, had no such
                // entry or did not close.
                QTest::mouseClick(entry, Qt::LeftButton);
                return waitUntil([] { return shownNamed(QStringLiteral("appPopupMenu")) == nullptr; });
            }
        return false;
    }
    void signIn()
    {
        // The environment is set before the session: it gives the auth code a store in memory and
        // the address of the test server, so signing in touches no real key store.
        auth::AuthEnvironment env;
        env.secureStore = std::make_shared<auth_testing::MemorySecureStore>();
        env.baseUrl = [base = server().baseUrlText()] { return base; };
        window().notifier(auth::authEnvironmentProvider).set(std::move(env));
        runTask(window().notifier(auth::authStateProvider).setSession(m_token, QStringLiteral("unused"), signedInState().user.value()));
    }

    // The locations asked for, in order. Tests wait for it to fill and clear it to begin a new
    // step.
    QStringList m_pushed;
};

TEST_F(DayItemsOnServer, CreateMeetingNoteChosenTwiceQuicklyMakesOneNote)
{
    QWidget host;
    host.resize(480, 200);
    auto *box = new events::EventAgendaBox(&host);
    box->setGeometry(0, 0, 480, 120);
    events::EventAgendaBox::Inputs in;
    in.events = {standup()};
    // These are the app's own day actions, so a choice in the menu runs the real code against the
    // server.
    in.actions = task_lists::dayEventActions(window());
    box->setInputs(std::move(in));
    host.show();
    ASSERT_EQ(box->cards().size(), 1);
    events::MeetingNoteCard *card = box->cards().first();
    // The card still offers to create: the first note is not made yet.
    ASSERT_TRUE(choose(card, QStringLiteral("Create meeting note")));
    ASSERT_TRUE(choose(card, QStringLiteral("Create meeting note")));
    ASSERT_TRUE(waitUntil([&] { return !m_pushed.isEmpty(); }));
    // The first navigation may come before a second request is done. The extra 500 ms give a
    // duplicate note or a second navigation time to show up in the checks below.
    pass(std::chrono::milliseconds(500));

    const QStringList made = serverNotesFor(standup().id);
    ASSERT_EQ(made.size(), 1) << made.join(',').toStdString();
    EXPECT_EQ(m_pushed, QStringList{QStringLiteral("/notes/") + made.first()}) << "the first choice opens it";
    // The window's own map from event to note has the new note as well, so later lookups can find
    // it there.
    EXPECT_EQ(window().read(calendar::eventNoteMapProvider).value(standup().id), made.first());

    // Chosen again once it exists: the same note, nothing new.
    EXPECT_EQ(runTask(window().notifier(calendar::meetingNoteActionsProvider).noteForEvent(standup())), made.first());
    EXPECT_EQ(serverNotesFor(standup().id).size(), 1);
}

// The card's click shows its day in the calendar; "Open in Google Calendar" opens the event's
// page, not the calendar screen.
TEST_F(DayItemsOnServer, ADayCardOpensItsDayAndItsMenuOpensTheEventsPage)
{
    QList<QUrl> launched;
    // Takes the place of the system's URL opening while it is in scope, so it is made before any
    // click. Returning true reports the link as opened.
    services::UrlLauncherOverride launcher([&launched](const QUrl &url) {
        launched.append(url);
        return true;
    });
    QWidget host;
    host.resize(480, 200);
    auto *box = new events::EventAgendaBox(&host);
    box->setGeometry(0, 0, 480, 120);
    events::EventAgendaBox::Inputs in;
    // standup() has no link, so the one expected to be opened is set here.
    GoogleCalendarEvent event = standup();
    event.htmlLink = QStringLiteral("https://calendar.google.com/event?eid=standup");
    in.events = {event};
    in.actions = task_lists::dayEventActions(window());
    box->setInputs(std::move(in));
    host.show();
    ASSERT_EQ(box->cards().size(), 1);
    events::MeetingNoteCard *card = box->cards().first();

    // The click goes to this child of the card, not to the card as a whole.
    QWidget *open = card->findChild<QWidget *>(QStringLiteral("meetingNoteCardOpen"));
    ASSERT_TRUE(open);
    QTest::mouseClick(open, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !m_pushed.isEmpty(); }));
    EXPECT_EQ(m_pushed, QStringList{QStringLiteral("/calendar")});
    // The route carries no date. The day reaches the calendar through its state, taken from the
    // event's start on 2 March.
    EXPECT_EQ(window().read(calendar::calendarProvider).selectedDate, toolkit::time::LocalDate(2026, 3, 2));

    // Emptied so that the last check can show that the menu entry goes nowhere inside the app.
    m_pushed.clear();
    ASSERT_TRUE(choose(card, QStringLiteral("Open in Google Calendar")));
    ASSERT_TRUE(waitUntil([&] { return !launched.isEmpty(); }));
    EXPECT_EQ(launched, QList<QUrl>{QUrl(*event.htmlLink)});
    EXPECT_TRUE(m_pushed.isEmpty()) << m_pushed.join(',').toStdString();
}

// The time grid's event menu: "Create meeting note" makes the note and opens its page while the
// screen that asked is still shown.
TEST_F(DayItemsOnServer, TheGridsCreateMeetingNoteOpensTheNewNote)
{
    QWidget screen;
    screen.resize(600, 400);
    screen.show();
    // The actions are given the screen that asks; it stays shown until the test ends, which the
    // navigation after the note is made depends on.
    const calendar::TimeGridActions actions = calendar::appTimeGridActions(window(), &screen);
    actions.eventMenu(standup(), QPoint(100, 100));
    QWidget *menu = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (menu = shownNamed(QStringLiteral("appPopupMenu"))) != nullptr; }));
    QAbstractButton *create = nullptr;
    // choose() needs a card, and here the menu was opened by the grid's action, so its entry is
    // looked for by hand.
    for (auto *entry : menu->findChildren<QAbstractButton *>())
        if (entry->text() == QStringLiteral("Create meeting note"))
            create = entry;
    ASSERT_TRUE(create);
    QTest::mouseClick(create, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !m_pushed.isEmpty(); }));
    const QStringList made = serverNotesFor(standup().id);
    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(m_pushed, QStringList{QStringLiteral("/notes/") + made.first()});
}

// A note made on another device, before this window has its note list: found, not made twice.
TEST_F(DayItemsOnServer, TheNoteOfAnEventIsLookedUpOnceTheNotesHaveArrived)
{
    // Sent straight to the server, so the window has no way to know of the note except by loading
    // its list.
    const Json made = send("POST", QStringLiteral("/notes"),
                           Json{{"id", tasks_test::newId().toStdString()},
                                {"title", "Standup, Mar 2"},
                                {"google_event_id", standup().id.toStdString()}});
    // Guards the point of the test: with the list already loaded, the lookup would not have to
    // wait for it.
    ASSERT_TRUE(window().read(notes::notesProvider).isLoading());
    const std::optional<QString> found =
        runTask(window().notifier(calendar::meetingNoteActionsProvider).noteForEvent(standup()));
    EXPECT_EQ(found, QString::fromStdString(made["id"].get<std::string>()));
    EXPECT_EQ(serverNotesFor(standup().id).size(), 1);
}

// After a restart the week shows from the cache while the accounts are still being asked for.
TEST_F(DayItemsOnServer, ACachedRangeShowsBeforeTheConnectionCheckSettles)
{
    connect();
    // One provider value is used before and after the restart, so both windows ask for the same
    // range.
    const auto week = calendar::googleCalendarEventsProvider(seededWeek());
    hold(week);
    // Waits for events and not just for data: an empty week would make the later comparisons hold
    // without proving anything.
    ASSERT_TRUE(waitUntil([&] { return window().read(week).isData() && !window().read(week).value().isEmpty(); }));
    const QStringList shown = idsOf(window().read(week).value());
    // Lets go of the first window's subscriptions, then waits for the cache's worker, so that the
    // week is written before the second window reads it.
    m_held.clear();
    calendar::CalendarEventCache::waitForWorker();

    // A new window has no state in memory, which makes it a restart. Its cache uses the same
    // folder and user as before, and is put in before anything reads the week.
    m_window = openWindow();
    window().overrideValue(calendar::calendarEventCacheProvider,
                           std::make_shared<calendar::CalendarEventCache>(m_folder.path(), m_userId));
    (void)send("POST", QStringLiteral("/_test/hold"),
               Json{{"key", "accounts"}, {"method", "GET"}, {"path", "/calendar/google/accounts"}});
    hold(week);
    // The server reports that it holds the accounts request, so the check is known to be under way
    // and unanswered when the week is looked at.
    ASSERT_TRUE(waitUntil([&] { return send("GET", QStringLiteral("/_test/hold?key=accounts"))["caught"] == Json(true); }));
    // hasValue() and not isData(): what counts here is that there is something to show, even if
    // the provider has not settled. After the release isData() is asked for.
    ASSERT_TRUE(waitUntil([&] { return window().read(week).hasValue(); })) << "the cached week, not a spinner";
    EXPECT_EQ(idsOf(window().read(week).value()), shown);
    EXPECT_TRUE(window().read(calendar::googleCalendarConnectedProvider).isLoading()) << "the check is still out";

    (void)send("POST", QStringLiteral("/_test/release"), Json{{"key", "accounts"}});
    ASSERT_TRUE(waitUntil([&] { return window().read(calendar::googleCalendarConnectedProvider).isData(); }));
    // With no request in flight and the week settled, the answer from the server has been taken
    // in; the ids must not have changed.
    ASSERT_TRUE(waitUntil([&] { return api::requestsInFlight() == 0 && window().read(week).isData(); }));
    EXPECT_EQ(idsOf(window().read(week).value()), shown);
}

// The link the browser comes back with, opened twice while signed in: connected, then refused.
TEST_F(DayItemsOnServer, TheCallbackLinkUsedAgainShowsTheErrorToast)
{
    signIn();
    // The code and the state are taken from the link once and passed to both attempts, so the
    // second is an exact repeat.
    const QUrlQuery query(callback());
    const QString code = query.queryItemValue(QStringLiteral("code"));
    const QString consentState = query.queryItemValue(QStringLiteral("state"));
    // Outlives both attempts, so the guard handed to them stays valid while their replies come in.
    toolkit::async::Lifetime root;
    const auto toast = [&] { return window().read(feedback::currentToastProvider); };

    calendar::completeGoogleCalendarConnect(window(), root.guard(), code, consentState);
    ASSERT_TRUE(waitUntil([&] { return toast().has_value(); }));
    EXPECT_EQ(toast()->message(), QStringLiteral("Google Calendar connected."));
    EXPECT_EQ(runTask(events()->fetchAccounts()).size(), 1);
    // The first toast must be gone, or the next wait would end at once with the old message.
    window().notifier(feedback::currentToastProvider).dismiss(toast()->identity());
    ASSERT_FALSE(toast().has_value());

    calendar::completeGoogleCalendarConnect(window(), root.guard(), code, consentState);
    ASSERT_TRUE(waitUntil([&] { return toast().has_value(); }));
    EXPECT_EQ(toast()->tone(), feedback::ToastTone::error);
    EXPECT_EQ(toast()->message(), QStringLiteral("That connection has expired. Connect again."));
    // The refused second attempt neither adds an account nor takes away the one connected before.
    EXPECT_EQ(runTask(events()->fetchAccounts()).size(), 1);
}

// Accounts that cannot be read are not "no accounts".
TEST_F(DayItemsOnServer, TheSettingsSectionSaysItCouldNotCheckWhenTheAccountsFail)
{
    connect();
    // Ten refusals are asked for so that repeated reads of the accounts fail as well; a single one
    // would let a second try succeed and change the status.
    for (int i = 0; i < 10; ++i)
        (void)send("POST", QStringLiteral("/_test/refuse"),
                   Json{{"method", "GET"}, {"path", "/calendar/google/accounts"}, {"status", 500}});
    QWidget host;
    host.resize(560, 600);
    auto *section = new calendar::GoogleCalendarSettingsSection(window(), &host);
    section->setGeometry(0, 0, 560, 600);
    host.show();
    // The status texts in the order they appeared, without repeats in a row. It serves the failure
    // messages and the last check, which is about states passed through on the way.
    QStringList seen;
    // Reading the status also records it in `seen`, so each poll of the wait below adds to the
    // history.
    const auto status = [&]() -> QString {
        // The bodies of earlier builds go first.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const QList<QLabel *> labels = section->findChildren<QLabel *>(QStringLiteral("calendarStatus"));
        // The section must show exactly one status line. Any other number gives a text that cannot
        // match, so the wait goes on and the count appears if the test fails.
        if (labels.size() != 1)
            return QStringLiteral("%1 status lines").arg(labels.size());
        if (seen.isEmpty() || seen.last() != labels.first()->text())
            seen << labels.first()->text();
        return labels.first()->text();
    };
    ASSERT_TRUE(waitMoving([&] { return status() == QStringLiteral("Unable to check status."); }))
        << seen.join(" / ").toStdString();
    // Two more seconds, to show that the message stays and is not replaced by a later status.
    pass(std::chrono::milliseconds(2000));
    EXPECT_EQ(status(), QStringLiteral("Unable to check status."));
    EXPECT_FALSE(seen.contains(QStringLiteral("Not connected."))) << seen.join(" / ").toStdString();
}

} // namespace calendar_day_items_test
