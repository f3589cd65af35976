#pragma once
// What the people and organization screens watch, each a pure function of the two base lists
// (storage::organizationsProvider, storage::peopleProvider) and rebuilt whenever one changes. A
// base list that is loading or failed without an earlier value reads as empty, never as an
// error.

#include "app/models/organization.h"
#include "app/models/person.h"
#include "app/models/view_state_values.h"
#include "toolkit/state/state.h"

#include <QList>
#include <QString>

#include <optional>

namespace people {

using models::CountsByKey;
using models::Organization;
using models::PersonWithOrg;

// ---- the rules --------------------------------------------------------------------------

[[nodiscard]] QList<Organization> activeOf(const QList<Organization> &organizations);
[[nodiscard]] QList<PersonWithOrg> activeOf(const QList<PersonWithOrg> &people);
// The archived ones, latest first by when they were archived (their last change where that is
// not known).
[[nodiscard]] QList<Organization> archivedOf(const QList<Organization> &organizations);
[[nodiscard]] QList<PersonWithOrg> archivedOf(const QList<PersonWithOrg> &people);
// By lower-cased name, code unit by code unit; equal names in no particular order.
[[nodiscard]] QList<Organization> sortedByName(QList<Organization> organizations);
// The active organizations whose parent is `parentId`, in the order of `byName`.
[[nodiscard]] QList<Organization> childrenOf(const QList<Organization> &byName, const QString &parentId);
// The active organizations that may become `organizationId`'s parent, in the order of `byName`
// (every organization, archived ones too, by name): neither it nor any organization below it.
// The walk down goes through archived organizations too, so an archived one in between still
// keeps the one below it out (which would make a loop once the archived one is restored).
[[nodiscard]] QList<Organization> parentCandidates(const QList<Organization> &byName, const QString &organizationId);
// The people of the organization, in the list's order.
[[nodiscard]] QList<PersonWithOrg> peopleOf(const QList<PersonWithOrg> &people, const QString &organizationId);
// How many of the people each organization has; none without people has an entry.
[[nodiscard]] CountsByKey peopleCounts(const QList<PersonWithOrg> &people);

// Why an organization with active people cannot be deleted from its row: "\"Acme\" still has 1
// person. Move them to another organization first, or archive this one."; none at 0.
[[nodiscard]] std::optional<QString> organizationDeleteBlocker(const QString &name, qint64 activePeople);

// ---- the units --------------------------------------------------------------------------

extern const toolkit::state::ComputedUnit<QList<Organization>> activeOrganizationsProvider;
extern const toolkit::state::ComputedUnit<QList<Organization>> archivedOrganizationsProvider;
// Argument: the parent's id.
extern const toolkit::state::ComputedFamily<QList<Organization>, QString> childOrganizationsProvider;
// Argument: the organization that would take the parent.
extern const toolkit::state::ComputedFamily<QList<Organization>, QString> organizationParentCandidatesProvider;
extern const toolkit::state::ComputedUnit<QList<PersonWithOrg>> activePeopleProvider;
extern const toolkit::state::ComputedUnit<QList<PersonWithOrg>> archivedPeopleProvider;
// Argument: the organization's id; its active people.
extern const toolkit::state::ComputedFamily<QList<PersonWithOrg>, QString> peopleByOrgProvider;
// Active people per organization id.
extern const toolkit::state::ComputedUnit<CountsByKey> peopleCountByOrganizationProvider;

} // namespace people
