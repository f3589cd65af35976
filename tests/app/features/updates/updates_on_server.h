#pragma once
// A window against a real server with its listener for releases on TLS (a certificate made for the
// run, which only this window's downloads trust), a signing pair made for the test, an install
// folder of the test's own with the running version 1.4.0, and releases published into the
// server's data folder as varnoset-release lays them out.

#include "app/core/api/http_client.h"
#include "app/features/updates/state/update_installer.h"
#include "app/features/updates/state/update_service.h"
#include "app/features/updates/state/update_units.h"
#include "tests/app/features/settings/settings_on_server.h"
#include "toolkit/log/log.h"
#include "updater/bundle/bundle_signature.h"

#include <QDir>
#include <QSaveFile>

namespace updates_test {

using tasks_test::Json;
using testing_support::runTask;
using testing_support::waitUntil;

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class UpdatesOnServer : public settings_test::SettingsOnServer {
protected:
    testing_support::TestServer::Options serverOptions() const override
    {
        testing_support::TestServer::Options options = SettingsOnServer::serverOptions();
        options.tls = true;
        return options;
    }
    void SetUp() override
    {
        SettingsOnServer::SetUp();
        if (HasFatalFailure())
            return;
        m_keys = update_bundle::generateKeyPair();
        QDir().mkpath(installFolder());
        QDir().mkpath(temporaryRoot());
        updates::UpdateEnvironment environment;
        environment.programPath = installFolder() + QStringLiteral("/varnoset");
        environment.currentVersion = QStringLiteral("1.4.0");
        environment.publicKey = m_keys.publicKey;
        environment.extraTrustedCertificates = server().tlsCertificate();
        environment.temporaryFolder = temporaryRoot();
        environment.helperPath = m_dir.filePath(QStringLiteral("helper.sh"));
        environment.dataFolder = m_dir.filePath(QStringLiteral("data"));
        window().notifier(updates::updateEnvironmentProvider).set(std::move(environment));
    }

    QString installFolder() const { return m_dir.filePath(QStringLiteral("apps/varnoset")); }
    QString temporaryRoot() const { return m_dir.filePath(QStringLiteral("tmp")); }
    // What lies in the temporary root: the download folders.
    QStringList temporaryEntries() const
    {
        return QDir(temporaryRoot()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    QString releaseFolder(const char *platform = "linux")
    {
        const QString folder = server().dataDir() + QStringLiteral("/releases/") + QString::fromLatin1(platform)
                               + QStringLiteral("/stable");
        QDir().mkpath(folder);
        return folder;
    }
    static void write(const QString &path, const QByteArray &bytes)
    {
        QSaveFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        ASSERT_TRUE(file.commit());
    }
    // A manifest as it is stored (its "file" beside it, or "download_url" as given).
    void publishManifest(const Json &manifest) { write(releaseFolder() + QStringLiteral("/manifest.json"), QByteArray::fromStdString(manifest.dump())); }

    // Bytes standing for a bundle, signed with the test's key; their digest and signature.
    struct Published {
        QByteArray bytes;
        QString sha256;
        QString signature;
    };
    Published bundleOf(qsizetype size, char fill = 'b')
    {
        Published published;
        published.bytes = QByteArray(size, fill);
        for (qsizetype i = 0; i < size; i += 997)
            published.bytes[i] = char(i % 251);
        const QString path = m_dir.filePath(QStringLiteral("bundle.bin"));
        write(path, published.bytes);
        const update_bundle::BundleReading reading = update_bundle::readBundle(path, QString(), QByteArray());
        published.sha256 = reading.sha256;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        published.signature = update_bundle::signBundle(file, m_keys.secretKey).value_or(QString());
        return published;
    }
    // Publishes `latest` (minimum `minimum`) with a bundle of `size` bytes; the manifest can be
    // changed before it is stored.
    Published publish(const std::string &latest, const std::string &minimum = "1.0.0", qsizetype size = 300 * 1024,
                      const std::function<void(Json &)> &change = {})
    {
        Published published = bundleOf(size);
        write(releaseFolder() + QStringLiteral("/varnoset-") + QString::fromStdString(latest) + QStringLiteral(".tar.gz"),
              published.bytes);
        Json manifest = {{"latest_version", latest},
                         {"min_supported_version", minimum},
                         {"file", "varnoset-" + latest + ".tar.gz"},
                         {"sha256", published.sha256.toStdString()},
                         {"signature", published.signature.toStdString()},
                         {"notes", "- Faster sync\n- Fewer clicks"},
                         {"rollout_percentage", 100}};
        if (change)
            change(manifest);
        publishManifest(manifest);
        return published;
    }
    // The server's test routes, past the client under test.
    Json testRoute(const char *method, const QString &path, std::optional<Json> body = std::nullopt)
    {
        return send(method, path, std::move(body));
    }
    Json releaseRequests() { return testRoute("GET", QStringLiteral("/_test/release-requests")); }
    // Downloads cut after some bytes, without a length, or slowed (a pause before each 64 KiB).
    void shapeDownloads(std::optional<std::int64_t> cutAfter, bool chunked = false, int pauseMs = 0)
    {
        Json body = {{"after_bytes", cutAfter ? Json(*cutAfter) : Json(nullptr)}, {"chunked", chunked}, {"pause_ms", pauseMs}};
        (void)testRoute("POST", QStringLiteral("/_test/cut-downloads"), body);
    }

    // Runs `task` while virtual time passes between requests (the shared client's back-offs),
    // never while one is in flight.
    template<typename T>
    T passingTime(QCoro::Task<T> task)
    {
        return testing_support::runTicking(std::move(task), [this] { passIdle(); });
    }
    void passIdle()
    {
        if (api::requestsInFlight() == 0)
            m_time.advance(std::chrono::milliseconds(50));
    }

    updates::UpdateController &controller() { return window().notifier(updates::updateControllerProvider); }
    updates::UpdateState state() { return window().read(updates::updateControllerProvider); }
    void storeCohort(qint64 cohort) { m_store->setInt(QString::fromLatin1(updates::kRolloutCohortKey), cohort); }

    update_bundle::KeyPair m_keys;
};

} // namespace updates_test
