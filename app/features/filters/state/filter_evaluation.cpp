#include "app/features/filters/state/filter_evaluation.h"

#include "app/components/pickers/state/search_match.h"
#include "app/core/repositories/repository_units.h"
#include "app/core/services/mention_text.h"
#include "app/core/services/timezone_service.h"
#include "app/features/notes/state/note_list_units.h"
#include "app/features/task_views/state/day_rules.h"
#include "app/features/task_views/state/derived_task_units.h"
#include "app/features/tasks/state/task_list_units.h"
#include "toolkit/time/today.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

namespace filters {

using toolkit::state::Ref;

namespace {

template<typename T>
QList<T> listOf(const toolkit::state::AsyncValue<QList<T>> &value)
{
    const QList<T> *list = value.valueOrNull();
    return list ? *list : QList<T>();
}

// Days since the epoch of the calendar date a stored value reads as; a UTC value (every date-only
// value from the server) without the calendar conversion, which would cost more than the test.
std::int64_t dayNumberOf(const toolkit::time::Timestamp &t)
{
    if (t.isUtc()) {
        const std::int64_t micros = t.microsecondsSinceEpoch();
        constexpr std::int64_t perDay = 86'400'000'000;
        return micros >= 0 ? micros / perDay : -((-micros + perDay - 1) / perDay);
    }
    return LocalDate::of(t).daysSinceEpoch();
}

std::optional<std::int64_t> dueDayNumber(const Task &task)
{
    if (!task.dueDate)
        return std::nullopt;
    if (!task.hasDueTime)
        return dayNumberOf(*task.dueDate);
    return task_views::taskDueDay(task)->daysSinceEpoch();
}

// A day D of a date test, as days since the epoch; the week ends on Sunday.
std::function<bool(std::int64_t)> dayTest(models::DueDatePreset preset, const LocalDate &today)
{
    using P = models::DueDatePreset;
    const std::int64_t day = today.daysSinceEpoch();
    const std::int64_t endOfWeek = day + (7 - today.weekday());
    switch (preset) {
    case P::today:
        return [day](std::int64_t d) { return d == day; };
    case P::tomorrow:
        return [day](std::int64_t d) { return d == day + 1; };
    case P::thisWeek:
        return [day, endOfWeek](std::int64_t d) { return day <= d && d <= endOfWeek; };
    case P::nextWeek:
        return [endOfWeek](std::int64_t d) { return endOfWeek + 1 <= d && d <= endOfWeek + 7; };
    case P::overdue:
        return [day](std::int64_t d) { return d < day; };
    case P::noDate:
        break;
    }
    return {};
}

// The due day passes, or failing that the deadline's date.
bool passesDayTest(const Task &task, const std::function<bool(std::int64_t)> &test)
{
    if (const std::optional<std::int64_t> due = dueDayNumber(task); due && test(*due))
        return true;
    return task.deadline && test(dayNumberOf(*task.deadline));
}

bool passesRange(const Task &task, const models::DateRange &range)
{
    const auto inside = [&](const toolkit::time::Timestamp &t) {
        return range.start.microsecondsSinceEpoch() <= t.microsecondsSinceEpoch()
               && t.microsecondsSinceEpoch() <= range.end.microsecondsSinceEpoch();
    };
    if (const std::optional<LocalDate> due = task_views::taskDueDay(task); due && inside(due->toLocalMidnight()))
        return true;
    return task.deadline && inside(LocalDate::of(*task.deadline).toLocalMidnight());
}

// A criteria's few ids: a handful are compared one by one (no hashing per item), more are hashed.
class IdSet final {
public:
    explicit IdSet(const QList<QString> &ids) : m_list(ids)
    {
        if (ids.size() > kLinear)
            m_set = QSet<QString>(ids.cbegin(), ids.cend());
    }
    [[nodiscard]] bool isEmpty() const { return m_list.isEmpty(); }
    [[nodiscard]] bool contains(const QString &id) const
    {
        return m_list.size() > kLinear ? m_set.contains(id) : m_list.contains(id);
    }

private:
    static constexpr qsizetype kLinear = 8;
    QList<QString> m_list;
    QSet<QString> m_set;
};

bool anyTagOf(const tags::EntityTagMap *map, const QString &key, const IdSet &wanted)
{
    if (!map)
        return false;
    const auto it = map->constFind(key);
    if (it == map->constEnd())
        return false;
    return std::any_of(it->cbegin(), it->cend(), [&](const QString &id) { return wanted.contains(id); });
}

bool inAreas(const std::optional<QString> &areaId, const std::optional<QString> &projectId,
             const IdSet &areas, const QSet<QString> *projects)
{
    return (areaId && areas.contains(*areaId)) || (projectId && projects && projects->contains(*projectId));
}

std::optional<QString> textCondition(const FilterCriteria &criteria)
{
    if (!criteria.titleContains || criteria.titleContains->isEmpty())
        return std::nullopt;
    return criteria.titleContains;
}

} // namespace

QString areaExpansionKey(const QList<QString> &areaIds)
{
    QStringList sorted(areaIds);
    sorted.sort();
    return sorted.join(QLatin1Char(','));
}

QSet<QString> projectIdsInAreas(const QList<models::Project> &projects, const QString &key)
{
    QSet<QString> out;
    if (key.isEmpty())
        return out;
    const QStringList split = key.split(QLatin1Char(','));
    const QSet<QString> areas(split.cbegin(), split.cend());
    QHash<QString, QList<QString>> children;
    QList<QString> pending;
    for (const models::Project &project : projects) {
        if (project.parentProjectId)
            children[*project.parentProjectId].append(project.id);
        if (project.areaId && areas.contains(*project.areaId) && !out.contains(project.id)) {
            out.insert(project.id);
            pending.append(project.id);
        }
    }
    while (!pending.isEmpty()) {
        const QString parent = pending.takeLast();
        for (const QString &child : children.value(parent))
            if (!out.contains(child)) {
                out.insert(child);
                pending.append(child);
            }
    }
    return out;
}

std::optional<QString> notesExcludedReason(const FilterCriteria &criteria)
{
    if (!criteria.priorities.isEmpty())
        return QStringLiteral("Notes have no priority");
    if (criteria.dueDatePreset || criteria.dueDateRange)
        return QStringLiteral("Notes have no due date");
    if (criteria.completionStatus == models::CompletionStatus::completed)
        return QStringLiteral("Notes cannot be completed");
    return std::nullopt;
}

QList<Task> taskCandidates(const QList<Task> &open, const QList<Task> &completed)
{
    if (completed.isEmpty())
        return open;
    QSet<QString> seen;
    seen.reserve(open.size());
    for (const Task &task : open)
        seen.insert(task.id);
    QList<Task> out = open;
    for (const Task &task : completed)
        if (!seen.contains(task.id))
            out.append(task);
    return out;
}

QList<Task> filterTasks(const FilterCriteria &criteria, const QList<Task> &candidates, const FilterContext &context)
{
    std::vector<std::function<bool(const Task &)>> tests;
    using S = models::CompletionStatus;
    if (criteria.completionStatus == S::active)
        tests.emplace_back([](const Task &t) { return !t.completedAt; });
    else if (criteria.completionStatus == S::completed)
        tests.emplace_back([](const Task &t) { return bool(t.completedAt); });
    if (!criteria.areaIds.isEmpty())
        tests.emplace_back([areas = IdSet(criteria.areaIds), projects = context.projectsInAreas](const Task &t) {
            return inAreas(t.areaId, t.projectId, areas, projects);
        });
    if (!criteria.projectIds.isEmpty())
        tests.emplace_back([projects = IdSet(criteria.projectIds)](const Task &t) {
            return t.projectId && projects.contains(*t.projectId);
        });
    if (!criteria.tagIds.isEmpty())
        // One key buffer for the whole run: no allocation per task.
        tests.emplace_back([wanted = IdSet(criteria.tagIds), map = context.tags,
                            key = QString(QStringLiteral("task:"))](const Task &t) mutable {
            key.truncate(5);
            key += t.id;
            return anyTagOf(map, key, wanted);
        });
    if (!criteria.priorities.isEmpty()) {
        // By the priority's place, read from the wire names once.
        std::array<bool, models::EnumTraits<models::TaskPriority>::entries.size()> wanted{};
        for (const QString &wire : criteria.priorities)
            if (const auto priority = models::enumFromWire<models::TaskPriority>(wire.toStdString()))
                wanted[std::size_t(*priority)] = true;
        tests.emplace_back([wanted](const Task &t) { return wanted[std::size_t(t.priority)]; });
    }
    if (criteria.dueDatePreset) {
        if (*criteria.dueDatePreset == models::DueDatePreset::noDate)
            tests.emplace_back([](const Task &t) { return !t.dueDate && !t.deadline; });
        else
            tests.emplace_back([day = dayTest(*criteria.dueDatePreset, context.today)](const Task &t) {
                return passesDayTest(t, day);
            });
    }
    if (criteria.dueDateRange)
        tests.emplace_back([range = *criteria.dueDateRange](const Task &t) { return passesRange(t, range); });
    if (const std::optional<QString> text = textCondition(criteria))
        tests.emplace_back([query = *text](const Task &t) {
            return pickers::matchesSearchQuery(services::mentionPlainText(t.title), query);
        });

    QList<Task> out;
    for (const Task &task : candidates)
        if (std::all_of(tests.cbegin(), tests.cend(), [&](const auto &test) { return test(task); }))
            out.append(task);
    return out;
}

QList<Note> filterNotes(const FilterCriteria &criteria, const QList<Note> &candidates, const FilterContext &context)
{
    if (notesExcludedReason(criteria))
        return {};
    const IdSet areas(criteria.areaIds);
    const IdSet projects(criteria.projectIds);
    const IdSet wantedTags(criteria.tagIds);
    const std::optional<QString> text = textCondition(criteria);
    QList<Note> out;
    for (const Note &note : candidates) {
        if (note.archivedAt || note.isDailyNote || note.isScratchPad)
            continue;
        if (note.projectId && context.archivedProjects && context.archivedProjects->contains(*note.projectId))
            continue;
        if (!areas.isEmpty() && !inAreas(note.areaId, note.projectId, areas, context.projectsInAreas))
            continue;
        if (!projects.isEmpty() && !(note.projectId && projects.contains(*note.projectId)))
            continue;
        if (!wantedTags.isEmpty() && !anyTagOf(context.tags, QStringLiteral("note:") + note.id, wantedTags))
            continue;
        if (text && !pickers::matchesSearchQuery(services::mentionPlainText(note.title), *text)
            && !pickers::matchesSearchQuery(note.content, *text))
            continue;
        out.append(note);
    }
    std::stable_sort(out.begin(), out.end(), [](const Note &a, const Note &b) {
        return a.updatedAt.microsecondsSinceEpoch() > b.updatedAt.microsecondsSinceEpoch();
    });
    return out;
}

const toolkit::state::ComputedFamily<QSet<QString>, QString> projectIdsInAreasProvider(
    QStringLiteral("projectIdsInAreasProvider"), [](Ref ref, const QString &key) {
        if (key.isEmpty())
            return QSet<QString>();
        return projectIdsInAreas(listOf(ref.watch(repositories::projectsProvider)), key);
    });

const toolkit::state::ComputedFamily<QList<Task>, FilterCriteria> filterResultsTasksProvider(
    QStringLiteral("filterResultsTasksProvider"), [](Ref ref, const FilterCriteria &criteria) {
        const tags::EntityTagMap tagMap =
            criteria.tagIds.isEmpty() ? tags::EntityTagMap() : ref.watch(tags::entityTagsCacheProvider);
        const QSet<QString> areaProjects = ref.watch(projectIdsInAreasProvider(areaExpansionKey(criteria.areaIds)));
        (void)ref.watch(services::todayAnchorProvider);
        QList<Task> completed;
        if (criteria.completionStatus != models::CompletionStatus::active)
            completed = listOf(ref.watch(tasks::completedTasksProvider));
        FilterContext context;
        context.today = toolkit::time::todayLocalDate();
        context.tags = &tagMap;
        context.projectsInAreas = &areaProjects;
        return filterTasks(criteria, taskCandidates(listOf(ref.watch(tasks::tasksProvider)), completed), context);
    });

const toolkit::state::ComputedFamily<QList<Note>, FilterCriteria> filterResultsNotesProvider(
    QStringLiteral("filterResultsNotesProvider"), [](Ref ref, const FilterCriteria &criteria) {
        if (notesExcludedReason(criteria))
            return QList<Note>();
        const tags::EntityTagMap tagMap =
            criteria.tagIds.isEmpty() ? tags::EntityTagMap() : ref.watch(tags::entityTagsCacheProvider);
        const QSet<QString> areaProjects = ref.watch(projectIdsInAreasProvider(areaExpansionKey(criteria.areaIds)));
        const QSet<QString> archived = ref.watch(task_views::archivedProjectIdsProvider);
        FilterContext context;
        context.tags = &tagMap;
        context.projectsInAreas = &areaProjects;
        context.archivedProjects = &archived;
        return filterNotes(criteria, listOf(ref.watch(notes::notesProvider)), context);
    });

} // namespace filters
