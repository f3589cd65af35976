#include "app/models/calendar.h"

MODELS_DEFINE_RECORD(models::GoogleAccount);
MODELS_DEFINE_RECORD(models::GoogleCalendar);
MODELS_DEFINE_RECORD(models::GoogleEventDateTime);
MODELS_DEFINE_RECORD(models::GoogleEventAttendee);
MODELS_DEFINE_RECORD(models::GoogleEventOrganizer);
MODELS_DEFINE_RECORD(models::GoogleCalendarEvent);
MODELS_DEFINE_RECORD(models::CalendarPreference);
MODELS_DEFINE_RECORD(models::GoogleCalendarConnectUrl);
MODELS_DEFINE_RECORD(models::DateEntity);
MODELS_DEFINE_RECORD(models::DateEntitiesResponse);

namespace models {

bool isAllDayEvent(const GoogleCalendarEvent &event)
{
    return event.start && event.start->date && !event.start->dateTime;
}

bool isTimedEvent(const GoogleCalendarEvent &event)
{
    return event.start && event.start->dateTime;
}

std::optional<Timestamp> eventDateTimeInstant(const GoogleEventDateTime &value)
{
    if (value.dateTime)
        if (auto t = Timestamp::parse(*value.dateTime))
            return t;
    if (value.date)
        if (auto d = LocalDate::parse(*value.date))
            return d->toLocalMidnight();
    return std::nullopt;
}

QString eventDisplayTitle(const GoogleCalendarEvent &event)
{
    const QString title = event.summary ? event.summary->trimmed() : QString();
    return title.isEmpty() ? QStringLiteral("Untitled event") : title;
}

bool isDeclinedByUser(const GoogleCalendarEvent &event)
{
    if (!event.attendees)
        return false;
    for (const GoogleEventAttendee &a : *event.attendees)
        if (a.isSelf.value_or(false) && a.responseStatus == QStringLiteral("declined"))
            return true;
    return false;
}

std::optional<CalendarPreference>
findCalendarPreference(const QList<CalendarPreference> &preferences, const QString &accountId,
                       const QString &calendarId)
{
    for (const CalendarPreference &p : preferences)
        if (p.accountId == accountId && p.calendarId == calendarId)
            return p;
    return std::nullopt;
}

bool isCalendarVisible(const QList<CalendarPreference> &preferences, const QString &accountId,
                       const QString &calendarId)
{
    const auto found = findCalendarPreference(preferences, accountId, calendarId);
    return !found || found->visible;
}

CalendarPreference toggledCalendarPreference(const QList<CalendarPreference> &preferences,
                                             const QString &accountId, const QString &calendarId)
{
    if (auto found = findCalendarPreference(preferences, accountId, calendarId)) {
        found->visible = !found->visible;
        return *found;
    }
    return CalendarPreference{accountId, calendarId, false, std::nullopt};
}

CalendarPreference coloredCalendarPreference(const QList<CalendarPreference> &preferences,
                                             const QString &accountId, const QString &calendarId,
                                             const std::optional<QString> &color)
{
    CalendarPreference p = findCalendarPreference(preferences, accountId, calendarId)
                               .value_or(CalendarPreference{accountId, calendarId, true, {}});
    p.color = color;
    return p;
}

QList<CalendarPreference> withCalendarPreference(const QList<CalendarPreference> &preferences,
                                                 const CalendarPreference &preference)
{
    QList<CalendarPreference> result = preferences;
    for (CalendarPreference &p : result)
        if (p.accountId == preference.accountId && p.calendarId == preference.calendarId) {
            p = preference;
            return result;
        }
    result.push_back(preference);
    return result;
}

GoogleCalendarEvent decoratedCalendarEvent(GoogleCalendarEvent event, const QString &accountId,
                                           const GoogleCalendar &calendar,
                                           const QList<CalendarPreference> &preferences,
                                           const QSet<QString> &readOnlyAccountIds)
{
    const auto preference = findCalendarPreference(preferences, accountId, calendar.id);
    event.colorOverridden = preference && preference->color;
    event.calendarColor = event.colorOverridden ? preference->color : calendar.backgroundColor;
    event.readOnly = readOnlyAccountIds.contains(accountId);
    return event;
}

} // namespace models
