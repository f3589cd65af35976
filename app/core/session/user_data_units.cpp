/*
 * Keeps one process-wide list of units, filled by registerUserDataUnit and handed out by
 * userDataUnits as a sorted copy, with one mutex guarding both.
 */
#include "app/core/session/user_data_units.h"

#include <algorithm>
#include <mutex>

namespace session {

namespace {

struct Registry {
    std::mutex lock;
    std::vector<UserDataUnit> units;
};

Registry &registry()
{
    static Registry instance;
    return instance;
}

} // namespace

void registerUserDataUnit(int position, const toolkit::state::UnitBase &unit)
{
    Registry &r = registry();
    const std::lock_guard guard(r.lock);
    // By address: a unit is one process-wide declaration.
    const auto same = [&unit](const UserDataUnit &entry) { return entry.unit == &unit; };
    // The first registration wins: the same unit named again with another position keeps its old
    // one.
    if (std::any_of(r.units.begin(), r.units.end(), same))
        return;
    r.units.push_back(UserDataUnit{position, &unit});
}

std::vector<UserDataUnit> userDataUnits()
{
    Registry &r = registry();
    std::vector<UserDataUnit> units;
    {
        const std::lock_guard guard(r.lock);
        units = r.units;
    }
    // Sorting the copy needs no lock. Being stable, it turns positions 5, 2, 5 into 2, 5, 5 with
    // the two 5s in the order they were added.
    std::stable_sort(units.begin(), units.end(), [](const UserDataUnit &a, const UserDataUnit &b) {
        return a.position < b.position;
    });
    return units;
}

} // namespace session
