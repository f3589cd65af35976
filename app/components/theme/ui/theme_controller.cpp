/*
 * Watches the desktop's brightness and the chosen mode, resolves them to light or dark, and pushes
 * the matching theme into the application's style, palette, font and tooltips.
 */
#include "app/components/theme/ui/theme_controller.h"

#include "app/components/theme/ui/theme_style.h"
#include "toolkit/async/detached.h"

#include <QApplication>
#include <QToolTip>

namespace theme {

const Theme &themeFor(Brightness brightness)
{
    return brightness == Brightness::dark ? buildDarkTheme() : buildLightTheme();
}

ThemeController::ThemeController(toolkit::state::Container &container, QObject *parent)
    : QObject(parent), m_watch(container)
{
    // Each callback runs once at once; the first apply waits for both.
    m_watch.on(systemBrightnessProvider, [this](const Brightness &system) {
        m_system = system;
        if (m_watch.size() == 2)
            apply();
    });
    m_watch.on(themeModeProvider, [this](const ThemeMode &mode) {
        m_mode = mode;
        apply();
    });
}

void ThemeController::setMode(ThemeMode mode)
{
    // The mode member is left alone here; it changes when the provider calls back.
    toolkit::async::runDetached(m_watch.notifier(themeModeProvider).set(mode), QStringLiteral("[ThemeNotifier] set"));
}

void ThemeController::apply()
{
    const Brightness now = brightness();
    // A mode change that resolves to the same brightness stops here. The value starts empty, so
    // the first call passes.
    if (m_applied == now)
        return;
    m_applied = now;
    const Theme &t = themeFor(now);
    installThemeStyle();
    // Static themes live for the process; the no-op deleter keeps them.
    setApplicationTheme(std::shared_ptr<const Theme>(&t, [](const Theme *) {}));
    QApplication::setPalette(paletteFor(t));
    QApplication::setFont(t.text.bodyMedium.font());
    QToolTip::setPalette(toolTipPaletteFor(t));
    // Sent last, so listeners find the new theme, palette and font already in place.
    emit themeChanged();
}

} // namespace theme
