/*
 * Holds the start-up steps that bootMainWindow calls in turn, each working on the preference
 * store, entity cache or launch entry it is given. The cache's user scope is mirrored into a
 * preference key and read back from it at the next start, which lets the cache open for the last
 * user before sign-in has been checked. The steps that touch preferences or the installer's marker
 * catch and log their errors, because the program can start without them. The keyboard filter
 * wraps the process-wide handler of uncaught errors.
 */
#include "app/boot/boot_steps.h"

#include "toolkit/async/stack_trace.h"
#include "toolkit/async/uncaught_error.h"
#include "toolkit/log/log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace boot {

using toolkit::async::describeException;
using toolkit::prefs::PreferenceStore;

// Compared with startsWith, so an entry may be a prefix or a whole key: "sidebar_item_" matches
// "sidebar_item_7", and "bottom_bar_enabled_order" matches itself and longer keys. A live setting
// must not begin with one of these, or it would be lost at the next start.
const QStringList &retiredPreferencePrefixes()
{
    static const QStringList prefixes{
        QStringLiteral("editor_width_v1_"),        QStringLiteral("sidebar_item_"),
        QStringLiteral("sidebar_section_"),        QStringLiteral("sidebar_collapsed_nodes"),
        QStringLiteral("bottom_bar_enabled_order"),
    };
    return prefixes;
}

// No user means that the key is removed, not stored as empty. It runs as the cache's callback, so
// errors end here and do not reach the code that changed the scope.
void mirrorCacheScope(PreferenceStore &prefs, const std::optional<QString> &userId)
{
    const QString key = QString::fromLatin1(kLastActiveUserKey);
    try {
        if (!userId) {
            prefs.remove(key);
            return;
        }
        // A value of another type is replaced.
        const std::optional<QString> stored =
            toolkit::prefs::ignoringMistyped([&] { return prefs.getString(key); });
        // Writes only on a difference. An absent or mistyped value is an empty optional, which
        // differs from every id and is therefore overwritten.
        if (stored != userId)
            prefs.setString(key, *userId);
    } catch (...) {
        appLog(QStringLiteral("[cacheBootScope] could not mirror scope: ")
               + describeException(std::current_exception()));
    }
}

// The callback keeps a reference to prefs, so the store has to outlive the cache's use of it.
void installScopeMirror(PreferenceStore &prefs, storage::EntityCache &cache)
{
    cache.setScopeChangedCallback(
        [&prefs](const std::optional<QString> &userId) { mirrorCacheScope(prefs, userId); });
}

bool restoreCacheScope(storage::EntityCache &cache, PreferenceStore &prefs)
{
    const std::optional<QString> id = toolkit::prefs::ignoringMistyped(
        [&prefs] { return prefs.getString(QString::fromLatin1(kLastActiveUserKey)); });
    // An empty id counts as no user, and the cache is left as it was.
    if (!id || id->isEmpty())
        return false;
    cache.setScope(*id);
    if (cache.userScope())
        return true;
    // The cache refused the id (not letters, digits, "_" and "-"): forget it.
    mirrorCacheScope(prefs, std::nullopt);
    return false;
}

QCoro::Task<> sweepRetiredPreferences(PreferenceStore &prefs)
{
    try {
        QStringList retired;
        for (const QString &key : prefs.keys())
            for (const QString &prefix : retiredPreferencePrefixes())
                if (key.startsWith(prefix)) {
                    // Names are gathered first and removed in a second loop, so the store does not
                    // change while its keys are walked. The break keeps a key that matches two
                    // prefixes from being listed twice.
                    retired << key;
                    break;
                }
        if (retired.isEmpty())
            co_return;
        for (const QString &key : std::as_const(retired))
            prefs.remove(key);
        appLog(QStringLiteral("[Preferences] removed %1 retired key(s)").arg(retired.size()));
    } catch (...) {
        appLog(QStringLiteral("[Preferences] retired-key sweep failed: ")
               + describeException(std::current_exception()));
    }
}

// Passes the same argument that bootMainWindow looks for, which is how a start at log-in is told
// from one by hand.
void setUpLaunchAtStartup(platform::LaunchAtStartup &launch, const QString &programPath)
{
    launch.setup(QStringLiteral("Varnoset"), programPath,
                 QStringList{QString::fromLatin1(kAutostartArgument)});
}

QCoro::Task<> applyInstallerAutostart(PreferenceStore &prefs, platform::LaunchAtStartup &launch,
                                      QString programFolder)
{
    try {
        // For the program folder "/opt/app" this is "/opt/app/install-autostart.flag".
        const QString marker = QDir(programFolder).filePath(QString::fromLatin1(kInstallerMarker));
        if (!QFileInfo::exists(marker))
            co_return;
        // Deleted first: a marker that stays would switch launch at start-up on again at every
        // start, over whatever the user chose since. A failure after the deletion is not retried.
        QFile file(marker);
        // A marker that cannot be deleted ends in the catch below with nothing enabled, and is met
        // again at the next start.
        if (!file.remove())
            throw std::runtime_error(QStringLiteral("cannot delete %1: %2")
                                         .arg(marker, file.errorString())
                                         .toStdString());
        // Enabled before the setting is written, so a failure here does not leave a setting that
        // claims it is on.
        launch.enable();
        prefs.setBool(QString::fromLatin1(kLaunchAtStartupKey), true);
        appLog(QStringLiteral("[BOOT] applied installer launch-at-startup"));
    } catch (...) {
        appLog(QStringLiteral("[BOOT] installer autostart marker failed: ")
               + describeException(std::current_exception()));
    }
}

// A substring match, so text around the message does not matter, but its wording and case do.
bool isStuckKeyAssertion(const QString &errorText)
{
    return errorText.contains(QLatin1String(
        "KeyDownEvent is dispatched, but the state shows that the physical key is already pressed"));
}

void installKeyboardAssertionFilter()
{
    // The current handler is taken before it is replaced, as errors other than the stuck key still
    // go to it. Without one, the log line is written here. Each further call would wrap the filter
    // once more.
    toolkit::async::UncaughtErrorHandler kept = toolkit::async::uncaughtErrorHandler();
    toolkit::async::setUncaughtErrorHandler(
        [kept = std::move(kept)](const toolkit::async::ErrorDetails &details) {
            if (isStuckKeyAssertion(details.error))
                return;
            if (kept)
                kept(details);
            else if (!details.logLine.isEmpty())
                appLog(details.logLine);
        });
}

} // namespace boot
