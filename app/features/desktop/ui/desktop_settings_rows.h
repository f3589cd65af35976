#pragma once
// The rows of the "Quick capture" group of "/settings": the tray icon and launch-at-startup
// switches, what closing the window does now, and the two global shortcuts with their presets,
// each saying whether the system gave it to us. Each row shows its unit; they rebuild whenever
// the system takes or refuses a shortcut.

#include "app/components/settings/ui/settings_rows.h"
#include "app/features/desktop/state/hotkey_preset.h"
#include "toolkit/state/state.h"

#include <QList>
#include <QObject>

#include <functional>

namespace menus {
class DropdownBox;
}

namespace desktop {

inline constexpr char kShortcutNotActive[] = "Not active, another app may be using this shortcut.";

// Closing hides to the tray, where the icon brings the window back.
inline constexpr char kTrayCloseHint[] =
    "Closing the window minimizes to the system tray, where Varnoset keeps delivering reminders. Use Quit from the "
    "tray menu to fully exit, new reminders won't fire until you reopen it.";
// Closing quits: with the tray off, or no icon this desktop shows.
inline constexpr char kWindowCloseQuits[] =
    "Closing the window quits Varnoset. Reminders stop until you open it again.";

// What the close button does now, in small muted type after an information icon.
class TrayCloseHint final : public settings::SettingsNote {
public:
    explicit TrayCloseHint(toolkit::state::Container &container, QWidget *parent = nullptr);

private:
    toolkit::state::Watch m_watch;
};

// A shortcut's presets in a drop-down of bold monospace labels, fainter while the system does
// not hold the shortcut, whose subtitle then says so. A choice goes to `chosen` (the feedback
// given); the row shows what it is given back.
class ShortcutPresetRow final : public settings::SettingsControlRow {
public:
    ShortcutPresetRow(const QString &name, const QString &boxName, const QString &title, const QString &description,
                      QList<HotkeyPreset> presets, std::function<void(HotkeyPreset)> chosen,
                      QWidget *parent = nullptr);

    void showPreset(const HotkeyPreset &current, bool active);
    [[nodiscard]] menus::DropdownBox *box() const { return m_box; }

private:
    QString m_description;
    QList<HotkeyPreset> m_presets;
    menus::DropdownBox *m_box = nullptr;
};

// Builds the rows and keeps them showing their units; it goes with the first row.
class DesktopSettingsRows final : public QObject {
public:
    explicit DesktopSettingsRows(toolkit::state::Container &container);
    [[nodiscard]] const QList<QWidget *> &rows() const { return m_rows; }

private:
    toolkit::state::Container &m_container;
    QList<QWidget *> m_rows;
    settings::SettingsSwitchRow *m_tray = nullptr;
    settings::SettingsSwitchRow *m_launch = nullptr;
    ShortcutPresetRow *m_scratchPad = nullptr;
    ShortcutPresetRow *m_createTask = nullptr;
    toolkit::state::Watch m_watch;
};

[[nodiscard]] QList<QWidget *> desktopSettingsRows(toolkit::state::Container &container);

} // namespace desktop
