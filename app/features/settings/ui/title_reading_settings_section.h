#pragma once
// The "Regional" section of "/settings": the device's time zone, and how a typed task title is
// read: the switch of title reading and, while it is on, the time each time-of-day word stands
// for, day-first dates and the last day of the week. Each row shows its unit.

#include "toolkit/async/lifetime.h"
#include "toolkit/state/state.h"

#include <QList>
#include <QWidget>

namespace controls {
class ChoiceChip;
}
namespace theme {
class TextLabel;
}

namespace settings {

class SettingsControlRow;
class SettingsSwitchRow;
class SettingsTile;

class TitleReadingSettingsSection final : public QWidget {
public:
    explicit TitleReadingSettingsSection(toolkit::state::Container &container, QWidget *parent = nullptr);

private:
    void pickTime(int word);

    toolkit::state::Container &m_container;
    theme::TextLabel *m_timezone = nullptr;
    SettingsSwitchRow *m_enabled = nullptr;
    QWidget *m_details = nullptr;
    QList<SettingsTile *> m_times;
    SettingsSwitchRow *m_dayFirst = nullptr;
    QList<controls::ChoiceChip *> m_weekEnds;
    toolkit::async::Lifetime m_lifetime;
    toolkit::state::Watch m_watch;
};

} // namespace settings
