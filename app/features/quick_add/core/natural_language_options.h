#pragma once
// The user's settings that title parsing reads: the order of typed numeric dates, the times that
// words such as "morning" stand for, the end of the working day and the last day of the week.

namespace quick_add {

struct TimeOfDay {
    int hour = 0;
    int minute = 0;
    friend constexpr bool operator==(const TimeOfDay &, const TimeOfDay &) = default;
};

struct NaturalLanguageOptions {
    bool dayFirst = false;
    TimeOfDay morning{9, 0};
    TimeOfDay afternoon{14, 0};
    TimeOfDay evening{18, 0};
    TimeOfDay night{21, 0};
    TimeOfDay endOfDay{17, 0};
    int weekEndsOn = 7; // 7 Sunday, 6 Saturday or 5 Friday

    friend constexpr bool operator==(const NaturalLanguageOptions &,
                                     const NaturalLanguageOptions &) = default;
};

} // namespace quick_add
