#pragma once
// Fetches and starts an install bundle. The bundle is downloaded over HTTPS only, with a client of
// its own (no base address, none of the shared client's interceptors, no sign-in), into a private
// folder (0700) under a fixed name, then its SHA-256 and its signature are checked on a worker;
// a bundle that fails either is removed. Starting it checks the file again, hands it to
// varnoset-update-helper, detached, and quits.

#include "app/models/app_version.h"
#include "toolkit/async/lifetime.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <stdexcept>

class QTemporaryDir;

namespace api {
class CancelToken;
class HttpClient;
}

namespace updates {

class UpdateInstallerException final : public std::runtime_error {
public:
    explicit UpdateInstallerException(const QString &message);
    [[nodiscard]] QString message() const { return QString::fromUtf8(what()); }
};

inline constexpr char kNonHttpsRefusal[] = "Refusing to download an update over a non-HTTPS URL.";
inline constexpr char kDigestMismatch[] = "Update integrity check failed (SHA-256 mismatch).";
inline constexpr char kSignatureMismatch[] = "Update signature check failed (not signed with Varnoset's key).";
// The bundle's name in its private folder; nothing of the address names a file here.
inline constexpr char kBundleFileName[] = "update.tar.gz";

// What the installer works with.
struct InstallerSetup {
    // The Ed25519 key bundles must be signed with.
    QByteArray publicKey;
    // Where the private download folders are made.
    QString temporaryFolder;
    // The program that replaces the install, the install folder and the program in it.
    QString helperPath;
    QString installFolder;
    QString programPath;
    // Where the helper writes logs/update.log.
    QString dataFolder;
    // PEM certificates trusted beside the system's (tests only).
    QByteArray extraTrustedCertificates;
};

// A download's progress, 0 to 1; called only while the length is known.
using DownloadProgress = std::function<void(double)>;

class UpdateInstaller final {
public:
    explicit UpdateInstaller(InstallerSetup setup);
    ~UpdateInstaller();

    // The verified bundle's full path. Throws UpdateInstallerException, or the transport's
    // failure; nothing of a failed download stays. A new download replaces the last one's folder.
    QCoro::Task<QString> download(models::AppVersionInfo info, DownloadProgress progress,
                                  std::shared_ptr<api::CancelToken> cancel = nullptr);

    // Checks the bundle again, starts the helper on it and runs `quit`. Throws
    // UpdateInstallerException when the bundle no longer holds or the helper cannot start.
    QCoro::Task<> runInstaller(QString path, models::AppVersionInfo info, std::function<void()> quit);

    [[nodiscard]] const InstallerSetup &setup() const { return m_setup; }

private:
    InstallerSetup m_setup;
    std::shared_ptr<api::HttpClient> m_client;
    std::unique_ptr<QTemporaryDir> m_folder;
    toolkit::async::Lifetime m_lifetime;
};

// Removes "<install>.old" and a half-made "<install>.new" that an earlier update left; the
// program runs, so the install it started from is good.
void removeEarlierInstalls(const QString &installFolder);

} // namespace updates
