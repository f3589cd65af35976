#pragma once
// Chooses light or dark from the theme mode and the desktop's scheme (both units of the
// window's container), and applies the choice to the whole application.

#include "app/components/theme/state/theme_mode_units.h"
#include "app/components/theme/ui/theme.h"

#include "toolkit/state/watch.h"

#include <QObject>

#include <optional>

namespace theme {

[[nodiscard]] const Theme &themeFor(Brightness brightness);

class ThemeController final : public QObject {
    Q_OBJECT
public:
    // Reads the desktop's scheme before anything of ours is applied, then applies at once.
    explicit ThemeController(toolkit::state::Container &container, QObject *parent = nullptr);

    void setMode(ThemeMode mode);
    [[nodiscard]] ThemeMode mode() const { return m_mode; }
    [[nodiscard]] Brightness systemBrightness() const { return m_system; }
    [[nodiscard]] Brightness brightness() const { return resolveBrightness(m_mode, m_system); }
    [[nodiscard]] const Theme &theme() const { return themeFor(brightness()); }

signals:
    void themeChanged();

private:
    void apply();

    ThemeMode m_mode = ThemeMode::system;
    Brightness m_system = Brightness::light;
    std::optional<Brightness> m_applied;
    toolkit::state::Watch m_watch;
};

} // namespace theme
