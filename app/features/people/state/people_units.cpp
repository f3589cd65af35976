/*
 * Filters, orders and counts organizations and people in plain functions, then wires these into
 * units that feed them watched lists. The functions touch no unit, so they can be run on any list
 * by hand. Base lists come in through loadedOrEmpty. Children and parent candidates share one
 * name-sorted list that still holds archived organizations, because the walk down the tree needs
 * them. The lists and counts of people per organization start from the active people instead, so
 * archived people are in neither.
 */
#include "app/features/people/state/people_units.h"

#include "app/core/storage/list_units.h"
#include "app/features/people/state/people_list_rules.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <utility>
#include <vector>

namespace people {

namespace ts = toolkit::state;
using ts::ComputedFamily;
using ts::ComputedUnit;
using ts::Life;
using ts::Ref;
using toolkit::time::Timestamp;

namespace {

// Gives the list held by `value`, or an empty one when there is none. A caller cannot tell "not
// loaded yet" from "loaded and empty" by the result.
template<typename T>
QList<T> loadedOrEmpty(const ts::AsyncValue<QList<T>> &value)
{
    const QList<T> *list = value.valueOrNull();
    return list ? *list : QList<T>();
}

// Keeps the items whose archived state equals `archived`, in their incoming order;
// latestArchivedFirst and the activeOf functions rely on that order being kept.
template<typename T>
QList<T> filtered(const QList<T> &list, bool archived)
{
    QList<T> out;
    out.reserve(list.size());
    for (const T &item : list)
        if (item.archivedAt.has_value() == archived)
            out.append(item);
    return out;
}

template<typename T>
QList<T> latestArchivedFirst(const QList<T> &list)
{
    QList<T> out = filtered(list, true);
    const auto key = [](const T &item) -> const Timestamp & { return item.archivedAt ? *item.archivedAt : item.updatedAt; };
    // Stable, so items with the same time stay in the order of the base list. The comparison must
    // stay strict: an "at or after" test would break what the sort requires for equal times.
    std::stable_sort(out.begin(), out.end(), [&key](const T &a, const T &b) { return key(a).isAfter(key(b)); });
    return out;
}

} // namespace

QList<Organization> activeOf(const QList<Organization> &organizations)
{
    return filtered(organizations, false);
}

QList<PersonWithOrg> activeOf(const QList<PersonWithOrg> &people)
{
    return filtered(people, false);
}

QList<Organization> archivedOf(const QList<Organization> &organizations)
{
    return latestArchivedFirst(organizations);
}

QList<PersonWithOrg> archivedOf(const QList<PersonWithOrg> &people)
{
    return latestArchivedFirst(people);
}

QList<Organization> sortedByName(QList<Organization> organizations)
{
    return sortedOrganizations(std::move(organizations), models::OrgSortOption::alphabetical);
}

// Direct children only, not the levels below them. An organization without a parent matches no
// `parentId`, not even an empty one, since an empty optional never equals a string.
QList<Organization> childrenOf(const QList<Organization> &byName, const QString &parentId)
{
    QList<Organization> children;
    for (const Organization &organization : byName)
        if (!organization.archivedAt && organization.parentOrganizationId == parentId)
            children.append(organization);
    return children;
}

QList<Organization> parentCandidates(const QList<Organization> &byName, const QString &organizationId)
{
    // The children of each parent as a chain through `nextSibling`, so that no parent needs a
    // list of its own.
    const QList<Organization> &all = byName;
    // `firstChild` holds the index of a parent's most recently seen child, and `nextSibling` leads
    // from there to the earlier ones, -1 ending the chain. With A at 0, B and C under A at 1 and
    // 2, and D under B at 3, A maps to 2, nextSibling[2] is 1 and B maps to 3. Asked for B, the
    // walk excludes B and D, leaving A and C.
    QHash<QString, qsizetype> firstChild;
    firstChild.reserve(all.size());
    std::vector<qsizetype> nextSibling(std::size_t(all.size()), -1);
    for (qsizetype i = 0; i < all.size(); ++i)
        if (const std::optional<QString> &parent = all[i].parentOrganizationId) {
            const auto slot = firstChild.find(*parent);
            if (slot == firstChild.end()) {
                firstChild.insert(*parent, i);
            } else {
                // The new child goes to the head of the chain, so siblings are visited in reverse.
                // That is harmless, as the walk only fills a set.
                nextSibling[std::size_t(i)] = *slot;
                *slot = i;
            }
        }
    QSet<QString> excluded{organizationId};
    std::vector<QString> frontier{organizationId};
    while (!frontier.empty()) {
        const QString parent = std::move(frontier.back());
        frontier.pop_back();
        for (qsizetype child = firstChild.value(parent, -1); child >= 0; child = nextSibling[std::size_t(child)]) {
            const QString &id = all[child].id;
            // An id enters the frontier at most once, so the walk ends even when the stored
            // parents form a loop.
            if (!excluded.contains(id)) {
                excluded.insert(id);
                frontier.push_back(id);
            }
        }
    }
    QList<Organization> candidates;
    candidates.reserve(all.size());
    // Going over the list again, not over the walk's result, keeps the order of `byName`. Archived
    // organizations are dropped only here, after the walk has passed through them.
    for (const Organization &organization : all)
        if (!organization.archivedAt && !excluded.contains(organization.id))
            candidates.append(organization);
    return candidates;
}

// Does not look at archivedAt: a caller that wants active people passes a list already filtered,
// as peopleByOrgProvider does.
QList<PersonWithOrg> peopleOf(const QList<PersonWithOrg> &people, const QString &organizationId)
{
    QList<PersonWithOrg> members;
    for (const PersonWithOrg &person : people)
        if (person.organizationId == organizationId)
            members.append(person);
    return members;
}

CountsByKey peopleCounts(const QList<PersonWithOrg> &people)
{
    // Counted by hash first: the ids share long prefixes, so each step down the ordered map
    // would compare nearly a whole id.
    QHash<QString, qint64> counted;
    // People without an organization are left out of the counts; a first hit starts from the
    // hash's default of 0.
    for (const PersonWithOrg &person : people)
        if (person.organizationId)
            ++counted[*person.organizationId];
    CountsByKey counts;
    for (auto it = counted.cbegin(); it != counted.cend(); ++it)
        counts.counts.insert(it.key(), it.value());
    return counts;
}

std::optional<QString> organizationDeleteBlocker(const QString &name, qint64 activePeople)
{
    // Zero or less blocks nothing. The singular is for exactly 1; a count of 2 reads "still has 2
    // people".
    if (activePeople < 1)
        return std::nullopt;
    return QLatin1Char('"') + name + QStringLiteral("\" still has ") + QString::number(activePeople)
           + (activePeople == 1 ? QStringLiteral(" person") : QStringLiteral(" people"))
           + QStringLiteral(". Move them to another organization first, or archive this one.");
}

const ComputedUnit<QList<Organization>> activeOrganizationsProvider{
    QStringLiteral("activeOrganizationsProvider"), Life::Dropped,
    [](Ref ref) { return activeOf(loadedOrEmpty(ref.watch(storage::organizationsProvider))); }};

const ComputedUnit<QList<Organization>> archivedOrganizationsProvider{
    QStringLiteral("archivedOrganizationsProvider"), Life::Dropped,
    [](Ref ref) { return archivedOf(loadedOrEmpty(ref.watch(storage::organizationsProvider))); }};

namespace {

// Every organization, archived ones too, by name: sorted once per change of the list for all the
// children and parent candidates asked for.
const ComputedUnit<QList<Organization>> organizationsByNameProvider{
    QStringLiteral("people.organizationsByNameProvider"), Life::Dropped,
    [](Ref ref) { return sortedByName(loadedOrEmpty(ref.watch(storage::organizationsProvider))); }};

} // namespace

const ComputedFamily<QList<Organization>, QString> childOrganizationsProvider{
    QStringLiteral("childOrganizationsProvider"),
    [](Ref ref, const QString &parentId) { return childrenOf(ref.watch(organizationsByNameProvider), parentId); }};

const ComputedFamily<QList<Organization>, QString> organizationParentCandidatesProvider{
    QStringLiteral("organizationParentCandidatesProvider"), [](Ref ref, const QString &organizationId) {
        return parentCandidates(ref.watch(organizationsByNameProvider), organizationId);
    }};

const ComputedUnit<QList<PersonWithOrg>> activePeopleProvider{
    QStringLiteral("activePeopleProvider"), Life::Dropped,
    [](Ref ref) { return activeOf(loadedOrEmpty(ref.watch(storage::peopleProvider))); }};

const ComputedUnit<QList<PersonWithOrg>> archivedPeopleProvider{
    QStringLiteral("archivedPeopleProvider"), Life::Dropped,
    [](Ref ref) { return archivedOf(loadedOrEmpty(ref.watch(storage::peopleProvider))); }};

const ComputedFamily<QList<PersonWithOrg>, QString> peopleByOrgProvider{
    QStringLiteral("peopleByOrgProvider"),
    [](Ref ref, const QString &organizationId) { return peopleOf(ref.watch(activePeopleProvider), organizationId); }};

// Built from the same active list as peopleByOrgProvider, so a count here equals the length of
// that organization's list there. A reader must take a missing key as 0.
const ComputedUnit<CountsByKey> peopleCountByOrganizationProvider{
    QStringLiteral("peopleCountByOrganizationProvider"), Life::Dropped,
    [](Ref ref) { return peopleCounts(ref.watch(activePeopleProvider)); }};

} // namespace people
