#pragma once
// The theme mode and the desktop's scheme as units. The mode "system" follows what the desktop
// portal says (the same reader the host window's frame follows), and where the portal says
// nothing, the application palette as the platform set it before ours was applied.

#include "app/components/theme/state/theme_mode.h"

#include "toolkit/async/stream.h"
#include "toolkit/desktop/color_scheme.h"
#include "toolkit/state/units.h"

#include <QCoroTask>

#include <memory>
#include <optional>

namespace theme {

// The reader of the desktop's scheme: the portal's (tests override it).
extern const toolkit::state::ComputedUnit<std::shared_ptr<toolkit::desktop::ColorSchemeSource>>
    colorSchemeSourceProvider;

class SystemBrightnessNotifier final : public toolkit::state::Notifier<Brightness> {
protected:
    Brightness build() override;

private:
    [[nodiscard]] Brightness from(std::optional<bool> dark) const;

    std::optional<Brightness> m_paletteReading;
    toolkit::async::StreamSubscription m_changes;
};

extern const toolkit::state::NotifierUnit<SystemBrightnessNotifier> systemBrightnessProvider;

// Stored under "theme_mode": "light", "dark", anything else is system.
class ThemeModeNotifier final : public toolkit::state::Notifier<ThemeMode> {
public:
    // Applies and stores the mode on this device only.
    void set(ThemeMode mode);
    // The user's choice: applied at once and, when signed in, kept on the server; a refusal
    // takes the previous mode back and offers Retry.
    QCoro::Task<> setMode(ThemeMode mode);

protected:
    ThemeMode build() override;
};

[[nodiscard]] ThemeMode themeModeFromStored(const std::optional<QString> &text);
[[nodiscard]] QString themeModeText(ThemeMode mode);

extern const toolkit::state::NotifierUnit<ThemeModeNotifier> themeModeProvider;

} // namespace theme
