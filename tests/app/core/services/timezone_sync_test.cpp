#include "app/core/services/timezone_service.h"

#include "tests/support/event_loop.h"
#include "tests/support/server_fixture.h"
#include "toolkit/json/json.h"
#include "toolkit/log/log.h"

#include <QCoroSignal>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <gtest/gtest.h>

using namespace services;
using namespace std::chrono_literals;
using toolkit::json::Json;
using toolkit::state::Container;
using toolkit::state::Life;
using toolkit::state::Notifier;
using toolkit::state::NotifierUnit;
using toolkit::state::Ref;
using toolkit::state::Subscription;

// Readable failure output for the recorded zones.
void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// Stands in for the authentication state: the signed-in user, or none.
class SignedInUser final : public Notifier<std::optional<models::User>> {
public:
    void set(std::optional<models::User> user) { setState(std::move(user)); }

protected:
    // Each test starts signed out, until signIn puts a user in.
    std::optional<models::User> build() override { return std::nullopt; }
};
const NotifierUnit<SignedInUser> signedInUserProvider("signedInUserProvider", Life::Kept);

// A plain client for the real server: one account, its token, and the profile calls.
class Account final {
public:
    explicit Account(QUrl base) : m_base(std::move(base)) {}

    // Registers and then logs in. The login reply supplies both the token and the user, so the
    // reply to the registration is dropped.
    void signUp()
    {
        const Json body{{"email", "zone@example.com"}, {"password", "correct horse"},
                        {"display_name", "Zone"}};
        (void)send("POST", "/auth/register", body);
        const Json login = send("POST", "/auth/login",
                                Json{{"email", "zone@example.com"}, {"password", "correct horse"}});
        // From here on requestFor adds the Authorization header; the two requests above go out
        // without one because the token is still empty.
        m_token = QByteArray::fromStdString(login.at("access_token").get<std::string>());
        m_user = models::fromJson<models::User>(login.at("user"));
    }
    // The user as the login returned it. patchTimezone does not update this copy, so it keeps the
    // zone from sign-up even after an upload.
    [[nodiscard]] const models::User &user() const { return m_user; }

    QCoro::Task<models::User> patchTimezone(QString zone)
    {
        QNetworkRequest request = requestFor("/users/me");
        const QByteArray body = toolkit::json::dumpBytes(Json{{"timezone", zone.toStdString()}});
        QNetworkReply *reply = m_network.sendCustomRequest(request, "PATCH", body);
        // Suspends instead of blocking, so the event loop stays free and the effect can be seen
        // loading meanwhile.
        co_await qCoro(reply, &QNetworkReply::finished);
        // Deletion waits for the event loop, so the status and the body can still be read below,
        // where nothing suspends any more.
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QByteArray text = reply->readAll();
        // The body goes into the message because that is how the server's reason, such as "Unknown
        // time zone.", reaches the log. A request that got no HTTP reply has no status attribute,
        // reads as 0 and throws here too.
        if (status != 200)
            throw std::runtime_error("PATCH /users/me answered " + std::to_string(status) + ": "
                                     + text.toStdString());
        co_return models::fromJson<models::User>(*toolkit::json::tryParse(text));
    }
    // Asks the server each time, so a test sees what was really stored and not a local copy.
    QString storedTimezone()
    {
        return QString::fromStdString(send("GET", "/users/me", std::nullopt).at("timezone").get<std::string>());
    }

private:
    QNetworkRequest requestFor(const QString &path) const
    {
        QNetworkRequest request(m_base.resolved(QUrl(path)));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        if (!m_token.isEmpty())
            request.setRawHeader("Authorization", "Bearer " + m_token);
        return request;
    }
    // Blocking counterpart of patchTimezone for setup and checks. The HTTP status is not looked
    // at: an error reply with a JSON body is returned like any other and shows up as a missing key
    // in the caller.
    Json send(const QByteArray &verb, const QString &path, const std::optional<Json> &body)
    {
        QNetworkReply *reply = m_network.sendCustomRequest(
            requestFor(path), verb, body ? toolkit::json::dumpBytes(*body) : QByteArray());
        // Waits by running the event loop, without which the reply could not arrive.
        EXPECT_TRUE(testing_support::waitUntil([&] { return reply->isFinished(); }));
        reply->deleteLater();
        const std::optional<Json> json = toolkit::json::tryParse(reply->readAll());
        if (!json)
            throw std::runtime_error("unreadable reply from " + path.toStdString());
        return *json;
    }

    QUrl m_base;
    QNetworkAccessManager m_network;
    QByteArray m_token;
    models::User m_user;
};

// Fixture joining the server, the account, the state container and the effect. Tests call
// deviceZone, wire and signIn in that order, then settle before checking m_sent.
class TimezoneSyncTest : public testing_support::ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so without this
        // check the lines below would go on to use a server that did not start.
        if (HasFatalFailure())
            return;
        TimezoneService::instance().resetForTesting();
        m_account = std::make_unique<Account>(server().baseUrl());
        m_account->signUp();
    }
    void TearDown() override
    {
        // The wiring and the detector capture this fixture but are kept outside it, so both must
        // go before its members are destroyed.
        setTimezoneSyncWiring({});
        TimezoneService::instance().resetForTesting();
        ServerTest::TearDown();
    }

    void deviceZone(const QString &zone)
    {
        m_deviceZone = zone;
        TimezoneService &service = TimezoneService::instance();
        // Reads the member when called, so the detector reports the zone set last.
        service.setDetector([this] { return std::optional<QString>(m_deviceZone); });
        // The first call in a test initializes the service; later ones refresh the provider
        // instead, which is how a zone change reaches an effect that is already running.
        if (!service.isInitialized())
            testing_support::runTask(service.init());
        else
            testing_support::runTask(m_container.notifier(deviceTimezoneProvider).refresh());
    }
    // Wires the effect to the stand-in state; `sendAs` lets a test change what goes over the
    // wire (a server that stores another name for the zone).
    void wire(std::function<QString(const QString &)> sendAs = {})
    {
        // The three parts are the user to compare with, the upload and the storing of the reply.
        // The first one watches the provider, so signing in rebuilds the effect.
        setTimezoneSyncWiring(TimezoneSyncWiring{
            [](const Ref &ref) { return ref.watch(signedInUserProvider); },
            [this, sendAs](QString zone) {
                // Records the zone the effect asked for, before sendAs replaces it: with the alias
                // test, m_sent holds US/Eastern while America/New_York goes over the wire.
                m_sent.push_back(zone);
                return m_account->patchTimezone(sendAs ? sendAs(zone) : zone);
            },
            [](const Ref &ref, const models::User &user) {
                ref.notifier(signedInUserProvider).set(user);
            }});
        m_effect = m_container.listen(timezoneSyncEffectProvider, [](const auto *, const auto &) {});
    }
    void signIn(models::User user) { m_container.notifier(signedInUserProvider).set(std::move(user)); }
    [[nodiscard]] std::optional<models::User> stateUser()
    {
        return m_container.read(signedInUserProvider);
    }
    // Lets every rebuild the last change caused run, and any request it started finish.
    void settle()
    {
        // One round is not enough: a flush can start work whose result arrives as an event, and
        // that result can call for another rebuild.
        for (int i = 0; i < 5; ++i) {
            m_container.flush();
            testing_support::processEvents();
        }
        // A failure here leaves only settle, not the test that called it. The flush after it runs
        // the rebuilds that the finished request caused.
        ASSERT_TRUE(testing_support::waitUntil(
            [&] { return !m_container.read(timezoneSyncEffectProvider).isLoading(); }));
        m_container.flush();
    }

    std::unique_ptr<Account> m_account;
    // Declared after the account and before the subscription, so on destruction the subscription
    // goes first, then the container, then the account that uploads use.
    Container m_container;
    Subscription m_effect;
    QString m_deviceZone;
    std::vector<QString> m_sent;
};

} // namespace

TEST_F(TimezoneSyncTest, UploadsADifferentZoneOnceAndStoresTheReply)
{
    // The test rests on the stored zone differing from the device's; an account already on
    // Europe/Berlin would need no upload.
    ASSERT_EQ(m_account->user().timezone, QStringLiteral("UTC"));
    deviceZone(QStringLiteral("Europe/Berlin"));
    wire();
    signIn(m_account->user());
    ASSERT_TRUE(testing_support::waitUntil(
        [&] { return stateUser() && stateUser()->timezone == QStringLiteral("Europe/Berlin"); }));
    // The state changed just now, which rebuilds the effect. Settling gives a wrongful second
    // upload time to show up in m_sent.
    settle();
    EXPECT_EQ(m_sent, (std::vector<QString>{"Europe/Berlin"}));
    EXPECT_EQ(m_account->storedTimezone(), QStringLiteral("Europe/Berlin"));

    // A later device zone change goes up too.
    deviceZone(QStringLiteral("Asia/Tokyo"));
    ASSERT_TRUE(testing_support::waitUntil(
        [&] { return stateUser()->timezone == QStringLiteral("Asia/Tokyo"); }));
    settle();
    EXPECT_EQ(m_sent, (std::vector<QString>{"Europe/Berlin", "Asia/Tokyo"}));
}

TEST_F(TimezoneSyncTest, SendsNothingWhenEqualOrSignedOut)
{
    deviceZone(QStringLiteral("UTC"));
    wire();
    settle(); // signed out
    signIn(m_account->user()); // stored zone already "UTC"
    settle();
    EXPECT_TRUE(m_sent.empty());
}

TEST_F(TimezoneSyncTest, AServerThatRenamesTheZoneIsNotAskedAgainAndAgain)
{
    // After the upload the state says America/New_York while the device still says US/Eastern. The
    // two never become equal, so an effect that only compared them would upload without end.
    deviceZone(QStringLiteral("US/Eastern"));
    // The server keeps the canonical name for the alias the device reports.
    wire([](const QString &zone) {
        return zone == QStringLiteral("US/Eastern") ? QStringLiteral("America/New_York") : zone;
    });
    signIn(m_account->user());
    ASSERT_TRUE(testing_support::waitUntil([&] {
        return stateUser() && stateUser()->timezone == QStringLiteral("America/New_York");
    }));
    settle();
    settle();
    EXPECT_EQ(m_sent, (std::vector<QString>{"US/Eastern"}));

    // A real change of the device zone is still uploaded.
    deviceZone(QStringLiteral("Asia/Tokyo"));
    ASSERT_TRUE(testing_support::waitUntil(
        [&] { return stateUser()->timezone == QStringLiteral("Asia/Tokyo"); }));
    settle();
    EXPECT_EQ(m_sent, (std::vector<QString>{"US/Eastern", "Asia/Tokyo"}));
}

TEST_F(TimezoneSyncTest, RejectedUploadIsLoggedAndNotRetried)
{
    // Has to exist before signIn starts the upload, or the failure line could be missed.
    toolkit::log::Capture log;
    deviceZone(QStringLiteral("Europe/Berlin"));
    wire([](const QString &) { return QStringLiteral("Mars/Olympus_Mons"); });
    signIn(m_account->user());
    ASSERT_TRUE(testing_support::waitUntil(
        [&] { return log.contains(QStringLiteral("TimezoneSync: sync to server failed: ")); }));
    settle();
    EXPECT_EQ(m_sent.size(), 1u);
    EXPECT_TRUE(log.contains(QStringLiteral("Unknown time zone.")));
    // Nothing was stored after the failure: the state and the server both keep the zone from
    // sign-up.
    EXPECT_EQ(stateUser()->timezone, QStringLiteral("UTC"));
    EXPECT_EQ(m_account->storedTimezone(), QStringLiteral("UTC"));
}
