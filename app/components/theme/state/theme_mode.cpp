/*
 * Settles which brightness is drawn: an explicit mode wins, and the system mode passes the
 * desktop's brightness through.
 */
#include "app/components/theme/state/theme_mode.h"

namespace theme {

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
    // HSL lightness of the active window colour; exactly 0.5 counts as light.
    return palette.color(QPalette::Active, QPalette::Window).lightnessF() < 0.5 ? Brightness::dark
                                                                                : Brightness::light;
}

} // namespace theme
