#pragma once
// What the statistics read of one user's history, in their own days: every task's created,
// completed and due day (and hours), every live note's dates, the projects and areas they are
// filed in. Built from one scan of a covering index and kept until the user's next change, so
// the six calls of one page load read it once.

#include "server/context/zone_table.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace server {

class Database;

struct ActivityLedger final {
    static constexpr int kNoDay = -1'000'000'000;

    struct Task final {
        int createdDay = kNoDay;
        int completedDay = kNoDay;
        int dueDay = kNoDay;
        std::int8_t createdHour = 0;
        std::int8_t completedHour = 0;
        int project = -1; // index into projects
        int area = -1;    // its own area, else its project's
    };
    struct Note final {
        int createdDay = kNoDay;
        int updatedDay = kNoDay; // kNoDay when never changed after it was made
        int project = -1;
        int area = -1;
    };
    struct Project final {
        std::string id;
        std::string name;
        int area = -1;
        bool archived = false;
        int createdDay = kNoDay;
    };
    struct Area final {
        std::string id;
        std::string name;
        std::optional<std::string> color;
        std::optional<std::string> icon;
        bool listed = true; // neither archived nor the system's
        int createdDay = kNoDay;
    };

    ZoneTable zone;
    int accountDay = kNoDay;
    std::vector<Task> tasks;
    std::vector<Note> notes;
    std::vector<Project> projects;
    std::vector<Area> areas;
    // Completions per local day, by day, all time.
    std::vector<std::pair<int, int>> completionDays;

    explicit ActivityLedger(ZoneTable table) : zone(std::move(table)) {}

    // The user's ledger (the caller holds a transaction): the kept one while no change was
    // recorded since it was built, else built anew.
    [[nodiscard]] static std::shared_ptr<const ActivityLedger> of(Database &database, const std::string &userId);
    [[nodiscard]] static std::shared_ptr<const ActivityLedger> build(Database &database, const std::string &userId);
};

} // namespace server
