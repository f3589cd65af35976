/*
 * Turns iCalendar texts into the occurrences that touch a time window, as sorted JSON or as a bare
 * count. Each text is parsed into a Parsed value and filed as a master or as an override of one
 * instance. Masters are then expanded by their rule and extra dates, leaving out excluded and
 * overridden instants, and the overrides are added in their place. Instances are matched by UTC
 * milliseconds, so the same moment written in two zones is one instance. While an expansion runs,
 * a ZoneScope offers per-zone offset tables to the conversion helpers through a thread-local
 * pointer, so it has to exist before any event is read.
 */
#include "server/calendar/event_expansion.h"

#include "server/calendar/simple_recurrence.h"
#include "server/context/zone_table.h"

#include "toolkit/time/zone_conversion.h"

#include <libical/ical.h>

#include <QDateTime>
#include <QUrl>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>

namespace server::calendar {

namespace {

namespace tt = toolkit::time;

constexpr std::int64_t kDayMs = 24LL * 3600 * 1000;
// A rule that never ends still stops: no window is longer than two years of daily instances.
constexpr int kMaximumInstances = 5000;

// Freeing a component frees its children too, so an event pointer taken from a root may be used
// only while the Component that owns the root lives.
struct ComponentDeleter {
    void operator()(icalcomponent *component) const { icalcomponent_free(component); }
};
using Component = std::unique_ptr<icalcomponent, ComponentDeleter>;

// The result is empty when libical can make nothing of the text, so callers test it or pass it to
// firstEvent, which accepts null.
Component parse(const std::string &ics)
{
    return Component(icalparser_parse_string(ics.c_str()));
}

// The first VEVENT of a parsed text (the text itself when it is one).
icalcomponent *firstEvent(icalcomponent *root)
{
    if (!root)
        return nullptr;
    if (icalcomponent_isa(root) == ICAL_VEVENT_COMPONENT)
        return root;
    // The pointer is borrowed from root and must not be freed. Later VEVENTs in the same text are
    // ignored, which is why a calendar with several is first cut up by splitEvents.
    return icalcomponent_get_first_component(root, ICAL_VEVENT_COMPONENT);
}

// libical returns null for an absent value, and a std::string must not be built from null.
std::string text(const char *value)
{
    return value ? std::string(value) : std::string();
}

// A point of an event as its property gives it: a date, a UTC time, or a wall clock in a zone.
struct Moment {
    tt::LocalDateTime wall;
    bool isDate = false;
    bool isUtc = false;
    QTimeZone zone;
    std::string tzid; // as written, for "timeZone"
};

// Picks the zone in this order: a TZID that Qt knows, then UTC, then the user's zone for floating
// times, dates and unknown TZIDs. Gives nothing for a missing property or a null or impossible
// time.
std::optional<Moment> momentOf(icalproperty *property, struct icaltimetype value, const QTimeZone &userZone)
{
    if (!property || icaltime_is_null_time(value) || !icaltime_is_valid_time(value))
        return std::nullopt;
    Moment moment;
    moment.wall = tt::LocalDateTime(tt::LocalDate(value.year, value.month, value.day), value.hour, value.minute,
                                    value.second);
    moment.isDate = value.is_date != 0;
    moment.zone = userZone;
    if (icalparameter *tzid = icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER)) {
        moment.tzid = text(icalparameter_get_tzid(tzid));
        const QTimeZone named(QByteArray::fromStdString(moment.tzid));
        // A name Qt does not know is dropped here, so the time is read in the user's zone and that
        // zone's id is filled in below.
        if (named.isValid())
            moment.zone = named;
        else
            moment.tzid.clear();
    } else if (icaltime_is_utc(value)) {
        moment.zone = QTimeZone::utc();
        moment.isUtc = true;
    }
    if (moment.tzid.empty() && !moment.isUtc)
        moment.tzid = moment.zone.id().toStdString();
    return moment;
}

// The tables of the expansion running on this thread, one per zone.
struct ZoneTables {
    std::int64_t fromMs = 0;
    std::int64_t toMs = 0;
    std::map<QByteArray, ZoneTable> byZone;

    // A table is built on first use of a zone and then reused. The returned reference stays valid
    // when other zones are added, since std::map does not move its entries.
    const ZoneTable &of(const QTimeZone &zone)
    {
        auto found = byZone.find(zone.id());
        if (found == byZone.end())
            found = byZone.emplace(zone.id(), ZoneTable(zone, fromMs, toMs)).first;
        return found->second;
    }
};
// Null outside a ZoneScope; the conversion helpers then ask the zone directly.
thread_local ZoneTables *tlZones = nullptr;

// Reads the wall clock as if it were UTC, the form instantOf of the table takes. 10:00 on
// 2026-03-03 is day 20515 times 86,400,000 plus 36,000,000.
std::int64_t wallAsUtcMs(const tt::LocalDateTime &wall)
{
    return wall.date.daysSinceEpoch() * 86'400'000 + std::int64_t(wall.secondOfDay()) * 1000;
}

// Gives nothing only on the path without a table, which is also taken for an invalid date.
std::optional<std::int64_t> instantMs(const QTimeZone &zone, const tt::LocalDateTime &wall)
{
    if (tlZones && wall.date.isValid())
        return tlZones->of(zone).instantOf(wallAsUtcMs(wall));
    const std::optional<tt::Timestamp> at = tt::instantOfWallClock(zone, wall);
    if (!at)
        return std::nullopt;
    return at->millisecondsSinceEpoch();
}

// "2026-03-03T10:00:00-05:00": the instant read in the zone.
std::string offsetDateTime(const QTimeZone &zone, std::int64_t ms)
{
    const int offset = tlZones ? tlZones->of(zone).offsetAt(ms)
                               : zone.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(ms, QTimeZone::utc()));
    const std::int64_t localMs = ms + std::int64_t(offset) * 1000;
    // Division rounds toward zero, so times before 1970 need the shift to round down: -1 ms must
    // fall on day -1, not day 0. Otherwise the second of the day below would be negative.
    const std::int64_t days = localMs >= 0 ? localMs / 86'400'000 : (localMs - 86'399'999) / 86'400'000;
    const tt::LocalDate date = tt::LocalDate::fromDaysSinceEpoch(days);
    const int second = int((localMs - days * 86'400'000) / 1000);
    // Any zone whose offset is zero at that moment gets "Z", not just UTC; London in winter is
    // one.
    if (offset == 0)
        return QString::asprintf("%04d-%02d-%02dT%02d:%02d:%02dZ", date.year(), date.month(), date.day(), second / 3600,
                                 second / 60 % 60, second % 60)
            .toStdString();
    // The sign is printed apart from the digits, so hours and minutes come from the absolute
    // value: -12600 seconds is 210 minutes, written "-03:30".
    const int east = std::abs(offset) / 60;
    return QString::asprintf("%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", date.year(), date.month(), date.day(),
                             second / 3600, second / 60 % 60, second % 60, offset < 0 ? '-' : '+', east / 60, east % 60)
        .toStdString();
}

// Dates sit at midnight in the user's zone; times in their own zone.
std::optional<std::int64_t> instantOf(const Moment &moment, const QTimeZone &userZone)
{
    if (moment.isDate)
        return instantMs(userZone, tt::LocalDateTime(moment.wall.date));
    return instantMs(moment.zone, moment.wall);
}

// All-day values are stamped from the date and not from ms, because midnight in the user's zone
// can lie on another UTC day. East of UTC, 3 March begins while UTC is still on 2 March.
std::string compactUtc(std::int64_t ms, bool isDate, const tt::LocalDate &date)
{
    char text[24];
    if (isDate) {
        std::snprintf(text, sizeof text, "%04d%02d%02d", date.year(), date.month(), date.day());
        return text;
    }
    const std::int64_t days = ms >= 0 ? ms / 86'400'000 : (ms - 86'399'999) / 86'400'000;
    const tt::LocalDate day = tt::LocalDate::fromDaysSinceEpoch(days);
    const int second = int((ms - days * 86'400'000) / 1000);
    std::snprintf(text, sizeof text, "%04d%02d%02dT%02d%02d%02dZ", day.year(), day.month(), day.day(), second / 3600,
                  second / 60 % 60, second % 60);
    return text;
}

// Ids are letters, digits and "_-.~" but for what a uid brings; only those need escaping.
std::string linkSafe(const std::string &id)
{
    // The first character outside the set sends the whole id through percent-encoding; an id
    // without one is returned as it is.
    for (const char c : id)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.' || c == '~'))
            return QUrl::toPercentEncoding(QString::fromStdString(id)).toStdString();
    return id;
}

Json dateJson(const Moment &moment, std::int64_t ms, const QTimeZone &userZone)
{
    // All-day events carry a bare date with no zone, so a reader in another zone sees the same
    // day.
    if (moment.isDate)
        return Json{{"date", moment.wall.date.toKey().toStdString()}};
    // UTC times are given in the user's zone, as a calendar of that zone shows them.
    const QTimeZone &zone = moment.isUtc ? userZone : moment.zone;
    Json out{{"dateTime", offsetDateTime(zone, ms)}};
    const std::string tzid = moment.isUtc ? userZone.id().toStdString() : moment.tzid;
    if (!tzid.empty())
        out["timeZone"] = tzid;
    return out;
}

std::string addressOf(const char *value)
{
    std::string address = text(value);
    if (address.size() >= 7 && QString::fromStdString(address.substr(0, 7)).compare(QStringLiteral("mailto:"), Qt::CaseInsensitive) == 0)
        address = address.substr(7);
    return QString::fromStdString(address).trimmed().toLower().toStdString();
}

const char *responseOf(icalparameter_partstat status)
{
    switch (status) {
    case ICAL_PARTSTAT_ACCEPTED: return "accepted";
    case ICAL_PARTSTAT_DECLINED: return "declined";
    case ICAL_PARTSTAT_TENTATIVE: return "tentative";
    // Every other status, delegated ones included, counts as not answered.
    default: return "needsAction";
    }
}

// What every occurrence of one VEVENT shares.
struct Parsed {
    std::string uid;
    bool cancelled = false;
    bool recurring = false;
    // The first start as written; its zone and date flag are carried over to the instances the
    // rule makes.
    Moment start;
    std::int64_t startMs = 0;
    std::int64_t lengthMs = 0; // timed events
    std::int64_t lengthDays = 0; // all-day events
    // Decides the filing in parseAll: with a value the event is an override, without one a master.
    std::optional<std::int64_t> recurrenceMs; // an override: the instance it replaces
    std::optional<struct icalrecurrencetype> rule;
    std::vector<Moment> extraDates;
    // Instants and not wall clocks, so an EXDATE in UTC removes an instance whose start is written
    // in a named zone.
    std::set<std::int64_t> excluded;
    Json shared; // summary, description, location, attendees, organizer, created, updated
};

// Gives nothing when the event has no uid or no usable start, since it could then be neither named
// nor placed. Conversions here use the zone tables if a ZoneScope is active.
std::optional<Parsed> readParsed(icalcomponent *event, const ExpansionWindow &window)
{
    Parsed parsed;
    parsed.uid = text(icalcomponent_get_uid(event));
    if (parsed.uid.empty())
        return std::nullopt;
    parsed.cancelled = icalcomponent_get_status(event) == ICAL_STATUS_CANCELLED;
    icalproperty *startProperty = icalcomponent_get_first_property(event, ICAL_DTSTART_PROPERTY);
    std::optional<Moment> start =
        momentOf(startProperty, startProperty ? icalproperty_get_dtstart(startProperty) : icaltime_null_time(),
                 window.userZone);
    if (!start)
        return std::nullopt;
    parsed.start = *start;
    const std::optional<std::int64_t> startMs = instantOf(parsed.start, window.userZone);
    if (!startMs)
        return std::nullopt;
    parsed.startMs = *startMs;

    // DTEND takes precedence; DURATION is looked at only when there is no DTEND property.
    if (icalproperty *endProperty = icalcomponent_get_first_property(event, ICAL_DTEND_PROPERTY)) {
        if (const std::optional<Moment> end = momentOf(endProperty, icalproperty_get_dtend(endProperty), window.userZone)) {
            // The end date is exclusive: 3 March to 5 March is two days. An end on or before the
            // start date still gives one day.
            if (parsed.start.isDate)
                parsed.lengthDays = std::max<std::int64_t>(1, parsed.start.wall.date.daysUntil(end->wall.date));
            else if (const std::optional<std::int64_t> endMs = instantOf(*end, window.userZone))
                parsed.lengthMs = std::max<std::int64_t>(0, *endMs - parsed.startMs);
        }
    } else if (icalproperty *duration = icalcomponent_get_first_property(event, ICAL_DURATION_PROPERTY)) {
        // For all-day events whole days count and the rest is cut off: 36 hours is 129600 seconds,
        // which gives one day.
        const int seconds = icaldurationtype_as_int(icalproperty_get_duration(duration));
        if (parsed.start.isDate)
            parsed.lengthDays = std::max(1, seconds / 86400);
        else
            parsed.lengthMs = std::int64_t(std::max(0, seconds)) * 1000;
    } else if (parsed.start.isDate) {
        parsed.lengthDays = 1;
    }

    if (icalproperty *recurrence = icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY)) {
        // Kept as an instant so it can be compared with the instants the master's rule produces,
        // in whatever zone it was written.
        if (const std::optional<Moment> original =
                momentOf(recurrence, icalproperty_get_recurrenceid(recurrence), window.userZone))
            parsed.recurrenceMs = instantOf(*original, window.userZone);
    }
    if (icalproperty *rule = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY))
        parsed.rule = icalproperty_get_rrule(rule);
    for (icalproperty *p = icalcomponent_get_first_property(event, ICAL_RDATE_PROPERTY); p;
         p = icalcomponent_get_next_property(event, ICAL_RDATE_PROPERTY)) {
        const struct icaldatetimeperiodtype value = icalproperty_get_rdate(p);
        if (std::optional<Moment> extra = momentOf(p, value.time, window.userZone))
            parsed.extraDates.push_back(*extra);
    }
    for (icalproperty *p = icalcomponent_get_first_property(event, ICAL_EXDATE_PROPERTY); p;
         p = icalcomponent_get_next_property(event, ICAL_EXDATE_PROPERTY)) {
        // An exclusion given as a date becomes midnight in the user's zone, which matches all-day
        // instances because they are placed the same way.
        if (const std::optional<Moment> gone = momentOf(p, icalproperty_get_exdate(p), window.userZone))
            if (const std::optional<std::int64_t> ms = instantOf(*gone, window.userZone))
                parsed.excluded.insert(*ms);
    }
    parsed.recurring = parsed.rule.has_value() || !parsed.extraDates.empty() || parsed.recurrenceMs.has_value();

    Json &shared = parsed.shared;
    shared["status"] = parsed.cancelled ? "cancelled" : "confirmed";
    if (const char *summary = icalcomponent_get_summary(event))
        shared["summary"] = summary;
    if (const char *description = icalcomponent_get_description(event))
        shared["description"] = description;
    if (const char *location = icalcomponent_get_location(event))
        shared["location"] = location;
    Json attendees = Json::array();
    for (icalproperty *p = icalcomponent_get_first_property(event, ICAL_ATTENDEE_PROPERTY); p;
         p = icalcomponent_get_next_property(event, ICAL_ATTENDEE_PROPERTY)) {
        const std::string email = addressOf(icalproperty_get_attendee(p));
        Json attendee{{"email", email}};
        if (icalparameter *cn = icalproperty_get_first_parameter(p, ICAL_CN_PARAMETER))
            attendee["displayName"] = text(icalparameter_get_cn(cn));
        icalparameter *status = icalproperty_get_first_parameter(p, ICAL_PARTSTAT_PARAMETER);
        attendee["responseStatus"] = responseOf(status ? icalparameter_get_partstat(status) : ICAL_PARTSTAT_NEEDSACTION);
        // An empty selfEmail marks nobody; without this test an attendee with an empty address
        // would be marked as the user.
        if (!window.selfEmail.empty() && email == window.selfEmail)
            attendee["self"] = true;
        attendees.push_back(std::move(attendee));
    }
    if (icalproperty *p = icalcomponent_get_first_property(event, ICAL_ORGANIZER_PROPERTY)) {
        const std::string email = addressOf(icalproperty_get_organizer(p));
        Json organizer{{"email", email}};
        if (icalparameter *cn = icalproperty_get_first_parameter(p, ICAL_CN_PARAMETER))
            organizer["displayName"] = text(icalparameter_get_cn(cn));
        if (!window.selfEmail.empty() && email == window.selfEmail)
            organizer["self"] = true;
        // Has to run before the attendees are moved into shared below. The organizer is flagged
        // among the attendees only if listed there, and is not added to them.
        for (Json &attendee : attendees)
            if (attendee["email"] == email)
                attendee["organizer"] = true;
        shared["organizer"] = std::move(organizer);
    }
    if (!attendees.empty())
        shared["attendees"] = std::move(attendees);
    // Both stamps are read in UTC, whatever the user's zone, and written with milliseconds. One
    // that cannot be read leaves its key out.
    for (const auto &[kind, key] : {std::pair(ICAL_CREATED_PROPERTY, "created"), std::pair(ICAL_LASTMODIFIED_PROPERTY, "updated")})
        if (icalproperty *p = icalcomponent_get_first_property(event, kind)) {
            const struct icaltimetype at = icalvalue_get_datetime(icalproperty_get_value(p));
            if (const std::optional<Moment> m = momentOf(p, at, QTimeZone::utc()))
                if (const std::optional<std::int64_t> ms = instantOf(*m, QTimeZone::utc()))
                    shared[key] = QDateTime::fromMSecsSinceEpoch(*ms, QTimeZone::utc()).toString(Qt::ISODateWithMs).toStdString();
        }
    return parsed;
}

// One occurrence as the expansion finds it; its JSON is written once the list is sorted.
struct Occurrence {
    std::int64_t startMs = 0;
    std::int64_t endMs = 0;
    std::int64_t originalMs = 0;
    // Borrowed from the master or override lists, so those must neither grow nor go away while
    // occurrences are in use.
    const Parsed *parsed = nullptr;
    Moment start;
    Moment end;
    // True for instances of a series and for overrides; it decides whether the id gets a stamp.
    bool seriesMember = false;
};

// One occurrence of `parsed` starting at `start` (the original instant `originalMs` names it).
void addOccurrence(std::vector<Occurrence> &out, const Parsed &parsed, const Moment &start, std::int64_t startMs,
                   std::int64_t originalMs, bool seriesMember, const ExpansionWindow &window)
{
    Moment end = start;
    std::int64_t endMs = startMs + parsed.lengthMs;
    if (start.isDate) {
        // The end of an all-day event is found by counting calendar days and converting again, so
        // a day of 23 or 25 hours still ends at local midnight. The fixed 24-hour days are a
        // fallback.
        end.wall = tt::LocalDateTime(start.wall.date.addDays(parsed.lengthDays));
        endMs = instantOf(end, window.userZone).value_or(startMs + parsed.lengthDays * kDayMs);
    }
    // Keeps what overlaps the half-open window. With a window from 10:00, an event from 9:00 to
    // 10:00 is out, but one of zero length at 10:00 is in, which the overlap test alone would
    // miss.
    if (!(startMs < window.toMs && (endMs > window.fromMs || (endMs == startMs && startMs >= window.fromMs))))
        return;
    out.push_back({startMs, endMs, originalMs, &parsed, start, std::move(end), seriesMember});
}

// Copies the shared fields and adds what differs per occurrence. A timed instance that began as
// 15:00 UTC on 2026-03-03 gets the id "uid_20260303T150000Z". The stamp uses the original instant,
// so a timed override moved to another hour keeps the id of the instance it replaces.
Json occurrenceJson(const Occurrence &occurrence, const ExpansionWindow &window)
{
    const Parsed &parsed = *occurrence.parsed;
    Json event = parsed.shared;
    const std::string id = occurrence.seriesMember
                               ? parsed.uid + "_" + compactUtc(occurrence.originalMs, occurrence.start.isDate, occurrence.start.wall.date)
                               : parsed.uid;
    event["id"] = id;
    if (occurrence.seriesMember)
        event["recurringEventId"] = parsed.uid;
    if (!window.eventPageBase.empty())
        event["htmlLink"] = window.eventPageBase + linkSafe(id);
    event["start"] = dateJson(occurrence.start, occurrence.startMs, window.userZone);
    event["end"] = dateJson(occurrence.end, occurrence.endMs, window.userZone);
    return event;
}

// The wall clock of `ms` in the moment's own frame (date or zone).
Moment shiftedTo(const Moment &base, const struct icaltimetype &next)
{
    // The copy keeps the zone, TZID and date flag, so only the clock reading changes.
    Moment moment = base;
    moment.wall = tt::LocalDateTime(tt::LocalDate(next.year, next.month, next.day), next.hour, next.minute, next.second);
    return moment;
}

// Adds the instances of one master that fall in the window. The replaced instants belong to
// overrides, which occurrencesOf adds by itself.
void expandMaster(std::vector<Occurrence> &out, const Parsed &master, const std::set<std::int64_t> &replaced,
                  const ExpansionWindow &window)
{
    if (master.cancelled)
        return;
    if (!master.recurring) {
        // A single event is added as no series member, so its id is the plain uid.
        addOccurrence(out, master, master.start, master.startMs, master.startMs, false, window);
        return;
    }
    std::set<std::int64_t> seen;
    // Shared by rule and extra dates, so an RDATE that repeats a rule instance is listed once.
    // Excluded and replaced instants are dropped here, whichever source they come from.
    auto consider = [&](const Moment &start) {
        const std::optional<std::int64_t> ms = instantOf(start, window.userZone);
        if (!ms || !seen.insert(*ms).second || master.excluded.count(*ms) || replaced.count(*ms))
            return;
        addOccurrence(out, master, start, *ms, *ms, true, window);
    };
    if (master.rule) {
        // The rule runs on wall-clock fields without a zone and each result is converted
        // afterwards. A 10:00 meeting in New York thus stays at 10:00 all year, 15:00 UTC in
        // winter and 14:00 UTC in summer.
        struct icaltimetype first = icaltime_null_time();
        first.year = master.start.wall.date.year();
        first.month = master.start.wall.date.month();
        first.day = master.start.wall.date.day();
        first.hour = master.start.wall.hour;
        first.minute = master.start.wall.minute;
        first.second = master.start.wall.second;
        first.is_date = master.start.isDate ? 1 : 0;
        // The everyday rules without libical's iterator, the others with it.
        std::optional<SimpleRecurrence> simple = SimpleRecurrence::of(*master.rule, first);
        icalrecur_iterator *iterator = simple ? nullptr : icalrecur_iterator_new(*master.rule, first);
        // If the simple form does not apply and libical gives no iterator, the rule adds nothing;
        // extra dates are still considered below.
        if (simple || iterator) {
            // Skip the instances that end before the window, when the rule lets the start move.
            const std::int64_t skipTo = window.fromMs - master.lengthMs - (master.lengthDays + 2) * kDayMs;
            // A rule with COUNT must run from its first instance, because skipping some would move
            // its last one. Nothing is skipped either when the series starts after that point.
            if (master.rule->count == 0 && skipTo > master.startMs) {
                const tt::LocalDateTime wall = tt::wallClockOf(master.start.zone, tt::Timestamp::fromMicrosecondsSinceEpoch(skipTo * 1000, true));
                // Only the date moves; the time of day stays that of the first instance, so later
                // instances keep their hour.
                struct icaltimetype from = first;
                from.year = wall.date.year();
                from.month = wall.date.month();
                from.day = wall.date.day();
                if (simple)
                    simple->skipTo(wall.date);
                else
                    icalrecur_iterator_set_start(iterator, from);
            }
            // The cap counts what the rule produces, including instances before the window and
            // those that consider drops.
            for (int n = 0; n < kMaximumInstances; ++n) {
                const struct icaltimetype next = simple ? simple->next() : icalrecur_iterator_next(iterator);
                // A null time marks the end of the rule, such as its COUNT or UNTIL being reached.
                if (icaltime_is_null_time(next))
                    break;
                const Moment start = shiftedTo(master.start, next);
                const std::optional<std::int64_t> ms = instantOf(start, window.userZone);
                // Instances come in rising order, so the first one at or past the window's end
                // finishes the loop. This is what stops an endless rule in practice.
                if (ms && *ms >= window.toMs)
                    break;
                consider(start);
            }
            // Both breaks above leave just the loop, so the iterator is freed on each way out.
            if (iterator)
                icalrecur_iterator_free(iterator);
        }
    } else {
        // A series made of extra dates alone has its own start as an instance. With a rule, the
        // start comes from the rule instead.
        consider(master.start);
    }
    for (const Moment &extra : master.extraDates)
        consider(extra);
}

} // namespace

// Reads just enough to tell which event or instance a text is about, without a window or any time
// conversion. Gives nothing if there is no VEVENT or no uid.
std::optional<EventKey> readEventKey(const std::string &ics)
{
    Component root = parse(ics);
    icalcomponent *event = firstEvent(root.get());
    if (!event)
        return std::nullopt;
    EventKey key;
    key.uid = text(icalcomponent_get_uid(event));
    if (key.uid.empty())
        return std::nullopt;
    if (icalproperty *recurrence = icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY))
        key.recurrenceId = text(icalproperty_get_value_as_string(recurrence));
    key.cancelled = icalcomponent_get_status(event) == ICAL_STATUS_CANCELLED;
    return key;
}

std::vector<std::string> splitEvents(const std::string &ics)
{
    std::vector<std::string> out;
    Component root = parse(ics);
    if (!root)
        return out;
    if (icalcomponent_isa(root.get()) == ICAL_VEVENT_COMPONENT) {
        out.push_back(text(icalcomponent_as_ical_string(root.get())));
        return out;
    }
    // Each VEVENT is written out alone, without the calendar's VTIMEZONE parts. Its times then
    // depend on the TZID name, which momentOf looks up in Qt. The returned text belongs to
    // libical, so it is copied at once.
    for (icalcomponent *event = icalcomponent_get_first_component(root.get(), ICAL_VEVENT_COMPONENT); event;
         event = icalcomponent_get_next_component(root.get(), ICAL_VEVENT_COMPONENT))
        out.push_back(text(icalcomponent_as_ical_string(event)));
    return out;
}

namespace {

// The occurrences of the parsed events, earliest first.
std::vector<Occurrence> occurrencesOf(const std::vector<Parsed> &masters,
                                      const std::map<std::string, std::vector<Parsed>> &overrides,
                                      const ExpansionWindow &window)
{
    std::vector<Occurrence> out;
    std::set<std::string> withMaster;
    // Gives the reference below something lasting to point to when a master has no overrides.
    static const std::vector<Parsed> none;
    for (const Parsed &master : masters) {
        const auto found = overrides.find(master.uid);
        const std::vector<Parsed> &own = found == overrides.end() ? none : found->second;
        std::set<std::int64_t> replaced;
        // The value is present for each entry, because parseAll files an event here only if it has
        // one. Cancelled overrides count too: they remove the master's instance and are then not
        // added below.
        for (const Parsed &one : own)
            replaced.insert(*one.recurrenceMs);
        expandMaster(out, master, replaced, window);
        withMaster.insert(master.uid);
    }
    // A second pass over uids, so overrides are added once even when two masters share a uid.
    for (const auto &[uid, list] : overrides) {
        if (!withMaster.count(uid))
            continue; // an override of a series that is gone
        for (const Parsed &one : list)
            if (!one.cancelled)
                addOccurrence(out, one, one.start, one.startMs, *one.recurrenceMs, true, window);
    }
    // Occurrences with the same start keep the order they were added in, so equal input gives an
    // equal list.
    std::stable_sort(out.begin(), out.end(), [](const Occurrence &a, const Occurrence &b) { return a.startMs < b.startMs; });
    return out;
}

// Appends to both lists and skips texts that give no usable event, so one bad text does not spoil
// the rest. The order of the texts does not matter, since overrides meet their masters by uid
// later.
void parseAll(const std::vector<std::string> &events, const ExpansionWindow &window, std::vector<Parsed> &masters,
              std::map<std::string, std::vector<Parsed>> &overrides)
{
    for (const std::string &ics : events) {
        Component root = parse(ics);
        icalcomponent *event = firstEvent(root.get());
        if (!event)
            continue;
        std::optional<Parsed> parsed = readParsed(event, window);
        if (!parsed)
            continue;
        if (parsed->recurrenceMs)
            overrides[parsed->uid].push_back(std::move(*parsed));
        else
            masters.push_back(std::move(*parsed));
    }
}

// The offsets of the window (and a margin for long events) come from each zone's table while
// it lives.
class ZoneScope final {
public:
    // Tables reach 40 days past the window on both sides. For a window covering March 2026 they
    // run from 20 January to 11 May.
    explicit ZoneScope(const ExpansionWindow &window)
        : m_tables{window.fromMs - 40LL * 86'400'000, window.toMs + 40LL * 86'400'000, {}}
    {
        // The pointer refers to this object's own member, which is why the class cannot be copied.
        tlZones = &m_tables;
    }
    // Resets to null and not to an earlier value, so scopes on one thread must not be nested.
    ~ZoneScope() { tlZones = nullptr; }
    ZoneScope(const ZoneScope &) = delete;
    ZoneScope &operator=(const ZoneScope &) = delete;

private:
    ZoneTables m_tables;
};

} // namespace

// Takes the same path as expandEvents and stops before the JSON, so the count equals the length of
// that list for the same input.
std::size_t countOccurrences(const std::vector<std::string> &events, const ExpansionWindow &window)
{
    const ZoneScope zones(window);
    std::vector<Parsed> masters;
    std::map<std::string, std::vector<Parsed>> overrides;
    parseAll(events, window, masters, overrides);
    return occurrencesOf(masters, overrides, window).size();
}

Json expandEvents(const std::vector<std::string> &events, const ExpansionWindow &window)
{
    // Declared first because parseAll already converts times; it lives to the end of the function,
    // as writing the JSON needs the offsets too.
    const ZoneScope zones(window);
    std::vector<Parsed> masters;
    std::map<std::string, std::vector<Parsed>> overrides;
    parseAll(events, window, masters, overrides);
    Json list = Json::array();
    // The occurrences point into masters and overrides, which are complete by now and outlive the
    // loop.
    for (const Occurrence &occurrence : occurrencesOf(masters, overrides, window))
        list.push_back(occurrenceJson(occurrence, window));
    return list;
}

} // namespace server::calendar
