#pragma once
// A span of time between two instants: a saved filter's due-date range and the period of the
// analytics replies.

#include "app/models/record.h"

namespace models {

struct DateRange {
    Timestamp start;
    Timestamp end;

    static constexpr std::string_view kRecordName = "DateRange";
    static constexpr auto fields()
    {
        return std::tuple{
            field("start", &DateRange::start, kRequired),
            field("end", &DateRange::end, kRequired),
        };
    }
    friend bool operator==(const DateRange &, const DateRange &) = default;
};

} // namespace models

MODELS_DECLARE_RECORD(models::DateRange);
