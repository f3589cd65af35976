// POST "/_test/graph/seed": a workspace for the graph's tests and benchmark, the same for the
// same seed and counts: areas, projects (some in an area, some nested), tasks and notes filed
// in projects, areas or nowhere, recurring series of three occurrences, and manual links between
// items (some to an occurrence of a series). Written through the store, as the write routes do.
#include "server/graph/graph_routes.h"

#include "server/http/route_table.h"
#include "server/tasks/task_records.h"

#include <cstdio>
#include <random>
#include <set>

namespace server {

namespace {

// The upper bound for each count on its own, itself allowed. The refusal text in countOf spells
// the number out, so the two must change together.
constexpr std::int64_t kMostSeeded = 20000;

// Source of ids, choices and timestamps for one seeding run. All ids and choices come from one
// generator, so each draw shifts those after it: adding, removing or reordering a draw changes the
// workspace a given seed yields.
class Seeder final {
public:
    // Timestamps start from the write scope's time, not from the seed.
    Seeder(WriteScope &write, std::uint32_t seed) : m_write(write), m_random(seed), m_now(write.now()) {}

    std::string id()
    {
        // Version 4 form, from the seeded generator.
        std::uint32_t words[4];
        for (std::uint32_t &w : words)
            w = m_random();
        // Puts the version digit 4 at the head of the third group: 0x1234abcd becomes 0x12344bcd
        // and prints as 1234-4bcd.
        words[1] = (words[1] & 0xFFFF0FFFu) | 0x00004000u;
        // Sets the top two bits to 10, the UUID variant, so the fourth group starts with 8, 9, a
        // or b.
        words[2] = (words[2] & 0x3FFFFFFFu) | 0x80000000u;
        // 36 characters and the terminating null.
        char text[37];
        std::snprintf(text, sizeof text, "%08x-%04x-%04x-%04x-%04x%08x", words[0], words[1] >> 16, words[1] & 0xFFFFu,
                      words[2] >> 16, words[2] & 0xFFFFu, words[3]);
        return text;
    }
    // 0 .. n-1.
    std::size_t pick(std::size_t n) { return std::size_t(m_random() % n); }
    // The draw is 0 to 99, so chance(10) holds for 0 to 9 and chance(0) never does.
    bool chance(int percent) { return int(m_random() % 100) < percent; }
    // One millisecond later on each call, so no two calls share a stamp and creation order can be
    // read from the times.
    std::int64_t stamp() { return m_now + m_step++; }

    Database &database() { return m_write.database(); }
    const std::string &userId() { return m_write.userId(); }
    WriteScope &write() { return m_write; }

private:
    WriteScope &m_write;
    // The standard fixes this engine's output for a seed. The draws are reduced with % because the
    // results of the library's distributions may differ between implementations.
    std::mt19937 m_random;
    std::int64_t m_now;
    std::int64_t m_step = 0;
};

// A count with no value is 0, so a body may name just the kinds it wants.
std::int64_t countOf(const RequestBody &body, std::string_view key)
{
    const std::optional<std::int64_t> count = body.integer(key);
    if (count && (*count < 0 || *count > kMostSeeded))
        refuseField(key, "must be 0 to 20000.");
    return count.value_or(0);
}

// An empty list gives no value and uses no draw. The check must come before pick, which would
// otherwise take a remainder by zero.
template<typename T>
std::optional<T> maybePick(Seeder &seeder, const std::vector<T> &from)
{
    if (from.empty())
        return std::nullopt;
    return from[seeder.pick(from.size())];
}

// Starts as an array, so that no ids give an empty list.
Json idList(const std::vector<std::string> &ids)
{
    Json list = Json::array();
    for (const std::string &id : ids)
        list.push_back(id);
    return list;
}

void seed(const Call &call)
{
    const RequestBody body = call.body();
    // Only the low 32 bits count: 4294967297 seeds the same as 1, which is also the default.
    const auto seedValue = std::uint32_t(body.integer("seed").value_or(1));
    // The counts are checked before the write begins, so a refused one leaves nothing half seeded.
    const std::int64_t areaCount = countOf(body, "areas");
    const std::int64_t projectCount = countOf(body, "projects");
    const std::int64_t taskCount = countOf(body, "tasks");
    const std::int64_t seriesCount = countOf(body, "series");
    const std::int64_t noteCount = countOf(body, "notes");
    const std::int64_t linkCount = countOf(body, "links");

    const Json reply = call.write([&](WriteScope &write) {
        Seeder s(write, seedValue);
        std::vector<std::string> areas, projects, tasks, notes, links;
        Json series = Json::array();
        std::vector<std::string> occurrences;

        // Areas come first, then projects, then tasks and notes, because each kind picks its
        // parents from the lists filled before it.
        for (std::int64_t i = 0; i < areaCount; ++i) {
            const std::string id = s.id();
            const std::int64_t at = s.stamp();
            Statement insert(s.database(), "INSERT INTO areas (user_id, id, name, sort_order, created_at, updated_at) "
                                           "VALUES (?, ?, ?, ?, ?, ?)");
            insert.bind(1, s.userId()).bind(2, id).bind(3, "Area " + std::to_string(i + 1)).bind(4, i).bind(5, at)
                .bind(6, at).run();
            write.changed("areas", id);
            areas.push_back(id);
        }
        for (std::int64_t i = 0; i < projectCount; ++i) {
            const std::string id = s.id();
            const std::int64_t at = s.stamp();
            // The chance is drawn even when there are no areas; only the pick is then left out.
            const std::optional<std::string> area = s.chance(67) ? maybePick(s, areas) : std::nullopt;
            // Every fifth project (i = 4, 9, ...) is nested. It is not in the list yet, so it can
            // pick only an earlier project, and no cycle can form.
            const std::optional<std::string> parent = i % 5 == 4 ? maybePick(s, projects) : std::nullopt;
            Statement insert(s.database(), "INSERT INTO projects (user_id, id, name, area_id, parent_project_id, "
                                           "sort_order, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
            insert.bind(1, s.userId()).bind(2, id).bind(3, "Project " + std::to_string(i + 1)).bind(4, area)
                .bind(5, parent).bind(6, i).bind(7, at).bind(8, at).run();
            write.changed("projects", id);
            projects.push_back(id);
        }
        // A task filed in a project (half), an area (a quarter) or nowhere.
        const auto file = [&](TaskRecord &task) {
            // 0 and 1 mean a project, 2 an area, 3 nowhere. If the list picked from is empty, the
            // task stays unfiled.
            const std::size_t where = s.pick(4);
            if (where < 2)
                task.projectId = maybePick(s, projects);
            else if (where == 2)
                task.areaId = maybePick(s, areas);
        };
        for (std::int64_t i = 0; i < taskCount; ++i) {
            TaskRecord task;
            task.id = s.id();
            task.title = "Task " + std::to_string(i + 1);
            task.createdAt = task.updatedAt = s.stamp();
            task.sortOrder = i;
            file(task);
            if (s.chance(10))
                task.completedAt = task.createdAt;
            saveTask(s.database(), s.userId(), task);
            write.changed("tasks", task.id);
            tasks.push_back(task.id);
        }
        // A weekly task done twice: the open parent and two completed occurrences.
        for (std::int64_t i = 0; i < seriesCount; ++i) {
            TaskRecord parent;
            parent.id = s.id();
            parent.title = "Series " + std::to_string(i + 1);
            parent.createdAt = parent.updatedAt = s.stamp();
            parent.recurrence = Recurrence{"weekly", 1, "fixed", std::nullopt, std::nullopt, std::nullopt,
                                           std::nullopt, std::nullopt};
            // Matches the two occurrences made in the loop below.
            parent.completedCount = 2;
            // Filed before the copies are made, so the occurrences share the parent's project or
            // area without draws of their own.
            file(parent);
            Json ids = Json::array();
            for (int n = 0; n < 2; ++n) {
                TaskRecord done = parent;
                done.id = s.id();
                // The copy carries the parent's rule; cleared here, an occurrence does not repeat
                // itself.
                done.recurrence.reset();
                done.completedCount = 0;
                done.recurringParentId = parent.id;
                // emplace returns the stored value, so all three times are the same single stamp,
                // later than the parent's.
                done.createdAt = done.updatedAt = done.completedAt.emplace(s.stamp());
                saveTask(s.database(), s.userId(), done);
                write.changed("tasks", done.id);
                ids.push_back(done.id);
                // Kept apart from tasks: occurrences are reported under their series and serve
                // below only as link targets.
                occurrences.push_back(done.id);
            }
            saveTask(s.database(), s.userId(), parent);
            write.changed("tasks", parent.id);
            series.push_back(Json{{"parent", parent.id}, {"occurrences", std::move(ids)}});
        }
        for (std::int64_t i = 0; i < noteCount; ++i) {
            const std::string id = s.id();
            const std::int64_t at = s.stamp();
            // Of five values, 0 and 1 mean a project, 2 an area, 3 and 4 nowhere.
            const std::size_t where = s.pick(5);
            const std::optional<std::string> project = where < 2 ? maybePick(s, projects) : std::nullopt;
            const std::optional<std::string> area = where == 2 ? maybePick(s, areas) : std::nullopt;
            Statement insert(s.database(), "INSERT INTO notes (user_id, id, title, area_id, project_id, sort_order, "
                                           "created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
            insert.bind(1, s.userId()).bind(2, id).bind(3, "Note " + std::to_string(i + 1)).bind(4, area)
                .bind(5, project).bind(6, i).bind(7, at).bind(8, at).run();
            write.changed("notes", id);
            notes.push_back(id);
        }

        // Manual links between two different items, each pair once; every tenth to an
        // occurrence of a series.
        std::vector<std::pair<std::string, std::string>> items;
        for (const std::string &id : tasks)
            items.emplace_back("task", id);
        for (const std::string &id : notes)
            items.emplace_back("note", id);
        for (const std::string &id : projects)
            items.emplace_back("project", id);
        // Source index and target as "kind:id". Direction is part of the key, so A to B and B to A
        // are different pairs.
        std::set<std::pair<std::size_t, std::string>> pairs;
        // linkCount is the number of attempts. A skipped one is not made up for, so fewer links
        // may result; with under two items there are none.
        for (std::int64_t i = 0; items.size() >= 2 && i < linkCount; ++i) {
            const std::size_t a = s.pick(items.size());
            // Attempts 9, 19, ... aim at an occurrence, or at an ordinary item if no series was
            // seeded.
            std::pair<std::string, std::string> target =
                i % 10 == 9 && !occurrences.empty() ? std::pair<std::string, std::string>("task", occurrences[s.pick(occurrences.size())])
                                                    : items[s.pick(items.size())];
            // The self-link test runs first, so such a pair is never entered in the set.
            if (target == items[a] || !pairs.emplace(a, target.first + ":" + target.second).second)
                continue;
            // Drawn only once the pair is accepted, so a skipped attempt uses up no id or stamp.
            const std::string id = s.id();
            Statement insert(s.database(), "INSERT INTO links (user_id, id, source_type, source_id, target_type, "
                                           "target_id, link_type, source_kind, relationship_state, weight, created_at) "
                                           "VALUES (?, ?, ?, ?, ?, ?, 'related', 'manual', 'established', 1, ?)");
            insert.bind(1, s.userId()).bind(2, id).bind(3, items[a].first).bind(4, items[a].second)
                .bind(5, target.first).bind(6, target.second).bind(7, s.stamp()).run();
            write.changed("links", id);
            links.push_back(id);
        }
        // The ids as actually written, in creation order; the length of "links" tells how many
        // attempts held.
        return Json{{"areas", idList(areas)}, {"projects", idList(projects)}, {"tasks", idList(tasks)},
                    {"series", std::move(series)}, {"notes", idList(notes)}, {"links", idList(links)}};
    });
    call.reply(reply, 201);
}

} // namespace

void registerGraphTestRoutes(RouteTable &routes)
{
    routes.post("/_test/graph/seed", seed);
}

} // namespace server
