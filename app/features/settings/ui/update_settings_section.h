#pragma once
// The "Updates" section of "/settings": whether new versions download by themselves (this
// device's choice alone).

#include "toolkit/state/state.h"

#include <QWidget>

namespace settings {

class SettingsSwitchRow;

class UpdateSettingsSection final : public QWidget {
public:
    explicit UpdateSettingsSection(toolkit::state::Container &container, QWidget *parent = nullptr);

private:
    toolkit::state::Container &m_container;
    SettingsSwitchRow *m_auto = nullptr;
    toolkit::state::Watch m_watch;
};

} // namespace settings
