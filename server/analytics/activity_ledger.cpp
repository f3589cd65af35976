/*
 * Reduces one user's stored timestamps to day and hour numbers in their own time zone, and keeps
 * the finished ledgers in a process-wide map. A lookup first reads the user's latest change number
 * and zone name; a kept ledger is returned only if both still match and it came from the same
 * Database object, otherwise a new one is built and stored. Building loads areas and projects
 * first, so that tasks and notes can refer to them by vector index, and collects raw milliseconds
 * until the span of the zone table is known. One mutex guards the map and its use counter, and it
 * is not held while a ledger is built.
 */
#include "server/analytics/activity_ledger.h"

#include "server/context/server_context.h"
#include "server/store/database.h"
#include "server/users/user_records.h"

#include <algorithm>
#include <limits>
#include <map>
#include <mutex>
#include <unordered_map>

namespace server {

namespace {

constexpr std::int64_t kLedgerDayMs = 86'400'000;
constexpr std::int64_t kLedgerHourMs = 3'600'000;
// The map never grows past this; a user beyond it displaces the one served longest ago.
constexpr std::size_t kKeptLedgers = 32;

// One map entry: the ledger plus what it was built from. A difference in database, latestChange or
// zone means the ledger no longer answers for the user.
struct Kept final {
    const Database *database = nullptr;
    std::int64_t latestChange = -1;
    QByteArray zone;
    std::shared_ptr<const ActivityLedger> ledger;
    std::uint64_t used = 0;
};

std::mutex keptMutex;
std::unordered_map<std::string, Kept> kept;
// A tick rather than a clock: it rises on every hit and every store, so the smallest used value
// marks the least recently served entry. Change it only under keptMutex.
std::uint64_t useCounter = 0;

std::int64_t latestChangeOf(Database &database, const std::string &userId)
{
    // MAX over no rows is NULL, so a user without recorded changes gets 0 through COALESCE.
    Statement query(database, "SELECT COALESCE(MAX(seq), 0) FROM changes WHERE user_id = ?");
    query.bind(1, userId);
    return query.step() ? query.int64(0) : 0;
}

// is_transparent, together with std::equal_to<>, lets find take a string_view, so the task and
// note scans look up ids without making a std::string for each row.
struct IdHash final {
    using is_transparent = void;
    std::size_t operator()(std::string_view id) const { return std::hash<std::string_view>{}(id); }
};
using IdIndex = std::unordered_map<std::string, int, IdHash, std::equal_to<>>;

// A task row still in milliseconds, with its ids already turned into indexes. It waits here
// because the zone table cannot be made before the earliest time of all rows is known.
struct RawTask final {
    std::int64_t created;
    std::optional<std::int64_t> completed;
    std::optional<std::int64_t> due;
    bool timedDue;
    int project;
    int area;
};

} // namespace

std::shared_ptr<const ActivityLedger> ActivityLedger::of(Database &database, const std::string &userId)
{
    const std::int64_t latest = latestChangeOf(database, userId);
    // The zone's name only: making the zone itself costs more than a reply from a kept ledger.
    QByteArray zone;
    {
        Statement query(database, "SELECT timezone FROM users WHERE id = ?");
        query.bind(1, userId);
        if (query.step())
            zone = QByteArray::fromStdString(query.text(0));
    }
    {
        // This lock ends with the block, before build runs, so one user's scan does not hold up
        // replies to others. Two callers may then build the same ledger; the later store simply
        // replaces the earlier one.
        const std::lock_guard lock(keptMutex);
        const auto found = kept.find(userId);
        if (found != kept.end() && found->second.database == &database && found->second.latestChange == latest
            && found->second.zone == zone) {
            found->second.used = ++useCounter;
            return found->second.ledger;
        }
    }
    std::shared_ptr<const ActivityLedger> ledger = build(database, userId);
    const std::lock_guard lock(keptMutex);
    // A user who already has an entry overwrites it, so nobody is evicted for them. Eviction drops
    // only the map's reference; a reply still holding the shared_ptr keeps its ledger alive.
    if (kept.size() >= kKeptLedgers && !kept.contains(userId)) {
        const auto oldest = std::min_element(kept.begin(), kept.end(),
                                             [](const auto &a, const auto &b) { return a.second.used < b.second.used; });
        kept.erase(oldest);
    }
    // The change number stored is the one read before the build. A ledger can therefore not be
    // labelled newer than the rows it was made from.
    kept[userId] = Kept{&database, latest, zone, ledger, ++useCounter};
    return ledger;
}

std::shared_ptr<const ActivityLedger> ActivityLedger::build(Database &database, const std::string &userId)
{
    const QTimeZone zone = userTimeZone(database, userId);
    const std::int64_t now = nowMilliseconds();
    // Stays at now when the user has no row, and a creation time ahead of the clock is cut back to
    // now.
    std::int64_t accountCreated = now;
    {
        Statement query(database, "SELECT created_at FROM users WHERE id = ?");
        query.bind(1, userId);
        if (query.step())
            accountCreated = std::min(query.int64(0), now);
    }

    std::vector<ActivityLedger::Project> projects;
    std::vector<ActivityLedger::Area> areas;
    IdIndex projectIndex;
    IdIndex areaIndex;
    std::vector<std::pair<std::int64_t, std::optional<std::string>>> projectRaw; // created, area id
    std::vector<std::int64_t> areaCreated;
    {
        // Archived and system areas are read too and only marked as not listed, so tasks filed
        // there still resolve to an index. The id as last sort key gives areas with equal order
        // and name a fixed sequence.
        Statement query(database, "SELECT id, name, color, icon, archived_at IS NOT NULL OR is_system != 0, "
                                  "created_at FROM areas WHERE user_id = ? ORDER BY sort_order, name, id");
        query.bind(1, userId);
        while (query.step()) {
            ActivityLedger::Area area;
            area.id = query.text(0);
            area.name = query.text(1);
            area.color = query.optionalText(2);
            area.icon = query.optionalText(3);
            area.listed = !query.boolean(4);
            // areaCreated runs parallel to areas: both must get exactly one entry per row, as the
            // days are filled in by index later.
            areaCreated.push_back(query.int64(5));
            // areas.size() is the position this area is about to take, so the index entry has to
            // be made before the push, and before area is moved from.
            areaIndex.emplace(area.id, int(areas.size()));
            areas.push_back(std::move(area));
        }
    }
    {
        Statement query(database, "SELECT id, name, area_id, archived_at IS NOT NULL, created_at FROM projects "
                                  "WHERE user_id = ? ORDER BY sort_order, name, id");
        query.bind(1, userId);
        while (query.step()) {
            ActivityLedger::Project project;
            project.id = query.text(0);
            project.name = query.text(1);
            project.archived = query.boolean(3);
            projectRaw.emplace_back(query.int64(4), query.optionalText(2));
            projectIndex.emplace(project.id, int(projects.size()));
            projects.push_back(std::move(project));
        }
    }
    // A project without an area, or whose area id is not among this user's areas, keeps -1.
    for (std::size_t i = 0; i < projects.size(); ++i)
        if (const auto &areaId = projectRaw[i].second)
            if (const auto found = areaIndex.find(*areaId); found != areaIndex.end())
                projects[i].area = found->second;

    // Gives -1 for an empty or unknown id, the same value the callers use for NULL, so "not filed"
    // has a single form from here on.
    const auto indexOf = [](const IdIndex &index, std::string_view id) {
        if (id.empty())
            return -1;
        const auto found = index.find(id);
        return found == index.end() ? -1 : found->second;
    };

    // One pass over the covering index; the zone is applied once the span is known.
    std::vector<RawTask> raw;
    std::int64_t earliest = std::min(accountCreated, now);
    {
        // INDEXED BY makes SQLite reject the statement if that index is missing or cannot serve
        // it, instead of quietly choosing another plan. Adding a column here means looking at the
        // index as well.
        Statement query(database, "SELECT created_at, completed_at, due_date, has_due_time, project_id, area_id "
                                  "FROM tasks INDEXED BY tasks_user_activity WHERE user_id = ?");
        query.bind(1, userId);
        while (query.step()) {
            RawTask task{query.int64(0), query.optionalInt64(1), query.optionalInt64(2), query.boolean(3),
                         query.isNull(4) ? -1 : indexOf(projectIndex, query.textView(4)),
                         query.isNull(5) ? -1 : indexOf(areaIndex, query.textView(5))};
            earliest = std::min(earliest, task.created);
            if (task.completed)
                earliest = std::min(earliest, *task.completed);
            raw.push_back(task);
        }
    }
    struct RawNote final {
        std::int64_t created;
        std::int64_t updated;
        int project;
        int area;
    };
    std::vector<RawNote> rawNotes;
    {
        Statement query(database, "SELECT created_at, updated_at, project_id, area_id FROM notes "
                                  "WHERE user_id = ? AND deleted_at IS NULL AND is_scratch_pad = 0");
        query.bind(1, userId);
        while (query.step()) {
            RawNote note{query.int64(0), query.int64(1), query.isNull(2) ? -1 : indexOf(projectIndex, query.textView(2)),
                         query.isNull(3) ? -1 : indexOf(areaIndex, query.textView(3))};
            // The update time need not be compared: it is used below only when later than the
            // creation time.
            earliest = std::min(earliest, note.created);
            rawNotes.push_back(note);
        }
    }

    // Has to follow both scans, since earliest is final only now. The table reference taken next
    // stays valid because the ledger lives on the heap and is not moved.
    auto ledger = std::make_shared<ActivityLedger>(ZoneTable(zone, earliest - kLedgerDayMs, now + 400 * kLedgerDayMs));
    const ZoneTable &table = ledger->zone;
    ledger->accountDay = table.dayOf(accountCreated);
    for (std::size_t i = 0; i < areas.size(); ++i)
        areas[i].createdDay = table.dayOf(areaCreated[i]);
    for (std::size_t i = 0; i < projects.size(); ++i)
        projects[i].createdDay = table.dayOf(projectRaw[i].first);

    // The scan runs in order of creation, so most lookups stay inside one stretch of the zone.
    ZoneTable::Cursor cursor(table);
    // Splits a time into local day and hour. A local value of 90'000'000 ms is day 1 with
    // 3'600'000 ms left over, so hour 1.
    const auto place = [&](std::int64_t ms, int &day, std::int8_t &hour) {
        const std::int64_t local = cursor.localMs(ms);
        const std::int64_t days = floorDays(local);
        day = int(days);
        hour = std::int8_t((local - days * kLedgerDayMs) / kLedgerHourMs);
    };
    std::int8_t unusedHour = 0;
    ledger->tasks.reserve(raw.size());
    std::vector<int> doneDays;
    for (const RawTask &r : raw) {
        ActivityLedger::Task task;
        place(r.created, task.createdDay, task.createdHour);
        if (r.completed) {
            place(*r.completed, task.completedDay, task.completedHour);
            doneDays.push_back(task.completedDay);
        }
        // A date-only due date is its calendar day as stored (UTC); a timed one the user's day.
        if (r.due && r.timedDue)
            place(*r.due, task.dueDay, unusedHour);
        else if (r.due)
            task.dueDay = int(floorDays(*r.due));
        task.project = r.project;
        // Reads the local projects vector, so these loops must run before it is moved into the
        // ledger below. A task with no area of its own in a project of area 2 gets 2.
        task.area = r.area >= 0 ? r.area : (r.project >= 0 ? projects[std::size_t(r.project)].area : -1);
        ledger->tasks.push_back(task);
    }
    ledger->notes.reserve(rawNotes.size());
    for (const RawNote &r : rawNotes) {
        ActivityLedger::Note note;
        place(r.created, note.createdDay, unusedHour);
        if (r.updated > r.created)
            place(r.updated, note.updatedDay, unusedHour);
        note.project = r.project;
        note.area = r.area >= 0 ? r.area : (r.project >= 0 ? projects[std::size_t(r.project)].area : -1);
        ledger->notes.push_back(note);
    }
    // Sorting puts equal days side by side, so the loop only compares with the last pair: 5, 3, 5
    // becomes {3, 1}, {5, 2}. The streak count depends on this ascending order with each day
    // present once.
    std::sort(doneDays.begin(), doneDays.end());
    for (const int day : doneDays) {
        if (ledger->completionDays.empty() || ledger->completionDays.back().first != day)
            ledger->completionDays.emplace_back(day, 0);
        ++ledger->completionDays.back().second;
    }
    ledger->projects = std::move(projects);
    ledger->areas = std::move(areas);
    return ledger;
}

} // namespace server
