#pragma once
// The outside calendar service as the server sees it: accounts by e-mail, their calendars, and
// each calendar's VEVENTs read as changes since a sync token. The stand-in keeps its own data in
// the store and seeds an account once, at its first consent.

#include "server/store/database.h"

#include <QTimeZone>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace server::calendar {

struct ProviderCalendar {
    std::string id;
    std::string summary;
    std::string backgroundColor;
    std::string accessRole; // "owner" or "reader"
    std::string timeZone;
    bool primary = false;
    std::optional<int> failStatus; // the stand-in's events of this calendar answer this status
};

struct ProviderEvent {
    std::string uid;
    std::string recurrenceId; // empty for a master
    std::string ics;          // one VEVENT
    bool cancelled = false;   // a tombstone: a master gone, or an instance called off
};

struct ChangeSet {
    bool gone = false; // the token is unknown or too old: read everything again
    std::vector<ProviderEvent> events;
    std::string nextToken;
};

class CalendarProvider {
public:
    virtual ~CalendarProvider() = default;
    // The user allowed access for `email` (seeded with its first calendars and events once).
    virtual void consent(Database &database, const std::string &email, const QTimeZone &zone, std::int64_t nowMs) = 0;
    // The grant was withdrawn on the provider's side.
    [[nodiscard]] virtual bool revoked(Database &database, const std::string &email) = 0;
    [[nodiscard]] virtual std::vector<ProviderCalendar> calendars(Database &database, const std::string &email) = 0;
    // Changed masters, overrides and tombstones since `token` (empty: everything, no tombstones).
    [[nodiscard]] virtual ChangeSet listChanges(Database &database, const std::string &email,
                                                const std::string &calendarId, const std::string &token,
                                                std::int64_t nowMs) = 0;
};

// Tokens older than this are gone.
inline constexpr std::int64_t kSyncTokenLifetimeMs = 7LL * 24 * 3600 * 1000;

class StandInCalendarProvider final : public CalendarProvider {
public:
    // `dataDir` may hold "calendar-stand-in/<email>/*.ics", one more calendar per file.
    explicit StandInCalendarProvider(std::string dataDir);

    void consent(Database &database, const std::string &email, const QTimeZone &zone, std::int64_t nowMs) override;
    bool revoked(Database &database, const std::string &email) override;
    std::vector<ProviderCalendar> calendars(Database &database, const std::string &email) override;
    ChangeSet listChanges(Database &database, const std::string &email, const std::string &calendarId,
                          const std::string &token, std::int64_t nowMs) override;

    // The test routes' hands on the provider's data.
    void putCalendar(Database &database, const std::string &email, const ProviderCalendar &calendar);
    // Stores each VEVENT of `ics`; false when the calendar is unknown or no VEVENT reads.
    bool putEvents(Database &database, const std::string &email, const std::string &calendarId, const std::string &ics);
    // Every row of the uid becomes a tombstone.
    bool cancelEvent(Database &database, const std::string &email, const std::string &calendarId, const std::string &uid);
    void setRevoked(Database &database, const std::string &email, bool revoked);
    void setFailStatus(Database &database, const std::string &email, const std::string &calendarId, std::optional<int> status);
    // Forgets the change record: every token issued so far is gone.
    void resetRecord(Database &database, const std::string &email, const std::string &calendarId, std::int64_t nowMs);

private:
    void seed(Database &database, const std::string &email, const QTimeZone &zone, std::int64_t nowMs);
    std::int64_t bump(Database &database, const std::string &email, const std::string &calendarId);

    std::string m_dataDir;
};

} // namespace server::calendar
