#include "app/components/theme/ui/theme_controller.h"

#include "app/components/theme/ui/theme_style.h"

#include <QApplication>
#include <QStyleHints>

namespace theme {

namespace {

Brightness readSystemBrightness()
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    switch (QGuiApplication::styleHints()->colorScheme()) {
    case Qt::ColorScheme::Dark:
        return Brightness::dark;
    case Qt::ColorScheme::Light:
        return Brightness::light;
    default:
        break;
    }
#endif
    return brightnessOfPalette(QGuiApplication::palette());
}

} // namespace

Brightness resolveBrightness(ThemeMode mode, Brightness system)
{
    switch (mode) {
    case ThemeMode::light:
        return Brightness::light;
    case ThemeMode::dark:
        return Brightness::dark;
    case ThemeMode::system:
        break;
    }
    return system;
}

Brightness brightnessOfPalette(const QPalette &palette)
{
    return palette.color(QPalette::Active, QPalette::Window).lightnessF() < 0.5 ? Brightness::dark
                                                                                : Brightness::light;
}

const Theme &themeFor(Brightness brightness)
{
    return brightness == Brightness::dark ? buildDarkTheme() : buildLightTheme();
}

ThemeController::ThemeController(ThemeMode mode, QObject *parent)
    : QObject(parent)
    , m_mode(mode)
    , m_system(readSystemBrightness())
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    connect(QGuiApplication::styleHints(), &QStyleHints::colorSchemeChanged, this,
            [this] { setSystemBrightness(readSystemBrightness()); });
#endif
    // Before 6.5 the scheme is only known through the palette, which ours masks once applied;
    // the reading taken above stands for the session.
    apply();
}

void ThemeController::setMode(ThemeMode mode)
{
    m_mode = mode;
    apply();
}

void ThemeController::setSystemBrightness(Brightness brightness)
{
    m_system = brightness;
    apply();
}

void ThemeController::apply()
{
    const Brightness now = brightness();
    if (m_applied == now)
        return;
    m_applied = now;
    const Theme &t = themeFor(now);
    installThemeStyle();
    // Static themes live for the process; the no-op deleter keeps them.
    setApplicationTheme(std::shared_ptr<const Theme>(&t, [](const Theme *) {}));
    QApplication::setPalette(paletteFor(t));
    QApplication::setFont(t.text.bodyMedium.font());
    if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance()))
        app->setStyleSheet(styleSheetFor(t));
    emit themeChanged();
}

} // namespace theme
