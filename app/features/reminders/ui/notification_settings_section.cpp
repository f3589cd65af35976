#include "app/features/reminders/ui/notification_settings_section.h"

#include "app/components/controls/ui/choice_chip.h"
#include "app/components/feedback/state/toast_notices.h"
#include "app/components/interaction/state/haptics.h"
#include "app/components/schedule/ui/time_dial.h"
#include "app/components/structure/ui/flow_layout.h"
#include "app/components/structure/ui/hairline_divider.h"
#include "app/components/theme/ui/text_label.h"
#include "app/features/calendar/calendar_module.h"
#include "app/features/desktop/desktop_module.h"
#include "app/features/reminders/state/deadline_reminder_settings.h"
#include "app/features/reminders/state/reminder_passes.h"
#include "app/features/reminders/ui/notification_permission_banner.h"
#include "app/features/settings/settings_module.h"
#include "app/features/tasks/tasks_module.h"
#include "toolkit/async/detached.h"

#include <QHBoxLayout>
#include <QLocale>
#include <QTime>
#include <QVBoxLayout>

#include <algorithm>

namespace reminders {

namespace ts = toolkit::state;

namespace {

struct Option {
    qint64 value;
    const char *label;
};
constexpr Option kDefaultOffsetOptions[] = {{15, "15m"}, {30, "30m"}, {60, "1h"}, {1440, "1 day"}};
constexpr Option kDeadlineDayOptions[] = {
    {0, "Day of"}, {1, "1 day before"}, {2, "2 days"}, {3, "3 days"}, {7, "1 week"}};
constexpr Option kEventOffsetOptions[] = {{0, "At start"}, {5, "5m"},   {10, "10m"},
                                          {15, "15m"},     {30, "30m"}, {60, "1h"}};
template<std::size_t N>
QList<std::pair<qint64, QString>> optionsOf(const Option (&options)[N])
{
    QList<std::pair<qint64, QString>> list;
    for (const Option &o : options)
        list.append({o.value, QString::fromLatin1(o.label)});
    return list;
}

constexpr char32_t kAlarmGlyph = 0xEE66; // alarm

template<class Notifier, class Value>
void runSet(Notifier &notifier, Value value, const char *name)
{
    toolkit::async::runDetached(notifier.set(std::move(value)), QString::fromLatin1(name));
}

} // namespace

// A row of choices as chips: selected as the owner says, each tap handed to the owner.
class ReminderOptionChips final : public QWidget {
public:
    ReminderOptionChips(const QString &name, const QString &title, const QString &subtitle,
                        QList<std::pair<qint64, QString>> options, std::function<void(qint64)> toggle,
                        QWidget *parent)
        : QWidget(parent), m_title(title), m_options(std::move(options)), m_toggle(std::move(toggle))
    {
        setObjectName(name);
        setMinimumHeight(48);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(12, 8, 12, 8);
        column->setSpacing(6);
        m_titleLabel = settings::addRowTexts(column, title, subtitle, this);
        auto *chips = new QWidget(this);
        auto *flow = new structure::FlowLayout(chips, 6, 6);
        for (const auto &option : m_options) {
            const qint64 value = option.first;
            const QString &label = option.second;
            auto *chip = new controls::ChoiceChip(label, false, [this, value] {
                if (!m_enabled)
                    return;
                interaction::haptics::selectionClick();
                m_toggle(value);
            }, chips);
            chip->setObjectName(QStringLiteral("option_") + QString::number(value));
            chip->setAccessibleName(title + QStringLiteral(", ") + label);
            flow->addWidget(chip);
            m_chips.append(chip);
        }
        column->addWidget(chips);
    }

    void show(const std::function<bool(qint64)> &selected, bool enabled)
    {
        m_enabled = enabled;
        settings::setRowTitleEnabled(m_titleLabel, enabled);
        for (qsizetype i = 0; i < m_chips.size(); ++i) {
            m_chips[i]->setChipSelected(enabled && selected(m_options[i].first));
            m_chips[i]->setEnabled(enabled);
        }
    }
    [[nodiscard]] controls::ChoiceChip *chip(qint64 value) const
    {
        for (qsizetype i = 0; i < m_options.size(); ++i)
            if (m_options[i].first == value)
                return m_chips[i];
        return nullptr;
    }

private:
    QString m_title;
    QList<std::pair<qint64, QString>> m_options;
    std::function<void(qint64)> m_toggle;
    QList<controls::ChoiceChip *> m_chips;
    theme::TextLabel *m_titleLabel = nullptr;
    bool m_enabled = true;
};

// The deadline reminders' time: a chip with the time in the locale's format that opens the dial.
class ReminderTimeChipRow final : public QWidget {
public:
    ReminderTimeChipRow(std::function<void()> pick, QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("deadlineReminderTime"));
        auto *line = new QHBoxLayout(this);
        line->setContentsMargins(12, 8, 12, 8);
        line->setSpacing(12);
        m_titleLabel = settings::addRowTexts(line, QStringLiteral("Deadline reminder time"),
                                             QStringLiteral("When deadline reminders arrive."), this);
        m_chip = new controls::ChoiceChip(QString(), false, [this, pick = std::move(pick)] {
            if (m_enabled)
                pick();
        }, this);
        m_chip->setObjectName(QStringLiteral("deadlineTimeChip"));
        m_chip->setIcons(kAlarmGlyph);
        line->addWidget(m_chip, 0, Qt::AlignVCenter);
    }

    void show(TimeOfDay time, bool enabled)
    {
        m_enabled = enabled;
        settings::setRowTitleEnabled(m_titleLabel, enabled);
        // The locale's short time, without the seconds some locales put in it.
        QString format = QLocale().timeFormat(QLocale::ShortFormat);
        format.remove(QStringLiteral(":ss"));
        const QString text = QLocale().toString(QTime(time.hour, time.minute), format);
        m_chip->setText(text);
        m_chip->setAccessibleName(QStringLiteral("Deadline reminder time, ") + text);
        m_chip->setEnabled(enabled);
    }

private:
    controls::ChoiceChip *m_chip = nullptr;
    theme::TextLabel *m_titleLabel = nullptr;
    bool m_enabled = true;
};

NotificationSettingsSection::NotificationSettingsSection(ts::Container &container, QWidget *parent)
    : QWidget(parent), m_container(container), m_watch(container)
{
    setObjectName(QStringLiteral("notificationSettingsSection"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_column->addWidget(new NotificationPermissionBanner(container, this));

    m_taskReminders = addSwitchRow(QStringLiteral("taskRemindersRow"), QStringLiteral("Task reminders"),
                                   QStringLiteral("Notify before tasks are due."), [this](bool on) {
                                       runSet(m_container.notifier(tasks::taskReminderNotificationsProvider), on,
                                              "[TaskReminderNotifications] set");
                                   });
    addDivider();
    m_defaultOffsets = new ReminderOptionChips(
        QStringLiteral("defaultRemindersRow"), QStringLiteral("Default reminders"),
        QStringLiteral("Timed tasks always notify at the set time, these add earlier reminders by default."),
        optionsOf(kDefaultOffsetOptions),
        [this](qint64 minutes) {
            QList<qint64> offsets = m_container.read(tasks::defaultReminderOffsetsProvider);
            if (offsets.contains(minutes))
                offsets.removeAll(minutes);
            else
                offsets.append(minutes);
            std::sort(offsets.begin(), offsets.end());
            runSet(m_container.notifier(tasks::defaultReminderOffsetsProvider), offsets, "[DefaultReminderOffsets] set");
        },
        this);
    m_column->addWidget(m_defaultOffsets);
    addDivider();
    m_deadlineReminders = addSwitchRow(
        QStringLiteral("deadlineRemindersRow"), QStringLiteral("Deadline reminders"),
        QStringLiteral("Notify ahead of a deadline, and the morning after one is missed."), [this](bool on) {
            DeadlineReminderSettings next = m_container.read(deadlineReminderSettingsProvider);
            next.notify = on;
            toolkit::json::Json changes = toolkit::json::Json::object();
            changes["notify_deadline_reminders"] = on;
            toolkit::async::runDetached(m_container.notifier(deadlineReminderSettingsProvider).set(next, std::move(changes)),
                                        QStringLiteral("[DeadlineReminderSettings] set"));
        });
    addDivider();
    m_deadlineDays = new ReminderOptionChips(
        QStringLiteral("deadlineDaysRow"), QStringLiteral("Deadline reminder days"),
        QStringLiteral("Which days to notify, ahead of each deadline."),
        optionsOf(kDeadlineDayOptions),
        [this](qint64 day) { toggleDeadlineDay(day); }, this);
    m_column->addWidget(m_deadlineDays);
    addDivider();
    m_deadlineTime = new ReminderTimeChipRow([this] { pickDeadlineTime(); }, this);
    m_column->addWidget(m_deadlineTime);
    addDivider();
    m_overdueAlerts = addSwitchRow(QStringLiteral("overdueAlertsRow"), QStringLiteral("Overdue alerts"),
                                   QStringLiteral("Alert when tasks become overdue."), [this](bool on) {
                                       runSet(m_container.notifier(overdueTaskAlertsProvider), on,
                                              "[OverdueTaskAlerts] set");
                                   });
    addDivider();
    m_completionSounds = addSwitchRow(QStringLiteral("completionSoundsRow"), QStringLiteral("Completion sounds"),
                                      QStringLiteral("Play a sound when you check something off."), [this](bool on) {
                                          runSet(m_container.notifier(desktop::completionSoundsProvider), on,
                                                 "[CompletionSounds] set");
                                      });
    const int eventStart = m_column->count();
    addDivider();
    m_eventReminders = addSwitchRow(QStringLiteral("eventRemindersRow"), QStringLiteral("Event reminders"),
                                    QStringLiteral("Notify before calendar events start."), [this](bool on) {
                                        runSet(m_container.notifier(eventReminderNotificationsProvider), on,
                                               "[EventReminderNotifications] set");
                                    });
    addDivider();
    m_eventOffset = new ReminderOptionChips(
        QStringLiteral("eventOffsetRow"), QStringLiteral("Remind me before"),
        QStringLiteral("How far ahead of an event to notify."),
        optionsOf(kEventOffsetOptions),
        [this](qint64 minutes) {
            runSet(m_container.notifier(eventReminderOffsetProvider), minutes, "[EventReminderOffset] set");
        },
        this);
    m_column->addWidget(m_eventOffset);
    for (int i = eventStart; i < m_column->count(); ++i)
        m_eventRows.append(m_column->itemAt(i)->widget());
    addDivider();

    m_column->addWidget(new settings::SettingsNote(QStringLiteral("remindersRunNote"),
                                                   QString::fromLatin1(kRemindersRunNote), this));
    // Rows keep their own height when the section is given more.
    m_column->addStretch(1);

    m_watch.on(tasks::taskReminderNotificationsProvider, [this](const bool &on) {
        m_taskReminders->show(on);
        rebuildDefaultOffsets();
    });
    m_watch.on(tasks::defaultReminderOffsetsProvider, [this](const QList<qint64> &) { rebuildDefaultOffsets(); });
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
        showEventRows(connected.isData() && connected.value());
    });
}

settings::SettingsSwitchRow *NotificationSettingsSection::addSwitchRow(const QString &name, const QString &title,
                                                                       const QString &subtitle,
                                                                       std::function<void(bool)> changed)
{
    auto *row = new settings::SettingsSwitchRow(name, title, subtitle, std::move(changed), this);
    m_column->addWidget(row);
    return row;
}

void NotificationSettingsSection::addDivider()
{
    m_column->addWidget(new structure::HairlineDivider(this));
}

void NotificationSettingsSection::rebuildDefaultOffsets()
{
    const QList<qint64> offsets = m_container.read(tasks::defaultReminderOffsetsProvider);
    // Off, the chips keep showing the choice but take no taps.
    const bool on = m_container.read(tasks::taskReminderNotificationsProvider);
    m_defaultOffsets->show([&offsets](qint64 minutes) { return offsets.contains(minutes); }, on);
}

void NotificationSettingsSection::rebuildDeadlineDays()
{
    const DeadlineReminderSettings record = m_container.read(deadlineReminderSettingsProvider);
    m_deadlineDays->show([&record](qint64 day) { return record.daysBefore.contains(day); }, record.notify);
}

void NotificationSettingsSection::rebuildDeadlineTime()
{
    const DeadlineReminderSettings record = m_container.read(deadlineReminderSettingsProvider);
    m_deadlineTime->show(record.time, record.notify);
}

void NotificationSettingsSection::rebuildEventOffset()
{
    const qint64 chosen = m_container.read(eventReminderOffsetProvider);
    m_eventOffset->show([chosen](qint64 minutes) { return minutes == chosen; },
                        m_container.read(eventReminderNotificationsProvider));
}

void NotificationSettingsSection::toggleDeadlineDay(qint64 day)
{
    DeadlineReminderSettings next = m_container.read(deadlineReminderSettingsProvider);
    if (next.daysBefore.contains(day)) {
        next.daysBefore.removeAll(day);
    } else if (next.daysBefore.size() >= 4) {
        feedback::showToast(m_container, QString::fromLatin1(kTooManyDeadlineDays), feedback::ToastTone::warning);
        return;
    } else {
        next.daysBefore.append(day);
    }
    next.daysBefore = normalizeDaysBefore(next.daysBefore);
    toolkit::json::Json days = toolkit::json::Json::array();
    for (const qint64 d : next.daysBefore)
        days.push_back(d);
    toolkit::json::Json changes = toolkit::json::Json::object();
    changes["deadline_reminder_days_before"] = std::move(days);
    toolkit::async::runDetached(m_container.notifier(deadlineReminderSettingsProvider).set(next, std::move(changes)),
                                QStringLiteral("[DeadlineReminderSettings] set"));
}

void NotificationSettingsSection::pickDeadlineTime()
{
    toolkit::async::runDetached(
        [](NotificationSettingsSection *self, toolkit::async::Lifetime::Guard alive) -> QCoro::Task<> {
            const TimeOfDay now = self->m_container.read(deadlineReminderSettingsProvider).time;
            auto picking = schedule::pickTime(self, schedule::TimeOfDay{now.hour, now.minute});
            const std::optional<schedule::TimeOfDay> picked = co_await std::move(picking);
            if (!alive || !picked)
                co_return;
            interaction::haptics::selectionClick();
            DeadlineReminderSettings next = self->m_container.read(deadlineReminderSettingsProvider);
            next.time = TimeOfDay{picked->hour, picked->minute};
            toolkit::json::Json changes = toolkit::json::Json::object();
            changes["deadline_reminder_time"] = formatTimeOfDayHms(next.time).toStdString();
            auto saving = self->m_container.notifier(deadlineReminderSettingsProvider).set(next, std::move(changes));
            co_await std::move(saving);
        }(this, m_lifetime.guard()),
        QStringLiteral("[DeadlineReminderSettings] time"));
}

void NotificationSettingsSection::showEventRows(bool connected)
{
    for (QWidget *row : m_eventRows)
        row->setVisible(connected);
}

void registerNotificationSettingsSection()
{
    settings::addSettingsSection({QStringLiteral("notifications"), 20, QStringLiteral("Notifications"), {},
                                  [](ts::Container &container) -> QWidget * {
                                      return new NotificationSettingsSection(container);
                                  }});
}

} // namespace reminders
