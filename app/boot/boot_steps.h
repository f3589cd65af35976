#pragma once
// The small steps of the main window's start-up, each usable and testable alone.

#include "app/core/platform/launch_at_startup.h"
#include "app/core/storage/entity_cache.h"
#include "toolkit/prefs/preference_store.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <optional>

namespace boot {

inline constexpr char kLastActiveUserKey[] = "last_active_user_id_v1";
inline constexpr char kLaunchAtStartupKey[] = "launch_at_startup_enabled";
inline constexpr char kInstallerMarker[] = "install-autostart.flag";
inline constexpr char kAutostartArgument[] = "--autostart";

// Keys of settings that no longer exist; removed at every start.
[[nodiscard]] const QStringList &retiredPreferencePrefixes();

// Keeps "last_active_user_id_v1" equal to the cache's user scope; never throws.
void mirrorCacheScope(toolkit::prefs::PreferenceStore &prefs, const std::optional<QString> &userId);
void installScopeMirror(toolkit::prefs::PreferenceStore &prefs, storage::EntityCache &cache);
// Opens the cache on the last signed-in user; true when it now has a user scope.
[[nodiscard]] bool restoreCacheScope(storage::EntityCache &cache,
                                     toolkit::prefs::PreferenceStore &prefs);
// Removes retired keys; logs what it did and its own failure.
QCoro::Task<> sweepRetiredPreferences(toolkit::prefs::PreferenceStore &prefs);

// The program's own start at log-in: "Varnoset", the program and "--autostart". Only sets up.
void setUpLaunchAtStartup(platform::LaunchAtStartup &launch, const QString &programPath);
// The installer's one-off request, a marker file beside the program, to start at log-in.
QCoro::Task<> applyInstallerAutostart(toolkit::prefs::PreferenceStore &prefs,
                                      platform::LaunchAtStartup &launch, QString programFolder);

// The assertion the platform's key handling raises when it missed a key release; harmless.
[[nodiscard]] bool isStuckKeyAssertion(const QString &errorText);
// Puts a filter that drops those errors in front of the process's handler of uncaught errors.
void installKeyboardAssertionFilter();

} // namespace boot
