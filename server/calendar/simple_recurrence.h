#pragma once
// The instances of the everyday rules (daily with an interval, or every week; plain week days; a
// count)
// without libical's iterator, which spends microseconds an instance on calendar arithmetic: a
// year of fifty daily series took most of an expansion. Any other rule stays with libical; for
// these the two give the same instances (tested against each other).

#include "toolkit/time/local_date.h"

#include <libical/ical.h>

#include <array>
#include <optional>

namespace server::calendar {

class SimpleRecurrence final {
public:
    // None when the rule needs libical (another frequency, weeks with an interval, UNTIL,
    // BYSETPOS, a month or year part, a week day with a position, hours or minutes, another
    // calendar scale).
    [[nodiscard]] static std::optional<SimpleRecurrence> of(const icalrecurrencetype &rule,
                                                            const icaltimetype &start);

    // The instances from this day on, for a rule without a count (as libical's set-start).
    void skipTo(const toolkit::time::LocalDate &day);
    // The next instance, in the start's frame; the null time once the count is reached.
    [[nodiscard]] icaltimetype next();

private:
    SimpleRecurrence() = default;
    [[nodiscard]] bool onDay(std::int64_t day) const;

    icaltimetype m_start{};
    std::int64_t m_startDay = 0;
    std::int64_t m_day = 0; // the next day to look at
    std::int64_t m_periodStart = 0; // the first day of the period that day is in
    int m_interval = 1;
    bool m_weekly = false;
    std::array<bool, 8> m_weekdays{}; // 1 = Monday ... 7 = Sunday; all false: any day
    bool m_anyWeekday = true;
    int m_count = 0; // 0: no end
    int m_given = 0;
};

} // namespace server::calendar
