#pragma once
// The "Features" section of "/settings": the Rise, habit tracking, AI assistant and Looking Back
// switches, each showing its unit (a refused change goes back with Retry), and while the assistant
// is available the "AI privacy" group.

#include "toolkit/state/state.h"

#include <QWidget>

namespace settings {

class SettingsSwitchRow;

class FeatureSettingsSection final : public QWidget {
public:
    explicit FeatureSettingsSection(toolkit::state::Container &container, QWidget *parent = nullptr);

private:
    void setHabitTracking(bool on);

    toolkit::state::Container &m_container;
    SettingsSwitchRow *m_rise = nullptr;
    SettingsSwitchRow *m_habits = nullptr;
    SettingsSwitchRow *m_assistant = nullptr;
    SettingsSwitchRow *m_lookingBack = nullptr;
    QWidget *m_privacy = nullptr;
    toolkit::state::Watch m_watch;
};

} // namespace settings
