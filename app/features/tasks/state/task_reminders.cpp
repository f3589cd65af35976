#include "app/features/tasks/state/task_reminders.h"

namespace tasks {

int reminderNotificationId(const QString &taskId, qint64 offsetMinutes)
{
    // FNV-1a, kept to 31 bits: notification ids are positive ints on every platform.
    const QByteArray text = (taskId + QLatin1Char('_') + QString::number(offsetMinutes)).toUtf8();
    quint32 hash = 2166136261u;
    for (const char c : text) {
        hash ^= quint8(c);
        hash *= 16777619u;
    }
    return int(hash & 0x7fffffffu);
}

QString reminderOffsetLabel(qint64 offsetMinutes)
{
    if (offsetMinutes < 1)
        return QStringLiteral("Due now");
    if (offsetMinutes == 1440)
        return QStringLiteral("Due tomorrow");
    const qint64 hours = offsetMinutes / 60;
    const qint64 minutes = offsetMinutes % 60;
    QStringList parts;
    if (hours > 0)
        parts << QString::number(hours) + (hours == 1 ? QStringLiteral(" hour") : QStringLiteral(" hours"));
    if (minutes > 0)
        parts << QString::number(minutes)
                + (minutes == 1 ? QStringLiteral(" minute") : QStringLiteral(" minutes"));
    return QStringLiteral("Due in ") + parts.join(QLatin1Char(' '));
}

using toolkit::state::Life;

const toolkit::state::NotifierUnit<TaskReminderServiceNotifier> taskReminderServiceProvider{
    QStringLiteral("taskReminderServiceProvider"), Life::Kept};
const toolkit::state::NotifierUnit<BoolSetting> taskReminderNotificationsProvider{
    QStringLiteral("taskReminderNotificationsProvider"), Life::Kept};
const toolkit::state::NotifierUnit<OffsetsSetting> defaultReminderOffsetsProvider{
    QStringLiteral("defaultReminderOffsetsProvider"), Life::Kept};

} // namespace tasks
