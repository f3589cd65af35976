/*
 * Downloads an update bundle, checks it and hands it to the helper process that replaces the
 * install. A download goes to a fresh temporary folder, is hashed and checked on a worker, and its
 * folder becomes a member only after both checks pass. Starting the installer repeats the reading
 * on the same path, builds the helper's request, launches it detached and then runs the caller's
 * quit. Each coroutine tests its lifetime guard after an await before it touches members, because
 * the installer may have been destroyed in between.
 */
#include "app/features/updates/state/update_installer.h"

#include "app/core/api/http_client.h"
#include "toolkit/log/log.h"
#include "updater/bundle/bundle_signature.h"
#include "updater/helper/helper_request.h"

#include <QCoreApplication>
#include <QCoroFuture>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <QtConcurrent>

namespace updates {

namespace {

constexpr std::chrono::seconds kConnectTimeout{30};
// Between two chunks of the body, not for the whole download.
constexpr std::chrono::seconds kReceiveTimeout{60};

api::BaseOptions downloadOptions(const InstallerSetup &setup)
{
    api::BaseOptions options;
    options.connectTimeout = kConnectTimeout;
    options.receiveTimeout = kReceiveTimeout;
    options.extraTrustedCertificates = setup.extraTrustedCertificates;
    return options;
}

// Hashes and checks the signature away from the UI thread.
QCoro::Task<update_bundle::BundleReading> readOnWorker(QString path, QString signature, QByteArray key)
{
    // The lambda captures copies, so the worker depends neither on the installer nor on the
    // caller's strings while it hashes.
    QFuture<update_bundle::BundleReading> reading =
        QtConcurrent::run([path, signature, key] { return update_bundle::readBundle(path, signature, key); });
    co_return co_await reading;
}

// Throws the failure the bundle's reading shows, if any.
void requireTrusted(const update_bundle::BundleReading &reading, const models::AppVersionInfo &info)
{
    // The order picks the message: an unreadable file has no digest worth comparing, and the
    // signature is judged only once the digest matches.
    if (!reading.readError.isEmpty())
        throw UpdateInstallerException(QStringLiteral("The update could not be read: ") + reading.readError);
    // Hexadecimal digits match in either case, so "AB12" equals "ab12".
    if (reading.sha256.compare(info.sha256.value_or(QString()), Qt::CaseInsensitive) != 0)
        throw UpdateInstallerException(QString::fromLatin1(kDigestMismatch));
    if (!reading.signatureValid)
        throw UpdateInstallerException(QString::fromLatin1(kSignatureMismatch));
}

} // namespace

UpdateInstallerException::UpdateInstallerException(const QString &message) : std::runtime_error(message.toStdString())
{
}

UpdateInstaller::UpdateInstaller(InstallerSetup setup)
    : m_setup(std::move(setup)), m_client(std::make_shared<api::HttpClient>(downloadOptions(m_setup)))
{
}

UpdateInstaller::~UpdateInstaller() = default;

QCoro::Task<QString> UpdateInstaller::download(models::AppVersionInfo info, DownloadProgress progress,
                                               std::shared_ptr<api::CancelToken> cancel)
{
    const auto guard = m_lifetime.guard();
    // Strict parsing makes a malformed address invalid instead of repairing it; the refusal comes
    // before any folder is made or request sent.
    const QUrl url(info.downloadUrl, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != u"https" || url.host().isEmpty())
        throw UpdateInstallerException(QString::fromLatin1(kNonHttpsRefusal));
    if (!info.sha256 || info.sha256->isEmpty() || !info.signature || info.signature->isEmpty())
        throw UpdateInstallerException(QStringLiteral("The update carries no digest or no signature."));

    // A new private folder each time: the last download's goes with it.
    m_folder.reset();
    // The folder stays local until the bundle passes. Any throw or cancellation before that
    // destroys it, and QTemporaryDir deletes it with its contents.
    auto folder = std::make_unique<QTemporaryDir>(QDir(m_setup.temporaryFolder).filePath(QStringLiteral("varnoset-update-XXXXXX")));
    if (!folder->isValid())
        throw UpdateInstallerException(QStringLiteral("No temporary folder for the update: ") + folder->errorString());
    const QString path = folder->filePath(QString::fromLatin1(kBundleFileName));

    api::RequestOptions options;
    options.responseType = api::ResponseType::bytes;
    options.downloadPath = path;
    options.cancelToken = std::move(cancel);
    options.receiveProgress = [progress](qint64 received, qint64 total) {
        // An unknown length would divide by zero or go negative, so it reports nothing. With a
        // known one, 512 of 2048 bytes gives 0.25, and the clamp keeps an overrun at 1.
        if (total > 0 && progress)
            progress(std::clamp(double(received) / double(total), 0.0, 1.0));
    };
    // A reference of the coroutine's own keeps the client alive if the installer goes away during
    // the request.
    std::shared_ptr<api::HttpClient> client = m_client;
    QCoro::Task<api::ApiResponse> fetching = client->get(url.toString(QUrl::FullyEncoded), std::move(options));
    (void)co_await std::move(fetching);
    if (!guard)
        throw UpdateInstallerException(QStringLiteral("The update was abandoned."));

    QCoro::Task<update_bundle::BundleReading> reading =
        readOnWorker(path, info.signature.value_or(QString()), m_setup.publicKey);
    const update_bundle::BundleReading read = co_await std::move(reading);
    if (!guard)
        throw UpdateInstallerException(QStringLiteral("The update was abandoned."));
    try {
        requireTrusted(read, info);
    } catch (const UpdateInstallerException &) {
        // Removal counts as failed only if the file is still there afterwards. The failure is just
        // logged, so the caller still gets the reason the bundle was refused.
        if (!QFile::remove(path) && QFile::exists(path))
            appLog(QStringLiteral("[UpdateInstaller] corrupt download cleanup failed: ") + path);
        throw;
    }
    // From here the folder lives until the next download or the installer's end, which keeps the
    // returned path valid.
    m_folder = std::move(folder);
    co_return path;
}

QCoro::Task<> UpdateInstaller::runInstaller(QString path, models::AppVersionInfo info, std::function<void()> quit)
{
    const auto guard = m_lifetime.guard();
    // The file may have changed since it was downloaded: what the helper gets is checked now.
    QCoro::Task<update_bundle::BundleReading> reading =
        readOnWorker(path, info.signature.value_or(QString()), m_setup.publicKey);
    const update_bundle::BundleReading read = co_await std::move(reading);
    // With the installer gone nothing is started and nothing thrown; the caller sees an ordinary
    // return.
    if (!guard)
        co_return;
    requireTrusted(read, info);
    update_helper::Request request;
    request.bundle = path;
    request.installFolder = m_setup.installFolder;
    // The helper gets the program relative to the install folder: folder "/opt/a" and program
    // "/opt/a/bin/b" give "bin/b".
    request.program = QDir(m_setup.installFolder).relativeFilePath(m_setup.programPath);
    request.pid = QCoreApplication::applicationPid();
    request.signature = info.signature.value_or(QString());
    request.publicKey = m_setup.publicKey;
    request.dataFolder = m_setup.dataFolder;
    // Starting a process costs the UI thread several milliseconds: the worker starts it.
    QFuture<bool> starting = QtConcurrent::run([helper = m_setup.helperPath, arguments = update_helper::argumentsFor(request),
                                                folder = m_setup.installFolder] {
        // startDetached lets the helper outlive this process, which it must, since the program
        // quits right after.
        return QFileInfo(helper).isExecutable() && QProcess::startDetached(helper, arguments, folder);
    });
    const bool started = co_await starting;
    if (!guard)
        co_return;
    if (!started)
        throw UpdateInstallerException(QStringLiteral("The update helper could not be started."));
    // The helper removes the bundle and its folder once it has installed it.
    if (m_folder && QFileInfo(path).absolutePath() == QDir(m_folder->path()).absolutePath())
        m_folder->setAutoRemove(false);
    appLog(QStringLiteral("[UpdateInstaller] the update helper runs; quitting"));
    if (quit)
        quit();
}

void removeEarlierInstalls(const QString &installFolder)
{
    for (const QString &left : {update_helper::oldFolderOf(installFolder), update_helper::newFolderOf(installFolder)}) {
        const QFileInfo info(left);
        // exists() follows links and is false for a dangling one, so the link test is needed to
        // catch that leftover too.
        if (!info.exists() && !info.isSymLink())
            continue;
        // A link is removed as a file, which leaves the folder it points to alone; only a real
        // directory is emptied recursively.
        const bool removed = info.isDir() && !info.isSymLink() ? QDir(left).removeRecursively() : QFile::remove(left);
        if (!removed)
            appLog(QStringLiteral("[UpdateInstaller] could not remove ") + left + QStringLiteral(" (ignored)"));
    }
}

} // namespace updates
