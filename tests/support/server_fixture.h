#pragma once
// Runs the real varnoset-server for client and server tests: a fresh data folder, a free
// loopback port, and a clean stop (also on destruction).

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QUrl>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>

class QProcess;
class QTemporaryDir;

namespace testing_support {

class TestServer final {
public:
    struct Options final {
        // Added to the inherited environment, e.g. {"VARNOSET_SERVER_TEST_ROUTES", "1"}.
        QMap<QString, QString> environment;
        std::chrono::milliseconds startTimeout = std::chrono::seconds(15);
        // Starts on this data folder instead of a new one (a restart after a crash, say).
        QString dataDir;
        // Listens on this port instead of a free one (0), so that clients find it again.
        int port = 0;
        // Also the listener with TLS, on a certificate for 127.0.0.1 made for this start (its
        // private key never leaves the temporary folder).
        bool tls = false;
    };

    TestServer();
    ~TestServer();

    TestServer(const TestServer &) = delete;
    TestServer &operator=(const TestServer &) = delete;

    // Starts the server on 127.0.0.1, port 0, with a new empty data folder, and waits for its
    // "listening on" line. On failure returns false; errorText() then holds the reason and the
    // server's stderr. A running server is stopped first.
    [[nodiscard]] bool start(const Options &options);
    [[nodiscard]] bool start() { return start(Options()); }

    // SIGTERM, then SIGKILL when it has not ended after a while. Does nothing when not running.
    // The data folder stays until the next start() or destruction.
    void stop();

    // Waits for the server to end by itself (after a signal a test sent, say); true when it did.
    [[nodiscard]] bool waitForExit(std::chrono::milliseconds timeout);

    [[nodiscard]] bool isRunning() const;
    [[nodiscard]] QUrl baseUrl() const { return m_baseUrl; } // "http://127.0.0.1:N"
    [[nodiscard]] QString baseUrlText() const { return m_baseUrl.toString(); }
    [[nodiscard]] int port() const { return m_baseUrl.port(); }
    // "https://127.0.0.1:N" of the TLS listener, and its certificate (PEM) for a client to trust;
    // empty without Options::tls.
    [[nodiscard]] QUrl tlsBaseUrl() const { return m_tlsBaseUrl; }
    [[nodiscard]] QByteArray tlsCertificate() const { return m_tlsCertificate; }
    [[nodiscard]] QString dataDir() const { return m_dataDir; }
    [[nodiscard]] qint64 processId() const;

    // The exit code once the server ended by itself or through stop() with SIGTERM; none while
    // it runs, when it never started, or when a signal ended it (a crash, or SIGKILL).
    [[nodiscard]] std::optional<int> exitCode() const { return m_exitCode; }

    // Everything the server wrote on stderr so far.
    [[nodiscard]] QString stderrText() const;
    [[nodiscard]] QString errorText() const { return m_errorText; }

    // Path of the varnoset-server program under test.
    [[nodiscard]] static QString binaryPath();

private:
    bool fail(const QString &reason);
    // A sanitizer's report on the server's stderr fails the running test: the server's own
    // exit code reaches no test runner.
    void checkSanitizerReports() const;

    std::unique_ptr<QTemporaryDir> m_root; // holds data/ and the stderr log
    std::unique_ptr<QTemporaryDir> m_keptRoot; // an earlier start's folder that this one reuses
    std::unique_ptr<QProcess> m_process;
    QUrl m_baseUrl;
    QUrl m_tlsBaseUrl;
    QByteArray m_tlsCertificate;
    QString m_dataDir;
    QString m_stderrPath;
    QString m_errorText;
    std::optional<int> m_exitCode;
};

// Starts one server per test. Override serverOptions() to set its environment; a subclass that
// overrides SetUp() calls ServerTest::SetUp() first and returns if it failed
// (HasFatalFailure()).
class ServerTest : public ::testing::Test {
protected:
    virtual TestServer::Options serverOptions() const { return {}; }

    void SetUp() override;
    void TearDown() override;

    [[nodiscard]] TestServer &server() { return m_server; }

private:
    TestServer m_server;
};

} // namespace testing_support
