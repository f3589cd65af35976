#include "app/components/theme/state/theme_mode_units.h"

#include "app/components/feedback/state/toast_notices.h"
#include "app/core/api/api_client_units.h"
#include "app/core/api/api_error.h"
#include "app/core/sync/sync_service_units.h"
#include "toolkit/async/detached.h"
#include "toolkit/json/json.h"
#include "toolkit/log/log.h"

#include <QGuiApplication>

namespace theme {

namespace ts = toolkit::state;

const ts::ComputedUnit<std::shared_ptr<toolkit::desktop::ColorSchemeSource>> colorSchemeSourceProvider(
    QStringLiteral("colorSchemeSourceProvider"), ts::Life::Kept,
    [](ts::Ref) -> std::shared_ptr<toolkit::desktop::ColorSchemeSource> {
        return toolkit::desktop::portalColorScheme();
    });

const ts::NotifierUnit<SystemBrightnessNotifier> systemBrightnessProvider(
    QStringLiteral("systemBrightnessProvider"), ts::Life::Kept);

const ts::NotifierUnit<ThemeModeNotifier> themeModeProvider(QStringLiteral("themeModeProvider"),
                                                            ts::Life::Kept);

namespace {

const QString kThemeModeKey = QStringLiteral("theme_mode");

} // namespace

ThemeMode themeModeFromStored(const std::optional<QString> &text)
{
    if (text == QStringLiteral("light"))
        return ThemeMode::light;
    if (text == QStringLiteral("dark"))
        return ThemeMode::dark;
    return ThemeMode::system;
}

ThemeMode ThemeModeNotifier::build()
{
    try {
        if (const auto store = ref().watch(core::sync::sharedPreferencesProvider))
            return themeModeFromStored(
                toolkit::prefs::ignoringMistyped([&] { return store->getString(kThemeModeKey); }));
    } catch (const core::sync::ServiceNotReady &) {
    }
    return ThemeMode::system;
}

QString themeModeText(ThemeMode mode)
{
    return mode == ThemeMode::light  ? QStringLiteral("light")
           : mode == ThemeMode::dark ? QStringLiteral("dark")
                                     : QStringLiteral("system");
}

void ThemeModeNotifier::set(ThemeMode mode)
{
    setState(mode);
    try {
        if (const auto store = ref().read(core::sync::sharedPreferencesProvider))
            store->setString(kThemeModeKey, themeModeText(mode));
    } catch (const std::exception &error) {
        appLog(QStringLiteral("[Theme] Could not store the theme mode (continuing): ")
               + QString::fromUtf8(error.what()));
    }
}

QCoro::Task<> ThemeModeNotifier::setMode(ThemeMode mode)
{
    const auto guard = lifetime();
    const ThemeMode previous = state();
    set(mode);
    try {
        if (!ref().read(core::sync::signedInProvider))
            co_return;
        const std::shared_ptr<api::HttpClient> client = ref().read(api::apiClientProvider);
        if (!client)
            throw std::runtime_error("no HTTP client");
        toolkit::json::Json body = toolkit::json::Json::object();
        body[kThemeModeKey.toStdString()] = themeModeText(mode).toStdString();
        auto sending = api::guardApi(client->put(QStringLiteral("/users/me/preferences"), body));
        co_await std::move(sending);
        co_return;
    } catch (const std::exception &error) {
        // Queued for later: the server gets it then, so the choice stands.
        if (api::isOfflineQueuedError(error))
            co_return;
        appLog(QStringLiteral("[ThemeNotifier] Server sync failed, reverting: ") + QString::fromUtf8(error.what()));
    }
    if (!guard)
        co_return;
    set(previous);
    feedback::showSaveFailedToast(ref().notifier(feedback::currentToastProvider), [this, mode, guard] {
        if (guard)
            toolkit::async::runDetached(setMode(mode), QStringLiteral("[ThemeNotifier] retry"));
    });
}

Brightness SystemBrightnessNotifier::build()
{
    m_changes.cancel();
    ref().onDispose([this] { m_changes.cancel(); });
    // Taken once, at the first build: our own palette masks the platform's once applied.
    if (!m_paletteReading)
        m_paletteReading = brightnessOfPalette(QGuiApplication::palette());
    const std::shared_ptr<toolkit::desktop::ColorSchemeSource> source =
        ref().watch(colorSchemeSourceProvider);
    if (!source)
        return *m_paletteReading;
    m_changes = source->changes().listen([this](std::optional<bool> dark) { setState(from(dark)); });
    return from(source->prefersDark());
}

Brightness SystemBrightnessNotifier::from(std::optional<bool> dark) const
{
    if (!dark)
        return m_paletteReading.value_or(Brightness::light);
    return *dark ? Brightness::dark : Brightness::light;
}

} // namespace theme
