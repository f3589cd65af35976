/*
 * Runs the real server binary as a child process on loopback for a test. A start builds the
 * environment and arguments, launches the process and reads the addresses from its first output
 * lines, since the ports may be chosen by the server. Errors during a start go through fail, which
 * ends the process and gathers exit code and stderr into one text. When a running server is
 * stopped, or waitForExit sees its end, the stderr log is searched for sanitizer reports, which
 * fail the test.
 */
#include "tests/support/server_fixture.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <csignal>
#include <sys/prctl.h>

namespace testing_support {

namespace {

constexpr int stopTimeoutMs = 10000;

// A self-signed certificate for 127.0.0.1 and its key, written as PEM files; false on failure.
bool makeLoopbackCertificate(const QString &certificatePath, const QString &keyPath)
{
    // A step that fails clears `made` and the later ones are skipped, but control still reaches
    // the frees at the end, which accept null.
    EVP_PKEY *key = EVP_EC_gen("P-256");
    X509 *certificate = X509_new();
    bool made = key && certificate;
    if (made) {
        // The field counts from zero, so 2 means version 3, the one that allows extensions.
        X509_set_version(certificate, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
        // Valid from a minute ago, so a slight clock difference does not make it "not yet valid",
        // and for one day from now.
        X509_gmtime_adj(X509_getm_notBefore(certificate), -60);
        X509_gmtime_adj(X509_getm_notAfter(certificate), 24 * 3600);
        X509_set_pubkey(certificate, key);
        X509_NAME *name = X509_get_subject_name(certificate);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char *>("127.0.0.1"),
                                   -1, -1, 0);
        X509_set_issuer_name(certificate, name);
        X509V3_CTX context;
        X509V3_set_ctx_nodb(&context);
        X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
        // Clients check an IP address against this extension rather than the common name, so the
        // certificate needs it to be accepted for loopback.
        X509_EXTENSION *names = X509V3_EXT_conf_nid(nullptr, &context, NID_subject_alt_name, "IP:127.0.0.1");
        made = names && X509_add_ext(certificate, names, -1) == 1;
        X509_EXTENSION_free(names);
        // Signing comes last because it covers all fields set above; a change after it would break
        // the signature.
        made = made && X509_sign(certificate, key, EVP_sha256()) > 0;
    }
    if (made) {
        FILE *certificateFile = std::fopen(QFile::encodeName(certificatePath).constData(), "w");
        FILE *keyFile = std::fopen(QFile::encodeName(keyPath).constData(), "w");
        made = certificateFile && keyFile && PEM_write_X509(certificateFile, certificate) == 1
               && PEM_write_PrivateKey(keyFile, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
        if (certificateFile)
            std::fclose(certificateFile);
        if (keyFile)
            std::fclose(keyFile);
    }
    X509_free(certificate);
    EVP_PKEY_free(key);
    return made;
}

} // namespace

TestServer::TestServer() = default;

TestServer::~TestServer()
{
    stop();
}

QString TestServer::binaryPath()
{
    return QStringLiteral(VARNOSET_SERVER_BINARY);
}

bool TestServer::start(const Options &options)
{
    // The old server is stopped before the fields are cleared, because stop stores an exit code
    // and reads the old log. Clearing them keeps a restart from showing results of the previous
    // run.
    stop();
    m_process.reset();
    m_baseUrl = QUrl();
    m_tlsBaseUrl = QUrl();
    m_tlsCertificate.clear();
    m_errorText.clear();
    m_exitCode.reset();

    // The old folder may be the one asked for: keep it alive until the new one is chosen.
    std::unique_ptr<QTemporaryDir> previous = std::move(m_root);
    m_root = std::make_unique<QTemporaryDir>();
    if (!m_root->isValid())
        return fail(QStringLiteral("cannot create a temporary folder: ") + m_root->errorString());
    m_dataDir = options.dataDir.isEmpty() ? m_root->filePath(QStringLiteral("data")) : options.dataDir;
    if (!options.dataDir.isEmpty())
        m_keptRoot = std::move(previous);
    m_stderrPath = m_root->filePath(QStringLiteral("server-stderr.log"));

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Sign-ups by the thousand: the cheapest hash unless a test asks otherwise.
    environment.insert(QStringLiteral("VARNOSET_SERVER_PASSWORD_HASH"), QStringLiteral("minimum"));
    // Assistant replies come whole at once; a test that wants them spaced sets its own.
    environment.insert(QStringLiteral("VARNOSET_SERVER_CHAT_TOKEN_MS"), QStringLiteral("0"));
    // Inserted last, so a test's own values win over the inherited environment and the two
    // defaults above.
    for (auto it = options.environment.cbegin(); it != options.environment.cend(); ++it)
        environment.insert(it.key(), it.value());

    QStringList arguments = {QStringLiteral("--host"), QStringLiteral("127.0.0.1"), QStringLiteral("--port"),
                             QString::number(options.port), QStringLiteral("--data-dir"), m_dataDir};
    if (options.tls) {
        const QString certificate = m_root->filePath(QStringLiteral("tls-certificate.pem"));
        const QString key = m_root->filePath(QStringLiteral("tls-key.pem"));
        if (!makeLoopbackCertificate(certificate, key))
            return fail(QStringLiteral("cannot make a TLS certificate"));
        QFile pem(certificate);
        if (!pem.open(QIODevice::ReadOnly))
            return fail(QStringLiteral("cannot read the TLS certificate"));
        m_tlsCertificate = pem.readAll();
        // The TLS port is not fixed here; the real one is read from the server's second output
        // line.
        arguments << QStringLiteral("--tls-port") << QStringLiteral("0") << QStringLiteral("--tls-cert") << certificate
                  << QStringLiteral("--tls-key") << key;
    }
    m_process = std::make_unique<QProcess>();
    m_process->setProgram(binaryPath());
    m_process->setArguments(arguments);
    m_process->setProcessEnvironment(environment);
    m_process->setStandardInputFile(QProcess::nullDevice());
    // A file rather than a pipe: a chatty server can never block on a full pipe nobody reads.
    m_process->setStandardErrorFile(m_stderrPath);
    // A test killed by a timeout must not leave its server holding a port.
    m_process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    // On Linux the parent-death signal follows the thread that forked, so the server is also ended
    // when the thread that called start exits.
    m_process->start();
    if (!m_process->waitForStarted(int(options.startTimeout.count())))
        return fail(QStringLiteral("cannot run %1: %2").arg(binaryPath(), m_process->errorString()));

    // One timer covers both address lines: with a limit of 5000 ms, a first line after 4000 ms
    // leaves 1000 ms for the second. The wait for the process to start is counted separately.
    QElapsedTimer timer;
    timer.start();
    const auto nextLine = [&](QString *line) {
        // Buffered output is checked before the process state, so a line written just before the
        // server ended is still read. On failure the lambda has already called fail, and callers
        // need only return false.
        while (!m_process->canReadLine()) {
            const qint64 remaining = options.startTimeout.count() - timer.elapsed();
            if (m_process->state() == QProcess::NotRunning)
                return fail(QStringLiteral("varnoset-server ended before reporting its address"));
            if (remaining <= 0)
                return fail(QStringLiteral("varnoset-server did not report its address within %1 ms")
                                .arg(options.startTimeout.count()));
            // Waits in slices of at most 100 ms, so an ended process or a spent time limit is
            // noticed soon.
            m_process->waitForReadyRead(int(std::min<qint64>(remaining, 100)));
        }
        *line = QString::fromUtf8(m_process->readLine()).trimmed();
        return true;
    };
    QString line;
    if (!nextLine(&line))
        return false;
    static const QRegularExpression pattern(QStringLiteral("^listening on (http://127\\.0\\.0\\.1:\\d+)$"));
    const QRegularExpressionMatch match = pattern.match(line);
    const QUrl url(match.captured(1));
    // The pattern accepts any digits, so the port is checked as well: 0 is refused, and so is
    // 70000, for which QUrl reports -1.
    if (!match.hasMatch() || url.port() <= 0)
        return fail(QStringLiteral("unexpected first line from varnoset-server: \"%1\"").arg(line));
    m_baseUrl = url;
    if (!options.tls)
        return true;
    if (!nextLine(&line))
        return false;
    static const QRegularExpression tlsPattern(
        QStringLiteral("^listening with TLS on (https://127\\.0\\.0\\.1:\\d+)$"));
    const QRegularExpressionMatch tlsMatch = tlsPattern.match(line);
    m_tlsBaseUrl = QUrl(tlsMatch.captured(1));
    if (!tlsMatch.hasMatch() || m_tlsBaseUrl.port() <= 0)
        return fail(QStringLiteral("unexpected second line from varnoset-server: \"%1\"").arg(line));
    return true;
}

void TestServer::stop()
{
    // Makes a repeated stop harmless: the destructor after TearDown returns here and does not
    // report the same log twice.
    if (!m_process || m_process->state() == QProcess::NotRunning)
        return;
    m_process->terminate();
    if (!m_process->waitForFinished(stopTimeoutMs)) {
        m_process->kill();
        m_process->waitForFinished(stopTimeoutMs);
    }
    // An exit code means something only after a normal exit; after a signal or a kill it stays
    // unset.
    if (m_process->exitStatus() == QProcess::NormalExit)
        m_exitCode = m_process->exitCode();
    checkSanitizerReports();
}

bool TestServer::waitForExit(std::chrono::milliseconds timeout)
{
    if (!m_process)
        return false;
    // The state is tested first because waitForFinished also returns false for a process that has
    // already ended, which would look like a timeout.
    if (m_process->state() != QProcess::NotRunning && !m_process->waitForFinished(int(timeout.count())))
        return false;
    if (m_process->exitStatus() == QProcess::NormalExit)
        m_exitCode = m_process->exitCode();
    checkSanitizerReports();
    return true;
}

bool TestServer::isRunning() const
{
    return m_process && m_process->state() != QProcess::NotRunning;
}

qint64 TestServer::processId() const
{
    return m_process ? m_process->processId() : 0;
}

QString TestServer::stderrText() const
{
    QFile file(m_stderrPath);
    if (m_stderrPath.isEmpty() || !file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

void TestServer::checkSanitizerReports() const
{
    // Address and leak reports open with an ERROR line, while undefined behaviour is usually
    // printed as "file:line: runtime error: ...", hence the second alternative.
    static const QRegularExpression report(
        QStringLiteral("ERROR: (Address|Leak|UndefinedBehavior)Sanitizer|: runtime error: "));
    const QString text = stderrText();
    if (text.contains(report))
        ADD_FAILURE() << "varnoset-server reported:\n" << text.toStdString();
}

bool TestServer::fail(const QString &reason)
{
    // The process is ended before the log is read, so the text holds all it wrote. The result is
    // false in every case, which lets callers write `return fail(...)`.
    if (m_process && m_process->state() != QProcess::NotRunning) {
        m_process->kill();
        m_process->waitForFinished(stopTimeoutMs);
    }
    if (m_process && m_process->state() == QProcess::NotRunning
        && m_process->exitStatus() == QProcess::NormalExit)
        m_exitCode = m_process->exitCode();
    m_errorText = reason;
    if (m_exitCode)
        m_errorText += QStringLiteral(" (exit code %1)").arg(*m_exitCode);
    const QString serverErrors = stderrText().trimmed();
    m_errorText += serverErrors.isEmpty() ? QStringLiteral("; no stderr output")
                                          : QStringLiteral("; its stderr:\n") + serverErrors;
    return false;
}

void ServerTest::SetUp()
{
    // A fatal failure here skips the test body, so tests can rely on a running server; TearDown
    // still runs, and stop copes with a server that never started.
    ASSERT_TRUE(m_server.start(serverOptions())) << m_server.errorText().toStdString();
}

void ServerTest::TearDown()
{
    m_server.stop();
}

} // namespace testing_support
