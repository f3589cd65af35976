/*
 * Finds the tasks and notes that a criteria matches in lists that other units hold. The computed
 * families at the end watch those lists, the tag map and the expanded areas, point a
 * `FilterContext` at their local copies and hand it to `filterTasks` or `filterNotes`. These
 * prepare the criteria once and then test each candidate: all conditions must hold, while within a
 * list of ids, tags or priorities one match is enough. The area expansion is a family of its own,
 * so that both result families can share its sets.
 */
#include "app/features/filters/state/filter_evaluation.h"

#include "app/core/repositories/repository_units.h"
#include "app/core/services/mention_text.h"
#include "app/core/services/timezone_service.h"
#include "app/features/notes/notes_module.h"
#include "app/features/task_views/task_views_module.h"
#include "app/features/tasks/tasks_module.h"
#include "toolkit/time/today.h"

#include <QHash>
#include <QStringMatcher>

#include <algorithm>
#include <array>
#include <functional>
#include <limits>
#include <vector>

namespace filters {

using toolkit::state::Ref;

namespace {

template<typename T>
QList<T> listOf(const toolkit::state::AsyncValue<QList<T>> &value)
{
    // A value with no list to give becomes an empty list, so the units below yield fewer or no
    // matches instead of a loading or error state.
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
        // Rounds down before 1970 too, where plain division would round towards zero: -1
        // microsecond gives day -1, exactly one day before the epoch also gives -1, and one
        // microsecond earlier gives -2.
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
    // A missing due date has been ruled out above; the dereference relies on `taskDueDay` giving a
    // day for a task that has one.
    return task_views::taskDueDay(task)->daysSinceEpoch();
}

// The days a date preset takes, as days since the epoch, both ends included; the week ends on
// Sunday. No date has no days: it is its own test.
struct DayInterval {
    // The defaults span the whole range, so an interval left as it is contains every day.
    std::int64_t first = std::numeric_limits<std::int64_t>::min();
    std::int64_t last = std::numeric_limits<std::int64_t>::max();
    [[nodiscard]] bool contains(std::int64_t day) const { return first <= day && day <= last; }
};

DayInterval dayInterval(models::DueDatePreset preset, const LocalDate &today)
{
    using P = models::DueDatePreset;
    const std::int64_t day = today.daysSinceEpoch();
    // Counts weekdays up to 7 for Sunday. With today as day 100 and weekday 3, the week ends on
    // day 104, so `thisWeek` is 100 to 104 and `nextWeek` 105 to 111. On a Sunday `thisWeek` is
    // today alone.
    const std::int64_t endOfWeek = day + (7 - today.weekday());
    switch (preset) {
    case P::today:
        return {day, day};
    case P::tomorrow:
        return {day + 1, day + 1};
    // Begins today, not on the week's first day: the days already past belong to `overdue`.
    case P::thisWeek:
        return {day, endOfWeek};
    case P::nextWeek:
        return {endOfWeek + 1, endOfWeek + 7};
    case P::overdue:
        return {std::numeric_limits<std::int64_t>::min(), day - 1};
    // Would end in the unbounded default interval, which also takes dated tasks. `TaskTests`
    // therefore never asks for this preset here and tests for missing dates itself.
    case P::noDate:
        break;
    }
    return {};
}

// The due day passes, or failing that the deadline's date.
bool passesDayTest(const Task &task, const DayInterval &days)
{
    // A due day outside the interval does not settle it: with the interval 100 to 100, a task due
    // on day 103 with a deadline on day 100 still passes. A task with neither date fails.
    if (const std::optional<std::int64_t> due = dueDayNumber(task); due && days.contains(*due))
        return true;
    return task.deadline && days.contains(dayNumberOf(*task.deadline));
}

bool passesRange(const Task &task, const models::DateRange &range)
{
    // A day counts by its local midnight and both ends are included: a range that ends exactly at
    // a day's midnight takes that day, one that starts at its noon leaves it out.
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
        // Equality sees a different length at once, where the list's own search compares text.
        return m_list.size() > kLinear ? m_set.contains(id)
                                       : std::any_of(m_list.cbegin(), m_list.cend(),
                                                     [&](const QString &wanted) { return wanted == id; });
    }

private:
    static constexpr qsizetype kLinear = 8;
    QList<QString> m_list;
    QSet<QString> m_set;
};

// The items of one kind that carry any wanted tag, read from the tag map's reverse once per run;
// an item's test is then its id hashed once and looked up per wanted tag that has items, the
// largest first.
class TaggedWith final {
public:
    // Keeps pointers to the sets the map hands out, so the map must stay alive and unchanged for
    // as long as `carries` is called.
    TaggedWith(const tags::EntityTagMap *map, models::TaggableEntityType kind, const QList<QString> &wanted)
        : m_wanted(!wanted.isEmpty())
    {
        if (!map || !m_wanted)
            return;
        // Tags without items are left out. If no wanted tag has any, `m_sets` is empty while
        // `m_wanted` stays true, so the test is still asked and every item fails it.
        for (const QString &tagId : wanted)
            if (const QSet<tags::HashedId> &items = map->itemsWithTag(kind, tagId); !items.isEmpty())
                m_sets.push_back(&items);
        // A tag named twice is asked once.
        std::sort(m_sets.begin(), m_sets.end(), [](const QSet<tags::HashedId> *a, const QSet<tags::HashedId> *b) {
            // The address breaks ties so that equal pointers end up side by side, which
            // `std::unique` needs: with two sets A and B of 5 items each, A, B, A sorts to A, A, B
            // or B, A, A, and one A goes. `std::less` orders unrelated pointers, which a bare `<`
            // does not promise.
            return a->size() != b->size() ? a->size() > b->size() : std::less<>()(a, b);
        });
        m_sets.erase(std::unique(m_sets.begin(), m_sets.end()), m_sets.end());
    }
    // False when the criteria has no tags: the test is then not asked.
    [[nodiscard]] bool isAsked() const { return m_wanted; }
    [[nodiscard]] bool carries(const QString &id) const
    {
        if (m_sets.empty())
            return false;
        const tags::HashedId item(id); // hashed once for every set
        return std::any_of(m_sets.cbegin(), m_sets.cend(),
                           [&](const QSet<tags::HashedId> *items) { return items->contains(item); });
    }

private:
    bool m_wanted;
    std::vector<const QSet<tags::HashedId> *> m_sets;
};

bool inAreas(const std::optional<QString> &areaId, const std::optional<QString> &projectId,
             const IdSet &areas, const QSet<QString> *projects)
{
    // An item without an area of its own still passes when its project is in the expanded set.
    // With a null set only the item's own area counts.
    return (areaId && areas.contains(*areaId)) || (projectId && projects && projects->contains(*projectId));
}

// The title condition, trimmed and lower-cased once for the run; none when that leaves nothing
// (a title of spaces matches everything).
std::optional<QStringMatcher> textCondition(const FilterCriteria &criteria)
{
    if (!criteria.titleContains)
        return std::nullopt;
    const QString normalised = criteria.titleContains->trimmed().toLower();
    if (normalised.isEmpty())
        return std::nullopt;
    // The matcher ignores case in the searched text as well, so no candidate's text has to be
    // lower-cased.
    return QStringMatcher(normalised, Qt::CaseInsensitive);
}

bool containsMatch(const QStringMatcher &matcher, const QString &text)
{
    return !text.isEmpty() && matcher.indexIn(text) >= 0;
}

// A title's text as the user reads it: mention links by their labels.
bool titleMatches(const QStringMatcher &matcher, const QString &title)
{
    return containsMatch(matcher, services::mentionPlainText(title));
}

// A task's conditions, built once per run in their order, then run on every candidate without
// allocating: the first that fails ends the candidate's test.
class TaskTests final {
public:
    TaskTests(const FilterCriteria &criteria, const FilterContext &context)
        : m_status(criteria.completionStatus), m_areas(criteria.areaIds), m_projectsInAreas(context.projectsInAreas),
          m_projects(criteria.projectIds), m_tags(context.tags, models::TaggableEntityType::task, criteria.tagIds),
          m_range(criteria.dueDateRange), m_text(textCondition(criteria))
    {
        // By the priority's place, read from the wire names once.
        m_wantsPriorities = !criteria.priorities.isEmpty();
        // A name that is not recognised sets no place, yet `m_wantsPriorities` stays true: a
        // criteria with nothing but such names matches no task.
        for (const QString &wire : criteria.priorities)
            if (const auto priority = models::enumFromWire<models::TaskPriority>(wire.toStdString()))
                m_priorities[std::size_t(*priority)] = true;
        if (criteria.dueDatePreset) {
            m_noDate = *criteria.dueDatePreset == models::DueDatePreset::noDate;
            if (!m_noDate)
                m_days = dayInterval(*criteria.dueDatePreset, context.today);
        }
    }

    [[nodiscard]] bool passes(const Task &t) const
    {
        using S = models::CompletionStatus;
        // These two checks cover `active` and `completed`; with another status open and completed
        // tasks both go on.
        if (m_status == S::active && t.completedAt)
            return false;
        if (m_status == S::completed && !t.completedAt)
            return false;
        if (!m_areas.isEmpty() && !inAreas(t.areaId, t.projectId, m_areas, m_projectsInAreas))
            return false;
        if (!m_projects.isEmpty() && !(t.projectId && m_projects.contains(*t.projectId)))
            return false;
        if (m_tags.isAsked() && !m_tags.carries(t.id))
            return false;
        if (m_wantsPriorities && !m_priorities[std::size_t(t.priority)])
            return false;
        // A deadline alone is enough to make a task dated.
        if (m_noDate && (t.dueDate || t.deadline))
            return false;
        if (m_days && !passesDayTest(t, *m_days))
            return false;
        // Asked in addition to the preset: a criteria with both takes only tasks that pass each.
        if (m_range && !passesRange(t, *m_range))
            return false;
        // Last, since it has to turn the title into plain text before it can search it.
        return !m_text || titleMatches(*m_text, t.title);
    }

private:
    models::CompletionStatus m_status;
    IdSet m_areas;
    const QSet<QString> *m_projectsInAreas;
    IdSet m_projects;
    TaggedWith m_tags;
    bool m_wantsPriorities = false;
    // Indexed by the enum's value, so the priorities' values must run from 0 and stay below the
    // number of entries.
    std::array<bool, models::EnumTraits<models::TaskPriority>::entries.size()> m_priorities{};
    bool m_noDate = false;
    std::optional<DayInterval> m_days;
    std::optional<models::DateRange> m_range;
    std::optional<QStringMatcher> m_text;
};

} // namespace

QString areaExpansionKey(const QList<QString> &areaIds)
{
    // Sorting a copy gives "a,b" for both {b, a} and {a, b}, so such criteria share one expansion.
    // An id must hold no comma, because `projectIdsInAreas` splits the key there. No ids give the
    // empty key.
    QStringList sorted(areaIds);
    sorted.sort();
    return sorted.join(QLatin1Char(','));
}

QSet<QString> projectIdsInAreas(const QList<models::Project> &projects, const QString &key)
{
    QSet<QString> out;
    // Splitting an empty string gives one empty part, not none, so without this return an empty
    // area id would be looked for.
    if (key.isEmpty())
        return out;
    const QStringList split = key.split(QLatin1Char(','));
    const QSet<QString> areas(split.cbegin(), split.cend());
    // Filled for every project in the same pass that finds the areas' own projects. The walk down
    // waits until that pass is done, because a child may be listed after its parent.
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
        // An id is queued only when it is new to `out`, so each project is expanded once and a
        // loop of parents comes to an end. With P1 in a wanted area, P2 under P1 and P3 under P2,
        // the walk adds P2, then P3.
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
    // Having a reason at all also serves as a test: `filterNotes` and the notes unit return an
    // empty list for any of them.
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
    // A task in both lists keeps its open version: open 1, 2 and completed 2, 3 give 1, 2, 3. Ids
    // are checked against the open list only, not among the completed tasks.
    for (const Task &task : completed)
        if (!seen.contains(task.id))
            out.append(task);
    return out;
}

QList<Task> filterTasks(const FilterCriteria &criteria, const QList<Task> &candidates, const FilterContext &context)
{
    const TaskTests tests(criteria, context);
    QList<Task> out;
    for (const Task &task : candidates)
        if (tests.passes(task))
            out.append(task);
    return out;
}

QList<Note> filterNotes(const FilterCriteria &criteria, const QList<Note> &candidates, const FilterContext &context)
{
    if (notesExcludedReason(criteria))
        return {};
    const IdSet areas(criteria.areaIds);
    const IdSet projects(criteria.projectIds);
    const TaggedWith tagged(context.tags, models::TaggableEntityType::note, criteria.tagIds);
    const std::optional<QStringMatcher> text = textCondition(criteria);
    QList<Note> out;
    for (const Note &note : candidates) {
        if (note.archivedAt || note.isDailyNote || note.isScratchPad)
            continue;
        // Without a set of archived projects in the context no note is dropped for its project.
        if (note.projectId && context.archivedProjects && context.archivedProjects->contains(*note.projectId))
            continue;
        if (!areas.isEmpty() && !inAreas(note.areaId, note.projectId, areas, context.projectsInAreas))
            continue;
        if (!projects.isEmpty() && !(note.projectId && projects.contains(*note.projectId)))
            continue;
        if (tagged.isAsked() && !tagged.carries(note.id))
            continue;
        // The content is searched as stored, without turning mention links into labels, and only
        // when the title has not matched.
        if (text && !titleMatches(*text, note.title) && !(note.content && containsMatch(*text, *note.content)))
            continue;
        out.append(note);
    }
    // Stable, so notes updated at the same microsecond keep the order of the candidates.
    std::stable_sort(out.begin(), out.end(), [](const Note &a, const Note &b) {
        return a.updatedAt.microsecondsSinceEpoch() > b.updatedAt.microsecondsSinceEpoch();
    });
    return out;
}

const toolkit::state::ComputedFamily<QSet<QString>, QString> projectIdsInAreasProvider(
    QStringLiteral("projectIdsInAreasProvider"), [](Ref ref, const QString &key) {
        // Returns before the watch, so a criteria without areas does not depend on the project
        // list.
        if (key.isEmpty())
            return QSet<QString>();
        return projectIdsInAreas(listOf(ref.watch(repositories::projectsProvider)), key);
    });

const toolkit::state::ComputedFamily<QList<Task>, FilterCriteria> filterResultsTasksProvider(
    QStringLiteral("filterResultsTasksProvider"), [](Ref ref, const FilterCriteria &criteria) {
        // A local copy, as `context` holds only its address: it and `areaProjects` must live until
        // `filterTasks` returns. The result holds copies of the tasks and no such pointer.
        const tags::EntityTagMap tagMap =
            criteria.tagIds.isEmpty() ? tags::EntityTagMap() : ref.watch(tags::entityTagsCacheProvider);
        const QSet<QString> areaProjects = ref.watch(projectIdsInAreasProvider(areaExpansionKey(criteria.areaIds)));
        (void)ref.watch(services::todayAnchorProvider);
        // Stays empty for `active`, and `taskCandidates` then returns the open list as it is.
        QList<Task> completed;
        if (criteria.completionStatus != models::CompletionStatus::active)
            completed = listOf(ref.watch(tasks::completedTasksProvider));
        FilterContext context;
        // Reading the date makes no dependency. The watch above, whose value is not used, ties the
        // unit to the day anchor, so that presets such as `today` are worked out again when it
        // changes.
        context.today = toolkit::time::todayLocalDate();
        context.tags = &tagMap;
        context.projectsInAreas = &areaProjects;
        return filterTasks(criteria, taskCandidates(listOf(ref.watch(tasks::tasksProvider)), completed), context);
    });

const toolkit::state::ComputedFamily<QList<Note>, FilterCriteria> filterResultsNotesProvider(
    QStringLiteral("filterResultsNotesProvider"), [](Ref ref, const FilterCriteria &criteria) {
        // Asked before any watch, so a criteria that can match no note depends on none of the
        // lists below.
        if (notesExcludedReason(criteria))
            return QList<Note>();
        const tags::EntityTagMap tagMap =
            criteria.tagIds.isEmpty() ? tags::EntityTagMap() : ref.watch(tags::entityTagsCacheProvider);
        const QSet<QString> areaProjects = ref.watch(projectIdsInAreasProvider(areaExpansionKey(criteria.areaIds)));
        const QSet<QString> archived = ref.watch(task_views::archivedProjectIdsProvider);
        // `today` is left unset: a criteria with a date condition has already returned, and
        // `filterNotes` reads no date.
        FilterContext context;
        context.tags = &tagMap;
        context.projectsInAreas = &areaProjects;
        context.archivedProjects = &archived;
        return filterNotes(criteria, listOf(ref.watch(notes::notesProvider)), context);
    });

} // namespace filters
