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
    template<typename Self = GoogleAccount>
    static constexpr auto fields()
    {
        return FieldTable{
            field("id", &Self::id, kRequired),
            field("email", &Self::email, kRequired),
            field("connectedAt", &Self::connectedAt, kRequired),
            field("readOnly", &Self::readOnly),
            field("needsReauth", &Self::needsReauth),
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
    template<typename Self = GoogleCalendar>
    static constexpr auto fields()
    {
        return FieldTable{
            field("id", &Self::id, kRequired),
            field("summary", &Self::summary),
            field("description", &Self::description),
            field("timeZone", &Self::timeZone),
            field("colorId", &Self::colorId),
            field("backgroundColor", &Self::backgroundColor),
            field("foregroundColor", &Self::foregroundColor),
            field("selected", &Self::selected),
            field("accessRole", &Self::accessRole),
            field("primary", &Self::primary),
            field("accountId", &Self::accountId),
            field("accountEmail", &Self::accountEmail),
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
    template<typename Self = GoogleEventDateTime>
    static constexpr auto fields()
    {
        return FieldTable{
            field("date", &Self::date),
            keyedField("dateTime", "dateTime", &Self::dateTime),
            keyedField("timeZone", "timeZone", &Self::timeZone),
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
    template<typename Self = GoogleEventAttendee>
    static constexpr auto fields()
    {
        return FieldTable{
            field("email", &Self::email),
            keyedField("displayName", "displayName", &Self::displayName),
            keyedField("responseStatus", "responseStatus", &Self::responseStatus),
            field("organizer", &Self::organizer),
            keyedField("isSelf", "self", &Self::isSelf),
        };
    }
    friend bool operator==(const GoogleEventAttendee &, const GoogleEventAttendee &) = default;
};

struct GoogleEventOrganizer {
    std::optional<QString> email;
    std::optional<QString> displayName;
    std::optional<bool> isSelf;

    static constexpr std::string_view kRecordName = "GoogleEventOrganizer";
    template<typename Self = GoogleEventOrganizer>
    static constexpr auto fields()
    {
        return FieldTable{
            field("email", &Self::email),
            keyedField("displayName", "displayName", &Self::displayName),
            keyedField("isSelf", "self", &Self::isSelf),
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
    template<typename Self = GoogleCalendarEvent>
    static constexpr auto fields()
    {
        return FieldTable{
            field("id", &Self::id, kRequired),
            field("status", &Self::status),
            keyedField("htmlLink", "htmlLink", &Self::htmlLink),
            field("summary", &Self::summary),
            field("description", &Self::description),
            field("location", &Self::location),
            field("start", &Self::start),
            field("end", &Self::end),
            field("recurrence", &Self::recurrence),
            keyedField("recurringEventId", "recurringEventId", &Self::recurringEventId),
            field("attendees", &Self::attendees),
            field("organizer", &Self::organizer),
            field("created", &Self::created),
            field("updated", &Self::updated),
            keyedField("colorId", "colorId", &Self::colorId),
            field("transparency", &Self::transparency),
            field("visibility", &Self::visibility),
            keyedField("calendarColor", "calendarColor", &Self::calendarColor),
            keyedField("colorOverridden", "colorOverridden", &Self::colorOverridden),
            keyedField("readOnly", "readOnly", &Self::readOnly),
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
    template<typename Self = CalendarPreference>
    static constexpr auto fields()
    {
        return FieldTable{
            field("accountId", &Self::accountId, kRequired),
            field("calendarId", &Self::calendarId, kRequired),
            field("visible", &Self::visible, kRequired),
            field("color", &Self::color),
        };
    }
    friend bool operator==(const CalendarPreference &, const CalendarPreference &) = default;
};

// The connect reply: the provider's consent page the browser opens.
struct GoogleCalendarConnectUrl {
    QString url;

    static constexpr std::string_view kRecordName = "GoogleCalendarConnectUrl";
    template<typename Self = GoogleCalendarConnectUrl>
    static constexpr auto fields()
    {
        return FieldTable{field("url", &Self::url, kRequired)};
    }
    friend bool operator==(const GoogleCalendarConnectUrl &, const GoogleCalendarConnectUrl &) = default;
};

struct DateEntity {
    QString entityType;
    QString entityId;
    QString title;
    Timestamp createdAt;

    static constexpr std::string_view kRecordName = "DateEntity";
    template<typename Self = DateEntity>
    static constexpr auto fields()
    {
        return FieldTable{
            field("entityType", &Self::entityType, kRequired),
            field("entityId", &Self::entityId, kRequired),
            field("title", &Self::title, kRequired),
            field("createdAt", &Self::createdAt, kRequired),
        };
    }
    friend bool operator==(const DateEntity &, const DateEntity &) = default;
};

struct DateEntitiesResponse {
    QString date; // the local date asked for, "YYYY-MM-DD"
    QList<DateEntity> entities;
    qint64 total = 0;

    static constexpr std::string_view kRecordName = "DateEntitiesResponse";
    template<typename Self = DateEntitiesResponse>
    static constexpr auto fields()
    {
        return FieldTable{
            field("date", &Self::date, kRequired),
            // One unreadable item must not hide the rest of the day.
            field("entities", &Self::entities, kRequired | kSkipBadElements),
            field("total", &Self::total, kRequired),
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
MODELS_DECLARE_RECORD(models::GoogleCalendarConnectUrl);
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
