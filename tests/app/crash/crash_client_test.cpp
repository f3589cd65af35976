/*
 * Tests CrashClient mainly by the files it leaves in a temporary folder. A captured item passes
 * the hooks, and a transaction also the sampling; what remains is scrubbed, written as a JSON
 * report and, with a usable DSN, posted as well. The counters discardedByHooks() and sampledOut()
 * tell which stage dropped an item when no file appears. Sampling is made predictable by replacing
 * the random source with fixed draws, and posts go to a small local HTTP server driven by the same
 * event loop.
 */
#include "app/crash/crash_client.h"

#include "app/core/api/api_error.h"
#include "tests/app/crash/crash_test_support.h"
#include "tests/support/event_loop.h"
#include "toolkit/log/log.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace crash;
using crash_test::apiError;
using crash_test::exceptionValue;
using crash_test::kId;
using crash_test::localOptions;
using crash_test::readReports;
using crash_test::reportFiles;

namespace {

// Builds a transaction with new ids in which the operation is the one part a test varies, so a
// different outcome for two of them comes from the operation.
CrashTransaction transactionWithOperation(const QString &operation)
{
    CrashTransaction transaction;
    transaction.transaction = QStringLiteral("Pay invoice");
    transaction.trace = TraceContext{newEventId(), newSpanId(), operation, std::nullopt, Json::object()};
    return transaction;
}

// The test framework makes a new fixture object for every test, so each test has its own empty
// folder and can count the files in it.
class CrashClientTest : public ::testing::Test {
protected:
    [[nodiscard]] QString folder() const { return m_dir.path(); }
    [[nodiscard]] CrashOptions options() const { return localOptions(folder()); }

private:
    QTemporaryDir m_dir;
};

TEST_F(CrashClientTest, OnlyUnexpectedFailuresLeaveFiles)
{
    CrashClient client(options());
    // The conflict reply and the queued-while-offline error are expected in normal use and are
    // dropped. The 500 reply below counts as unexpected and is the one that leaves a file.
    client.captureException(std::make_exception_ptr(apiError(409, QStringLiteral("Conflict"))),
                            QStringLiteral("uncaught"), {});
    client.captureException(
        std::make_exception_ptr(apiError(std::nullopt, QStringLiteral("OFFLINE_QUEUED"))),
        QStringLiteral("uncaught"), {});
    client.captureException(std::make_exception_ptr(apiError(500, QStringLiteral("Server error"))),
                            QStringLiteral("uncaught"), QStringLiteral("#0 main+0x1"));

    const std::vector<Json> reports = readReports(folder());
    ASSERT_EQ(reports.size(), 1u);
    const Json &exception = reports[0]["exception"]["values"][0];
    EXPECT_EQ(exception["type"], "api::ApiRequestError");
    EXPECT_EQ(exception["value"], "Server error");
    EXPECT_EQ(exception["mechanism"]["type"], "uncaught");
    // The stack text "#0 main+0x1" is split into frames, and the frame's leading number is not
    // part of the function name.
    EXPECT_EQ(exception["stacktrace"]["frames"][0]["function"], "main+0x1");
    EXPECT_EQ(reports[0]["environment"], "production");
    EXPECT_EQ(reports[0]["level"], "error");
    // Three captures less one file gives two items dropped, both by the hooks.
    EXPECT_EQ(client.discardedByHooks(), 2);
}

TEST_F(CrashClientTest, ClickTransactionsAreNeverWritten)
{
    CrashOptions opts = options();
    // A draw of 0.0 passes the sampling, so a missing file can only be the work of the hook that
    // drops clicks.
    opts.random = [] { return 0.0; };
    CrashClient client(opts);
    client.captureTransaction(transactionWithOperation(QStringLiteral("ui.action.click")), {});
    EXPECT_TRUE(reportFiles(folder()).isEmpty());
    EXPECT_EQ(client.discardedByHooks(), 1);

    // The same transaction with another operation is written, which shows that the operation alone
    // caused the drop above.
    client.captureTransaction(transactionWithOperation(QStringLiteral("navigation")), {});
    const std::vector<Json> reports = readReports(folder());
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0]["type"], "transaction");
    EXPECT_EQ(reports[0]["contexts"]["trace"]["op"], "navigation");
}

TEST_F(CrashClientTest, OneTransactionInTenIsSent)
{
    double next = 0;
    CrashOptions opts = options();
    // Holds the variable by reference, so each value set in the loop becomes the next draw.
    opts.random = [&next] { return next; };
    CrashClient client(opts);
    // A transaction is kept when its draw is below 0.1: 0.0 and 0.099 pass, while 0.1, 0.5 and
    // 0.999 do not. The draw of 0.1 checks that the limit itself is left out, giving 2 files and 3
    // sampled out.
    for (double draw : {0.0, 0.099, 0.1, 0.5, 0.999}) {
        next = draw;
        client.captureTransaction(transactionWithOperation(QStringLiteral("navigation")), {});
    }
    EXPECT_EQ(reportFiles(folder()).size(), 2);
    EXPECT_EQ(client.sampledOut(), 3);
}

TEST_F(CrashClientTest, ThrowingHookDropsItsItemAndSaysSo)
{
    CrashOptions opts = options();
    // Keeps the transaction from being sampled out, so that it reaches its hook.
    opts.random = [] { return 0.0; };
    // The return type is spelled out because the body only throws; it would otherwise be deduced
    // as void, which does not fit the hook's type. The other hooks below need it for the same
    // reason.
    opts.beforeSend = [](CrashEvent, const CrashHint &) -> std::optional<CrashEvent> {
        throw std::runtime_error("event hook broke");
    };
    opts.beforeSendTransaction = [](CrashTransaction, const CrashHint &) -> std::optional<CrashTransaction> {
        throw std::runtime_error("transaction hook broke");
    };
    opts.beforeSendSpan = [](StreamedSpan, const CrashHint &) -> std::optional<StreamedSpan> {
        // With no what() to read, the log line has to fall back to "unknown error".
        throw 42; // not even a std::exception
    };
    opts.beforeBreadcrumb = [](std::optional<Breadcrumb>, const CrashHint &) -> std::optional<Breadcrumb> {
        throw std::runtime_error("breadcrumb hook broke");
    };
    CrashClient client(opts);
    toolkit::log::Capture log;

    // The texts carry an id or a query on purpose. The exact comparison of the log below then also
    // shows that a dropped item's content does not reach the log.
    client.captureError(QStringLiteral("failed at /tasks/") + kId + QStringLiteral("?q=1"), {},
                        QStringLiteral("uncaught"));
    client.captureTransaction(transactionWithOperation(QStringLiteral("navigation")), {});
    client.captureSpan(StreamedSpan{}, {});
    Breadcrumb crumb;
    crumb.message = QStringLiteral("opened /notes?secret=1");
    client.addBreadcrumb(crumb, {});

    EXPECT_TRUE(reportFiles(folder()).isEmpty());
    EXPECT_TRUE(client.breadcrumbs().empty());
    // One for each kind of item: the event, the transaction, the span and the breadcrumb.
    EXPECT_EQ(client.discardedByHooks(), 4);
    EXPECT_EQ(log.lines(), (QStringList{
                               QStringLiteral("[Crash] hook failed, item dropped: event hook broke"),
                               QStringLiteral("[Crash] hook failed, item dropped: transaction hook broke"),
                               QStringLiteral("[Crash] hook failed, item dropped: unknown error"),
                               QStringLiteral("[Crash] hook failed, item dropped: breadcrumb hook broke"),
                           }));
}

TEST_F(CrashClientTest, KeepsTheNewestHundredBreadcrumbsAndSendsThemWithEvents)
{
    CrashClient client(options());
    for (int i = 0; i < 105; ++i) {
        Breadcrumb crumb;
        crumb.category = QStringLiteral("log");
        crumb.message = QStringLiteral("line %1 of /tasks/%2?x").arg(i).arg(kId);
        client.addBreadcrumb(crumb, {});
    }
    const std::vector<Breadcrumb> kept = client.breadcrumbs();
    ASSERT_EQ(kept.size(), 100u);
    // Scrubbed as they arrive.
    EXPECT_EQ(kept.front().message, QStringLiteral("line 5 of /tasks/:id"));
    EXPECT_EQ(kept.back().message, QStringLiteral("line 104 of /tasks/:id"));

    client.captureError(QStringLiteral("boom"), {}, QStringLiteral("uncaught"));
    const std::vector<Json> reports = readReports(folder());
    ASSERT_EQ(reports.size(), 1u);
    // The event carries the breadcrumbs held when it was captured, in the same order and in their
    // scrubbed form.
    const Json &values = reports[0]["breadcrumbs"]["values"];
    ASSERT_EQ(values.size(), 100u);
    EXPECT_EQ(values[0]["message"], "line 5 of /tasks/:id");
    EXPECT_EQ(values[0]["category"], "log");
}

TEST_F(CrashClientTest, KeepsOnlyTheNewestFiftyFiles)
{
    CrashClient client(options());
    for (int i = 0; i < 55; ++i)
        client.captureError(QStringLiteral("error %1").arg(i), {}, QStringLiteral("uncaught"));
    // 55 reports less the 50 kept means that "error 0" to "error 4" are removed. The checks on
    // both ends also need the reports in the order they were written, although they were written
    // in quick succession.
    const std::vector<Json> reports = readReports(folder());
    ASSERT_EQ(reports.size(), 50u);
    EXPECT_EQ(exceptionValue(reports.front()), "error 5");
    EXPECT_EQ(exceptionValue(reports.back()), "error 54");
}

TEST_F(CrashClientTest, NoWrittenFileHoldsAQueryAFragmentOrAnId)
{
    CrashOptions opts = options();
    // Without this the transaction would be sampled out nine times in ten and its fields would go
    // unchecked.
    opts.random = [] { return 0.0; };
    CrashClient client(opts);
    // The id is in upper case, so scrubbing that knew only lower-case ids would be caught. One URL
    // carries an id, a query and a fragment and is put into every kind of field below.
    const QString taskUrl = QStringLiteral("https://api.example.com/tasks/") + kId.toUpper()
                            + QStringLiteral("?token=s3cret#frag");

    // The breadcrumbs are added before the event because they reach a file only as part of a later
    // report. They hold the URL as a data value, inside running text and as a label.
    Breadcrumb http;
    http.type = QStringLiteral("http");
    http.category = QStringLiteral("http");
    http.data = Json{{"method", "GET"}, {"url", taskUrl.toStdString()}, {"http.query", "token=s3cret"}};
    client.addBreadcrumb(http, {});
    Breadcrumb log;
    log.category = QStringLiteral("log");
    log.message = QStringLiteral("[ExternalLink] launch failed for ") + taskUrl + QStringLiteral(" (ignored)");
    client.addBreadcrumb(log, {});
    Breadcrumb click;
    click.type = QStringLiteral("user");
    click.message = QStringLiteral("clicked ") + taskUrl;
    click.data = Json{{"view.class", "QPushButton"}, {"label", taskUrl.toStdString()}};
    client.addBreadcrumb(click, {});

    CrashEvent event;
    event.exception = ExceptionRecord{QStringLiteral("Error"), QStringLiteral("could not open ") + taskUrl,
                                      QStringLiteral("uncaught"), false, {}};
    event.request = RequestRecord{QStringLiteral("GET"), taskUrl, QStringLiteral("token=s3cret"),
                                  QStringLiteral("frag")};
    event.transaction = QStringLiteral("GET ") + taskUrl;
    event.trace = TraceContext{newEventId(), newSpanId(), QStringLiteral("http.client"),
                               QStringLiteral("get ") + taskUrl,
                               Json{{"url", taskUrl.toStdString()}, {"url.fragment", "frag"}}};
    client.captureEvent(event, {});

    CrashTransaction transaction = transactionWithOperation(QStringLiteral("navigation"));
    transaction.transaction = QStringLiteral("/tasks/") + kId;
    CrashSpan request;
    request.spanId = newSpanId();
    request.operation = QStringLiteral("http.client");
    request.description = QStringLiteral("delete ") + taskUrl;
    request.data = Json{{"http.url", taskUrl.toStdString()}, {"query_string", "token=s3cret"}};
    transaction.spans.push_back(request);
    client.captureTransaction(transaction, {});

    StreamedSpan span;
    span.name = QStringLiteral("PATCH ") + taskUrl;
    // These attributes wrap each value in an object with a type, so the scrubbing must look one
    // level deeper than in the plain data of other items.
    span.attributes = Json{{"url.full", Json{{"type", "string"}, {"value", taskUrl.toStdString()}}},
                           {"url.query", Json{{"type", "string"}, {"value", "token=s3cret"}}}};
    client.captureSpan(span, {});

    // One file each for the event, the transaction and the span. The count comes first, since an
    // empty folder would also pass the check below.
    EXPECT_EQ(reportFiles(folder()).size(), 3);
    crash_test::expectNothingIdentifying(folder());
}

TEST(ParseDsn, DerivesTheStoreEndpointAndKey)
{
    struct Case {
        const char *name;
        QString dsn;
        std::optional<QString> store;
        QString key;
    };
    const QString key = QStringLiteral("0123456789abcdef0123456789abcdef");
    // The last path segment is the project and has to be a number. For "/relay/12/" the project is
    // 12, the closing slash is ignored and "/relay" stays in front of "/api/12/store/". Cases
    // without a store address must be refused.
    const Case cases[] = {
        {"plain", QStringLiteral("https://%1@o1.ingest.example.com/4507").arg(key),
         QStringLiteral("https://o1.ingest.example.com/api/4507/store/"), key},
        {"port and path prefix", QStringLiteral("https://%1@reports.example.com:8443/relay/12/").arg(key),
         QStringLiteral("https://reports.example.com:8443/relay/api/12/store/"), key},
        {"no key", QStringLiteral("https://o1.ingest.example.com/4507"), std::nullopt, {}},
        {"project not a number", QStringLiteral("https://%1@o1.example.com/abc").arg(key), std::nullopt, {}},
        {"no project", QStringLiteral("https://%1@o1.example.com").arg(key), std::nullopt, {}},
        {"other scheme", QStringLiteral("ftp://%1@o1.example.com/1").arg(key), std::nullopt, {}},
        {"empty", QString(), std::nullopt, {}},
    };
    for (const Case &c : cases) {
        const std::optional<DsnTarget> target = parseDsn(c.dsn);
        // An ASSERT, because the lines below read both optionals and may do so only when both hold
        // a value.
        ASSERT_EQ(target.has_value(), c.store.has_value()) << c.name;
        if (!target)
            continue;
        EXPECT_EQ(target->storeUrl.toString(), *c.store) << c.name;
        EXPECT_EQ(target->publicKey, c.key) << c.name;
    }
}

// Takes one HTTP request and answers it with the given status.
class OneRequestServer final {
public:
    explicit OneRequestServer(int status) : m_status(status)
    {
        // Port 0 lets the system pick a free one, which port() then reports for the DSN.
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            QTcpSocket *socket = m_server.nextPendingConnection();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                // One request may arrive in several pieces, so the bytes are collected and looked
                // at again on every signal.
                m_received += socket->readAll();
                const qsizetype headerEnd = m_received.indexOf("\r\n\r\n");
                if (headerEnd < 0)
                    return;
                const QByteArray lengthHeader = "Content-Length: ";
                const qsizetype at = m_received.indexOf(lengthHeader);
                const qsizetype lineEnd = m_received.indexOf("\r\n", at);
                const int length =
                    m_received.mid(at + lengthHeader.size(), lineEnd - at - lengthHeader.size()).toInt();
                // The 4 is the length of the blank line's "\r\n\r\n". With headers ending at byte
                // 100 and a body of 20 bytes, the request is complete at 124.
                if (m_received.size() < headerEnd + 4 + length)
                    return;
                // Set only once the whole request has arrived, so answered() also means that
                // body() is complete.
                m_head = m_received.left(headerEnd);
                m_body = m_received.mid(headerEnd + 4, length);
                socket->write("HTTP/1.1 " + QByteArray::number(m_status)
                              + " X\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                // Closes the socket after the pending answer has been written, which matches the
                // "Connection: close" header.
                socket->disconnectFromHost();
            });
        });
    }
    [[nodiscard]] quint16 port() const { return m_server.serverPort(); }
    [[nodiscard]] bool answered() const { return !m_head.isEmpty(); }
    [[nodiscard]] const QByteArray &head() const { return m_head; }
    [[nodiscard]] const QByteArray &body() const { return m_body; }

private:
    int m_status;
    QTcpServer m_server;
    QByteArray m_received;
    QByteArray m_head;
    QByteArray m_body;
};

TEST_F(CrashClientTest, PostsEachReportToTheDsnStoreEndpoint)
{
    OneRequestServer service(200);
    CrashOptions opts = options();
    // The user part of the DSN is the key and the path is the project, so the report has to go to
    // /api/42/store/ with that key in its headers.
    opts.dsn = QStringLiteral("http://0123456789abcdef0123456789abcdef@127.0.0.1:%1/42").arg(service.port());
    CrashClient client(opts);
    ASSERT_TRUE(client.sends());
    toolkit::log::Capture log;

    client.captureError(QStringLiteral("failed on /tasks/") + kId + QStringLiteral("?q=1"), {},
                        QStringLiteral("uncaught"));
    // The local server answers from the event loop, so the loop has to turn until the request has
    // come in.
    ASSERT_TRUE(testing_support::waitUntil([&] { return service.answered(); }));
    EXPECT_TRUE(service.head().startsWith("POST /api/42/store/ HTTP/1.1\r\n")) << service.head().toStdString();
    EXPECT_TRUE(service.head().contains("sentry_key=0123456789abcdef0123456789abcdef"))
        << service.head().toStdString();
    const auto body = toolkit::json::tryParse(service.body());
    ASSERT_TRUE(body);
    EXPECT_EQ(exceptionValue(*body), "failed on /tasks/:id");
    // Posting does not replace the file: the report is kept locally as well.
    EXPECT_EQ(readReports(folder()).size(), 1u);
    // Lets the client take in the reply, so that a failure message, if there were one, would be
    // logged before the check below.
    testing_support::processEvents();
    EXPECT_FALSE(log.contains(QStringLiteral("[Crash] report not sent")));
}

TEST_F(CrashClientTest, RefusedPostIsLoggedAndTheFileStays)
{
    // A 503 is a complete HTTP answer, so this covers a refusal by the server and not a broken
    // connection.
    OneRequestServer service(503);
    CrashOptions opts = options();
    opts.dsn = QStringLiteral("http://0123456789abcdef0123456789abcdef@127.0.0.1:%1/42").arg(service.port());
    CrashClient client(opts);
    toolkit::log::Capture log;

    client.captureError(QStringLiteral("boom"), {}, QStringLiteral("uncaught"));
    EXPECT_TRUE(testing_support::waitUntil(
        [&] { return log.contains(QStringLiteral("[Crash] report not sent (ignored): ")); }));
    EXPECT_EQ(readReports(folder()).size(), 1u);
}

TEST_F(CrashClientTest, UnusableDsnKeepsReportsLocal)
{
    // Capturing starts before the client is built, because the message about the DSN is logged
    // during construction.
    toolkit::log::Capture log;
    CrashOptions opts = options();
    opts.dsn = QStringLiteral("not a dsn");
    CrashClient client(opts);
    EXPECT_FALSE(client.sends());
    EXPECT_TRUE(log.contains(QStringLiteral("[Crash] the DSN is not usable")));
    client.captureError(QStringLiteral("boom"), {}, QStringLiteral("uncaught"));
    // A DSN that cannot be used turns off sending but not writing.
    EXPECT_EQ(readReports(folder()).size(), 1u);
}

} // namespace
