#pragma once
// A span of time between two instants: a saved filter's due-date range and the period of the
// analytics replies.

#include "app/models/record.h"

namespace models {

struct DateRange {
    Timestamp start;
    Timestamp end;

    static constexpr std::string_view kRecordName = "DateRange";
    template<typename Self = DateRange>
    static constexpr auto fields()
    {
        return FieldTable{
            field("start", &Self::start, kRequired),
            field("end", &Self::end, kRequired),
        };
    }
    friend bool operator==(const DateRange &, const DateRange &) = default;
};

} // namespace models

MODELS_DECLARE_RECORD(models::DateRange);
