#pragma once
// The notification section of "/settings": the permission banner first, then the switches and
// choices of task, deadline, overdue, sound and calendar-event reminders. Each row shows its
// setting's unit and changes it through the unit, which puts a refused change back and offers
// Retry.

#include "toolkit/async/lifetime.h"
#include "toolkit/state/state.h"

#include <QWidget>

#include <functional>

namespace settings {
class SettingsSwitchRow;
}

class QVBoxLayout;

namespace reminders {

class ReminderOptionChips;
class ReminderTimeChipRow;

inline constexpr char kTooManyDeadlineDays[] = "Choose up to 4 reminder days.";
inline constexpr char kRemindersRunNote[] =
    "Reminders on Windows only fire while Varnoset has run since the last reboot. Open the app once after "
    "restart to re-register.";

class NotificationSettingsSection final : public QWidget {
public:
    explicit NotificationSettingsSection(toolkit::state::Container &container, QWidget *parent = nullptr);

private:
    settings::SettingsSwitchRow *addSwitchRow(const QString &name, const QString &title, const QString &subtitle,
                                              std::function<void(bool)> changed);
    void addDivider();
    void rebuildDefaultOffsets();
    void rebuildDeadlineDays();
    void rebuildDeadlineTime();
    void rebuildEventOffset();
    void toggleDeadlineDay(qint64 day);
    void pickDeadlineTime();
    void showEventRows(bool connected);

    toolkit::state::Container &m_container;
    QVBoxLayout *m_column = nullptr;
    settings::SettingsSwitchRow *m_taskReminders = nullptr;
    settings::SettingsSwitchRow *m_deadlineReminders = nullptr;
    settings::SettingsSwitchRow *m_overdueAlerts = nullptr;
    settings::SettingsSwitchRow *m_completionSounds = nullptr;
    settings::SettingsSwitchRow *m_eventReminders = nullptr;
    ReminderOptionChips *m_defaultOffsets = nullptr;
    ReminderOptionChips *m_deadlineDays = nullptr;
    ReminderOptionChips *m_eventOffset = nullptr;
    ReminderTimeChipRow *m_deadlineTime = nullptr;
    QList<QWidget *> m_eventRows;
    toolkit::async::Lifetime m_lifetime;
    toolkit::state::Watch m_watch;
};

// Registers the section with the settings page.
void registerNotificationSettingsSection();

} // namespace reminders
