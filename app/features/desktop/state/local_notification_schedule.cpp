/*
 * Keeps the waiting notifications in memory, mirrors them to a JSON file and hands each one to the
 * fire callback when it is due. Adding or removing entries marks the list dirty, queues one write
 * and sets the timer anew for the earliest entry. When the timer runs out, catchUp sorts out what
 * is due and arms it again. The constructor reads nothing, so load has to be called before the
 * saved entries count.
 */
#include "app/features/desktop/state/local_notification_schedule.h"

#include "toolkit/json/json.h"
#include "toolkit/log/log.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStringList>
#include <QTimer>

#include <algorithm>

namespace desktop {

using toolkit::json::Json;
using toolkit::time::Timestamp;

namespace {

constexpr std::int64_t kLongestArmMicros = 60'000'000;

const char *kindName(ScheduledKind kind)
{
    switch (kind) {
    case ScheduledKind::task:
        return "task";
    case ScheduledKind::snooze:
        return "snooze";
    case ScheduledKind::habit:
        return "habit";
    case ScheduledKind::event:
        return "event";
    }
    return "task";
}

// Searches through kindName so that reading and writing share one set of words; changing a word
// makes files saved earlier unreadable. A new kind must be added to this list too, or its saved
// entries are refused.
std::optional<ScheduledKind> kindOf(const std::string &name)
{
    for (ScheduledKind kind : {ScheduledKind::task, ScheduledKind::snooze, ScheduledKind::habit, ScheduledKind::event})
        if (name == kindName(kind))
            return kind;
    return std::nullopt;
}

Json toJson(const ScheduledNotification &entry)
{
    Json buttons = Json::array();
    for (const auto &[key, label] : entry.buttons)
        buttons.push_back(Json::array({key.toStdString(), label.toStdString()}));
    return Json{{"id", entry.id},
                {"fire_at_ms", entry.fireAt.millisecondsSinceEpoch()},
                {"title", entry.title.toStdString()},
                {"body", entry.body.toStdString()},
                {"payload", entry.payload.toStdString()},
                {"kind", kindName(entry.kind)},
                {"buttons", buttons}};
}

// Throws on a missing field, a wrong type or an unknown kind. load catches this and starts empty,
// so one bad entry gives up the whole file.
ScheduledNotification fromJson(const Json &item)
{
    ScheduledNotification entry;
    entry.id = item.at("id").get<int>();
    // Stored milliseconds become microseconds: 1500 is read as 1500000. Anything finer than a
    // millisecond is not kept across a restart.
    entry.fireAt = Timestamp::fromMicrosecondsSinceEpoch(item.at("fire_at_ms").get<std::int64_t>() * 1000, true);
    entry.title = toolkit::json::toQString(item.at("title").get<std::string>());
    entry.body = toolkit::json::toQString(item.at("body").get<std::string>());
    entry.payload = toolkit::json::toQString(item.at("payload").get<std::string>());
    const std::optional<ScheduledKind> kind = kindOf(item.at("kind").get<std::string>());
    if (!kind)
        throw std::runtime_error("unknown kind");
    entry.kind = *kind;
    for (const Json &button : item.at("buttons"))
        entry.buttons.push_back({toolkit::json::toQString(button.at(0).get<std::string>()),
                                 toolkit::json::toQString(button.at(1).get<std::string>())});
    return entry;
}

} // namespace

LocalNotificationSchedule::LocalNotificationSchedule(QString folder, Fire fire)
    : m_folder(std::move(folder)), m_fire(std::move(fire)), m_context(std::make_unique<QObject>())
{
}

LocalNotificationSchedule::~LocalNotificationSchedule()
{
    // The queued write is tied to m_context and dies with it, so a waiting change is written here.
    flush();
}

QString LocalNotificationSchedule::filePath() const
{
    return m_folder.isEmpty() ? QString() : m_folder + QStringLiteral("/notifications/pending.json");
}

void LocalNotificationSchedule::load()
{
    m_entries.clear();
    QFile file(filePath());
    // A file that cannot be opened, as on a first start, leaves the schedule empty without a log
    // line.
    if (!m_folder.isEmpty() && file.open(QIODevice::ReadOnly)) {
        QString error;
        const std::optional<Json> parsed = toolkit::json::tryParse(file.readAll(), &error);
        try {
            if (!parsed || !parsed->is_object() || parsed->value("version", 0) != kFileVersion)
                throw std::runtime_error(error.isEmpty() ? "not a schedule" : error.toStdString());
            for (const Json &item : parsed->at("pending"))
                m_entries.push_back(fromJson(item));
        } catch (const std::exception &e) {
            appLog(QStringLiteral("NotificationService: pending notifications unreadable, starting empty: ")
                   + QString::fromUtf8(e.what()));
            m_entries.clear();
        }
    }
    catchUp();
}

void LocalNotificationSchedule::add(ScheduledNotification entry)
{
    // Removing first keeps one entry per id. The new entry goes to the end even when it replaces
    // another.
    m_entries.removeIf([&](const ScheduledNotification &e) { return e.id == entry.id; });
    m_entries.push_back(std::move(entry));
    changed();
    arm();
}

int LocalNotificationSchedule::removeIf(const std::function<bool(const ScheduledNotification &)> &test)
{
    const int removed = int(m_entries.removeIf(test));
    if (removed > 0) {
        changed();
        arm();
    }
    return removed;
}

int LocalNotificationSchedule::removeId(int id)
{
    return removeIf([id](const ScheduledNotification &e) { return e.id == id; });
}

void LocalNotificationSchedule::catchUp()
{
    const Timestamp now = toolkit::time::clock().now();
    const Timestamp oldest = now.addSeconds(-kLateLimitSeconds);
    QList<ScheduledNotification> due;
    QStringList dropped;
    // A time equal to now counts as due. At 12:00:00 the limit is 11:50:00: an entry for exactly
    // 11:50:00 still fires, one for 11:49:59 is dropped.
    m_entries.removeIf([&](const ScheduledNotification &e) {
        if (now.isBefore(e.fireAt))
            return false;
        if (e.fireAt.isBefore(oldest))
            dropped << QStringLiteral("%1 %2 due %3").arg(QLatin1String(kindName(e.kind))).arg(e.id).arg(e.fireAt.toIso8601());
        else
            due.push_back(e);
        return true;
    });
    // Named by kind, id and time (titles are the user's words, and stay out of the log).
    if (!dropped.isEmpty())
        appLog(QStringLiteral("NotificationService: dropped %1 notification(s) more than ten minutes late: %2")
                   .arg(dropped.size())
                   .arg(dropped.join(QStringLiteral(", "))));
    if (!dropped.isEmpty() || !due.isEmpty())
        changed();
    // Entries are held in the order they were added, so the due ones are sorted by time; the
    // stable sort keeps the added order for equal times.
    std::stable_sort(due.begin(), due.end(),
                     [](const ScheduledNotification &a, const ScheduledNotification &b) { return a.fireAt.isBefore(b.fireAt); });
    // The list is pruned and the timer armed before a callback runs, and firing walks a separate
    // copy. A callback can therefore add or remove entries without disturbing the loop below.
    arm();
    for (const ScheduledNotification &entry : due)
        if (m_fire)
            m_fire(entry);
}

void LocalNotificationSchedule::arm()
{
    m_timer.cancel();
    if (m_entries.isEmpty())
        return;
    const auto earliest = std::min_element(
        m_entries.begin(), m_entries.end(),
        [](const ScheduledNotification &a, const ScheduledNotification &b) { return a.fireAt.isBefore(b.fireAt); });
    // An overdue entry gives a negative wait, which is raised to 0, so it fires from the timer and
    // not from inside add. An entry five minutes away is cut from 300000000 to 60000000
    // microseconds; catchUp then finds it not yet due and arms again.
    const std::int64_t wait = earliest->fireAt.microsecondsSinceEpoch() - toolkit::time::clock().now().microsecondsSinceEpoch();
    m_timer.start(std::chrono::microseconds(std::clamp<std::int64_t>(wait, 0, kLongestArmMicros)), [this] { catchUp(); });
}

void LocalNotificationSchedule::changed()
{
    if (m_folder.isEmpty())
        return;
    m_dirty = true;
    // Writes of one turn of the event loop coalesce: a pass cancels and schedules dozens.
    if (!m_flushQueued) {
        m_flushQueued = true;
        QTimer::singleShot(0, m_context.get(), [this] {
            m_flushQueued = false;
            flush();
        });
    }
}

void LocalNotificationSchedule::flush()
{
    if (!m_dirty || m_folder.isEmpty())
        return;
    // With the flag down, a write that is still queued does nothing after a direct flush.
    m_dirty = false;
    Json pending = Json::array();
    for (const ScheduledNotification &entry : m_entries)
        pending.push_back(toJson(entry));
    const QByteArray bytes = toolkit::json::dumpBytes(Json{{"version", kFileVersion}, {"pending", pending}});
    QDir().mkpath(m_folder + QStringLiteral("/notifications"));
    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // QSaveFile writes to a temporary file and replaces the old one only on commit, so a failure
    // before that leaves the previous schedule in place. The owner-only permissions are set before
    // the content goes in, because it holds the user's titles and texts.
    QSaveFile file(filePath());
    QString failure;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        failure = file.errorString();
    else if (!file.setPermissions(ownerOnly) || file.write(bytes) != bytes.size())
        failure = file.errorString();
    else if (!file.commit())
        failure = file.errorString();
    if (failure.isEmpty())
        QFile::setPermissions(filePath(), ownerOnly);
    else
        appLog(QStringLiteral("NotificationService: pending notifications not written: ") + failure);
}

} // namespace desktop
