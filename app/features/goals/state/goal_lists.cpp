/*
 * Derives the lists and single goals the goal screens show from the shared goal list. The first
 * half is pure functions that filter a list into a copy and, where order matters, sort that copy.
 * The second half wraps them in providers that watch a source and follow its changes; those that
 * read through listOf see an empty list while it loads or has failed. A single goal comes from the
 * list if it is there, otherwise from the repository. The progress log at the end stands apart:
 * its notifier holds server data per goal and edits it optimistically.
 */
#include "app/features/goals/state/goal_lists.h"

#include "app/core/api/not_found.h"
#include "app/features/goals/state/goal_repository.h"
#include "app/features/goals/state/goal_units.h"
#include "app/features/goals/state/goal_values.h"
#include "app/features/task_views/task_views_module.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace goals {

namespace ts = toolkit::state;
using models::Goal;
using models::GoalSortOption;
using toolkit::time::Timestamp;

namespace {

// The prefix belongs to the stored key: setGoalSort writes under prefix plus list name, while
// goalSortProvider looks its argument up as it stands.
const QString kSortPrefix = QStringLiteral("goal_sort_");
const QString kGoalsList = QStringLiteral("goals_list");

// Instants compare by their moment, whichever zone they read in.
std::int64_t at(const Timestamp &time)
{
    return time.microsecondsSinceEpoch();
}

// Dated goals by `before`, the undated ones after all of them.
bool datedFirst(const Goal &a, const Goal &b, bool latestFirst)
{
    // True just when `a` is dated and `b` is not. Two undated goals give false both ways, so they
    // count as equal, as std::sort requires. `latestFirst` plays no part here, which keeps undated
    // goals last in both directions, and past this point both dates can be dereferenced.
    if (!a.targetDate || !b.targetDate)
        return a.targetDate.has_value() && !b.targetDate;
    return latestFirst ? at(*b.targetDate) < at(*a.targetDate) : at(*a.targetDate) < at(*b.targetDate);
}

// Keeps the input order, so filtering a sorted list gives a sorted list; topLevelGoals and
// activeSubgoalsProvider rely on that and do not sort again.
template<typename Keep>
QList<Goal> goalsWhere(const QList<Goal> &goals, Keep keep)
{
    QList<Goal> kept;
    for (const Goal &goal : goals)
        if (keep(goal))
            kept.append(goal);
    return kept;
}

// The list, or nothing while it loads or has failed.
QList<Goal> listOf(const ts::Ref &ref)
{
    const ts::AsyncValue<QList<Goal>> goals = ref.watch(goalsProvider);
    const QList<Goal> *list = goals.valueOrNull();
    return list ? *list : QList<Goal>();
}

// Wraps a value in a finished task, so that goalDetailFallbackProvider can return the same type
// whether it has the goal or must fetch it. The parameter is taken by value because the coroutine
// must own what it returns.
QCoro::Task<std::optional<Goal>> alreadyHeld(std::optional<Goal> goal)
{
    co_return goal;
}

} // namespace

// Sorts positions instead of goals: the key vectors are indexed by position in `active`, and
// moving the goals during the sort would break that link. Titles "b" and "A" give the keys "b" and
// "a", the order {1, 0} and the result "A", "b".
QList<Goal> sortedActiveGoals(const QList<Goal> &goals, GoalSortOption option, const Timestamp &now)
{
    const QList<Goal> active = goalsWhere(goals, isActiveGoal);
    // Keys once per goal, not once per comparison: the sort runs after every optimistic change.
    std::vector<double> fractions;
    std::vector<QString> titles;
    // All fractions are taken at the same `now`, so the goals are compared at one moment.
    if (option == GoalSortOption::progress || option == GoalSortOption::progressAsc)
        for (const Goal &goal : active)
            fractions.push_back(goalProgressFraction(goal, now));
    // Lower case makes the order ignore case. QString's < goes by character code and not by
    // locale, so "Zoo" comes before "äpfel".
    if (option == GoalSortOption::alphabetical || option == GoalSortOption::alphabeticalDesc)
        for (const Goal &goal : active)
            titles.push_back(goal.title.toLower());
    // A new sort option needs its own case below: an empty std::function throws as soon as
    // std::sort calls it. The comparators must be strict (< or >, not <= or >=), or the sort is
    // undefined.
    std::function<bool(qsizetype, qsizetype)> before;
    const auto goal = [&active](qsizetype i) -> const Goal & { return active[i]; };
    switch (option) {
    case GoalSortOption::manual:
        before = [&](qsizetype a, qsizetype b) { return goal(a).sortOrder < goal(b).sortOrder; };
        break;
    case GoalSortOption::progress:
        before = [&](qsizetype a, qsizetype b) { return fractions[a] > fractions[b]; };
        break;
    case GoalSortOption::progressAsc:
        before = [&](qsizetype a, qsizetype b) { return fractions[a] < fractions[b]; };
        break;
    case GoalSortOption::targetDate:
        before = [&](qsizetype a, qsizetype b) { return datedFirst(goal(a), goal(b), false); };
        break;
    case GoalSortOption::targetDateDesc:
        before = [&](qsizetype a, qsizetype b) { return datedFirst(goal(a), goal(b), true); };
        break;
    case GoalSortOption::alphabetical:
        before = [&](qsizetype a, qsizetype b) { return titles[a] < titles[b]; };
        break;
    case GoalSortOption::alphabeticalDesc:
        before = [&](qsizetype a, qsizetype b) { return titles[b] < titles[a]; };
        break;
    // The plain names do not share a direction: dateCreated puts the newest first, targetDate the
    // earliest and progress the highest.
    case GoalSortOption::dateCreated:
        before = [&](qsizetype a, qsizetype b) { return at(goal(b).createdAt) < at(goal(a).createdAt); };
        break;
    case GoalSortOption::dateCreatedAsc:
        before = [&](qsizetype a, qsizetype b) { return at(goal(a).createdAt) < at(goal(b).createdAt); };
        break;
    }
    // Begins as 0, 1, 2 and so on; after the sort, order[k] is the position in `active` of the
    // goal that comes k-th.
    std::vector<qsizetype> order(std::size_t(active.size()));
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = qsizetype(i);
    std::sort(order.begin(), order.end(), before);
    QList<Goal> sorted;
    sorted.reserve(active.size());
    for (const qsizetype i : order)
        sorted.append(active[i]);
    return sorted;
}

// Goes by the parent id alone, so a sub-goal is left out even when its parent is not in the list.
QList<Goal> topLevelGoals(const QList<Goal> &goals)
{
    return goalsWhere(goals, [](const Goal &goal) { return !goal.parentGoalId; });
}

QList<Goal> completedGoals(const QList<Goal> &goals)
{
    QList<Goal> done = goalsWhere(goals, [](const Goal &goal) {
        // A finished goal is recognised by completedAt, not by the status text "completed"; only
        // abandonment is read from the status.
        return !goal.archivedAt && (goal.completedAt || goal.status == QLatin1String("abandoned"));
    });
    // An abandoned goal without a completion time is placed by updatedAt, so a later change to it
    // moves it up the list.
    const auto when = [](const Goal &goal) { return goal.completedAt.value_or(goal.updatedAt); };
    std::sort(done.begin(), done.end(), [&](const Goal &a, const Goal &b) { return at(when(b)) < at(when(a)); });
    return done;
}

QList<Goal> archivedGoals(const QList<Goal> &goals)
{
    QList<Goal> archived = goalsWhere(goals, [](const Goal &goal) { return goal.archivedAt.has_value(); });
    // The dereferences depend on the filter above, which lets through only goals that have
    // archivedAt.
    std::sort(archived.begin(), archived.end(),
              [](const Goal &a, const Goal &b) { return at(*b.archivedAt) < at(*a.archivedAt); });
    return archived;
}

QList<Goal> subgoalsOf(const QList<Goal> &goals, const QString &parentId)
{
    QList<Goal> below = goalsWhere(goals, [&](const Goal &goal) {
        // An empty optional does not equal any string, so top-level goals stay out even if
        // parentId is empty.
        return goal.parentGoalId == parentId && !goal.archivedAt;
    });
    std::sort(below.begin(), below.end(), [](const Goal &a, const Goal &b) { return a.sortOrder < b.sortOrder; });
    return below;
}

const ts::ComputedFamily<GoalSortOption, QString> goalSortProvider{
    QStringLiteral("goalSortProvider"), [](ts::Ref ref, const QString &listName) {
        const std::map<QString, GoalSortOption> sorts = ref.watch(task_views::goalSortsProvider);
        const auto found = sorts.find(listName);
        return found == sorts.end() ? GoalSortOption::manual : found->second;
    }};

QCoro::Task<> setGoalSort(ts::Container &container, GoalSortOption option)
{
    return container.notifier(task_views::listPreferencesProvider)
        .set(kSortPrefix + kGoalsList, models::enumNameText(option));
}

// Filters the list that is already sorted, so the chosen order carries over.
const ts::ComputedUnit<QList<Goal>> topLevelActiveGoalsProvider(
    QStringLiteral("topLevelActiveGoalsProvider"), ts::Life::Dropped,
    [](ts::Ref ref) { return topLevelGoals(ref.watch(activeGoalsProvider)); });

const ts::ComputedUnit<QList<Goal>> completedGoalsProvider(
    QStringLiteral("completedGoalsProvider"), ts::Life::Dropped,
    [](ts::Ref ref) { return completedGoals(listOf(ref)); });

const ts::ComputedUnit<QList<Goal>> archivedGoalsProvider(
    QStringLiteral("archivedGoalsProvider"), ts::Life::Dropped,
    [](ts::Ref ref) { return archivedGoals(listOf(ref)); });

const ts::ComputedFamily<QList<Goal>, QString> subgoalsProvider{
    QStringLiteral("subgoalsProvider"),
    [](ts::Ref ref, const QString &parentId) { return subgoalsOf(listOf(ref), parentId); }};

// Ordered by ascending sortOrder through subgoalsProvider; the sort option chosen for the goals
// list has no effect here.
const ts::ComputedFamily<QList<Goal>, QString> activeSubgoalsProvider{
    QStringLiteral("activeSubgoalsProvider"), [](ts::Ref ref, const QString &parentId) {
        return goalsWhere(ref.watch(subgoalsProvider(parentId)), isActiveGoal);
    }};

// Nothing can mean two things: the list has no such goal, or there is no list yet.
const ts::ComputedFamily<std::optional<Goal>, QString> goalDetailProvider{
    QStringLiteral("goalDetailProvider"), [](ts::Ref ref, const QString &id) -> std::optional<Goal> {
        for (const Goal &goal : listOf(ref))
            if (goal.id == id)
                return goal;
        return std::nullopt;
    }};

// While the list is loading, the goal is fetched from the server; when the list arrives with it,
// the unit is computed again and gives the listed goal.
const ts::AsyncFamily<std::optional<Goal>, QString> goalDetailFallbackProvider{
    QStringLiteral("goalDetailFallbackProvider"),
    [](ts::Ref ref, const QString &id) -> QCoro::Task<std::optional<Goal>> {
        // Watching the list: the unit follows it gaining or losing the goal.
        if (std::optional<Goal> listed = ref.watch(goalDetailProvider(id)))
            return alreadyHeld(std::move(listed));
        return api::fetchOrNullOnNotFound(ref.watch(goalRepositoryProvider)->getGoal(id));
    }};

const ts::AsyncFamily<models::GoalTasksResponse, QString> goalTasksProvider{
    QStringLiteral("goalTasksProvider"), [](ts::Ref ref, const QString &id) {
        return ref.watch(goalRepositoryProvider)->getGoalTasks(id);
    }};

QCoro::Task<QList<models::GoalProgressEntry>> GoalProgressHistoryNotifier::build()
{
    return ref().watch(goalRepositoryProvider)->getProgressHistory(argument<QString>());
}

// Does not send the entry. It puts it on top for the time being, and the fetched log then replaces
// everything, so the entry stays only if the server's log contains it. False is also the result
// when the notifier is gone.
QCoro::Task<bool> GoalProgressHistoryNotifier::addEntry(models::GoalProgressEntry entry)
{
    const auto guard = lifetime();
    if (!guard)
        co_return false;
    // Kept whole, not just its list, so that a failed fetch can put back exactly this state.
    const ts::AsyncValue<QList<models::GoalProgressEntry>> before = state();
    QList<models::GoalProgressEntry> shown{entry};
    // With a log of [b, a] and the entry c this shows [c, b, a]; without a value yet, the entry
    // stands alone.
    if (const QList<models::GoalProgressEntry> *held = before.valueOrNull())
        shown.append(*held);
    setData(std::move(shown));
    auto repo = ref().read(goalRepositoryProvider);
    // The exception is carried out of the handler so that one guard check after the wait covers
    // success and failure alike, before any state is touched.
    std::exception_ptr failure;
    QList<models::GoalProgressEntry> fetched;
    try {
        QCoro::Task<QList<models::GoalProgressEntry>> fetching = repo->getProgressHistory(argument<QString>());
        fetched = co_await std::move(fetching);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!guard)
        co_return false;
    if (!failure) {
        setData(std::move(fetched));
        co_return true;
    }
    // Without an earlier value there is nothing to go back to, and leaving the lone entry would
    // pass it off as the whole log, so the error is shown instead.
    if (before.valueOrNull())
        setState(before);
    else
        setState(ts::AsyncValue<QList<models::GoalProgressEntry>>::error(ts::AsyncError::of(failure)));
    co_return false;
}

const ts::AsyncNotifierFamily<GoalProgressHistoryNotifier, QString> goalProgressHistoryProvider{
    QStringLiteral("goalProgressHistoryProvider")};

} // namespace goals
