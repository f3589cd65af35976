#pragma once
// The stored VEVENT texts of one calendar turned into the occurrences that overlap a window, in
// the shape the events route answers: recurring masters expanded by their rules and dates, less
// their exceptions, with each override in place of the instance it replaces.

#include "toolkit/json/json.h"

#include <QTimeZone>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace server::calendar {

using toolkit::json::Json;

// One VEVENT as read from its text; none when the text holds no readable VEVENT with a UID.
struct EventKey {
    std::string uid;
    std::string recurrenceId; // empty for a master or a single event
    bool cancelled = false;
};
[[nodiscard]] std::optional<EventKey> readEventKey(const std::string &ics);

// Every VEVENT of a text (a VCALENDAR or VEVENTs one after another) as its own text.
[[nodiscard]] std::vector<std::string> splitEvents(const std::string &ics);

struct ExpansionWindow {
    std::int64_t fromMs = 0; // inclusive
    std::int64_t toMs = 0;   // exclusive
    // Floating times and all-day dates are read in it.
    QTimeZone userZone = QTimeZone::utc();
    // The attendee with this address is the account itself.
    std::string selfEmail;
    // The event page: the link is this followed by the occurrence's id.
    std::string eventPageBase;
};

// The occurrences of the events in the window, earliest first.
[[nodiscard]] Json expandEvents(const std::vector<std::string> &events, const ExpansionWindow &window);
// How many they are, without writing them (what the expansion itself costs).
[[nodiscard]] std::size_t countOccurrences(const std::vector<std::string> &events, const ExpansionWindow &window);

} // namespace server::calendar
