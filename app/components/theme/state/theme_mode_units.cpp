/*
 * Supplies the chosen theme mode and the desktop's brightness as kept units, and converts the mode
 * to and from its stored text. The brightness notifier takes one palette reading, then follows the
 * colour scheme source, falling back to that reading whenever the source has no preference. Both
 * codec readers go through one parser, so the local mirror and the server value are understood
 * alike.
 */
#include "app/components/theme/state/theme_mode_units.h"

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

ThemeMode themeModeFromStored(const std::optional<QString> &text)
{
    // An empty optional equals neither text and so ends as system. The match is exact: "Dark" is
    // system too.
    if (text == QStringLiteral("light"))
        return ThemeMode::light;
    if (text == QStringLiteral("dark"))
        return ThemeMode::dark;
    return ThemeMode::system;
}

ThemeMode ThemeModeCodec::readMirror(toolkit::prefs::PreferenceStore *store, const QString &key,
                                     const ThemeMode &fallback)
{
    // The fallback goes in as text and comes back through the parser. Stored text that is unknown
    // gives system, even when the fallback is dark.
    return themeModeFromStored(preferences::readString(store, key, themeModeText(fallback)));
}

ThemeMode ThemeModeCodec::fromServer(const toolkit::json::Json *value, const ThemeMode &fallback)
{
    return themeModeFromStored(preferences::TextCodec::fromServer(value, themeModeText(fallback)));
}

QString themeModeText(ThemeMode mode)
{
    // These texts are what the mirror and the server keep, so they must stay the ones
    // themeModeFromStored recognises.
    return mode == ThemeMode::light  ? QStringLiteral("light")
           : mode == ThemeMode::dark ? QStringLiteral("dark")
                                     : QStringLiteral("system");
}

Brightness SystemBrightnessNotifier::build()
{
    // A rebuild may watch a different source, so the subscription to the earlier one ends first.
    m_changes.cancel();
    // The listener captures this, so it must not outlive the notifier's state.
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
    // No stated preference means the palette reading; light only covers a call made before build()
    // has taken one.
    if (!dark)
        return m_paletteReading.value_or(Brightness::light);
    return *dark ? Brightness::dark : Brightness::light;
}

} // namespace theme
