#pragma once
// The "Daily note" section of "/settings": the switch of daily notes (turned on, the journal
// area is made; refused, the switch goes back with Retry).

#include "toolkit/state/state.h"

#include <QWidget>

namespace settings {

class SettingsSwitchRow;

class DailyNoteSettingsSection final : public QWidget {
public:
    explicit DailyNoteSettingsSection(toolkit::state::Container &container, QWidget *parent = nullptr);

private:
    toolkit::state::Container &m_container;
    SettingsSwitchRow *m_row = nullptr;
    toolkit::state::Watch m_watch;
};

} // namespace settings
