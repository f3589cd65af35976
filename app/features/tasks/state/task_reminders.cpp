/*
 * Turns task reminders into stable notification ids and readable labels, and carries the default
 * offsets between memory, the preference store and the server. The codec writes decimal texts to
 * the store and a JSON number array to the server. Reading back differs by side: a bad text in the
 * store gives the fallback, while a bad element from the server throws. When an accepted setting
 * differs from the one before, its row has the task reminders rescheduled.
 */
#include "app/features/tasks/state/task_reminders.h"

#include "app/components/feedback/state/toast_notices.h"
#include "app/core/api/api_client_units.h"
#include "app/core/api/api_error.h"
#include "app/core/sync/sync_service_units.h"
#include "toolkit/async/detached.h"
#include "toolkit/async/stack_trace.h"
#include "toolkit/log/log.h"

#include <cmath>
#include <stdexcept>

namespace tasks {

int notificationIdOf(const QString &text)
{
    // FNV-1a, kept to 31 bits: notification ids are positive ints on every platform.
    const QByteArray bytes = text.toUtf8();
    // The start value, the multiplier and the order of xor before multiply together fix the ids;
    // changing one of them gives the same text another id. The unsigned type lets the product
    // wrap, which the hash relies on.
    quint32 hash = 2166136261u;
    for (const char c : bytes) {
        // The cast keeps bytes above 0x7f, as in non-ASCII text, from being sign-extended where
        // char is signed, so ids agree across platforms.
        hash ^= quint8(c);
        hash *= 16777619u;
    }
    // Two hashes that differ only in the top bit end up with the same id.
    return int(hash & 0x7fffffffu);
}

int reminderNotificationId(const QString &taskId, qint64 offsetMinutes)
{
    // Task "a1" with offset 30 hashes "a1_30"; the separator keeps it apart from task "a13" with
    // offset 0, which gives "a13_0".
    return notificationIdOf(taskId + QLatin1Char('_') + QString::number(offsetMinutes));
}

QString reminderOffsetLabel(qint64 offsetMinutes)
{
    // Negative offsets land here too. Past this line at least one of hours and minutes is above
    // zero, so the label never ends after "Due in".
    if (offsetMinutes < 1)
        return QStringLiteral("Due now");
    // Only exactly one day gets this wording: 1500 gives "Due in 25 hours" and 2880 gives "Due in
    // 48 hours".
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

// ---- default reminder offsets --------------------------------------------------------------

namespace {

const QString kOffsetsTag = QStringLiteral("[DefaultReminderOffsets] ");

QList<qint64> standardOffsets()
{
    return {0};
}

QString failureText()
{
    // Meant for use inside a catch block, since only there is a current exception at hand.
    return toolkit::async::describeException(std::current_exception());
}

} // namespace

QList<qint64> defaultReminderOffsetsFromServer(const toolkit::json::Json *value)
{
    // An empty array passes this check and gives an empty list, so "no reminders" stays distinct
    // from a missing value.
    if (!value || !value->is_array())
        return standardOffsets();
    QList<qint64> offsets;
    for (const toolkit::json::Json &element : *value) {
        if (!element.is_number())
            throw std::runtime_error("default_reminder_offsets holds a value that is not a number");
        // Truncation goes toward zero: 15.9 becomes 15 and -0.5 becomes 0.
        offsets << qint64(std::trunc(element.get<double>()));
    }
    return offsets;
}

QList<qint64> OffsetsCodec::readMirror(toolkit::prefs::PreferenceStore *store, const QString &key,
                                       const QList<qint64> &fallback)
{
    // Stays empty for a null store, which then gives the fallback without a log line. A stored
    // empty list is a value of its own and is returned as such.
    std::optional<QStringList> stored;
    try {
        if (store)
            stored = store->getStringList(key);
    } catch (...) {
        appLog(kOffsetsTag + QStringLiteral("Mirror parse failed: ") + failureText());
        return fallback;
    }
    if (!stored)
        return fallback;
    QList<qint64> offsets;
    for (const QString &text : *stored) {
        bool ok = false;
        // Surrounding blanks are accepted, a fraction is not: " 15 " reads as 15, "1.5" fails. One
        // bad text discards the whole list, so "15", "x" gives the fallback and not [15].
        const qint64 minutes = text.trimmed().toLongLong(&ok);
        if (!ok) {
            appLog(kOffsetsTag + QStringLiteral("Mirror parse failed: \"") + text + QStringLiteral("\" is not a whole number"));
            return fallback;
        }
        offsets << minutes;
    }
    return offsets;
}

void OffsetsCodec::writeMirror(toolkit::prefs::PreferenceStore &store, const QString &key, const QList<qint64> &value)
{
    QStringList texts;
    for (qint64 minutes : value)
        texts << QString::number(minutes);
    store.setStringList(key, texts);
}

QList<qint64> OffsetsCodec::fromServer(const toolkit::json::Json *value, const QList<qint64> &)
{
    // The caller's fallback is not used: a missing server value gives [0] whatever list the caller
    // holds.
    return defaultReminderOffsetsFromServer(value);
}

toolkit::json::Json OffsetsCodec::toServer(const QList<qint64> &value)
{
    toolkit::json::Json list = toolkit::json::Json::array();
    for (qint64 minutes : value)
        list.push_back(minutes);
    return list;
}

void TaskReminderNotificationsRow::accepted(const toolkit::state::Ref &ref, bool before, bool now)
{
    if (before != now)
        preferences::rescheduleTaskReminders(ref);
}

void DefaultReminderOffsetsRow::accepted(const toolkit::state::Ref &ref, const QList<qint64> &before,
                                         const QList<qint64> &now)
{
    // The comparison includes the order, so going from [0, 30] to [30, 0] also reschedules.
    if (before != now)
        preferences::rescheduleTaskReminders(ref);
}

using toolkit::state::Life;

const toolkit::state::NotifierUnit<TaskReminderServiceNotifier> taskReminderServiceProvider{
    QStringLiteral("taskReminderServiceProvider"), Life::Kept};
const toolkit::state::NotifierUnit<TaskReminderNotificationsSetting> taskReminderNotificationsProvider{
    QStringLiteral("taskReminderNotificationsProvider"), Life::Kept};
const toolkit::state::NotifierUnit<OffsetsSetting> defaultReminderOffsetsProvider{
    QStringLiteral("defaultReminderOffsetsProvider"), Life::Kept};

} // namespace tasks
