/*
 * Converts the deadline reminder record to and from JSON and keeps a copy of it as one text in the
 * device's preference store. Times and days read from JSON pass through parseTimeOfDay and
 * normalizeDaysBefore, so a record built from a map holds a time within the day and a short sorted
 * list of days. A value of a refused type throws out of fromJson; readMirror catches that and
 * gives the fallback, while the codec's fromEntries lets it reach the caller.
 */
#include "app/features/reminders/state/deadline_reminder_settings.h"

#include "toolkit/log/log.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace reminders {

using toolkit::json::Json;

namespace {

const char *const kNotifyKey = "notify_deadline_reminders";
const char *const kTimeKey = "deadline_reminder_time";
const char *const kDaysKey = "deadline_reminder_days_before";

// A missing part and one that toInt refuses both count as 0, so "9" gives 9:00 and "x:30" gives
// 0:30. Numbers out of range are clamped, not refused: "25:70" gives 23:59.
int partOf(const QStringList &parts, int index, int highest)
{
    if (index >= parts.size())
        return 0;
    bool ok = false;
    const int value = parts[index].trimmed().toInt(&ok);
    return ok ? std::clamp(value, 0, highest) : 0;
}

} // namespace

TimeOfDay parseTimeOfDay(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(':'));
    return {partOf(parts, 0, 23), partOf(parts, 1, 59)};
}

QString formatTimeOfDayHms(TimeOfDay time)
{
    return QStringLiteral("%1:%2:00").arg(time.hour, 2, 10, QLatin1Char('0')).arg(time.minute, 2, 10, QLatin1Char('0'));
}

// The cut comes after the sort, so the smallest days survive whatever their order: 7, 3, 3, 9, 0,
// 5, 1 loses the 9 and the second 3, sorts to 0, 1, 3, 5, 7 and returns 0, 1, 3, 5.
QList<qint64> normalizeDaysBefore(const QList<qint64> &days)
{
    QList<qint64> kept;
    for (qint64 day : days)
        if (day >= 0 && day <= 7 && !kept.contains(day))
            kept << day;
    std::sort(kept.begin(), kept.end());
    return kept.mid(0, 4);
}

DeadlineReminderSettings DeadlineReminderSettings::fromJson(const Json &map)
{
    DeadlineReminderSettings settings;
    if (!map.is_object())
        return settings;
    // A JSON null counts as an absent key and leaves the default in place.
    if (const Json *notify = toolkit::json::member(map, kNotifyKey); notify && !notify->is_null()) {
        if (!notify->is_boolean())
            throw std::runtime_error("notify_deadline_reminders is not a boolean");
        settings.notify = notify->get<bool>();
    }
    if (const Json *time = toolkit::json::member(map, kTimeKey); time && !time->is_null()) {
        if (!time->is_string())
            throw std::runtime_error("deadline_reminder_time is not a text");
        settings.time = parseTimeOfDay(QString::fromStdString(time->get<std::string>()));
    }
    // Anything but an array leaves the default days here, while an empty array is taken as given
    // and means no days.
    if (const Json *days = toolkit::json::member(map, kDaysKey); days && days->is_array()) {
        QList<qint64> read;
        for (const Json &day : *days) {
            if (!day.is_number())
                throw std::runtime_error("deadline_reminder_days_before holds a value that is not a number");
            // Outside 0..7 is dropped below; a huge or non-finite one must not reach the cast.
            const double value = std::trunc(day.get<double>());
            // The fraction is already gone, so 7.9 counts as 7 and -0.5 as 0.
            if (std::isfinite(value) && value >= 0 && value <= 7)
                read << qint64(value);
        }
        settings.daysBefore = normalizeDaysBefore(read);
    }
    return settings;
}

// Writes all three keys each time. The seconds are fixed at 00 and parseTimeOfDay ignores a third
// part, so the time reads back equal.
Json DeadlineReminderSettings::toJson() const
{
    Json days = Json::array();
    for (qint64 day : daysBefore)
        days.push_back(day);
    Json map = Json::object();
    map[kNotifyKey] = notify;
    map[kTimeKey] = formatTimeOfDayHms(time).toStdString();
    map[kDaysKey] = std::move(days);
    return map;
}

// A null store or an absent key gives the fallback without a log line; only a text that fails to
// parse or convert is logged.
DeadlineReminderSettings DeadlineReminderCodec::readMirror(toolkit::prefs::PreferenceStore *store, const QString &key,
                                                           const DeadlineReminderSettings &fallback)
{
    try {
        const std::optional<QString> text = store ? store->getString(key) : std::nullopt;
        if (!text)
            return fallback;
        const Json map = Json::parse(text->toStdString());
        // fromJson answers a non-object with the built-in defaults, so without this check such a
        // text would win over the caller's fallback.
        if (!map.is_object())
            throw std::runtime_error("the mirror is not a JSON object");
        return DeadlineReminderSettings::fromJson(map);
    } catch (...) {
        appLog(QStringLiteral("[DeadlineReminderSettings] Mirror parse failed: ") + preferences::detail::currentFailure());
        return fallback;
    }
}

void DeadlineReminderCodec::writeMirror(toolkit::prefs::PreferenceStore &store, const QString &key,
                                        const DeadlineReminderSettings &value)
{
    store.setString(key, QString::fromStdString(toolkit::json::dump(value.toJson())));
}

const toolkit::state::NotifierUnit<DeadlineReminderSettingsNotifier> deadlineReminderSettingsProvider(
    QStringLiteral("deadlineReminderSettingsProvider"), toolkit::state::Life::Kept);

} // namespace reminders
