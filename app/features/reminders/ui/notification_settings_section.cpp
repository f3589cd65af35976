/*
 * Builds the notification rows and ties them to the state container in both directions. A tap goes
 * to a unit's notifier in a detached task, and the watches set up at the end of the constructor
 * carry the unit's value back to the row. The deadline switch, day chips and time chip share one
 * record, so each edits a freshly read copy and names the one field it changed. Chip rows depend
 * on a choice as well as an on/off switch, so the rebuild methods read both again when either
 * changes.
 */
#include "app/features/reminders/ui/notification_settings_section.h"

#include "app/components/controls/ui/choice_chip.h"
#include "app/components/feedback/state/toast_notices.h"
#include "app/components/settings/ui/settings_group_card.h"
#include "app/components/settings/ui/settings_rows.h"
#include "app/features/calendar/calendar_module.h"
#include "app/features/desktop/desktop_module.h"
#include "app/features/reminders/state/deadline_reminder_settings.h"
#include "app/features/reminders/state/reminder_passes.h"
#include "app/features/reminders/ui/notification_permission_banner.h"
#include "app/features/reminders/ui/reminder_option_chips.h"
#include "app/features/reminders/ui/reminder_time_chip.h"
#include "app/features/reminders/ui/reminders_run_note.h"
#include "app/features/tasks/tasks_module.h"
#include "app/shell/settings_host/settings_host.h"
#include "toolkit/async/detached.h"

#include <algorithm>

namespace reminders {

namespace ts = toolkit::state;

namespace {

// One choice at compile time: the number a tap reports and the text on its chip. The table decides
// what the number measures, minutes for offsets or days for deadlines.
struct Option {
    qint64 value;
    const char *label;
};
// Minutes before the due time; 1440 is 24 * 60, hence "1 day".
constexpr Option kDefaultOffsetOptions[] = {{15, "15m"}, {30, "30m"}, {60, "1h"}, {1440, "1 day"}};
// Whole days before the deadline, 0 being the day itself. Five are offered but toggleDeadlineDay
// admits four, so the limit can be reached from these chips alone.
constexpr Option kDeadlineDayOptions[] = {
    {0, "Day of"}, {1, "1 day before"}, {2, "2 days"}, {3, "3 days"}, {7, "1 week"}};
// Minutes before the start. Here 0 is a real choice, not the absence of one.
constexpr Option kEventOffsetOptions[] = {{0, "At start"}, {5, "5m"},   {10, "10m"},
                                          {15, "15m"},     {30, "30m"}, {60, "1h"}};
// The array length is deduced, so a table can grow without a count to keep in step. Labels must
// stay within Latin-1 because of the conversion used.
template<std::size_t N>
ReminderOptionChips::Options optionsOf(const Option (&options)[N])
{
    ReminderOptionChips::Options list;
    for (const Option &o : options)
        list.append({o.value, QString::fromLatin1(o.label)});
    return list;
}

// Starts the notifier's set without waiting for its outcome; the name goes with the detached task.
template<class Notifier, class Value>
void runSet(Notifier &notifier, Value value, const char *name)
{
    toolkit::async::runDetached(notifier.set(std::move(value)), QString::fromLatin1(name));
}

} // namespace

// Creates the rows first and registers the watches last, because the watch callbacks use the row
// members and would meet null pointers if one ran earlier. The order of m_rows is the order of
// display.
NotificationSettingsRows::NotificationSettingsRows(ts::Container &container)
    : m_container(container), m_watch(container)
{
    // Being first, this row also becomes the parent of this object further down, so putting
    // another row ahead of it moves that ownership.
    m_rows.append(new NotificationPermissionBanner(container));

    m_taskReminders = addSwitchRow(QStringLiteral("taskRemindersRow"), QStringLiteral("Task reminders"),
                                   QStringLiteral("Notify before tasks are due."), [this](bool on) {
                                       runSet(m_container.notifier(tasks::taskReminderNotificationsProvider), on,
                                              "[TaskReminderNotifications] set");
                                   });
    m_defaultOffsets = new ReminderOptionChips(
        QStringLiteral("defaultRemindersRow"), QStringLiteral("Default reminders"),
        QStringLiteral("Timed tasks always notify at the set time, these add earlier reminders by default."),
        optionsOf(kDefaultOffsetOptions), [this](qint64 minutes) {
            // Toggles one offset in the current list: with {15, 60}, tapping 30 gives {15, 60,
            // 30}, sorted below to {15, 30, 60}, while tapping 15 gives {60}. Removing the last
            // one leaves an empty list, which is allowed.
            QList<qint64> offsets = m_container.read(tasks::defaultReminderOffsetsProvider);
            if (offsets.contains(minutes))
                offsets.removeAll(minutes);
            else
                offsets.append(minutes);
            // Ascending order makes the saved list independent of the order of taps.
            std::sort(offsets.begin(), offsets.end());
            runSet(m_container.notifier(tasks::defaultReminderOffsetsProvider), offsets,
                   "[DefaultReminderOffsets] set");
        });
    m_rows.append(m_defaultOffsets);
    m_deadlineReminders = addSwitchRow(
        QStringLiteral("deadlineRemindersRow"), QStringLiteral("Deadline reminders"),
        QStringLiteral("Notify ahead of a deadline, and the morning after one is missed."), [this](bool on) {
            // Read at the moment of the tap, not captured earlier, so the days and time chosen
            // since then stay in the copy.
            DeadlineReminderSettings next = m_container.read(deadlineReminderSettingsProvider);
            next.notify = on;
            // The notifier gets the whole new record and, beside it, an object holding just the
            // field that changed.
            toolkit::json::Json changes = toolkit::json::Json::object();
            changes["notify_deadline_reminders"] = on;
            toolkit::async::runDetached(
                m_container.notifier(deadlineReminderSettingsProvider).set(next, std::move(changes)),
                QStringLiteral("[DeadlineReminderSettings] set"));
        });
    m_deadlineDays = new ReminderOptionChips(
        QStringLiteral("deadlineDaysRow"), QStringLiteral("Deadline reminder days"),
        QStringLiteral("Which days to notify, ahead of each deadline."), optionsOf(kDeadlineDayOptions),
        [this](qint64 day) { toggleDeadlineDay(day); });
    m_rows.append(m_deadlineDays);
    m_deadlineTime = new ReminderTimeChip([this](ReminderTimeChip::Time time) {
        DeadlineReminderSettings next = m_container.read(deadlineReminderSettingsProvider);
        // The chip has its own time type, so hour and minute are carried over one by one.
        next.time = TimeOfDay{time.hour, time.minute};
        toolkit::json::Json changes = toolkit::json::Json::object();
        changes["deadline_reminder_time"] = formatTimeOfDayHms(next.time).toStdString();
        toolkit::async::runDetached(
            m_container.notifier(deadlineReminderSettingsProvider).set(next, std::move(changes)),
            QStringLiteral("[DeadlineReminderSettings] time"));
    });
    // The chip sits inside a general control row. Both pointers are kept because the chip and the
    // row's title are updated separately.
    m_deadlineTimeRow = new settings::SettingsControlRow(QStringLiteral("deadlineReminderTime"),
                                                         QStringLiteral("Deadline reminder time"),
                                                         QStringLiteral("When deadline reminders arrive."),
                                                         m_deadlineTime);
    m_rows.append(m_deadlineTimeRow);
    m_overdueAlerts = addSwitchRow(QStringLiteral("overdueAlertsRow"), QStringLiteral("Overdue alerts"),
                                   QStringLiteral("Alert when tasks become overdue."), [this](bool on) {
                                       runSet(m_container.notifier(overdueTaskAlertsProvider), on,
                                              "[OverdueTaskAlerts] set");
                                   });
    m_completionSounds = addSwitchRow(QStringLiteral("completionSoundsRow"), QStringLiteral("Completion sounds"),
                                      QStringLiteral("Play a sound when you check something off."), [this](bool on) {
                                          runSet(m_container.notifier(desktop::completionSoundsProvider), on,
                                                 "[CompletionSounds] set");
                                      });
    m_eventReminders = addSwitchRow(QStringLiteral("eventRemindersRow"), QStringLiteral("Event reminders"),
                                    QStringLiteral("Notify before calendar events start."), [this](bool on) {
                                        runSet(m_container.notifier(eventReminderNotificationsProvider), on,
                                               "[EventReminderNotifications] set");
                                    });
    // A single value, not a list: a tap replaces the previous offset, and tapping the chosen chip
    // sets the same value again, so the choice can't be emptied here.
    m_eventOffset = new ReminderOptionChips(
        QStringLiteral("eventOffsetRow"), QStringLiteral("Remind me before"),
        QStringLiteral("How far ahead of an event to notify."), optionsOf(kEventOffsetOptions),
        [this](qint64 minutes) {
            runSet(m_container.notifier(eventReminderOffsetProvider), minutes, "[EventReminderOffset] set");
        });
    m_rows.append(m_eventOffset);
    m_rows.append(new RemindersRunNote);
    // Makes the first row the owner: Qt deletes this object, and its watches with it, when that
    // row is destroyed. The other rows must not be used through m_rows after they are gone, as the
    // list holds plain pointers.
    setParent(m_rows.first());

    // This switch also decides whether the default offset chips take taps, so they are refreshed
    // with it.
    m_watch.on(tasks::taskReminderNotificationsProvider, [this](const bool &on) {
        m_taskReminders->show(on);
        rebuildDefaultOffsets();
    });
    m_watch.on(tasks::defaultReminderOffsetsProvider, [this](const QList<qint64> &) { rebuildDefaultOffsets(); });
    // One record feeds three rows, so a change to any field refreshes all of them.
    m_watch.on(deadlineReminderSettingsProvider, [this](const DeadlineReminderSettings &record) {
        m_deadlineReminders->show(record.notify);
        rebuildDeadlineDays();
        rebuildDeadlineTime();
    });
    m_watch.on(overdueTaskAlertsProvider, [this](const bool &on) { m_overdueAlerts->show(on); });
    m_watch.on(desktop::completionSoundsProvider, [this](const bool &on) { m_completionSounds->show(on); });
    m_watch.on(eventReminderNotificationsProvider, [this](const bool &on) {
        m_eventReminders->show(on);
        rebuildEventOffset();
    });
    m_watch.on(eventReminderOffsetProvider, [this](const qint64 &) { rebuildEventOffset(); });
    // Loading or failed counts as not connected.
    m_watch.on(calendar::googleCalendarConnectedProvider, [this](const ts::AsyncValue<bool> &connected) {
        // The order of the test matters: value() is asked for only once isData() has held.
        showEventRows(connected.isData() && connected.value());
    });
}

// Creates and appends in one step, so the order of calls in the constructor places the row. The
// returned pointer is for later show calls.
settings::SettingsSwitchRow *NotificationSettingsRows::addSwitchRow(const QString &name, const QString &title,
                                                                    const QString &subtitle,
                                                                    std::function<void(bool)> changed)
{
    auto *row = new settings::SettingsSwitchRow(name, title, subtitle, std::move(changed));
    m_rows.append(row);
    return row;
}

// Runs from two watches, so it reads both units itself and need not know which one changed.
void NotificationSettingsRows::rebuildDefaultOffsets()
{
    const QList<qint64> offsets = m_container.read(tasks::defaultReminderOffsetsProvider);
    // Off, the chips keep showing the choice but take no taps.
    const bool on = m_container.read(tasks::taskReminderNotificationsProvider);
    // Capturing the local list by reference is fine because show calls the test before it returns
    // and does not keep it.
    m_defaultOffsets->show([&offsets](qint64 minutes) { return offsets.contains(minutes); }, on);
}

// A stored day with no matching chip selects nothing: {0, 5} would light just "Day of".
void NotificationSettingsRows::rebuildDeadlineDays()
{
    const DeadlineReminderSettings record = m_container.read(deadlineReminderSettingsProvider);
    m_deadlineDays->show([&record](qint64 day) { return record.daysBefore.contains(day); }, record.notify);
}

// showTime handles only the chip, so the title of the surrounding row has to be dimmed as well.
void NotificationSettingsRows::rebuildDeadlineTime()
{
    const DeadlineReminderSettings record = m_container.read(deadlineReminderSettingsProvider);
    m_deadlineTime->showTime({record.time.hour, record.time.minute}, record.notify);
    m_deadlineTimeRow->setTitleEnabled(record.notify);
}

// Compares for equality, so at most one chip is lit; a stored offset of 20, which has no chip,
// lights none.
void NotificationSettingsRows::rebuildEventOffset()
{
    const qint64 chosen = m_container.read(eventReminderOffsetProvider);
    m_eventOffset->show([chosen](qint64 minutes) { return minutes == chosen; },
                        m_container.read(eventReminderNotificationsProvider));
}

// Adds or removes one day within the limit of four. With {0, 1, 2, 3}, tapping 7 shows the toast
// and leaves the record alone; tapping 3 removes it, and then 7 fits.
void NotificationSettingsRows::toggleDeadlineDay(qint64 day)
{
    DeadlineReminderSettings next = m_container.read(deadlineReminderSettingsProvider);
    // Removal is tried before the limit is checked, otherwise a full selection could not be
    // reduced.
    if (next.daysBefore.contains(day)) {
        next.daysBefore.removeAll(day);
    } else if (next.daysBefore.size() >= 4) {
        feedback::showToast(m_container, QString::fromLatin1(kTooManyDeadlineDays), feedback::ToastTone::warning);
        return;
    } else {
        next.daysBefore.append(day);
    }
    // Normalized before the JSON is built, so the record and the change carry the same list.
    next.daysBefore = normalizeDaysBefore(next.daysBefore);
    // Starts as an explicit array, so removing the last day sends an empty list and not a null.
    toolkit::json::Json days = toolkit::json::Json::array();
    for (const qint64 d : next.daysBefore)
        days.push_back(d);
    toolkit::json::Json changes = toolkit::json::Json::object();
    changes["deadline_reminder_days_before"] = std::move(days);
    toolkit::async::runDetached(m_container.notifier(deadlineReminderSettingsProvider).set(next, std::move(changes)),
                                QStringLiteral("[DeadlineReminderSettings] set"));
}

// Changes visibility alone; the event settings keep their values while the calendar is
// disconnected.
void NotificationSettingsRows::showEventRows(bool connected)
{
    settings::setRowShown(m_eventReminders, connected);
    settings::setRowShown(m_eventOffset, connected);
}

// The keeper needs no owner here because its constructor parents it to the first row. The list is
// returned by value, so it does not depend on the keeper. Each call builds a separate set of rows,
// which the caller has to place under a parent.
QList<QWidget *> notificationSettingsRows(ts::Container &container)
{
    return (new NotificationSettingsRows(container))->rows();
}

// Registers the building function, not finished rows, since a container is needed to make them.
void registerNotificationSettingsSection()
{
    settings::addSettingsBlock({settings::SettingsSlot::notifications, 0, notificationSettingsRows});
}

} // namespace reminders
