#pragma once
// A window of the application against a real varnoset-server with its stand-in calendar
// provider, an event cache in a folder of its own, and the steps of connecting an account.

#include "app/core/api/api_error.h"
#include "app/features/calendar/state/calendar_units.h"
#include "app/features/calendar/state/event_cache.h"
#include "tests/app/core/api/api_test_support.h"
#include "tests/app/features/tasks/task_test_support.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <gtest/gtest.h>

namespace calendar_testing {

using calendar::GoogleSyncState;
using models::GoogleCalendarEvent;
using tasks_test::runTask;
using tasks_test::waitUntil;
using toolkit::state::Subscription;

inline const QString kEmail = QStringLiteral("me.calendar@example.com");

// The browser's part: the consent page allowed for `email`, and where it sends the browser.
inline QUrl consent(const QString &page, const QString &email)
{
    QNetworkAccessManager network;
    QNetworkRequest request(QUrl(page + QStringLiteral("&email=") + email));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply *reply = network.get(request);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    const QUrl location(QString::fromUtf8(reply->rawHeader("Location")));
    reply->deleteLater();
    return location;
}

inline QStringList idsOf(const QList<GoogleCalendarEvent> &events)
{
    QStringList ids;
    for (const GoogleCalendarEvent &e : events)
        ids << calendar::eventSeriesId(e);
    ids.removeDuplicates();
    return ids;
}

class CalendarOnServer : public tasks_test::TasksOnServer {
protected:
    testing_support::TestServer::Options serverOptions() const override
    {
        testing_support::TestServer::Options options;
        options.environment = {{"VARNOSET_SERVER_TEST_ROUTES", "1"}};
        return options;
    }
    void SetUp() override
    {
        TasksOnServer::SetUp();
        if (HasFatalFailure())
            return;
        m_cache = std::make_shared<calendar::CalendarEventCache>(m_folder.path(), m_userId);
        window().overrideValue(calendar::calendarEventCacheProvider, m_cache);
    }
    void TearDown() override
    {
        m_held.clear();
        TasksOnServer::TearDown();
    }
    calendar::CalendarIntegrationActions &actions() { return window().notifier(calendar::calendarIntegrationActionsProvider); }
    std::shared_ptr<calendar::GoogleCalendarEventsRepository> events()
    {
        return window().read(calendar::googleCalendarEventsRepositoryProvider);
    }
    // The link the browser comes back with; the server seeds the week of the client's (fake) today.
    QUrl callback()
    {
        (void)send("POST", QStringLiteral("/_test/clock"), tasks_test::Json{{"now_ms", m_time.now().millisecondsSinceEpoch()}});
        const QString page = runTask(actions().startConnect(false, false));
        return consent(page, kEmail);
    }
    // The server seeds the week of the client's (fake) today.
    void connect(const QString &email = kEmail)
    {
        (void)send("POST", QStringLiteral("/_test/clock"), tasks_test::Json{{"now_ms", m_time.now().millisecondsSinceEpoch()}});
        const QString page = runTask(actions().startConnect(false, false));
        const QUrlQuery query(consent(page, email));
        runTask(actions().completeConnect(query.queryItemValue(QStringLiteral("code")), query.queryItemValue(QStringLiteral("state"))));
    }
    template<typename U>
    void hold(const U &unit)
    {
        m_held.push_back(window().listen(unit, [](const auto *, const auto &) {}, true));
    }
    // The seeded week: from this week's Monday, seven days.
    calendar::EventRange seededWeek()
    {
        const toolkit::time::LocalDate today = toolkit::time::LocalDate::of(m_time.now());
        return calendar::dayRange(today.addDays(1 - today.weekday()), 7);
    }
    // The task with the clock moving, so the client's retries of a failing server go by.
    template<typename T>
    T withRetries(QCoro::Task<T> task)
    {
        return api_test::runAdvancing(m_time, std::move(task));
    }
    // As waitUntil, with the clock moving. Each step first gives answers on their way a little
    // real time: on a loaded machine the server is slower than the virtual clock, whose time-outs
    // would otherwise fire before its replies come.
    bool waitMoving(const std::function<bool()> &ready)
    {
        // The clock moves about as fast as real time: faster, a reply slowed by a loaded machine
        // would run out its (fake) time-out and read as offline.
        for (int i = 0; i < 600; ++i) {
            if (waitUntil(ready, std::chrono::milliseconds(20)))
                return true;
            pass(std::chrono::milliseconds(30));
        }
        return ready();
    }
    void state(tasks_test::Json body) { (void)send("POST", QStringLiteral("/_test/calendar/state"), std::move(body)); }
    // Every calendar of the seeded account answers the event fetch with `status`; none: they
    // answer again.
    void failEveryCalendar(std::optional<int> status)
    {
        for (const std::string id : {std::string("team"), std::string("holidays"), kEmail.toStdString()})
            state(tasks_test::Json{{"email", kEmail.toStdString()},
                                   {"calendar_id", id},
                                   {"fail_status", status ? tasks_test::Json(*status) : tasks_test::Json(nullptr)}});
    }

    QTemporaryDir m_folder;
    std::shared_ptr<calendar::CalendarEventCache> m_cache;
    std::vector<Subscription> m_held;
};

} // namespace calendar_testing
