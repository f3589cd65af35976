/*
 * Decides whether and how this install can update itself, and drives an update from check to
 * install. The providers complete the environment, pick the mechanism and build the service and
 * installer from it; the controller publishes one UpdateState. A check leads to a cleared state,
 * an offer, a background download or a forced update, and the user's actions then start, install
 * or dismiss it. Two guards protect state across awaits: the lifetime guard for a controller that
 * is gone, and the download number for a download that has been replaced or dismissed.
 */
#include "app/features/updates/state/update_units.h"

#include "app/components/settings/state/product_addresses.h"
#include "app/core/api/api_client_units.h"
#include "app/core/api/http_types.h"
#include "app/core/platform/package_info.h"
#include "app/core/services/external_link.h"
#include "app/core/sync/window_preferences.h"
#include "app/features/updates/state/appcast_updater.h"
#include "app/features/updates/state/update_installer.h"
#include "app/features/updates/state/update_key.h"
#include "app/features/updates/state/update_service.h"
#include "toolkit/async/detached.h"
#include "toolkit/async/stack_trace.h"
#include "toolkit/log/log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

namespace updates {

namespace ts = toolkit::state;
using models::UpdateMechanism;
using models::UpdatePhase;
using models::UpdateStatus;

QString storeDisplayName(models::StoreDestination destination)
{
    return destination == models::StoreDestination::testFlight ? QStringLiteral("TestFlight")
                                                               : QStringLiteral("the App Store");
}

QString storeButtonLabel(models::StoreDestination destination)
{
    return destination == models::StoreDestination::testFlight ? QStringLiteral("Open TestFlight")
                                                               : QStringLiteral("Open App Store");
}

QString UpdateEnvironment::installFolder() const
{
    // The install folder is whichever folder holds the program, so it follows programPath and
    // needs no setting of its own.
    return QFileInfo(programPath).absolutePath();
}

UpdateEnvironment completedEnvironment(UpdateEnvironment given)
{
    // The program path has to be filled in first: the helper's default path below is derived from
    // its folder. Each field is replaced only when empty, so given values win.
    if (given.programPath.isEmpty())
        given.programPath = QCoreApplication::applicationFilePath();
    if (given.currentVersion.isEmpty())
        given.currentVersion = platform::installedPackageInfo().version;
    if (given.publicKey.isEmpty())
        given.publicKey = buildPublicKey();
    if (given.temporaryFolder.isEmpty())
        given.temporaryFolder = QDir::tempPath();
    if (given.helperPath.isEmpty())
        given.helperPath = QDir(given.installFolder()).filePath(QStringLiteral("varnoset-update-helper"));
    if (given.dataFolder.isEmpty())
        given.dataFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return given;
}

bool isUserInstall(const QString &installFolder)
{
    // The folder is swapped whole and its sibling made beside it: both must be the user's.
    const auto owned = [](const QString &path) {
        // lstat does not follow links, so a link to a folder fails the directory test even when
        // its target belongs to the user.
        struct stat info {};
        const QByteArray name = QFile::encodeName(path);
        return ::lstat(name.constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid()
               && ::access(name.constData(), W_OK) == 0;
    };
    // Cleaning drops a trailing slash, without which the parent lookup below would return the
    // folder itself: "/home/u/app/" becomes "/home/u/app", whose parent is "/home/u".
    const QString folder = QDir::cleanPath(QFileInfo(installFolder).absoluteFilePath());
    // The root has no parent to make a sibling in, so it is refused before the ownership tests.
    return folder != u"/" && owned(folder) && owned(QFileInfo(folder).absolutePath());
}

const ts::NotifierUnit<UpdateEnvironmentNotifier> updateEnvironmentProvider(QStringLiteral("updateEnvironmentProvider"),
                                                                            ts::Life::Kept);
const ts::NotifierUnit<UpdateHostNotifier> updateHostProvider(QStringLiteral("updateHostProvider"), ts::Life::Kept);

const ts::ComputedUnit<UpdateMechanism> updateMechanismProvider(
    QStringLiteral("updateMechanismProvider"), ts::Life::Kept, [](ts::Ref ref) {
        const std::shared_ptr<const UpdateEnvironment> environment = ref.watch(updateEnvironmentProvider);
        // An Ed25519 public key is 32 bytes. With an empty or wrong-sized key no bundle could be
        // verified, and in a folder the user does not own the swap would fail, so updates are off
        // in both cases.
        if (environment->publicKey.size() != 32 || !isUserInstall(environment->installFolder()))
            return UpdateMechanism::none;
        // Despite its name, this value selects the controller's own download-and-helper path on
        // this desktop.
        return UpdateMechanism::windowsInstaller;
    });

// No store installs this desktop's program.
const ts::ComputedUnit<models::StoreDestination> storeDestinationProvider(
    QStringLiteral("storeDestinationProvider"), ts::Life::Kept,
    [](ts::Ref) { return models::StoreDestination::appStore; });

const ts::ComputedUnit<std::shared_ptr<UpdateRepository>> updateRepositoryProvider(
    QStringLiteral("updateRepositoryProvider"), ts::Life::Kept, [](ts::Ref ref) {
        return std::make_shared<UpdateRepository>(UpdateRepository{ref.watch(api::apiClientProvider)});
    });

const ts::ComputedUnit<std::shared_ptr<UpdateService>> updateServiceProvider(
    QStringLiteral("updateServiceProvider"), ts::Life::Kept, [](ts::Ref ref) {
        return std::make_shared<UpdateService>(ref.watch(updateRepositoryProvider),
                                               core::sync::preferencesOrNull(ref, true),
                                               ref.watch(updateEnvironmentProvider)->currentVersion);
    });

const ts::ComputedUnit<std::shared_ptr<UpdateInstaller>> updateInstallerProvider(
    QStringLiteral("updateInstallerProvider"), ts::Life::Kept, [](ts::Ref ref) {
        // The installer takes a copy of these values, so its setup stays fixed for as long as it
        // exists.
        const std::shared_ptr<const UpdateEnvironment> environment = ref.watch(updateEnvironmentProvider);
        InstallerSetup setup;
        setup.publicKey = environment->publicKey;
        setup.temporaryFolder = environment->temporaryFolder;
        setup.helperPath = environment->helperPath;
        setup.installFolder = environment->installFolder();
        setup.programPath = environment->programPath;
        setup.dataFolder = environment->dataFolder;
        setup.extraTrustedCertificates = environment->extraTrustedCertificates;
        return std::make_shared<UpdateInstaller>(std::move(setup));
    });

const ts::ComputedUnit<std::shared_ptr<AppcastUpdater>> sparkleUpdaterProvider(
    QStringLiteral("sparkleUpdaterProvider"), ts::Life::Kept,
    [](ts::Ref ref) { return std::make_shared<AppcastUpdater>(ref.watch(updateHostProvider)->messenger.data()); });

const ts::NotifierUnit<AutoUpdateEnabledNotifier> autoUpdateEnabledProvider(QStringLiteral("autoUpdateEnabledProvider"),
                                                                            ts::Life::Kept);
const ts::NotifierUnit<UpdateController> updateControllerProvider(QStringLiteral("updateControllerProvider"),
                                                                  ts::Life::Kept);

// ---- UpdateController --------------------------------------------------------------------

UpdateState UpdateController::build()
{
    // Stops a timer left from an earlier build before a new one may be started, so two daily
    // chains never run side by side.
    m_daily.cancel();
    // Without a mechanism a check would return at once, so no timer is kept for it.
    if (ref().read(updateMechanismProvider) != UpdateMechanism::none)
        scheduleDailyCheck();
    return UpdateState{};
}

void UpdateController::scheduleDailyCheck()
{
    m_daily.start(std::chrono::duration_cast<std::chrono::microseconds>(kCheckInterval), [this, guard = lifetime()] {
        if (!guard)
            return;
        // The timer fires once per start, so it is armed again first; a slow or failing check then
        // cannot break the daily chain.
        scheduleDailyCheck();
        // The controller is passed as a parameter, not captured: a coroutine's parameters are kept
        // in its frame, while captures die with the temporary lambda. The check is forced, so a
        // stored time slightly under a day old cannot make it skip.
        toolkit::async::runDetached(
            [](UpdateController *controller) -> QCoro::Task<> {
                (void)co_await controller->checkForUpdates(true);
            }(this),
            QStringLiteral("[UpdateController] daily check"));
    });
}

UpdateMechanism UpdateController::mechanism() const
{
    return ref().read(updateMechanismProvider);
}

bool UpdateController::busy() const
{
    // A bundle waiting to be installed counts as busy, so a later check does not overwrite it.
    return state().phase == UpdatePhase::downloading || state().phase == UpdatePhase::readyToInstall;
}

QCoro::Task<std::optional<UpdateStatus>> UpdateController::checkForUpdates(bool force, bool interactive)
{
    const auto guard = lifetime();
    // nullopt means no check took place or its result was dropped, as opposed to checkFailed,
    // which means one was tried.
    if (!guard || mechanism() == UpdateMechanism::none || busy())
        co_return std::nullopt;
    // The local shared pointer keeps the service alive through the await even if the provider lets
    // go of it.
    const std::shared_ptr<UpdateService> service = ref().read(updateServiceProvider);
    QCoro::Task<UpdateCheckResult> checking = service->check(force);
    const UpdateCheckResult result = co_await std::move(checking);
    // One download at a time: what a check brings while one runs, or a bundle waits, is dropped.
    if (!guard || busy())
        co_return std::nullopt;
    switch (result.status) {
    case UpdateStatus::upToDate:
        setState(UpdateState{});
        break;
    case UpdateStatus::optional: {
        // The service fills in info for optional and forced results, so the dereference holds
        // here.
        QCoro::Task<> offering = optionalUpdate(*result.info, interactive);
        co_await std::move(offering);
        if (!guard)
            co_return std::nullopt;
        break;
    }
    case UpdateStatus::forced: {
        UpdateState forced;
        forced.phase = UpdatePhase::forced;
        forced.info = result.info;
        // The flag outlasts the forced phase: once a download changes the phase, it is what still
        // says the update is mandatory.
        forced.required = true;
        if (mechanism() == UpdateMechanism::storeRedirect)
            forced.storeDestination = ref().read(storeDestinationProvider);
        setState(std::move(forced));
        break;
    }
    case UpdateStatus::checkFailed:
        // The state stays as it was, so an offer from an earlier check survives a failed one.
        break;
    }
    co_return result.status;
}

QCoro::Task<> UpdateController::optionalUpdate(models::AppVersionInfo info, bool interactive)
{
    const bool automatic = ref().read(autoUpdateEnabledProvider);
    UpdateState available;
    available.phase = UpdatePhase::available;
    available.info = info;
    switch (mechanism()) {
    case UpdateMechanism::windowsInstaller:
        if (automatic) {
            // The available state built above is not published on this path; the download sets its
            // own, and a failure brings the offer back with a message.
            QCoro::Task<> downloading = downloadInBackground(std::move(info));
            co_await std::move(downloading);
            co_return;
        }
        break;
    case UpdateMechanism::appcastUpdater:
        if (automatic) {
            // A check the user asked for runs the updater in the foreground, one from the timer in
            // the background.
            QCoro::Task<> handing = handOffToUpdater(std::move(info), !interactive);
            co_await std::move(handing);
            co_return;
        }
        break;
    case UpdateMechanism::storeRedirect:
        // A store update cannot be applied from here, so it is offered even when automatic updates
        // are on.
        available.storeDestination = ref().read(storeDestinationProvider);
        break;
    case UpdateMechanism::none:
        co_return;
    }
    setState(std::move(available));
}

std::uint64_t UpdateController::beginDownload(UpdateState downloading)
{
    // Cancelling alone is not enough to silence the old download, since its coroutine still
    // resumes; the new number below makes it recognise that it was replaced.
    if (m_cancel)
        m_cancel->cancel(QStringLiteral("replaced"));
    m_cancel = std::make_shared<api::CancelToken>();
    // Remembered as a member because the installer owns the folder of its bundle: installReady
    // must use the same one, or the file could be gone.
    m_installer = ref().read(updateInstallerProvider);
    setState(std::move(downloading));
    // With m_download at 3 the new download gets 4, and anything still holding 3 no longer
    // matches.
    return ++m_download;
}

std::function<void(double)> UpdateController::progressOf(std::uint64_t download)
{
    return [this, guard = lifetime(), download](double progress) {
        // Late reports are dropped in three cases: the controller is gone, another download took
        // over, or the phase has already moved on. Without the phase test a late one could clear a
        // failure message.
        if (guard && download == m_download && state().phase == UpdatePhase::downloading)
            setState(state().withProgress(progress));
    };
}

QCoro::Task<> UpdateController::downloadInBackground(models::AppVersionInfo info)
{
    const auto guard = lifetime();
    UpdateState downloading;
    downloading.phase = UpdatePhase::downloading;
    downloading.info = info;
    downloading.progress = 0.0;
    const std::uint64_t download = beginDownload(std::move(downloading));
    // A second reference keeps the installer alive during the await, even if m_installer is
    // replaced meanwhile.
    const std::shared_ptr<UpdateInstaller> installer = m_installer;
    std::exception_ptr failure;
    QString path;
    try {
        QCoro::Task<QString> fetching = installer->download(info, progressOf(download), m_cancel);
        path = co_await std::move(fetching);
    } catch (...) {
        failure = std::current_exception();
    }
    // Tested before the failure, so the cancellation of a replaced or dismissed download neither
    // logs nor changes the state.
    if (!guard || download != m_download)
        co_return;
    if (failure) {
        appLog(QStringLiteral("[UpdateController] background download failed: ")
               + toolkit::async::describeException(failure));
        fail(info, QString::fromLatin1(kBackgroundDownloadFailed));
        co_return;
    }
    UpdateState ready;
    ready.phase = UpdatePhase::readyToInstall;
    ready.info = std::move(info);
    ready.installerPath = path;
    // The bundle waits here until installReady is called; a background download does not start the
    // helper by itself.
    setState(std::move(ready));
}

QCoro::Task<> UpdateController::startUpdate()
{
    const auto guard = lifetime();
    if (!guard || !state().info || state().phase == UpdatePhase::downloading)
        co_return;
    // Copied, because the paths below replace the state the reference points into.
    const models::AppVersionInfo info = *state().info;
    switch (mechanism()) {
    case UpdateMechanism::windowsInstaller: {
        QCoro::Task<> installing = downloadAndInstall(info);
        co_await std::move(installing);
        break;
    }
    case UpdateMechanism::appcastUpdater: {
        // A forced update keeps its state while the updater works, so the requirement stays in
        // view; an optional offer is cleared.
        if (state().phase != UpdatePhase::forced)
            setState(UpdateState{});
        QCoro::Task<> handing = handOffToUpdater(info, false);
        co_await std::move(handing);
        break;
    }
    case UpdateMechanism::storeRedirect: {
        QCoro::Task<> opening = openStore(info);
        co_await std::move(opening);
        break;
    }
    case UpdateMechanism::none:
        break;
    }
}

QCoro::Task<> UpdateController::downloadAndInstall(models::AppVersionInfo info)
{
    const auto guard = lifetime();
    // Starting from the current state keeps info and store destination, while the last failure's
    // message is dropped.
    UpdateState downloading = state().withProgress(0.0, UpdatePhase::downloading);
    // The phase is about to become downloading, so a forced one is recorded in the flag first;
    // fail() reads it to return to forced.
    downloading.required = state().required || state().phase == UpdatePhase::forced;
    downloading.installerPath.reset();
    const std::uint64_t download = beginDownload(std::move(downloading));
    const std::shared_ptr<UpdateInstaller> installer = m_installer;
    // Fetched before the first await, after which the controller and its ref may no longer exist.
    std::function<void()> quit = ref().read(updateHostProvider)->quit;
    std::exception_ptr failure;
    try {
        QCoro::Task<QString> fetching = installer->download(info, progressOf(download), m_cancel);
        const QString path = co_await std::move(fetching);
        // A dismissal during the download ends here, before the helper is started.
        if (!guard || download != m_download)
            co_return;
        QCoro::Task<> starting = installer->runInstaller(path, info, std::move(quit));
        co_await std::move(starting);
    } catch (...) {
        failure = std::current_exception();
    }
    // After a successful start nothing is set: the phase stays downloading while the program
    // quits.
    if (!guard || download != m_download || !failure)
        co_return;
    appLog(QStringLiteral("[UpdateController] download/install failed: ") + toolkit::async::describeException(failure));
    fail(info, QString::fromLatin1(kDownloadFailed));
}

QCoro::Task<> UpdateController::installReady()
{
    const auto guard = lifetime();
    // m_installer is null until a first download has begun, and the path exists only once one has
    // finished.
    if (!guard || !state().installerPath || !state().info || !m_installer)
        co_return;
    const models::AppVersionInfo info = *state().info;
    // The current number is noted without drawing a new one, so a dismiss or a new download during
    // the start silences this call's failure.
    const std::uint64_t download = m_download;
    const std::shared_ptr<UpdateInstaller> installer = m_installer;
    std::exception_ptr failure;
    try {
        QCoro::Task<> starting = installer->runInstaller(*state().installerPath, info, ref().read(updateHostProvider)->quit);
        co_await std::move(starting);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!guard || download != m_download || !failure)
        co_return;
    appLog(QStringLiteral("[UpdateController] download/install failed: ") + toolkit::async::describeException(failure));
    // The state set here carries no installer path, so after a failed start the user has to
    // download again.
    fail(info, QString::fromLatin1(kDownloadFailed));
}

void UpdateController::dismiss()
{
    if (state().phase == UpdatePhase::downloading && m_cancel)
        m_cancel->cancel(QStringLiteral("dismissed"));
    // Raised in every phase, not just while downloading, so a pending installReady also finds its
    // number outdated and leaves the cleared state alone.
    ++m_download;
    setState(UpdateState{});
}

void UpdateController::fail(models::AppVersionInfo info, const QString &message)
{
    UpdateState failed;
    // Either sign is enough. A forced update that failed mid-download has phase downloading but
    // required true, and so returns to forced; an optional one returns to available with the
    // message.
    failed.required = state().required || state().phase == UpdatePhase::forced;
    failed.phase = failed.required ? UpdatePhase::forced : UpdatePhase::available;
    failed.info = std::move(info);
    failed.message = message;
    failed.storeDestination = state().storeDestination;
    setState(std::move(failed));
}

QCoro::Task<> UpdateController::handOffToUpdater(models::AppVersionInfo info, bool inBackground)
{
    const auto guard = lifetime();
    const std::shared_ptr<AppcastUpdater> updater = ref().read(sparkleUpdaterProvider);
    std::exception_ptr failure;
    try {
        // The feed address has to be set before the check, which would otherwise run without it;
        // if setting it throws, the check is skipped.
        QCoro::Task<> feeding = updater->setFeedURL(appcastFeedUrl());
        co_await std::move(feeding);
        QCoro::Task<> checking = updater->checkForUpdates(inBackground);
        co_await std::move(checking);
    } catch (...) {
        failure = std::current_exception();
    }
    // On success the state is left alone, since the updater takes over from here.
    if (!guard || !failure)
        co_return;
    appLog(QStringLiteral("[UpdateController] Sparkle hand-off failed: ") + toolkit::async::describeException(failure));
    fail(std::move(info), QString::fromLatin1(kUpdaterFailed));
}

QCoro::Task<> UpdateController::openStore(models::AppVersionInfo info)
{
    const auto guard = lifetime();
    const models::StoreDestination destination = state().storeDestination.value_or(models::StoreDestination::appStore);
    QList<QUrl> links;
    QStringList names;
    // TestFlight gets two tries, its own page and then the download page. If both are declined the
    // message reads "Couldn't open TestFlight or the App Store. Try again in a moment."
    if (destination == models::StoreDestination::testFlight) {
        links.append(settings::sitePageUrl(QStringLiteral("/beta")));
        names.append(storeDisplayName(models::StoreDestination::testFlight));
    }
    links.append(settings::sitePageUrl(QStringLiteral("/download")));
    names.append(storeDisplayName(models::StoreDestination::appStore));
    for (const QUrl &link : links) {
        QCoro::Task<bool> opening = services::launchExternalUrl(link);
        const bool opened = co_await std::move(opening);
        if (!guard)
            co_return;
        // The first link that opens ends the redirect with the state unchanged, so the offer
        // remains.
        if (opened)
            co_return;
        appLog(QStringLiteral("[UpdateController] store redirect declined for ") + link.toString());
    }
    fail(std::move(info), QStringLiteral("Couldn't open ") + names.join(QStringLiteral(" or "))
                              + QStringLiteral(". Try again in a moment."));
}

} // namespace updates
