#include "app/core/api/api_error.h"
#include "app/core/repositories/task_repository.h"

#include <gtest/gtest.h>

namespace {

using api::ApiRequestError;
using api::AppFailure;
using api::FailureKind;
using api::HttpError;
using api::HttpErrorKind;
using api::Json;

api::ApiResponse reply(int status, Json body = Json(),
                       QList<QPair<QString, QString>> headers = {})
{
    api::ApiResponse response;
    response.statusCode = status;
    response.data = std::move(body);
    for (const auto &[name, value] : headers)
        response.headers.set(name, value);
    return response;
}

HttpError badResponse(int status, Json body = Json(), QList<QPair<QString, QString>> headers = {})
{
    return HttpError(HttpErrorKind::badResponse, api::ApiRequest(), QStringLiteral("bad"),
                     reply(status, std::move(body), std::move(headers)));
}

struct FailureCase {
    const char *name;
    HttpError error;
    QString recordMessage;
    FailureKind kind;
    QString failureMessage;
    bool retryable;
};

class TransportToFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(TransportToFailureTest, MapsMessageAndKind)
{
    const FailureCase &c = GetParam();
    const ApiRequestError record = ApiRequestError::fromTransportError(c.error);
    EXPECT_EQ(record.message(), c.recordMessage);
    const AppFailure failure = AppFailure::fromApiRequestError(record);
    EXPECT_EQ(failure.kind(), c.kind);
    EXPECT_EQ(failure.message(), c.failureMessage);
    EXPECT_EQ(failure.retryable(), c.retryable);
}

const auto circuitOpen = std::make_shared<models::CircuitOpenException>(std::chrono::seconds(30));

INSTANTIATE_TEST_SUITE_P(
    Cases, TransportToFailureTest,
    ::testing::Values(
        FailureCase{"detail422", badResponse(422, Json{{"detail", "Title is required"}}),
                    "Title is required", FailureKind::validation, "Title is required", false},
        FailureCase{"emptyText", badResponse(400, Json("")), "", FailureKind::validation, "",
                    false},
        FailureCase{"empty500", badResponse(500), "That did not go through. Try again.",
                    FailureKind::server, "That did not go through. Try again.", true},
        FailureCase{"messageFirst",
                    badResponse(404, Json{{"detail", "d"}, {"error", "e"}, {"message", "m"}}),
                    "m", FailureKind::notFound, "m", false},
        FailureCase{"nonTextSkipped", badResponse(409, Json{{"message", 5}, {"error", "taken"}}),
                    "taken", FailureKind::conflict, "taken", true},
        FailureCase{"unauthorized", badResponse(401, Json{{"message", "no"}}), "no",
                    FailureKind::auth, "Your session expired. Sign in again to continue.", false},
        FailureCase{"forbidden", badResponse(403), "That did not go through. Try again.",
                    FailureKind::auth, "You don't have permission to perform this action.", false},
        FailureCase{"teapot", badResponse(418, Json("short and stout")), "short and stout",
                    FailureKind::unknown, "short and stout", true},
        FailureCase{"receiveTimeout",
                    HttpError(HttpErrorKind::receiveTimeout, api::ApiRequest(), "slow"),
                    "Connection timed out. Try again.", FailureKind::network,
                    "The server took too long to answer. Try again.", true},
        FailureCase{"connectTimeout",
                    HttpError(HttpErrorKind::connectTimeout, api::ApiRequest(), "slow"),
                    "Connection timed out. Try again.", FailureKind::network,
                    "The server took too long to answer. Try again.", true},
        FailureCase{"connectionError",
                    HttpError(HttpErrorKind::connectionError, api::ApiRequest(), "refused"),
                    "Could not reach the server. Check your connection.", FailureKind::network,
                    "No internet connection. Check your network and try again.", true},
        FailureCase{"circuitOpen",
                    HttpError(HttpErrorKind::cancel, api::ApiRequest(), "open", std::nullopt,
                              circuitOpen),
                    "This feature is temporarily unavailable. It should recover in about 30 "
                    "seconds.",
                    FailureKind::unknown,
                    "This feature is temporarily unavailable. It should recover in about 30 "
                    "seconds.",
                    true},
        FailureCase{"cancelWithReason",
                    HttpError(HttpErrorKind::cancel, api::ApiRequest(), "aborted"), "aborted",
                    FailureKind::unknown, "aborted", true},
        FailureCase{"cancelBare", HttpError(HttpErrorKind::cancel, api::ApiRequest()),
                    "Request was cancelled.", FailureKind::unknown, "Request was cancelled.", true},
        FailureCase{"badCertificate",
                    HttpError(HttpErrorKind::badCertificate, api::ApiRequest(), "x"),
                    "An unexpected error occurred.", FailureKind::unknown,
                    "An unexpected error occurred.", true},
        FailureCase{"offlineQueued", HttpError::offlineQueued(api::ApiRequest()),
                    "OFFLINE_QUEUED", FailureKind::offlineSaved,
                    "Saved offline. Will sync when connected.", true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ApiRequestErrorTest, ValidationDetailsAreTheBodyText)
{
    const auto failure = AppFailure::fromApiRequestError(ApiRequestError::fromTransportError(
        badResponse(422, Json{{"detail", "Title is required"}})));
    ASSERT_TRUE(failure.details());
    EXPECT_EQ(*failure.details(), QStringLiteral(R"({"detail":"Title is required"})"));
}

struct RateCase {
    const char *name;
    QList<QPair<QString, QString>> headers;
    bool contention;
    QString message;
};

class RateLimitedFailureTest : public ::testing::TestWithParam<RateCase> {};

TEST_P(RateLimitedFailureTest, ComposesMessage)
{
    const ApiRequestError record =
        ApiRequestError::fromTransportError(badResponse(429, Json(), GetParam().headers));
    EXPECT_EQ(record.isContention(), GetParam().contention);
    const AppFailure failure = AppFailure::fromApiRequestError(record);
    EXPECT_EQ(failure.kind(), FailureKind::rateLimited);
    EXPECT_TRUE(failure.retryable());
    EXPECT_EQ(failure.message(), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RateLimitedFailureTest,
    ::testing::Values(
        RateCase{"contention", {{"retry-after", "5"}}, true,
                 "The server is busy with another change to this data, try again in 5s."},
        RateCase{"blankScope", {{"retry-after", "5"}, {"x-ratelimit-scope", "  "}}, true,
                 "The server is busy with another change to this data, try again in 5s."},
        RateCase{"scoped", {{"retry-after", "5"}, {"x-ratelimit-scope", "api"}}, false,
                 "Too many requests, try again in 5s."},
        RateCase{"noRetryAfter", {{"x-ratelimit-scope", "ai"}}, false,
                 "Too many requests, try again in a moment."},
        RateCase{"httpDate", {{"retry-after", "Wed, 21 Oct 2026 07:28:00 GMT"}}, true,
                 "The server is busy with another change to this data, try again in a moment."},
        RateCase{"zero", {{"retry-after", "0"}, {"x-ratelimit-scope", "api"}}, false,
                 "Too many requests, try again in a moment."}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ApiRequestErrorTest, CarriesTransientRefreshFlagFromTheRequest)
{
    HttpError error = badResponse(401);
    EXPECT_FALSE(ApiRequestError::fromTransportError(error).authRefreshTransient());
    error.request().extras.insert(api::flags::authRefreshTransient, true);
    EXPECT_TRUE(ApiRequestError::fromTransportError(error).authRefreshTransient());
}

TEST(ApiRequestErrorTest, OfflineQueuedIsRecognisedOnlyByItsExactMessage)
{
    const auto queued = ApiRequestError::fromTransportError(HttpError::offlineQueued({}));
    EXPECT_TRUE(api::isOfflineQueuedError(std::make_exception_ptr(queued)));
    EXPECT_FALSE(queued.statusCode());
    EXPECT_FALSE(queued.isNetworkError());
    EXPECT_FALSE(api::isOfflineQueuedError(
        std::make_exception_ptr(ApiRequestError::unreadable(QStringLiteral("OFFLINE_QUEUED")))));
    EXPECT_FALSE(api::isOfflineQueuedError(std::make_exception_ptr(std::runtime_error("x"))));
}

// Only a time-out or a connection error is a lost connection: a record without a status that is
// neither (a reply that could not be read, say) is the unknown kind, with its own message.
TEST(AppFailureTest, AnUnreadableReplyIsUnknown)
{
    const AppFailure failure =
        AppFailure::fromApiRequestError(ApiRequestError::unreadable(QStringLiteral("ctx: bad")));
    EXPECT_EQ(failure.kind(), FailureKind::unknown);
    EXPECT_EQ(failure.message(), QStringLiteral("The server response could not be read."));
    EXPECT_TRUE(failure.retryable());
}

TEST(AppFailureTest, AnythingElseIsUnknown)
{
    const AppFailure failure = AppFailure::from(std::make_exception_ptr(std::runtime_error("x")));
    EXPECT_EQ(failure.kind(), FailureKind::unknown);
    EXPECT_EQ(failure.message(), QStringLiteral("That did not go through. Try again."));
    const AppFailure kept = AppFailure::from(std::make_exception_ptr(api::AppFailureError(
        AppFailure(FailureKind::notFound, QStringLiteral("gone"), false))));
    EXPECT_EQ(kept.kind(), FailureKind::notFound);
}

struct Titled {
    QString title;
};

Titled readTitled(const Json &object)
{
    return {QString::fromStdString(object.at("title").get<std::string>())};
}

TEST(DecodeJsonTest, ListElementThatIsNotAMapNamesItsIndex)
{
    const Json list = Json::array({Json{{"title", "a"}}, Json{{"title", "b"}}, Json(7)});
    try {
        (void)api::decodeJsonList<Titled>(QStringLiteral("TaskRepository.activeTasks"), list,
                                          readTitled);
        FAIL() << "expected the unreadable record";
    } catch (const ApiRequestError &error) {
        EXPECT_TRUE(error.isUnreadable());
        EXPECT_FALSE(error.statusCode());
        EXPECT_EQ(error.message(), QStringLiteral("The server response could not be read."));
        ASSERT_TRUE(error.body() && error.body()->is_string());
        EXPECT_TRUE(QString::fromStdString(error.body()->get<std::string>())
                        .startsWith(QStringLiteral("TaskRepository.activeTasks[2]: ")));
    }
}

TEST(DecodeJsonTest, ReadsRecordsInOrderAndRejectsWrongShapes)
{
    const QList<Titled> records = api::decodeJsonList<Titled>(
        QStringLiteral("ctx"), Json::array({Json{{"title", "a"}}, Json{{"title", "b"}}}),
        readTitled);
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records[1].title, QStringLiteral("b"));

    const auto bodyOf = [](auto call) -> QString {
        try {
            call();
        } catch (const ApiRequestError &error) {
            return QString::fromStdString(error.body()->get<std::string>());
        }
        return QStringLiteral("<no error>");
    };
    EXPECT_TRUE(bodyOf([&] {
                    (void)api::decodeJsonList<Titled>(QStringLiteral("ctx"), Json::object(),
                                                      readTitled);
                }).startsWith(QStringLiteral("ctx: expected a list, got ")));
    // A missing member and a member of the wrong type are both unreadable.
    EXPECT_TRUE(bodyOf([&] {
                    (void)api::decodeJsonObject<Titled>(Json{{"name", "x"}}, readTitled,
                                                        QStringLiteral("one"));
                }).startsWith(QStringLiteral("one: ")));
    EXPECT_TRUE(bodyOf([&] {
                    (void)api::decodeJsonObject<Titled>(Json{{"title", 3}}, readTitled,
                                                        QStringLiteral("two"));
                }).startsWith(QStringLiteral("two: ")));
}

TEST(DecodeJsonTest, OtherFailuresOfTheReaderPropagate)
{
    const api::RecordReader<Titled> failing = [](const Json &) -> Titled {
        throw std::logic_error("bug");
    };
    EXPECT_THROW((void)api::decodeJsonObject<Titled>(Json::object(), failing, QStringLiteral("c")),
                 std::logic_error);
}

} // namespace
