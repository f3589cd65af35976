#pragma once
// A seeded past for the statistics' tests and benchmark: areas, projects in them, and tasks
// completed over the last days at the hours people work, written straight into the store.

#include <cstdint>
#include <string>
#include <vector>

namespace server {

class Database;

struct HistorySeed final {
    int days = 365;            // completions fall on the last `days` local days, today included
    std::int64_t completions = 0;
    std::int64_t open = 0;     // tasks left open
    std::int64_t notes = 0;
    int projects = 0;
    int areas = 0;
    std::uint32_t seed = 1;
};

struct SeededHistory final {
    std::vector<std::string> areas;
    std::vector<std::string> projects;
    std::string lastTask;
    std::string lastNote;
};

// Inside the caller's transaction. The account is dated back to the first seeded day, so that
// "all" covers what was seeded.
SeededHistory seedHistory(Database &database, const std::string &userId, const HistorySeed &seed, std::int64_t nowMs);

} // namespace server
