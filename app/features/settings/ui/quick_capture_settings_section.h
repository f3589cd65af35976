#pragma once
// The "Quick capture" section of "/settings": the tray icon and launch-at-startup switches, each
// showing its unit, what closing the window does, and the two global shortcuts with their presets,
// each saying whether the system gave it to us.

#include "toolkit/state/state.h"

#include <QWidget>

class QComboBox;

namespace settings {

class SettingsControlRow;
class SettingsSwitchRow;

inline constexpr char kShortcutNotActive[] = "Not active, another app may be using this shortcut.";

inline constexpr char kTrayCloseHint[] =
    "Closing the window minimizes to the system tray, where Varnoset keeps delivering reminders. Use Quit from the "
    "tray menu to fully exit, new reminders won't fire until you reopen it.";

class QuickCaptureSettingsSection final : public QWidget {
public:
    explicit QuickCaptureSettingsSection(toolkit::state::Container &container, QWidget *parent = nullptr);

private:
    toolkit::state::Container &m_container;
    SettingsSwitchRow *m_tray = nullptr;
    SettingsSwitchRow *m_launch = nullptr;
    SettingsControlRow *m_scratchPad = nullptr;
    SettingsControlRow *m_createTask = nullptr;
    toolkit::state::Watch m_watch;
};

} // namespace settings
