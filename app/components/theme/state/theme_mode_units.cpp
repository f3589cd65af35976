#include "app/components/theme/state/theme_mode_units.h"

#include "app/core/sync/sync_service_units.h"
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

void ThemeModeNotifier::set(ThemeMode mode)
{
    setState(mode);
    try {
        if (const auto store = ref().read(core::sync::sharedPreferencesProvider)) {
            const QString text = mode == ThemeMode::light  ? QStringLiteral("light")
                                 : mode == ThemeMode::dark ? QStringLiteral("dark")
                                                           : QStringLiteral("system");
            store->setString(kThemeModeKey, text);
        }
    } catch (const std::exception &error) {
        appLog(QStringLiteral("[Theme] Could not store the theme mode (continuing): ")
               + QString::fromUtf8(error.what()));
    }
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
