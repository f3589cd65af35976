#pragma once
// Chooses light or dark from the theme mode and the system's scheme, and applies the choice to the
// whole application.

#include "app/components/theme/ui/theme.h"

#include <QObject>
#include <QPalette>

namespace theme {

enum class ThemeMode { system, light, dark };

[[nodiscard]] Brightness resolveBrightness(ThemeMode mode, Brightness system);
// A dark window colour means a dark system scheme.
[[nodiscard]] Brightness brightnessOfPalette(const QPalette &palette);
[[nodiscard]] const Theme &themeFor(Brightness brightness);

class ThemeController final : public QObject {
    Q_OBJECT
public:
    // Reads the system scheme before anything of ours is applied.
    explicit ThemeController(ThemeMode mode = ThemeMode::system, QObject *parent = nullptr);

    void setMode(ThemeMode mode);
    [[nodiscard]] ThemeMode mode() const { return m_mode; }
    [[nodiscard]] Brightness systemBrightness() const { return m_system; }
    [[nodiscard]] Brightness brightness() const { return resolveBrightness(m_mode, m_system); }
    [[nodiscard]] const Theme &theme() const { return themeFor(brightness()); }

    // Called when the platform reports a new scheme.
    void setSystemBrightness(Brightness brightness);

signals:
    void themeChanged();

private:
    void apply();

    ThemeMode m_mode;
    Brightness m_system;
    std::optional<Brightness> m_applied;
};

} // namespace theme
