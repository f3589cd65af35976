#pragma once
// Connected Google accounts, their calendars and events, the user's per-calendar preference and
// the items of one date. The event and its nested records keep Google's own key names, since the
// server passes Google's objects through; the account and calendar records use snake_case.

#include "app/models/record.h"

namespace models {

struct GoogleAccount {
    QString id;
    QString email;
    Timestamp connectedAt;
    bool readOnly = false;
    bool needsReauth = false; // Google stopped accepting the connection

    static constexpr std::string_view kRecordName = "GoogleAccount";
    static constexpr auto fields()
    {
        using R = GoogleAccount;
        return std::tuple{
            field("id", &R::id, kRequired),
            field("email", &R::email, kRequired),
            field("connectedAt", &R::connectedAt, kRequired),
            field("readOnly", &R::readOnly),
            field("needsReauth", &R::needsReauth),
        };
    }
    friend bool operator==(const GoogleAccount &, const GoogleAccount &) = default;
};

struct GoogleCalendar {
    QString id;
    std::optional<QString> summary;
    std::optional<QString> description;
    std::optional<QString> timeZone;
    std::optional<QString> colorId;
    std::optional<QString> backgroundColor; // the default colour of the calendar's events
    std::optional<QString> foregroundColor;
    std::optional<bool> selected; // Google's flag; visibility is CalendarPreference::visible
    std::optional<QString> accessRole;
    std::optional<bool> primary;
    std::optional<QString> accountId;
    std::optional<QString> accountEmail;

    static constexpr std::string_view kRecordName = "GoogleCalendar";
    static constexpr auto fields()
    {
        using R = GoogleCalendar;
        return std::tuple{
            field("id", &R::id, kRequired),
            field("summary", &R::summary),
            field("description", &R::description),
            field("timeZone", &R::timeZone),
            field("colorId", &R::colorId),
            field("backgroundColor", &R::backgroundColor),
            field("foregroundColor", &R::foregroundColor),
            field("selected", &R::selected),
            field("accessRole", &R::accessRole),
            field("primary", &R::primary),
            field("accountId", &R::accountId),
            field("accountEmail", &R::accountEmail),
        };
    }
    friend bool operator==(const GoogleCalendar &, const GoogleCalendar &) = default;
};

// The start or end of an event: `date` for an all-day event, `dateTime` (RFC 3339) for a timed
// one. Both stay text; nothing parses them while reading.
struct GoogleEventDateTime {
    std::optional<QString> date;
    std::optional<QString> dateTime;
    std::optional<QString> timeZone;

    static constexpr std::string_view kRecordName = "GoogleEventDateTime";
    static constexpr auto fields()
    {
        using R = GoogleEventDateTime;
        return std::tuple{
            field("date", &R::date),
            keyedField("dateTime", "dateTime", &R::dateTime),
            keyedField("timeZone", "timeZone", &R::timeZone),
        };
    }
    friend bool operator==(const GoogleEventDateTime &, const GoogleEventDateTime &) = default;
};

struct GoogleEventAttendee {
    std::optional<QString> email;
    std::optional<QString> displayName;
    std::optional<QString> responseStatus;
    std::optional<bool> organizer;
    std::optional<bool> isSelf; // the connected account itself

    static constexpr std::string_view kRecordName = "GoogleEventAttendee";
    static constexpr auto fields()
    {
        using R = GoogleEventAttendee;
        return std::tuple{
            field("email", &R::email),
            keyedField("displayName", "displayName", &R::displayName),
            keyedField("responseStatus", "responseStatus", &R::responseStatus),
            field("organizer", &R::organizer),
            keyedField("isSelf", "self", &R::isSelf),
        };
    }
    friend bool operator==(const GoogleEventAttendee &, const GoogleEventAttendee &) = default;
};

struct GoogleEventOrganizer {
    std::optional<QString> email;
    std::optional<QString> displayName;
    std::optional<bool> isSelf;

    static constexpr std::string_view kRecordName = "GoogleEventOrganizer";
    static constexpr auto fields()
    {
        using R = GoogleEventOrganizer;
        return std::tuple{
            field("email", &R::email),
            keyedField("displayName", "displayName", &R::displayName),
            keyedField("isSelf", "self", &R::isSelf),
        };
    }
    friend bool operator==(const GoogleEventOrganizer &, const GoogleEventOrganizer &) = default;
};

struct GoogleCalendarEvent {
    QString id;
    std::optional<QString> status;
    std::optional<QString> htmlLink;
    std::optional<QString> summary;
    std::optional<QString> description;
    std::optional<QString> location;
    std::optional<GoogleEventDateTime> start;
    std::optional<GoogleEventDateTime> end;
    std::optional<QList<QString>> recurrence; // none differs from an empty list
    std::optional<QString> recurringEventId;
    std::optional<QList<GoogleEventAttendee>> attendees;
    std::optional<GoogleEventOrganizer> organizer;
    std::optional<QString> created; // Google's text, not parsed
    std::optional<QString> updated; // Google's text, not parsed
    std::optional<QString> colorId;
    std::optional<QString> transparency;
    std::optional<QString> visibility;
    // Added by the system when the events of a calendar are fetched.
    std::optional<QString> calendarColor;
    bool colorOverridden = false;
    bool readOnly = false;

    static constexpr std::string_view kRecordName = "GoogleCalendarEvent";
    static constexpr auto fields()
    {
        using R = GoogleCalendarEvent;
        return std::tuple{
            field("id", &R::id, kRequired),
            field("status", &R::status),
            keyedField("htmlLink", "htmlLink", &R::htmlLink),
            field("summary", &R::summary),
            field("description", &R::description),
            field("location", &R::location),
            field("start", &R::start),
            field("end", &R::end),
            field("recurrence", &R::recurrence),
            keyedField("recurringEventId", "recurringEventId", &R::recurringEventId),
            field("attendees", &R::attendees),
            field("organizer", &R::organizer),
            field("created", &R::created),
            field("updated", &R::updated),
            keyedField("colorId", "colorId", &R::colorId),
            field("transparency", &R::transparency),
            field("visibility", &R::visibility),
            keyedField("calendarColor", "calendarColor", &R::calendarColor),
            keyedField("colorOverridden", "colorOverridden", &R::colorOverridden),
            keyedField("readOnly", "readOnly", &R::readOnly),
        };
    }
    friend bool operator==(const GoogleCalendarEvent &, const GoogleCalendarEvent &) = default;
};

// The user's setting for one calendar; a calendar without one is visible in its own colour.
struct CalendarPreference {
    QString accountId;
    QString calendarId;
    bool visible = true;
    std::optional<QString> color; // replaces the calendar's own colour

    static constexpr std::string_view kRecordName = "CalendarPreference";
    static constexpr auto fields()
    {
        using R = CalendarPreference;
        return std::tuple{
            field("accountId", &R::accountId, kRequired),
            field("calendarId", &R::calendarId, kRequired),
            field("visible", &R::visible, kRequired),
            field("color", &R::color),
        };
    }
    friend bool operator==(const CalendarPreference &, const CalendarPreference &) = default;
};

struct DateEntity {
    QString entityType;
    QString entityId;
    QString title;
    Timestamp createdAt;

    static constexpr std::string_view kRecordName = "DateEntity";
    static constexpr auto fields()
    {
        using R = DateEntity;
        return std::tuple{
            field("entityType", &R::entityType, kRequired),
            field("entityId", &R::entityId, kRequired),
            field("title", &R::title, kRequired),
            field("createdAt", &R::createdAt, kRequired),
        };
    }
    friend bool operator==(const DateEntity &, const DateEntity &) = default;
};

struct DateEntitiesResponse {
    QString date; // the local date asked for, "YYYY-MM-DD"
    QList<DateEntity> entities;
    qint64 total = 0;

    static constexpr std::string_view kRecordName = "DateEntitiesResponse";
    static constexpr auto fields()
    {
        using R = DateEntitiesResponse;
        return std::tuple{
            field("date", &R::date, kRequired),
            // One unreadable item must not hide the rest of the day.
            field("entities", &R::entities, kRequired | kSkipBadElements),
            field("total", &R::total, kRequired),
        };
    }
    friend bool operator==(const DateEntitiesResponse &, const DateEntitiesResponse &) = default;
};

} // namespace models

MODELS_DECLARE_RECORD(models::GoogleAccount);
MODELS_DECLARE_RECORD(models::GoogleCalendar);
MODELS_DECLARE_RECORD(models::GoogleEventDateTime);
MODELS_DECLARE_RECORD(models::GoogleEventAttendee);
MODELS_DECLARE_RECORD(models::GoogleEventOrganizer);
MODELS_DECLARE_RECORD(models::GoogleCalendarEvent);
MODELS_DECLARE_RECORD(models::CalendarPreference);
MODELS_DECLARE_RECORD(models::DateEntity);
MODELS_DECLARE_RECORD(models::DateEntitiesResponse);

namespace models {

// All-day: the start has `date` and no `dateTime`. Timed: the start has `dateTime`, which wins
// when both are set.
[[nodiscard]] bool isAllDayEvent(const GoogleCalendarEvent &event);
[[nodiscard]] bool isTimedEvent(const GoogleCalendarEvent &event);

// `dateTime` read with its offset when present, else `date` at local midnight, else none.
[[nodiscard]] std::optional<Timestamp> eventDateTimeInstant(const GoogleEventDateTime &value);

// The summary trimmed, or "Untitled event" when absent or blank.
[[nodiscard]] QString eventDisplayTitle(const GoogleCalendarEvent &event);

// One of the attendees is the connected account itself and has declined.
[[nodiscard]] bool isDeclinedByUser(const GoogleCalendarEvent &event);

[[nodiscard]] std::optional<CalendarPreference>
findCalendarPreference(const QList<CalendarPreference> &preferences, const QString &accountId,
                       const QString &calendarId);

// A calendar without a preference is visible.
[[nodiscard]] bool isCalendarVisible(const QList<CalendarPreference> &preferences,
                                     const QString &accountId, const QString &calendarId);

// The preference to send when the calendar is shown or hidden: a calendar without one is hidden.
[[nodiscard]] CalendarPreference
toggledCalendarPreference(const QList<CalendarPreference> &preferences, const QString &accountId,
                          const QString &calendarId);

// The preference to send when the calendar is given a colour (none: its own colour again); a
// calendar without one stays visible.
[[nodiscard]] CalendarPreference
coloredCalendarPreference(const QList<CalendarPreference> &preferences, const QString &accountId,
                          const QString &calendarId, const std::optional<QString> &color);

// The list with `preference` in place of the one for the same account and calendar, or added.
[[nodiscard]] QList<CalendarPreference>
withCalendarPreference(const QList<CalendarPreference> &preferences,
                       const CalendarPreference &preference);

// Fills the three fields the system adds to an event of `calendar` in account `accountId`.
[[nodiscard]] GoogleCalendarEvent
decoratedCalendarEvent(GoogleCalendarEvent event, const QString &accountId,
                       const GoogleCalendar &calendar,
                       const QList<CalendarPreference> &preferences,
                       const QSet<QString> &readOnlyAccountIds);

} // namespace models
