#pragma once
// The theme mode and the desktop's scheme as units. The mode "system" follows what the desktop
// portal says (the same reader the host window's frame follows), and where the portal says
// nothing, the application palette as the platform set it before ours was applied.

#include "app/components/preferences/state/mirrored_setting.h"
#include "app/components/theme/state/theme_mode.h"

#include "toolkit/async/stream.h"
#include "toolkit/desktop/color_scheme.h"
#include "toolkit/state/units.h"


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

[[nodiscard]] ThemeMode themeModeFromStored(const std::optional<QString> &text);
[[nodiscard]] QString themeModeText(ThemeMode mode);

// "light", "dark"; any other text is system.
struct ThemeModeCodec {
    using Value = ThemeMode;
    static Value readMirror(toolkit::prefs::PreferenceStore *store, const QString &key, const Value &fallback);
    static void writeMirror(toolkit::prefs::PreferenceStore &store, const QString &key, const Value &value)
    {
        store.setString(key, themeModeText(value));
    }
    static Value fromServer(const toolkit::json::Json *value, const Value &fallback);
    static toolkit::json::Json toServer(const Value &value) { return toolkit::json::Json(themeModeText(value).toStdString()); }
};

// The user's mode: applied at once and kept on the server; a refusal takes the previous mode back
// and offers Retry. The root screen tree watches it.
struct ThemeModeRow {
    using Codec = ThemeModeCodec;
    static constexpr const char *kLocalKey = "theme_mode";
    static constexpr const char *kServerKey = "theme_mode";
    static constexpr const char *kTag = "ThemeNotifier";
    static constexpr const char *kRevertLine = "[ThemeNotifier] Cache write failed: ";
    static constexpr auto kBuild = preferences::SettingBuild::common;
    static constexpr auto kLoad = preferences::SettingLoad::standard;
    static constexpr auto kSet = preferences::SettingSet::reverting;
    static ThemeMode defaultValue() { return ThemeMode::system; }
};
using ThemeModeNotifier = preferences::MirroredSetting<ThemeModeRow>;

extern const toolkit::state::NotifierUnit<ThemeModeNotifier> themeModeProvider;

} // namespace theme
