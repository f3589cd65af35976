/*
 * Runs the cases of a JSON file through the quick-add parser and request builder and prints one
 * JSON line for each. runFile reads the bytes and hands them to runText, which first checks the
 * settings shared by the whole file: the current time, the zone and the options. Only then does it
 * call runCase for each case, which may replace the time and lay its own options over the shared
 * ones. Faults travel as exceptions, and where they are caught decides whether the whole run or a
 * single case fails.
 */
#include "tools/quick_add/quick_add_tool.h"

#include "app/features/quick_add/core/capture_rules.h"
#include "app/features/quick_add/core/task_request_build.h"
#include "app/features/quick_add/core/title_parsing.h"
#include "app/models/enum_traits.h"
#include "toolkit/time/zone_conversion.h"

#include <QFile>
#include <QTimeZone>

#include <stdexcept>

namespace quick_add_tool {

namespace {

using quick_add::LocalDate;
using quick_add::LocalDateTime;
using quick_add::NaturalLanguageOptions;
using quick_add::TimeOfDay;
using toolkit::time::Timestamp;

// Its text reaches the user as written, so it names the key at fault. Thrown while the shared
// settings are read it ends the run with 2; thrown inside a case it becomes that case's error
// line.
struct BadInput : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string text(const QString &s)
{
    return s.toStdString();
}

// Pads to two digits: 5 gives "05", 12 stays "12".
QString two(int v)
{
    return QString::number(v).rightJustified(2, QLatin1Char('0'));
}

// `what` is the key's name as the message should show it.
LocalDateTime readNow(const Json &value, const char *what)
{
    if (!value.is_string())
        throw BadInput(std::string(what) + " must be a local date-time text");
    const auto now = LocalDateTime::parse(QString::fromStdString(value.get<std::string>()));
    if (!now)
        throw BadInput(std::string(what) + " is not a local date-time (YYYY-MM-DDTHH:MM:SS): "
                       + value.get<std::string>());
    return *now;
}

TimeOfDay readTime(const Json &value, const std::string &key)
{
    // A value that is no string becomes an empty text, which has no colon and so fails the check
    // below with the same message as a malformed time.
    const QString t = value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString();
    bool hourOk = false;
    bool minuteOk = false;
    const int hour = t.section(QLatin1Char(':'), 0, 0).toInt(&hourOk);
    const int minute = t.section(QLatin1Char(':'), 1, 1).toInt(&minuteOk);
    // Exactly one colon is asked for because section() would silently ignore a third part:
    // "10:30:15" is refused, not read as 10:30. Leading zeros are not needed, so "9:05" gives hour
    // 9, minute 5.
    if (t.count(QLatin1Char(':')) != 1 || !hourOk || !minuteOk || hour < 0 || hour > 23 || minute < 0
        || minute > 59)
        throw BadInput("options." + key + " must be a time \"HH:MM\"");
    return TimeOfDay{hour, minute};
}

// The given keys over the base options; unknown keys are ignored.
NaturalLanguageOptions readOptions(const Json &value, NaturalLanguageOptions options)
{
    // `options` is the function's own copy, so the caller's base stays as it was and one case's
    // options cannot leak into the next.
    if (value.is_null())
        return options;
    if (!value.is_object())
        throw BadInput("options must be an object");
    for (auto it = value.begin(); it != value.end(); ++it) {
        const std::string &key = it.key();
        if (key == "dayFirst") {
            if (!it->is_boolean())
                throw BadInput("options.dayFirst must be true or false");
            options.dayFirst = it->get<bool>();
        } else if (key == "morning") {
            options.morning = readTime(*it, key);
        } else if (key == "afternoon") {
            options.afternoon = readTime(*it, key);
        } else if (key == "evening") {
            options.evening = readTime(*it, key);
        } else if (key == "night") {
            options.night = readTime(*it, key);
        } else if (key == "endOfDay") {
            options.endOfDay = readTime(*it, key);
        } else if (key == "weekEndsOn") {
            // The integer test comes first, so 6.0 is refused although it compares equal to 6.
            if (!it->is_number_integer() || !(*it == 5 || *it == 6 || *it == 7))
                throw BadInput("options.weekEndsOn must be 5, 6 or 7");
            options.weekEndsOn = it->get<int>();
        }
    }
    return options;
}

// A timed value is an instant whose day depends on the zone, while an untimed one is read by its
// UTC date. For 23:30 UTC on 10 March and a zone two hours ahead, the timed day is 11 March and
// the untimed day 10 March. Passing the wrong flag can therefore shift the day by one.
Json dayOf(const std::optional<Timestamp> &value, bool timed, const QTimeZone &zone)
{
    if (!value)
        return nullptr;
    const LocalDate day = timed ? toolkit::time::wallClockOf(zone, *value).date : LocalDate::of(value->toUtc());
    return text(day.toKey());
}

Json recurrenceJson(const std::optional<models::SetRecurrenceRequest> &rule)
{
    if (!rule)
        return nullptr;
    // Stays null when the rule has no weekday list, which keeps that apart from a list that is
    // present but empty.
    Json weekdays = nullptr;
    if (rule->weekdays) {
        weekdays = Json::array();
        for (const qint64 d : *rule->weekdays)
            weekdays.push_back(d);
    }
    // Tests for presence, not for zero: a stored 0 is written as 0 and only a missing value as
    // null.
    const auto intOrNull = [](const std::optional<qint64> &v) { return v ? Json(*v) : Json(nullptr); };
    return Json{{"frequency", text(models::enumNameText(rule->frequency))},
                {"interval", rule->interval},
                {"schedule_type", text(models::enumNameText(rule->scheduleType))},
                {"weekdays", weekdays},
                {"month_day", intOrNull(rule->monthDay)},
                {"month_week", intOrNull(rule->monthWeek)},
                {"end_date", rule->endDate ? Json(text(LocalDate::of(rule->endDate->toUtc()).toKey()))
                                           : Json(nullptr)},
                {"end_count", intOrNull(rule->endCount)}};
}

// Throws for a bad case and leaves the reporting to runText, which knows the case's number.
Json runCase(const Json &c, const LocalDateTime &fileNow, const NaturalLanguageOptions &fileOptions,
             const QTimeZone &zone)
{
    if (!c.is_object())
        throw BadInput("must be an object");
    // contains() must come before each c[...]: on a const object nlohmann's operator[] may not be
    // given a missing key.
    if (!c.contains("input") || !c["input"].is_string())
        throw BadInput("\"input\" must be a text");
    const QString input = QString::fromStdString(c["input"].get<std::string>());
    const LocalDateTime now = c.contains("now") ? readNow(c["now"], "\"now\"") : fileNow;
    // Options merge key by key over the file's, so a case that sets only "morning" keeps the
    // file's other times. The "now" above is replaced as a whole.
    const NaturalLanguageOptions options =
        c.contains("options") ? readOptions(c["options"], fileOptions) : fileOptions;
    bool parsing = true;
    if (c.contains("parsing_enabled")) {
        if (!c["parsing_enabled"].is_boolean())
            throw BadInput("\"parsing_enabled\" must be true or false");
        parsing = c["parsing_enabled"].get<bool>();
    }

    quick_add::TaskValues values;
    // With parsing off this is the only value set, so the typed text goes to the request build as
    // the title unparsed. With parsing on, `values` is replaced below.
    values.titleText = input;
    QList<models::NaturalLanguageWarning> warnings;
    if (parsing) {
        // Parse, merge and values all take the same `now`, so relative words in the title are
        // counted from one moment.
        const quick_add::ParsedTitle parse = quick_add::parseTaskTitle(input, options, now);
        values = quick_add::taskValuesOf(
            input, parse, quick_add::applyParsedTitle(parse, quick_add::ComposerChips{}, {}, now));
        warnings = parse.warnings;
    }
    // Handed to the request build to turn local times into instants. A time the zone cannot place
    // throws from inside that build and ends this case only.
    const quick_add::ZonedTime zoned = [&zone](const LocalDateTime &t) {
        const std::optional<Timestamp> instant = toolkit::time::instantOfWallClock(zone, t);
        if (!instant)
            throw BadInput("a date outside the zone's calendar");
        return *instant;
    };
    const std::optional<quick_add::TaskRequests> built =
        quick_add::buildTaskRequests(values, {}, zoned);

    Json warningNames = Json::array();
    for (const auto w : warnings)
        warningNames.push_back(text(models::enumNameText(w)));
    Json out;
    // No request was built. The line still carries the same ten keys as a normal result, so a
    // reader of the output needs no special case, and the warnings are kept.
    if (!built) {
        out = Json{{"title", ""},        {"due_date", nullptr}, {"due_time", nullptr},
                   {"duration_minutes", nullptr}, {"deadline", nullptr}, {"start_date", nullptr},
                   {"priority", "none"}, {"recurrence", nullptr}, {"extra_dates", Json::array()},
                   {"warnings", warningNames}};
        return out;
    }
    const models::CreateTaskRequest &r = built->first;
    Json dueTime = nullptr;
    // Needs both a date and the time flag; an untimed date leaves "due_time" null instead of
    // showing a midnight nobody typed. The instant is turned back to the zone's wall clock, so
    // hour 9 and minute 5 print as "09:05".
    if (r.dueDate && r.hasDueTime) {
        const LocalDateTime wall = toolkit::time::wallClockOf(zone, *r.dueDate);
        dueTime = text(two(wall.hour) + QLatin1Char(':') + two(wall.minute));
    }
    Json extra = Json::array();
    // Extra requests are shown by their day alone.
    for (const models::CreateTaskRequest &e : built->extra)
        extra.push_back(dayOf(e.dueDate, e.hasDueTime, zone));
    // Deadline and start date are passed as untimed, so their days are read in UTC whatever the
    // zone.
    out = Json{{"title", text(r.title)},
               {"due_date", dayOf(r.dueDate, r.hasDueTime, zone)},
               {"due_time", dueTime},
               {"duration_minutes", r.durationMinutes ? Json(*r.durationMinutes) : Json(nullptr)},
               {"deadline", dayOf(r.deadline, false, zone)},
               {"start_date", dayOf(r.startDate, false, zone)},
               {"priority", text(models::enumNameText(r.priority))},
               {"recurrence", recurrenceJson(r.recurrence)},
               {"extra_dates", extra},
               {"warnings", warningNames}};
    return out;
}

} // namespace

// Checks all shared settings before the first case runs, so with exit code 2 nothing has been
// written to `out`.
int runText(const std::string &fileText, std::ostream &out, std::ostream &err)
{
    Json file;
    LocalDateTime now;
    NaturalLanguageOptions options;
    QTimeZone zone;
    try {
        file = Json::parse(fileText);
        if (!file.is_object())
            throw BadInput("the file must hold a JSON object");
        if (!file.contains("now"))
            throw BadInput("\"now\" is missing");
        now = readNow(file["now"], "\"now\"");
        if (!file.contains("timezone") || !file["timezone"].is_string())
            throw BadInput("\"timezone\" must be an IANA zone name");
        zone = QTimeZone(QByteArray::fromStdString(file["timezone"].get<std::string>()));
        if (!zone.isValid())
            throw BadInput("unknown time zone: " + file["timezone"].get<std::string>());
        // The file's options are laid over the built-in defaults; the result is the base for each
        // case.
        if (file.contains("options"))
            options = readOptions(file["options"], options);
        if (!file.contains("cases") || !file["cases"].is_array())
            throw BadInput("\"cases\" must be a list");
    } catch (const std::exception &e) {
        err << "varnoset-quick-add: cannot read the file: " << e.what() << '\n';
        return 2;
    }
    int exitCode = 0;
    int index = 0;
    // Counted from 1, so the first case in the list is "case 1" in an error.
    for (const Json &c : file["cases"]) {
        ++index;
        try {
            out << runCase(c, now, options, zone).dump() << '\n';
        } catch (const std::exception &e) {
            out << Json{{"error", "case " + std::to_string(index) + ": " + e.what()}}.dump() << '\n';
            exitCode = 1;
        }
    }
    return exitCode;
}

int runFile(const QString &path, std::ostream &out, std::ostream &err)
{
    // A file that cannot be opened gives the same code 2 as one whose shared settings are bad.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        err << "varnoset-quick-add: cannot read " << path.toStdString() << ": "
            << f.errorString().toStdString() << '\n';
        return 2;
    }
    const QByteArray bytes = f.readAll();
    return runText(bytes.toStdString(), out, err);
}

} // namespace quick_add_tool
