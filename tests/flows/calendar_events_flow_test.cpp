// Calendar events in the real main window: Settings shows the Google Calendar section with no
// account and the meeting notes' save location; the callback link of a consent given in the
// browser completes the connection with a toast, Settings then counts the account and its
// calendars, and Next 7 Days lists the account's events.

#include "app/features/calendar/calendar_module.h"
#include "tests/flows/flow_test.h"
#include "tests/server/server_client.h"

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

VARNOSET_FLOW_WIDTHS(CalendarEventsFlow);

} // namespace
} // namespace flows
