/*
 * Turns the feature lists into the numbers beside the navigation rows. Small units each reduce a
 * watched source to one number or one tally, and navBadgeCounts picks the unit for a destination
 * and drops anything below 1. It reaches the units through a reader passed in, so the same rule
 * serves a build, which watches, and a view, which reads. The last unit collects the badges of all
 * destinations into one comparable value.
 */
#include "app/features/navigation/state/nav_counts.h"

#include "app/core/repositories/repository_units.h"
#include "app/features/notes/notes_module.h"
#include "app/features/people/people_module.h"
#include "app/features/task_views/task_views_module.h"
#include "app/models/habit.h"

#include <QHash>

namespace navigation {

namespace ts = toolkit::state;
using ts::ComputedUnit;
using ts::Life;
using ts::Ref;

namespace {

// `key` returns a reference to the item's optional id, so no id is copied just to be looked at.
// Items with a missing or empty id are left out: for the ids a, b, a and none the tally is a: 2,
// b: 1.
template<typename T, typename Key>
CountsByKey tallyBy(const QList<T> &items, Key key)
{
    // Counted by hash: ids share long prefixes, so each step down the ordered map compares
    // nearly a whole id. The few distinct ids are ordered once at the end.
    QHash<QString, qint64> counted;
    for (const T &item : items)
        if (const std::optional<QString> &id = key(item); id && !id->isEmpty())
            ++counted[*id];
    CountsByKey tally;
    for (auto it = counted.cbegin(); it != counted.cend(); ++it)
        tally.counts.insert(it.key(), it.value());
    return tally;
}

ComputedUnit<int> countUnit(const char *name, std::function<int(Ref)> build)
{
    return ComputedUnit<int>(QString::fromLatin1(name), Life::Dropped, std::move(build));
}

ComputedUnit<CountsByKey> tallyUnit(const char *name, std::function<CountsByKey(Ref)> build)
{
    return ComputedUnit<CountsByKey>(QString::fromLatin1(name), Life::Dropped, std::move(build));
}

// The habits list belongs to the habits feature, which is not there yet: until it is, no
// habit is listed, so none is complete.
QList<models::Habit> activeHabits(const Ref &)
{
    return {};
}

} // namespace

// Today falls into the default and gives `none`, although it has a badge: navBadgeCounts handles
// it before asking for a kind. Code that goes by the kind alone would find no count for today.
NavCountKind countKindOf(NavDestinationId destination)
{
    switch (destination) {
    case NavDestinationId::inbox:
        return NavCountKind::inbox;
    case NavDestinationId::tomorrow:
        return NavCountKind::tomorrow;
    case NavDestinationId::next7Days:
        return NavCountKind::next7Days;
    case NavDestinationId::notes:
        return NavCountKind::notes;
    case NavDestinationId::people:
        return NavCountKind::people;
    default:
        return NavCountKind::none;
    }
}

// Lengths read without building the lists: an edit that keeps them rebuilds nothing after.
const ComputedUnit<int> overdueCountProvider = countUnit("overdueCountProvider", [](Ref ref) {
    return ref.watch(task_views::dayListCountsProvider).overdue;
});

const ComputedUnit<int> tomorrowCountProvider = countUnit("tomorrowCountProvider", [](Ref ref) {
    return ref.watch(task_views::dayListCountsProvider).tomorrow;
});

const ComputedUnit<int> next7DaysCountProvider = countUnit("next7DaysCountProvider", [](Ref ref) {
    return ref.watch(task_views::dayListCountsProvider).next7Days;
});

const ComputedUnit<int> notesCountProvider = countUnit("notesCountProvider", [](Ref ref) {
    return int(ref.watch(notes::activeNotesProvider).size());
});

const ComputedUnit<int> peopleCountProvider = countUnit("peopleCountProvider", [](Ref ref) {
    return int(ref.watch(people::activePeopleProvider).size());
});

const ComputedUnit<int> completedTodayCountProvider =
    countUnit("completedTodayCountProvider", [](Ref ref) {
        int done = 0;
        for (const models::Habit &habit : activeHabits(ref))
            if (habit.periodComplete.value_or(false))
                ++done;
        return done;
    });

// The lambda spells out its return type because a plain lambda would return the optional by value
// and copy it for each note.
const ComputedUnit<CountsByKey> projectNoteCountsProvider =
    tallyUnit("projectNoteCountsProvider", [](Ref ref) {
        return tallyBy(ref.watch(notes::activeNotesProvider),
                       [](const models::Note &note) -> const std::optional<QString> & {
                           return note.projectId;
                       });
    });

const ComputedUnit<CountsByKey> areaNoteCountsProvider =
    tallyUnit("areaNoteCountsProvider", [](Ref ref) {
        return tallyBy(ref.watch(notes::activeNotesProvider),
                       [](const models::Note &note) -> const std::optional<QString> & {
                           return note.areaId;
                       });
    });

// What decides is whether the server has a value, not what it holds: an empty map from the server
// also wins over the local tallies. The two are never merged, so one result does not mix numbers
// from both sources.
ProjectProgressMap drawerProjectProgress(const ts::AsyncValue<ProjectProgressMap> &server,
                                         const ProjectProgressMap &local)
{
    if (const ProjectProgressMap *counts = server.valueOrNull())
        return *counts;
    return local;
}

std::optional<NavBadgeCounts> navBadgeCounts(const CountReader &read, NavDestinationId destination)
{
    // Today is the one destination whose badge has two numbers. With 3 for today and 1 overdue the
    // badge is {3, 1}; with 0 for today there is none, whatever is overdue.
    if (destination == NavDestinationId::today) {
        const int today = read(task_views::todayCountProvider);
        if (today < 1)
            return std::nullopt;
        // The overdue unit is read only past the check, so a build that finds nothing for today
        // does not watch it.
        return NavBadgeCounts{today, read(overdueCountProvider)};
    }
    // Only the address is chosen in the switch, and the one read follows it, so a build watches
    // just the unit it needs. Each case either sets the pointer or returns, and a new kind must do
    // the same, because the pointer is dereferenced below.
    const ComputedUnit<int> *unit = nullptr;
    switch (countKindOf(destination)) {
    case NavCountKind::none:
        return std::nullopt;
    case NavCountKind::inbox:
        unit = &inboxCountProvider;
        break;
    case NavCountKind::today:
        unit = &task_views::todayCountProvider;
        break;
    case NavCountKind::tomorrow:
        unit = &tomorrowCountProvider;
        break;
    case NavCountKind::next7Days:
        unit = &next7DaysCountProvider;
        break;
    case NavCountKind::notes:
        unit = &notesCountProvider;
        break;
    case NavCountKind::people:
        unit = &peopleCountProvider;
        break;
    }
    const int count = read(*unit);
    if (count < 1)
        return std::nullopt;
    return NavBadgeCounts{count, 0};
}

// The reader holds `ref` by reference, which is enough because it is used only during this call.
// Each unit it reads becomes a dependency of the build that owns `ref`.
std::optional<NavBadgeCounts> navBadgeCounts(const Ref &ref, NavDestinationId destination)
{
    return navBadgeCounts([&ref](const ComputedUnit<int> &unit) { return ref.watch(unit); },
                          destination);
}

const ComputedUnit<NavBadges> navBadgesProvider(QStringLiteral("navBadgesProvider"), Life::Dropped,
                                                [](Ref ref) {
                                                    NavBadges out;
                                                    // A destination without a badge gets no entry, so a
                                                    // missing key means that nothing is shown, not that
                                                    // the count is unknown.
                                                    for (NavDestinationId d : allDestinations())
                                                        if (auto badge = navBadgeCounts(ref, d))
                                                            out.badges.insert(d, *badge);
                                                    return out;
                                                });

} // namespace navigation
