#pragma once
// The rows of the notifications group of "/settings", on one untitled card: the permission
// banner first, then the switches and choices of task, deadline, overdue, sound and
// calendar-event reminders, and the note on when reminders arrive. Each row shows its setting's
// unit and changes it through the unit, which puts a refused change back and offers Retry.

#include "toolkit/async/lifetime.h"
#include "toolkit/state/state.h"

#include <QList>
#include <QObject>

#include <functional>

class QWidget;

namespace settings {
class SettingsControlRow;
class SettingsSwitchRow;
}

namespace reminders {

class ReminderOptionChips;
class ReminderTimeChip;

inline constexpr char kTooManyDeadlineDays[] = "Choose up to 4 reminder days.";

// Builds the rows and keeps them showing their units; it goes with the first row.
class NotificationSettingsRows final : public QObject {
public:
    explicit NotificationSettingsRows(toolkit::state::Container &container);

    // In order, each without a parent yet.
    [[nodiscard]] const QList<QWidget *> &rows() const { return m_rows; }

private:
    settings::SettingsSwitchRow *addSwitchRow(const QString &name, const QString &title, const QString &subtitle,
                                              std::function<void(bool)> changed);
    void rebuildDefaultOffsets();
    void rebuildDeadlineDays();
    void rebuildDeadlineTime();
    void rebuildEventOffset();
    void toggleDeadlineDay(qint64 day);
    void showEventRows(bool connected);

    toolkit::state::Container &m_container;
    QList<QWidget *> m_rows;
    settings::SettingsSwitchRow *m_taskReminders = nullptr;
    settings::SettingsSwitchRow *m_deadlineReminders = nullptr;
    settings::SettingsSwitchRow *m_overdueAlerts = nullptr;
    settings::SettingsSwitchRow *m_completionSounds = nullptr;
    settings::SettingsSwitchRow *m_eventReminders = nullptr;
    ReminderOptionChips *m_defaultOffsets = nullptr;
    ReminderOptionChips *m_deadlineDays = nullptr;
    ReminderOptionChips *m_eventOffset = nullptr;
    settings::SettingsControlRow *m_deadlineTimeRow = nullptr;
    ReminderTimeChip *m_deadlineTime = nullptr;
    toolkit::state::Watch m_watch;
};

// The rows, in order; their keeper is a child of the first.
[[nodiscard]] QList<QWidget *> notificationSettingsRows(toolkit::state::Container &container);

// Puts the rows in the notifications slot of the settings page.
void registerNotificationSettingsSection();

} // namespace reminders
