/*
 * Keeps the device's zone as a name and a QTimeZone in one shared service, and builds time
 * conversion, clock text, the current day and the profile upload around it. init fills the pair
 * once and refresh replaces it later; until init has run, conversions use the Timestamp's own
 * local or UTC form. DeviceTimezoneNotifier carries a changed name into the state layer, where the
 * sync effect watches it together with the signed-in user and uploads the zone when the two
 * differ. The service, the 24-hour override and the sync state are process-wide and have no lock.
 */
#include "app/core/services/timezone_service.h"

#include "toolkit/async/stack_trace.h"
#include "toolkit/log/log.h"
#include "toolkit/time/clock.h"
#include "toolkit/time/zone_conversion.h"

#include <QDateTime>
#include <QLocale>

#include <chrono>
#include <stdexcept>

namespace services {

using toolkit::state::Nothing;
using toolkit::state::Ref;

namespace {

std::optional<QString> systemZoneId()
{
    const QByteArray id = QTimeZone::systemTimeZoneId();
    if (id.isEmpty())
        return std::nullopt;
    return QString::fromUtf8(id);
}

// Treats a missing and an empty identifier alike, so callers have a single failure path.
QString detectOrThrow(const ZoneDetector &detector)
{
    const std::optional<QString> id = detector();
    if (!id || id->isEmpty())
        throw std::runtime_error("the platform named no time zone");
    return *id;
}

QTimeZone zoneOrThrow(const QString &name)
{
    QTimeZone zone(name.toUtf8());
    if (!zone.isValid())
        throw std::runtime_error("unknown time zone \"" + name.toStdString() + "\"");
    return zone;
}

// QTime stops at milliseconds, so the microseconds within the millisecond travel separately and
// are put back here.
Timestamp localFromFields(const QDateTime &dt, int microsecond)
{
    const QDate d = dt.date();
    const QTime t = dt.time();
    return Timestamp::local(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second(),
                            t.msec(), microsecond);
}

// Unset means the locale decides; a stored false is a real choice of the 12-hour clock.
std::optional<bool> g_use24HourOverride;

} // namespace

TimezoneService &TimezoneService::instance()
{
    static TimezoneService service;
    return service;
}

TimezoneService::TimezoneService() : m_detector(systemZoneId) {}

void TimezoneService::setDetector(ZoneDetector detector)
{
    // An empty function brings back the platform detector, because detectOrThrow calls m_detector
    // without a check.
    m_detector = detector ? std::move(detector) : ZoneDetector(systemZoneId);
}

void TimezoneService::resetForTesting()
{
    m_detector = systemZoneId;
    m_zoneName = QString::fromLatin1(kDefaultZone);
    m_localZone = QTimeZone();
    m_initialized = false;
}

void TimezoneService::loadDatabase()
{
    // The system's IANA data backs QTimeZone; without it no named zone can be honoured.
    if (!QTimeZone::isTimeZoneIdAvailable(QByteArrayLiteral("UTC"))
        && QTimeZone::availableTimeZoneIds().isEmpty())
        throw std::runtime_error("the time zone database is not available");
}

// Ends initialized on both paths, so a failed detection is not repeated by another init; refresh
// is the way to detect again. The fallbacks are the system zone Qt reports, then the name held on
// entry.
QCoro::Task<> TimezoneService::init()
{
    if (m_initialized)
        co_return;
    const QString held = m_zoneName;
    try {
        loadDatabase();
        const QString id = detectOrThrow(m_detector);
        // The zone is resolved before the name is stored: an unknown id throws here and leaves
        // both members as they were.
        m_localZone = zoneOrThrow(id);
        m_zoneName = id;
        m_initialized = true;
    } catch (...) {
        appLog(QStringLiteral("TimezoneService: native detection failed: ")
               + toolkit::async::describeException(std::current_exception()));
        try {
            loadDatabase();
        } catch (...) {
        }
        // The platform's own zone is closer to the truth than a built-in default.
        const QTimeZone system = QTimeZone::systemTimeZone();
        if (system.isValid() && !system.id().isEmpty()) {
            m_zoneName = QString::fromUtf8(system.id());
            m_localZone = system;
        } else {
            m_zoneName = held;
            // This zone may be invalid if the database cannot read the held name; zoneForName then
            // returns none and the conversions use their fallbacks.
            m_localZone = QTimeZone(held.toUtf8());
        }
        m_initialized = true;
    }
}

// Failures are logged and swallowed, so a caller learns of a new zone only by comparing zoneName
// before and after. m_initialized is not touched: a refresh before init does not switch the
// conversions on.
QCoro::Task<> TimezoneService::refresh()
{
    try {
        const QString id = detectOrThrow(m_detector);
        if (id != m_zoneName) {
            // Both or neither: a name the zone database cannot read keeps the last good pair.
            QTimeZone zone = zoneOrThrow(id);
            m_localZone = std::move(zone);
            m_zoneName = id;
        }
    } catch (...) {
        appLog(QStringLiteral("TimezoneService: refresh failed: ")
               + toolkit::async::describeException(std::current_exception()));
    }
    co_return;
}

// The name decides, and m_localZone serves as a cache that counts only while its id equals the
// name. Before init it is invalid, so the default name is looked up afresh.
std::optional<QTimeZone> TimezoneService::zoneForName() const
{
    if (m_localZone.isValid() && QString::fromUtf8(m_localZone.id()) == m_zoneName)
        return m_localZone;
    QTimeZone zone(m_zoneName.toUtf8());
    if (!zone.isValid())
        return std::nullopt;
    return zone;
}

QTimeZone TimezoneService::location() const
{
    if (std::optional<QTimeZone> zone = zoneForName())
        return *zone;
    throw std::runtime_error("unknown time zone \"" + m_zoneName.toStdString() + "\"");
}

Timestamp TimezoneService::toLocal(const Timestamp &t) const
{
    if (!m_initialized)
        return t.toLocal();
    const std::optional<QTimeZone> zone = zoneForName();
    if (!zone)
        return t.toLocal();
    const std::int64_t ms = t.millisecondsSinceEpoch();
    // The remainder below one millisecond: 1,234,567 µs gives ms = 1234 and microsecond = 567.
    const int microsecond = int(t.microsecondsSinceEpoch() - ms * 1000);
    return localFromFields(QDateTime::fromMSecsSinceEpoch(ms, *zone), microsecond);
}

// Runs opposite to toLocal: it ignores which instant `t` stands for and reads its fields as a wall
// clock. With America/New_York in January, fields of 14:05 give 19:05 UTC, while toLocal turns
// 19:05 UTC into fields of 14:05.
Timestamp TimezoneService::toZonedTime(const Timestamp &t) const
{
    if (!m_initialized)
        return t.toUtc();
    const std::optional<QTimeZone> zone = zoneForName();
    if (!zone)
        return t.toUtc();
    const Timestamp::Fields f = t.fields();
    const std::optional<Timestamp> zoned = toolkit::time::instantOfWallClock(
        *zone, toolkit::time::LocalDateTime(LocalDate(f.year, f.month, f.day), f.hour, f.minute, f.second),
        f.millisecond);
    // Without an instant for that wall time, the answer is the instant `t` already had, not an
    // error.
    return zoned ? *zoned : t.toUtc();
}

Timestamp toLocalTime(const Timestamp &t)
{
    return TimezoneService::instance().toLocal(t);
}

Timestamp toUserTimeZone(const Timestamp &t)
{
    return TimezoneService::instance().toZonedTime(t);
}

// ---- clock formatting --------------------------------------------------------------------

namespace {

// Qt marks the AM/PM part of a time pattern with "a" or "AP" in either case, so "h:mm AP" matches
// and "HH:mm" does not.
bool isTwelveHourPattern(const QString &pattern)
{
    return pattern.contains(QLatin1Char('a'), Qt::CaseInsensitive);
}

QString formatHourMinute(int hour, int minute)
{
    const QTime time(hour, minute);
    const QLocale locale;
    if (use24HourClock())
        return plainSpaces(locale.toString(time, QStringLiteral("HH:mm")));
    // The 12-hour form even when the locale itself prefers 24 hours: the setting is off.
    QString pattern = locale.timeFormat(QLocale::ShortFormat);
    if (!isTwelveHourPattern(pattern))
        pattern = QStringLiteral("h:mm AP");
    // Locale data may put a no-break space before the AM/PM text, so the result is normalized to
    // plain spaces.
    return plainSpaces(locale.toString(time, pattern));
}

} // namespace

bool use24HourClock()
{
    // Tests whether an override exists, not its value; an override of false must still win over a
    // 24-hour locale.
    if (g_use24HourOverride)
        return *g_use24HourOverride;
    return !isTwelveHourPattern(QLocale().timeFormat(QLocale::ShortFormat));
}

void setUse24HourClock(std::optional<bool> on)
{
    g_use24HourOverride = on;
}

QString formatTimeOfDay(int hour, int minute)
{
    return formatHourMinute(hour, minute);
}

QString formatClockTime(const Timestamp &t)
{
    const Timestamp::Fields f = t.fields();
    return formatHourMinute(f.hour, f.minute);
}

QString formatLocalClockTime(const Timestamp &t)
{
    const TimezoneService &service = TimezoneService::instance();
    if (service.isInitialized()) {
        // Straight from the zone, so a wall time the device's own zone skips still prints.
        try {
            const QDateTime dt =
                QDateTime::fromMSecsSinceEpoch(t.millisecondsSinceEpoch(), service.location());
            return formatHourMinute(dt.time().hour(), dt.time().minute());
        } catch (const std::exception &) {
        }
    }
    // Reached before init, or when location() throws for an unknown name; toLocal has its own
    // fallback for both cases.
    return formatClockTime(service.toLocal(t));
}

QString plainSpaces(QString text)
{
    text.replace(QChar(0x202F), QLatin1Char(' '));
    text.replace(QChar(0x00A0), QLatin1Char(' '));
    return text;
}

// ---- units ---------------------------------------------------------------------------------

QString DeviceTimezoneNotifier::build()
{
    return TimezoneService::instance().zoneName();
}

QCoro::Task<> DeviceTimezoneNotifier::refresh()
{
    TimezoneService &service = TimezoneService::instance();
    // Taken before the suspension, since the notifier may be gone when the coroutine resumes;
    // state() and setState may be touched only after the check. The service is a static and
    // outlives the wait.
    const auto guard = lifetime();
    co_await service.refresh();
    if (!guard)
        co_return;
    // A failed or unchanged detection leaves the name equal, so watchers are not woken for
    // nothing.
    if (service.zoneName() != state())
        setState(service.zoneName());
}

const toolkit::state::NotifierUnit<DeviceTimezoneNotifier>
    deviceTimezoneProvider(QStringLiteral("deviceTimezoneProvider"), toolkit::state::Life::Kept);

// Computes today's date and arms a timer that invalidates the unit at the next midnight, which
// makes it compute the new day and arm the next timer. At 23:59:30 the delay is 30,000,000 µs. The
// day comes from Timestamp's own toLocal, not from the service's zone.
const toolkit::state::ComputedUnit<LocalDate> todayAnchorProvider(
    QStringLiteral("todayAnchorProvider"), toolkit::state::Life::Kept, [](Ref ref) {
        const Timestamp now = toolkit::time::clock().now().toLocal();
        const LocalDate today = LocalDate::of(now);
        std::int64_t delay = now.microsecondsUntil(today.addDays(1).toLocalMidnight());
        if (delay <= 0)
            delay = 1; // a midnight the zone skips may resolve before now; renew at once
        auto timer = std::make_shared<toolkit::time::Timer>();
        timer->start(std::chrono::microseconds(delay), [ref] {
            if (ref.lifetime())
                ref.invalidateSelf();
        });
        // The callback shares ownership of the timer, keeping it alive after this function
        // returns, and cancels it so that an old timer cannot invalidate a newer value.
        ref.onDispose([timer] { timer->cancel(); });
        return today;
    });

// ---- zone upload ---------------------------------------------------------------------------

namespace {

// The last upload: which device zone went up for which user, and the name the server kept.
struct Upload {
    QString userId;
    QString sentZone;
    QString storedZone;
    friend bool operator==(const Upload &, const Upload &) = default;
};

// Held by shared_ptr so that an upload in flight keeps the wiring it started with.
struct SyncState {
    TimezoneSyncWiring wiring;
    std::optional<Upload> lastUpload;
};

std::shared_ptr<SyncState> &syncState()
{
    static std::shared_ptr<SyncState> state;
    return state;
}

} // namespace

// Replaces the whole state, so the record of the last upload is dropped too. A sync already
// running still writes to the old state.
void setTimezoneSyncWiring(TimezoneSyncWiring wiring)
{
    syncState() = std::make_shared<SyncState>(SyncState{std::move(wiring), std::nullopt});
}

// Runs again when the user or the device zone changes, and uploads only if the profile holds
// another name. Missing watch or patch functions turn it into a no-op; applyUser is optional.
const toolkit::state::AsyncUnit<Nothing> timezoneSyncEffectProvider(
    QStringLiteral("timezoneSyncEffectProvider"), toolkit::state::Life::Dropped,
    [](Ref ref) -> QCoro::Task<Nothing> {
        const auto guard = ref.lifetime();
        const std::shared_ptr<SyncState> sync = syncState();
        if (!sync || !sync->wiring.watchSignedInUser || !sync->wiring.patchTimezone)
            co_return Nothing{};
        // Both watches come before the first early return and the suspension, so each run depends
        // on both values, even with nobody signed in.
        const std::optional<models::User> user = sync->wiring.watchSignedInUser(ref);
        const QString zone = ref.watch(deviceTimezoneProvider);
        if (!user || user->timezone == zone)
            co_return Nothing{};
        // A server that stores another name for this zone (an alias made canonical) would
        // otherwise be asked again on every state change.
        if (sync->lastUpload == Upload{user->id, zone, user->timezone})
            co_return Nothing{};
        try {
            const models::User updated = co_await sync->wiring.patchTimezone(zone);
            // Recorded before the lifetime check, because the upload happened even if the effect
            // is gone, and before applyUser, whose change to the watched user can start another
            // run that must find the record.
            sync->lastUpload = Upload{updated.id, zone, updated.timezone};
            if (!guard)
                co_return Nothing{};
            if (sync->wiring.applyUser)
                sync->wiring.applyUser(ref, updated);
        } catch (...) {
            // lastUpload stays as it was, so a later run sends the zone again; neverRetry leaves
            // that to a change in the watched values.
            appLog(QStringLiteral("TimezoneSync: sync to server failed: ")
                   + toolkit::async::describeException(std::current_exception()));
        }
        co_return Nothing{};
    },
    toolkit::state::neverRetry);

} // namespace services
