#pragma once
// The updater's units: where it runs (the program, its key, its folders), its mechanism, the
// manifest's repository and service, the installer, the appcast plug-in's wrapper, the automatic
// updates switch and the controller.

#include "app/components/preferences/state/mirrored_setting.h"
#include "app/features/updates/state/update_state.h"
#include "app/models/enums/update_mechanism.h"
#include "toolkit/engine/binary_messenger.h"
#include "toolkit/state/state.h"
#include "toolkit/time/clock.h"

#include <QByteArray>
#include <QCoroTask>
#include <QPointer>

#include <functional>
#include <memory>

namespace api {
class CancelToken;
}

namespace updates {

class AppcastUpdater;
class UpdateInstaller;
class UpdateService;
struct UpdateRepository;

// Where the updater runs. What is left unset takes the running program's own: its path, the version and
// public key this build was made with, the system's temporary folder and the helper beside it.
struct UpdateEnvironment {
    QString programPath;
    QString currentVersion;
    // 32 bytes; empty: the build carries no key and there is no updater.
    QByteArray publicKey;
    // PEM certificates the downloads trust beside the system's; tests only.
    QByteArray extraTrustedCertificates;
    QString temporaryFolder;
    QString helperPath;
    QString dataFolder;

    [[nodiscard]] QString installFolder() const;
};

// The running program's own environment, with what `given` sets over it.
[[nodiscard]] UpdateEnvironment completedEnvironment(UpdateEnvironment given);

// Whether the folder (and the one holding it) is the user's own to write: a user install.
[[nodiscard]] bool isUserInstall(const QString &installFolder);

class UpdateEnvironmentNotifier final : public toolkit::state::Notifier<std::shared_ptr<const UpdateEnvironment>> {
public:
    void set(UpdateEnvironment environment)
    {
        setState(std::make_shared<const UpdateEnvironment>(completedEnvironment(std::move(environment))));
    }

protected:
    std::shared_ptr<const UpdateEnvironment> build() override
    {
        return std::make_shared<const UpdateEnvironment>(completedEnvironment({}));
    }
};

// What the main window's root gives the updater: its quit (the tray's) and the host's channels.
struct UpdateHost {
    std::function<void()> quit;
    QPointer<toolkit::engine::BinaryMessenger> messenger;
};

class UpdateHostNotifier final : public toolkit::state::Notifier<std::shared_ptr<const UpdateHost>> {
public:
    void set(UpdateHost host) { setState(std::make_shared<const UpdateHost>(std::move(host))); }

protected:
    std::shared_ptr<const UpdateHost> build() override { return std::make_shared<const UpdateHost>(); }
};

// The updater's switch, this device's alone.
struct AutoUpdateRow {
    using Codec = preferences::BoolCodec;
    static constexpr const char *kLocalKey = "auto_update_enabled";
    static constexpr const char *kServerKey = nullptr;
    static constexpr const char *kTag = "AutoUpdate";
    static constexpr const char *kCacheWriteLine = "[AutoUpdate] pref write failed: ";
    static constexpr const char *kReadFailureLine = "[AutoUpdate] pref read failed: ";
    static constexpr auto kBuild = preferences::SettingBuild::fixedDefault;
    static constexpr auto kLoad = preferences::SettingLoad::mirror;
    static constexpr auto kSet = preferences::SettingSet::device;
    static bool defaultValue() { return true; }
};
using AutoUpdateEnabledNotifier = preferences::MirroredSetting<AutoUpdateRow>;

// Turns check outcomes into what the user sees and what happens on the machine: one download at
// a time, a bundle that waits for the restart, the helper started on it. Not final: the views'
// tests stand one in that shows the states they give it.
class UpdateController : public toolkit::state::Notifier<UpdateState> {
public:
    // None when the mechanism is none, a download runs or a bundle is ready (also when that came
    // about while the check was asked), the status otherwise.
    QCoro::Task<std::optional<models::UpdateStatus>> checkForUpdates(bool force = false, bool interactive = false);
    // "Update now" of the banner and the forced-update screen.
    QCoro::Task<> startUpdate();
    // "Restart now".
    QCoro::Task<> installReady();
    // "Later": idle (a download under way stops).
    void dismiss();

protected:
    UpdateState build() override;

private:
    [[nodiscard]] models::UpdateMechanism mechanism() const;
    [[nodiscard]] bool busy() const;
    QCoro::Task<> optionalUpdate(models::AppVersionInfo info, bool interactive);
    QCoro::Task<> downloadInBackground(models::AppVersionInfo info);
    QCoro::Task<> downloadAndInstall(models::AppVersionInfo info);
    QCoro::Task<> handOffToUpdater(models::AppVersionInfo info, bool inBackground);
    QCoro::Task<> openStore(models::AppVersionInfo info);
    void fail(models::AppVersionInfo info, const QString &message);
    // Starts a download: its number, with the state downloading.
    std::uint64_t beginDownload(UpdateState downloading);
    [[nodiscard]] std::function<void(double)> progressOf(std::uint64_t download);
    void scheduleDailyCheck();

    toolkit::time::Timer m_daily;
    // The installer that holds the running download or the ready bundle.
    std::shared_ptr<UpdateInstaller> m_installer;
    std::shared_ptr<api::CancelToken> m_cancel;
    std::uint64_t m_download = 0;
};

extern const toolkit::state::NotifierUnit<UpdateEnvironmentNotifier> updateEnvironmentProvider;
extern const toolkit::state::NotifierUnit<UpdateHostNotifier> updateHostProvider;
// windowsInstaller (this desktop's signed bundle) with a build's key in a user install; none
// otherwise: no timer, no check, no settings group, no banner.
extern const toolkit::state::ComputedUnit<models::UpdateMechanism> updateMechanismProvider;
extern const toolkit::state::ComputedUnit<models::StoreDestination> storeDestinationProvider;
extern const toolkit::state::ComputedUnit<std::shared_ptr<UpdateRepository>> updateRepositoryProvider;
extern const toolkit::state::ComputedUnit<std::shared_ptr<UpdateService>> updateServiceProvider;
extern const toolkit::state::ComputedUnit<std::shared_ptr<UpdateInstaller>> updateInstallerProvider;
extern const toolkit::state::ComputedUnit<std::shared_ptr<AppcastUpdater>> sparkleUpdaterProvider;
extern const toolkit::state::NotifierUnit<AutoUpdateEnabledNotifier> autoUpdateEnabledProvider;
extern const toolkit::state::NotifierUnit<UpdateController> updateControllerProvider;

} // namespace updates
