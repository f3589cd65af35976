#pragma once
// The "Quick capture" section of "/settings": the tray icon and launch-at-startup switches, each
// showing its unit, and what closing the window does.

#include "toolkit/state/state.h"

#include <QWidget>

namespace settings {

class SettingsSwitchRow;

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
    toolkit::state::Watch m_watch;
};

} // namespace settings
