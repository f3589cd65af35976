// The calendar's units against a real varnoset-server and its stand-in provider: connecting an
// account through the consent page, the merged fetch (five calendars at a time, hidden ones not
// asked, a failing one left out, all failing reported), the range unit keeping its cached
// events when a refresh fails, a start without the server showing the cached events until it
// answers, and the sync status of a withdrawn grant, a failing server and one out of reach.
#include "tests/app/features/calendar/calendar_server_fixture.h"

#include "app/components/feedback/state/toast_notifier.h"
#include "app/core/api/request_observer.h"
#include "app/features/calendar/calendar_module.h"
#include "toolkit/async/detached.h"
#include "toolkit/async/lifetime.h"

namespace calendar_on_server_test {

using namespace calendar_testing;

// Walks the whole connect path in order: no account and so no events, the link from the consent
// page, the exchange of its code and state, the week's events, the cache entry, and the same code
// refused the second time.
TEST_F(CalendarOnServer, ConnectingShowsTheSeededEventsAndTheCodeServesOnce)
{
    hold(calendar::googleCalendarConnectedProvider);
    // The first read can come before the accounts have loaded, so value() is read only once there
    // is data.
    ASSERT_TRUE(waitUntil([&] { return window().read(calendar::googleCalendarConnectedProvider).isData(); }));
    EXPECT_FALSE(window().read(calendar::googleCalendarConnectedProvider).value());
    EXPECT_TRUE(runTask(events()->fetchEventsInRange(seededWeek().start, seededWeek().end)).isEmpty()) << "no account";

    const QUrl link = callback();
    EXPECT_EQ(link.scheme(), QStringLiteral("varnoset"));
    EXPECT_EQ(link.host() + link.path(), QStringLiteral("calendar/google/callback"));
    // The query is kept for the whole test because its code and state are sent a second time at
    // the end.
    const QUrlQuery query(link);
    runTask(actions().completeConnect(query.queryItemValue(QStringLiteral("code")), query.queryItemValue(QStringLiteral("state"))));
    // Nothing here invalidates the provider, so the flag has to turn true as a result of
    // completeConnect alone.
    ASSERT_TRUE(waitUntil([&] {
        const auto connected = window().read(calendar::googleCalendarConnectedProvider);
        return connected.isData() && connected.value();
    })) << "completing reads the accounts again";

    const auto week = calendar::googleCalendarEventsProvider(seededWeek());
    hold(week);
    // An empty list counts as data too, so the wait also asks for at least one event before the
    // ids are taken.
    ASSERT_TRUE(waitUntil([&] { return window().read(week).isData() && !window().read(week).value().isEmpty(); }));
    const QStringList ids = idsOf(window().read(week).value());
    for (const char *id : {"standup", "new-york-call", "design-review", "budget-sync", "offsite"})
        EXPECT_TRUE(ids.contains(QString::fromLatin1(id))) << id << " in " << ids.join(',').toStdString();
    // The named local keeps the list alive through the loop. Before C++23, a range-for over
    // something reached through a temporary can outlive that temporary.
    const auto shownWeek = window().read(week);
    // The loop checks nothing if "offsite" is absent; the contains checks above make sure that it
    // is there.
    for (const GoogleCalendarEvent &e : shownWeek.value())
        if (e.id == QStringLiteral("offsite"))
            EXPECT_EQ(e.calendarColor, QStringLiteral("#7A8560")) << "stamped with its calendar's colour";
    // Only the presence of an entry for this exact range is tested here, not what it holds.
    EXPECT_TRUE(m_cache->read(seededWeek().start, seededWeek().end)) << "the range is cached";

    // A flag is used because both the status and the text of the error are checked. If nothing is
    // thrown it stays false and the expectation below fails.
    bool refused = false;
    try {
        runTask(actions().completeConnect(query.queryItemValue(QStringLiteral("code")), query.queryItemValue(QStringLiteral("state"))));
    } catch (const api::ApiRequestError &error) {
        refused = error.statusCode() == 400 && error.message().contains(QStringLiteral("Connect again"));
    }
    EXPECT_TRUE(refused) << "a code serves once";
}

// Nine added calendars are already more than five, so the limit is reached whatever else the
// account has. The exact comparison with 5 fails for a larger burst as well as for asking one
// calendar after the other.
TEST_F(CalendarOnServer, TheMergedFetchAsksFiveCalendarsAtATime)
{
    connect();
    for (int i = 0; i < 9; ++i)
        (void)send("POST", QStringLiteral("/_test/calendar/calendars"),
                   tasks_test::Json{{"email", kEmail.toStdString()}, {"id", "extra-" + std::to_string(i)}});
    // Each answer is delayed by 150 ms so that requests started together are still open together.
    // With instant answers the peak could stay below five even though the client allows five.
    state(tasks_test::Json{{"events_delay_ms", 150}});
    (void)runTask(events()->fetchEventsInRange(seededWeek().start, seededWeek().end));
    // The peak is recorded by the server per user id, and is read after the fetch has finished.
    const tasks_test::Json record = send("GET", QStringLiteral("/_test/calendar/state"));
    EXPECT_EQ(record["most_event_requests_in_flight"][m_userId.toStdString()], 5) << record.dump();
}

TEST_F(CalendarOnServer, HiddenCalendarsAreNotShownAndOneFailingLeavesTheOthers)
{
    connect();
    // Preferences are keyed by the account's id, not by its address, so the id is fetched from the
    // server first.
    const QString accountId = runTask(events()->fetchAccounts()).first().id;
    runTask(events()->updatePreference(accountId, QStringLiteral("team"), false, std::nullopt));
    // One shown calendar fails with 500 while the primary one still answers, which must give a
    // partial list and no exception.
    state(tasks_test::Json{{"email", kEmail.toStdString()}, {"calendar_id", "holidays"}, {"fail_status", 500}});
    const QStringList ids = idsOf(withRetries(events()->fetchEventsInRange(seededWeek().start, seededWeek().end)));
    EXPECT_FALSE(ids.contains(QStringLiteral("offsite"))) << "team is hidden";
    EXPECT_TRUE(ids.contains(QStringLiteral("standup"))) << "the primary calendar still counts";

    // The primary calendar's id is the account's own address. With "team" hidden and "holidays"
    // still failing from the step above, this leaves no shown calendar that answers, so the same
    // fetch must now throw.
    state(tasks_test::Json{{"email", kEmail.toStdString()}, {"calendar_id", kEmail.toStdString()}, {"fail_status", 500}});
    bool failed = false;
    try {
        (void)withRetries(events()->fetchEventsInRange(seededWeek().start, seededWeek().end));
    } catch (const api::ApiRequestError &error) {
        // The provider's own status has to reach the caller, so an error with another status
        // leaves the flag false.
        failed = error.statusCode() == 500;
    }
    EXPECT_TRUE(failed) << "every shown calendar failing is a failure, not a free week";
}

// A refusal that lands after another calendar's change was accepted puts back only its own entry.
TEST_F(CalendarOnServer, ARefusedPreferenceChangePutsBackOnlyItsOwnEntry)
{
    connect();
    const QString accountId = runTask(events()->fetchAccounts()).first().id;
    hold(calendar::calendarPreferencesProvider);
    // The preferences are loaded before either toggle, so both changes start from a known list.
    ASSERT_TRUE(waitUntil([&] { return window().read(calendar::calendarPreferencesProvider).hasValue(); }));
    (void)send("POST", QStringLiteral("/_test/refuse"),
               tasks_test::Json{{"method", "PUT"}, {"path", "/calendar/preferences"}, {"status", 422}, {"applied", true}});
    (void)send("POST", QStringLiteral("/_test/hold"),
               tasks_test::Json{{"key", "first"}, {"method", "PUT"}, {"path", "/calendar/preferences"}});
    // The refusal and the hold are set up before the first toggle so that its PUT is the one they
    // meet. The hold is asked about and released later by its key, "first".
    calendar::CalendarPreferencesNotifier &preferences = window().notifier(calendar::calendarPreferencesProvider);
    std::exception_ptr failure;
    // Kept apart from the exception, since a null exception alone could mean either success or not
    // finished yet.
    bool teamDone = false;
    // The first toggle has to stay open while the second runs, so it is detached instead of
    // awaited. The lambda takes parameters and captures nothing: the closure dies at the end of
    // this statement, while parameters live in the coroutine's frame. The account id is taken by
    // value for the same reason, and the references point at locals of the test.
    toolkit::async::runDetached(
        [](calendar::CalendarPreferencesNotifier &p, QString account, std::exception_ptr &out, bool &done) -> QCoro::Task<> {
            // Nobody awaits this coroutine, so the exception is caught here and carried to the
            // test body as a pointer.
            try {
                co_await p.toggleVisible(account, QStringLiteral("team"));
            } catch (...) {
                out = std::current_exception();
            }
            // Reached after success and after failure alike, so the wait below ends in both cases.
            done = true;
        }(preferences, accountId, failure, teamDone),
        QStringLiteral("test"));
    // This wait fixes the order. The second toggle may start only once the server holds the first
    // PUT, or the hold could catch the wrong request.
    ASSERT_TRUE(waitUntil([&] { return send("GET", QStringLiteral("/_test/hold?key=first"))["caught"] == true; }));
    // Runs to its end while the first change is still unanswered, so the later refusal meets a
    // list that already has "holidays" hidden.
    runTask(preferences.toggleVisible(accountId, QStringLiteral("holidays")));
    (void)send("POST", QStringLiteral("/_test/release"), tasks_test::Json{{"key", "first"}});
    ASSERT_TRUE(waitUntil([&] { return teamDone; }));
    EXPECT_TRUE(failure) << "the refusal reaches the caller";

    // "team" goes visible, hidden, visible; "holidays" goes visible, hidden and stays so. Putting
    // back a copy of the whole list from before the first toggle would show both again and fail
    // the second check.
    const QList<models::CalendarPreference> shown = preferences.state().value();
    EXPECT_TRUE(models::isCalendarVisible(shown, accountId, QStringLiteral("team"))) << "its own change undone";
    EXPECT_FALSE(models::isCalendarVisible(shown, accountId, QStringLiteral("holidays")))
        << "the other calendar's accepted change stays";
}

TEST_F(CalendarOnServer, ARangeKeepsItsCachedEventsWhenEveryCalendarFails)
{
    connect();
    const auto week = calendar::googleCalendarEventsProvider(seededWeek());
    hold(week);
    ASSERT_TRUE(waitUntil([&] { return window().read(week).isData() && !window().read(week).value().isEmpty(); }));
    // The size before the failures is the yardstick for both the shown list and the stored entry.
    const qsizetype before = window().read(week).value().size();
    for (const char *id : {"team", "holidays"})
        state(tasks_test::Json{{"email", kEmail.toStdString()}, {"calendar_id", id}, {"fail_status", 500}});
    state(tasks_test::Json{{"email", kEmail.toStdString()}, {"calendar_id", kEmail.toStdString()}, {"fail_status", 500}});
    // Makes the range unit fetch again, this time with all three calendars failing.
    window().invalidate(calendar::calendarEventsRevisionProvider);
    // The cached events can satisfy isData at once, so the wait also asks that no request is in
    // flight.
    ASSERT_TRUE(waitMoving([&] { return api::requestsInFlight() == 0 && window().read(week).isData(); }));
    // Gives a further try that starts after a quiet moment the time to fail too, so that a late
    // error would still be seen.
    pass(std::chrono::milliseconds(3000));
    ASSERT_TRUE(window().read(week).isData()) << "no error over good cached events";
    EXPECT_EQ(window().read(week).value().size(), before);
    // Checked apart from the shown list: the screen could keep its events while the stored entry
    // was overwritten with an empty one, which would only show at the next start.
    EXPECT_EQ(m_cache->read(seededWeek().start, seededWeek().end)->size(), before) << "the cache was not emptied";
}

// Takes one account through four states in turn: ok, needsReauth, failed and offline. Each step
// builds on the one before, and stopping the server comes last because the earlier steps send it
// requests.
TEST_F(CalendarOnServer, TheSyncStatusReadsTheAccountsState)
{
    connect();
    hold(calendar::googleSyncStatusProvider);
    // Gives no value while the unit is loading or in error, so the waits below can poll it without
    // calling value() too early.
    const auto status = [&]() -> std::optional<calendar::GoogleSyncStatus> {
        const auto value = window().read(calendar::googleSyncStatusProvider);
        return value.isData() ? std::optional(value.value()) : std::nullopt;
    };
    ASSERT_TRUE(waitUntil([&] { return status().has_value(); }));
    EXPECT_EQ(status()->state, GoogleSyncState::ok);

    state(tasks_test::Json{{"email", kEmail.toStdString()}, {"revoked", true}});
    (void)send("POST", QStringLiteral("/_test/calendar/sync"), tasks_test::Json{{"email", kEmail.toStdString()}});
    // The units are read again only after the grant was withdrawn and a sync was asked for, so
    // they load the state that follows from both.
    calendar::invalidateGoogleCalendarUnits(window());
    // Waits for any state but ok and leaves the exact one to the comparison below, so a wrong
    // state shows as a mismatch and not as a timeout.
    ASSERT_TRUE(waitUntil([&] { return status() && status()->state != GoogleSyncState::ok; }));
    EXPECT_EQ(*status(), (calendar::GoogleSyncStatus{GoogleSyncState::needsReauth, kEmail}));

    // Every try of the client's retries refused.
    for (int i = 0; i < 10; ++i)
        (void)send("POST", QStringLiteral("/_test/refuse"),
                   tasks_test::Json{{"method", "GET"}, {"path", "/calendar/google/accounts"}, {"status", 500}});
    // The refusals are queued by now, so this reload of the accounts runs into them.
    calendar::invalidateGoogleCalendarUnits(window());
    ASSERT_TRUE(waitMoving([&] { return status() && status()->state == GoogleSyncState::failed; }));
    // A failed read of the accounts still gives the flag a value, and that value is false.
    EXPECT_FALSE(window().read(calendar::googleCalendarConnectedProvider).value());

    // A stopped server gives no HTTP status at all, which has to read as offline, where the 500
    // above read as failed.
    server().stop();
    calendar::invalidateGoogleCalendarUnits(window());
    ASSERT_TRUE(waitMoving([&] { return status() && status()->state == GoogleSyncState::offline; }));
}

// The paths of the calendar requests that reached the network while it lives.
class CalendarRequests final {
public:
    // Puts its own observer in place and keeps the one it replaces, which is not called meanwhile.
    // The lambda captures this, so the object must stay where it was made until its destructor has
    // run.
    CalendarRequests()
    {
        m_previous = api::setRequestObserver([this](const api::FinishedRequest &request) {
            // The filter leaves out other traffic. QUrl::path() carries no query, so a fetch with
            // different parameters adds the same text.
            if (request.url.path().startsWith(QStringLiteral("/calendar")))
                paths << request.url.path();
        });
    }
    // Gives back the observer found at construction. Nested objects must therefore end in the
    // reverse order of their making, as scopes do.
    ~CalendarRequests() { api::setRequestObserver(std::move(m_previous)); }
    // One entry per request, repeats included, in the order the observer was told of them.
    QStringList paths;

private:
    api::RequestObserver m_previous;
};

TEST_F(CalendarOnServer, AStartWithoutTheServerShowsTheCachedEventsUntilItAnswers)
{
    connect();
    const auto week = calendar::googleCalendarEventsProvider(seededWeek());
    hold(week);
    ASSERT_TRUE(waitUntil([&] { return window().read(week).isData() && !window().read(week).value().isEmpty(); }));
    // The ids shown before the restart; the list must match them in content and order both offline
    // and after the server is back.
    const QStringList seen = idsOf(window().read(week).value());
    // Quit with the cache on disk, and start again over it with the server not answering.
    testing_support::processEvents();
    // The cache writes on a worker, so the test waits for it before a second cache opens the same
    // folder. Otherwise the new start could read a folder that is not yet written.
    calendar::CalendarEventCache::waitForWorker();
    // What was held on the first window is let go before that window is replaced.
    m_held.clear();
    // The port and the data folder are noted before the stop because the restart needs the same
    // two.
    const int port = server().port();
    const QString data = server().dataDir();
    server().stop();
    m_window = openWindow();
    // A new cache object over the same folder and user, so the events it gives must have come from
    // disk and not from the first object's memory.
    m_cache = std::make_shared<calendar::CalendarEventCache>(m_folder.path(), m_userId);
    // The override comes before the units are held, so their first read already uses this cache.
    window().overrideValue(calendar::calendarEventCacheProvider, m_cache);
    hold(week);
    hold(calendar::googleSyncStatusProvider);
    const auto status = [&]() -> std::optional<GoogleSyncState> {
        const auto value = window().read(calendar::googleSyncStatusProvider);
        return value.isData() ? std::optional(value.value().state) : std::nullopt;
    };
    ASSERT_TRUE(waitMoving([&] { return status() == GoogleSyncState::offline; }));
    // With the server out of reach the flag stays true, unlike in the status test, where a server
    // answering 500 turned it false.
    EXPECT_EQ(window().read(calendar::googleCalendarConnectedProvider).value(), true) << "the account kept with the cache";
    ASSERT_TRUE(waitMoving([&] { return window().read(week).isData(); }));
    EXPECT_EQ(idsOf(window().read(week).value()), seen);

    // The server answers again, where it was; the next sync with the calendar flag asks it.
    CalendarRequests requests;
    // The same data folder brings back the connected account and its events, and the same port
    // lets the client find the server at the address it already uses.
    testing_support::TestServer::Options again = serverOptions();
    again.dataDir = data;
    again.port = port;
    ASSERT_TRUE(server().start(again)) << server().errorText().toStdString();
    api::resetRequestGates();
    window().invalidate(calendar::calendarEventsRevisionProvider);
    ASSERT_TRUE(waitMoving([&] { return status() == GoogleSyncState::ok; }));
    // A status of ok does not prove that events were asked for, and the list below would look the
    // same from the cache. The recorded path is what shows a real fetch.
    EXPECT_TRUE(waitMoving([&] { return requests.paths.contains(QStringLiteral("/calendar/google/events")); }))
        << requests.paths.join(u' ').toStdString();
    EXPECT_EQ(idsOf(window().read(week).value()), seen);
}

// With no account there is no calendar to ask, so the fetch ends after reading the accounts and
// the preferences.
TEST_F(CalendarOnServer, WithoutAnAccountTheMergedFetchAsksTwiceAndFindsNothing)
{
    CalendarRequests requests;
    EXPECT_TRUE(runTask(events()->fetchEventsInRange(seededWeek().start, seededWeek().end)).isEmpty());
    // The two requests may finish in either order, so the paths are sorted first. Comparing the
    // whole list also rules out an events request or a repeat.
    requests.paths.sort();
    EXPECT_EQ(requests.paths, (QStringList{QStringLiteral("/calendar/google/accounts"), QStringLiteral("/calendar/preferences")}));
}

// The link the browser comes back with, while nobody is signed in: nothing asked, nothing shown.
TEST_F(CalendarOnServer, TheCallbackLinkIsIgnoredWhileSignedOut)
{
    const QUrlQuery query(callback());
    toolkit::async::Lifetime root;
    // A fresh container with nobody signed in, separate from the fixture's window, which stays
    // signed in and is used again below.
    toolkit::state::Container signedOut;
    CalendarRequests requests;
    calendar::completeGoogleCalendarConnect(signedOut, root.guard(), query.queryItemValue(QStringLiteral("code")),
                                            query.queryItemValue(QStringLiteral("state")));
    // The call gives nothing to await, so some time is let pass; a request or toast that was
    // wrongly started would show up before the checks.
    pass(std::chrono::milliseconds(300));
    EXPECT_TRUE(requests.paths.isEmpty()) << requests.paths.join(',').toStdString();
    EXPECT_FALSE(signedOut.read(feedback::currentToastProvider).has_value());
    // The code is still good for the user who asked for it.
    EXPECT_TRUE(runTask(events()->fetchAccounts()).isEmpty());
    // A code serves once, so this exchange can succeed only if the ignored link did not spend it.
    runTask(actions().completeConnect(query.queryItemValue(QStringLiteral("code")), query.queryItemValue(QStringLiteral("state"))));
    EXPECT_EQ(runTask(events()->fetchAccounts()).size(), 1);
}

} // namespace calendar_on_server_test
