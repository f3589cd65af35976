// Calendar events in the real main window: Settings shows the Google Calendar section with no
// account and the meeting notes' save location; the callback link of a consent given in the
// browser completes the connection with a toast, Settings then counts the account and its
// calendars, and Next 7 Days lists the account's events. Today's event card opens its day in the
// calendar and its menu the event's own page; the grid's "Create meeting note" opens the note;
// an empty half hour makes a task at that time; and a start without the server shows the events
// kept from the last run, then the server's once it answers again.

#include "app/core/api/request_observer.h"
#include "app/core/services/external_link.h"
#include "app/features/calendar/calendar_module.h"
#include "tests/flows/flow_test.h"
#include "tests/server/server_client.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QScrollBar>
#include <QUrl>
#include <QUrlQuery>

namespace flows {
namespace {

class CalendarEventsFlow : public FlowTest {
protected:
    // The browser's part of a connect: the consent page allowed for `email`; the link it sends
    // the browser back with.
    QUrl consentGiven(const QString &email)
    {
        const QUrl page(QString::fromStdString(stored(QStringLiteral("/calendar/google/connect"))["url"].get<std::string>()));
        auto client = server_tests::clientFor(server());
        const auto reply = client->Get((page.path() + QLatin1Char('?') + page.query() + QStringLiteral("&email=") + email).toStdString());
        EXPECT_TRUE(reply && reply->status == 302);
        return reply ? QUrl(QString::fromStdString(reply->get_header_value("Location"))) : QUrl();
    }

    static constexpr char kEmail[] = "flow.days@example.com";
    // The hour (UTC) the daily event starts at: the current one, so that the grid, which opens
    // on the hour before now, shows it.
    int m_eventHour = 0;

    // Signed in with an account connected, whose calendar has, beside the seeded week, a
    // fifteen-minute "Daily check-in" every day.
    void connectWithDailyEvent()
    {
        createAccount();
        signInThroughApi();
        const QUrlQuery callback(consentGiven(QString::fromLatin1(kEmail)));
        toolkit::async::Lifetime root;
        calendar::completeGoogleCalendarConnect(container(), root.guard(), callback.queryItemValue(QStringLiteral("code")),
                                                callback.queryItemValue(QStringLiteral("state")));
        ASSERT_TRUE(waitUntil([&] { return showsText(QStringLiteral("Google Calendar connected.")); }));
        m_eventHour = QDateTime::currentDateTimeUtc().time().hour();
        const QString start = QStringLiteral("20260101T%1").arg(m_eventHour, 2, 10, QLatin1Char('0'));
        const std::string ics = ("BEGIN:VEVENT\r\nUID:check-in\r\nSUMMARY:Daily check-in\r\nDTSTART:" + start
                                 + QStringLiteral("0000Z\r\nDTEND:") + start
                                 + QStringLiteral("1500Z\r\nRRULE:FREQ=DAILY\r\nEND:VEVENT\r\n"))
                                    .toStdString();
        auto client = server_tests::clientFor(server());
        const auto added = client->Post("/_test/calendar/events",
                                        Json{{"email", kEmail}, {"calendar_id", kEmail}, {"ics", ics}}.dump(),
                                        "application/json");
        ASSERT_TRUE(added && added->status == 204);
        const auto synced = client->Post("/_test/calendar/sync", Json{{"email", kEmail}}.dump(), "application/json");
        ASSERT_TRUE(synced && synced->status == 204);
    }
    // The open action of the day card titled `title`.
    QWidget *cardOpen(const QString &title)
    {
        QWidget *found = waitFor(title, nullptr, std::chrono::seconds(15));
        while (found && found->objectName() != QStringLiteral("meetingNoteCardOpen"))
            found = found->parentWidget();
        return found;
    }
    // The grid's block of the event, as a screen reader finds it.
    std::optional<AccessibleItem> gridBlock(QWidget *hours, const QString &title)
    {
        return waitForItem(hours, title, std::chrono::seconds(15));
    }
    void chooseInMenu(const QString &label)
    {
        QWidget *menu = waitFor(QStringLiteral("appPopupMenu"));
        ASSERT_NE(menu, nullptr);
        click(waitFor(label, menu));
    }
};

TEST_P(CalendarEventsFlow, AConsentFromTheBrowserConnectsAndTheEventsShow)
{
    createAccount();
    signInThroughApi();
    go(QStringLiteral("/settings"));
    ASSERT_TRUE(waitUntil([&] { return showsText(QStringLiteral("Not connected.")); }));
    EXPECT_TRUE(showsText(QStringLiteral("Add Google account")));
    EXPECT_TRUE(showsText(QStringLiteral("Save location")));

    const QUrlQuery callback(consentGiven(QStringLiteral("flow.calendar@example.com")));
    toolkit::async::Lifetime root;
    calendar::completeGoogleCalendarConnect(container(), root.guard(), callback.queryItemValue(QStringLiteral("code")),
                                            callback.queryItemValue(QStringLiteral("state")));
    EXPECT_TRUE(waitUntil([&] { return showsText(QStringLiteral("Google Calendar connected.")); }));
    EXPECT_TRUE(waitUntil([&] { return showsText(QStringLiteral("1 account connected.")); }));
    EXPECT_TRUE(waitUntil([&] { return showsText(QStringLiteral("CALENDAR VISIBILITY")); }));
    EXPECT_TRUE(waitUntil([&] { return showsText(QStringLiteral("Holidays")); }));

    go(QStringLiteral("/tasks/next7days"));
    EXPECT_TRUE(waitUntil([&] { return showsText(QStringLiteral("Standup")); }, std::chrono::seconds(15)))
        << "the weekday standup is in every week";
}

TEST_P(CalendarEventsFlow, TodaysCardOpensItsDayAndItsMenuTheEventsPage)
{
    connectWithDailyEvent();
    QList<QUrl> launched;
    services::UrlLauncherOverride launcher([&launched](const QUrl &url) {
        launched.append(url);
        return true;
    });
    go(QStringLiteral("/tasks/today"));
    QWidget *open = cardOpen(QStringLiteral("Daily check-in"));
    ASSERT_NE(open, nullptr);
    click(open);
    EXPECT_TRUE(waitUntil([&] { return location() == QStringLiteral("/calendar"); })) << location().toStdString();

    go(QStringLiteral("/tasks/today"));
    open = cardOpen(QStringLiteral("Daily check-in"));
    ASSERT_NE(open, nullptr);
    QWidget *card = open->parentWidget();
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(20, 10), card->mapToGlobal(QPoint(20, 10)));
    QApplication::sendEvent(card, &rightClick);
    chooseInMenu(QStringLiteral("Open in Google Calendar"));
    ASSERT_TRUE(waitUntil([&] { return !launched.isEmpty(); }));
    EXPECT_TRUE(launched.first().toString().contains(QStringLiteral("/calendar/google/stand-in/event")))
        << launched.first().toString().toStdString();
    EXPECT_EQ(location(), QStringLiteral("/tasks/today")) << "the page stays";
}

TEST_P(CalendarEventsFlow, TheGridsMeetingNoteOpensAndAnEmptyHalfHourMakesATaskThere)
{
    connectWithDailyEvent();
    go(QStringLiteral("/calendar"));
    QWidget *scope = waitFor(QStringLiteral("Calendar shortcuts"));
    ASSERT_NE(scope, nullptr);
    key(Qt::Key_D);
    auto *hours = qobject_cast<QAbstractScrollArea *>(waitFor(QStringLiteral("timeGridHours")));
    ASSERT_NE(hours, nullptr);
    const std::optional<AccessibleItem> block = gridBlock(hours, QStringLiteral("Daily check-in"));
    ASSERT_TRUE(block);
    click(hours, block->rect.center());
    chooseInMenu(QStringLiteral("Create meeting note"));
    EXPECT_TRUE(waitUntil([&] { return location().startsWith(QStringLiteral("/notes/")); }, std::chrono::seconds(15)))
        << location().toStdString();
    const QString note = location().mid(QStringLiteral("/notes/").size());
    EXPECT_FALSE(stored(QStringLiteral("/notes/") + note).is_null());

    // An empty half hour of today's column: the hour after the event's, at half past.
    go(QStringLiteral("/calendar"));
    hours = qobject_cast<QAbstractScrollArea *>(waitFor(QStringLiteral("timeGridHours")));
    ASSERT_NE(hours, nullptr);
    const int localHour =
        QDateTime(QDateTime::currentDateTimeUtc().date(), QTime(m_eventHour, 0), Qt::UTC).toLocalTime().time().hour();
    const int slotHour = localHour < 23 ? localHour + 1 : localHour - 1;
    // The one-day grid: sixty pixels an hour.
    const int y = slotHour * 60 + 40 - hours->verticalScrollBar()->value();
    ASSERT_GT(y, 0);
    ASSERT_LT(y, hours->viewport()->height());
    click(hours->viewport(), QPoint(60 + 20, y));
    QWidget *name = waitFor(QStringLiteral("Task name"));
    ASSERT_NE(name, nullptr);
    type(QStringLiteral("Dentist"));
    key(Qt::Key_Return);
    QDateTime due;
    ASSERT_TRUE(waitUntil([&] {
        const Json tasks = stored(QStringLiteral("/tasks"))["tasks"];
        for (const Json &task : tasks)
            if (task["title"] == "Dentist" && task["due_date"].is_string())
                due = QDateTime::fromString(QString::fromStdString(task["due_date"].get<std::string>()), Qt::ISODateWithMs);
        return due.isValid();
    }));
    EXPECT_EQ(due.toLocalTime().date(), QDate::currentDate());
    EXPECT_EQ(due.toLocalTime().time(), QTime(slotHour, 30)) << "the half hour clicked, not the all-day row";
}

TEST_P(CalendarEventsFlow, AStartWithoutTheServerShowsTheKeptEventsAndTheServersOnceItAnswers)
{
    connectWithDailyEvent();
    go(QStringLiteral("/tasks/today"));
    ASSERT_NE(cardOpen(QStringLiteral("Daily check-in")), nullptr);
    closeWindow();

    const int port = server().port();
    const QString data = server().dataDir();
    server().stop();
    restart();
    go(QStringLiteral("/tasks/today"));
    EXPECT_NE(cardOpen(QStringLiteral("Daily check-in")), nullptr) << "the events kept from the last run";

    QStringList asked;
    const api::RequestObserver previous = api::setRequestObserver([&asked](const api::FinishedRequest &request) {
        if (request.statusCode && request.url.path().startsWith(QStringLiteral("/calendar/google/")))
            asked << request.url.path();
    });
    testing_support::TestServer::Options options;
    options.environment = {{QStringLiteral("VARNOSET_SERVER_AUTH_RATE_LIMIT"), QStringLiteral("100000")},
                           {QStringLiteral("VARNOSET_SERVER_TEST_ROUTES"), QStringLiteral("1")}};
    options.dataDir = data;
    options.port = port;
    ASSERT_TRUE(server().start(options)) << server().errorText().toStdString();
    // Another range than today's, as a person moves on: the first answer brings the rest.
    go(QStringLiteral("/calendar"));
    EXPECT_TRUE(waitUntil([&] { return asked.contains(QStringLiteral("/calendar/google/accounts")); }, std::chrono::seconds(40)))
        << asked.join(u' ').toStdString();
    go(QStringLiteral("/tasks/today"));
    EXPECT_NE(cardOpen(QStringLiteral("Daily check-in")), nullptr);
    api::setRequestObserver(previous);
    // The start's tries at the current user, begun without the server, end before the program.
    settle(std::chrono::seconds(4));
}

VARNOSET_FLOW_WIDTHS(CalendarEventsFlow);

} // namespace
} // namespace flows
