/*
 * Builds a task as a JSON object from an index alone: id, title, priority and sort order follow
 * the index, the other fields are fixed, so equal indexes give equal rows.
 */
#pragma once
// A cached task row as the server writes it, for benchmarks that fill the cache.

#include "toolkit/json/json.h"

#include <string>

namespace bench_rows {

// `i` must lie between 0 and 2147483: a negative one can index before `priorities`, a larger one
// overflows the int in `i * 1000`.
inline toolkit::json::Json taskRow(int i)
{
    static const char *const priorities[] = {"none", "low", "medium", "high"};
    // The twelve-digit base keeps the last group at UUID length without padding: 7 gives
    // 100000000007.
    const std::string id = "00000000-0000-4000-8000-" + std::to_string(100000000000LL + i);
    return toolkit::json::Json{{"id", id},
                               {"title", "Task number " + std::to_string(i) + " with a realistic title"},
                               {"description", "Some notes for the task, a sentence or two long."},
                               {"priority", priorities[i % 4]},
                               {"project_id", nullptr},
                               {"section_id", nullptr},
                               {"parent_id", nullptr},
                               {"due_date", "2026-01-20T00:00:00.000Z"},
                               {"has_due_time", false},
                               {"sort_order", i * 1000},
                               {"version", 3},
                               {"created_at", "2026-01-01T08:00:00.000Z"},
                               {"updated_at", "2026-01-02T09:30:00.000Z"}};
}

} // namespace bench_rows
