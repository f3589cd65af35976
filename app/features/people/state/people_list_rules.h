#pragma once
// What the organizations and people lists show, as pure functions of the lists and the screen's
// search and sort: the count lines, the searches, the orders, the organization tree, the groups
// of people by organization, the rows with their entrance delays, the drop rules of the tree,
// and the texts and marks of one person.

#include "app/models/enums/org_sort_option.h"
#include "app/models/enums/people_sort_option.h"
#include "app/models/organization.h"
#include "app/models/person.h"
#include "app/models/view_state_values.h"

#include <QList>
#include <QString>

#include <chrono>
#include <optional>

namespace people {

using models::Organization;
using models::PersonWithOrg;

// Lower-cased: plain ASCII by hand, anything else through Qt's full table.
[[nodiscard]] QString lowerCased(const QString &text);

// ---- the organizations list ---------------------------------------------------------------

// "1 organization", "12 organizations".
[[nodiscard]] QString organizationCountLine(qsizetype count);
// The query trimmed and lower-cased, found in the name or the website; an empty one keeps all.
[[nodiscard]] bool organizationMatches(const Organization &organization, const QString &query);
[[nodiscard]] QList<Organization> organizationsMatching(const QList<Organization> &organizations,
                                                        const QString &query);
// A copy in the chosen order: names lower-cased, or the newest first.
[[nodiscard]] QList<Organization> sortedOrganizations(QList<Organization> organizations, models::OrgSortOption sort);
// "No organizations matching \"<query as typed>\"".
[[nodiscard]] QString noOrganizationsMatching(const QString &query);

enum class OrganizationsForm { noMatch, tree, flat };
// No match for a query that found nothing; the tree when no query and some organization names a
// parent (listed or not); else flat.
[[nodiscard]] OrganizationsForm organizationsForm(const QList<Organization> &shown, const QString &query);

struct OrganizationTreeEntry {
    Organization organization;
    int depth = 0;
};
// Depth first, each level by lower-cased name: an organization whose parent is not listed is a
// root, and so is every organization on a loop of parents, so none of them is left out.
[[nodiscard]] QList<OrganizationTreeEntry> organizationTree(const QList<Organization> &organizations);

// A dragged organization may become a sub-organization of the target unless it is the target or
// already the target's direct sub-organization.
[[nodiscard]] bool acceptsAsParent(const Organization &dragged, const Organization &target);
// Only an organization with a parent can lose it.
[[nodiscard]] bool acceptsParentRemoval(const Organization &dragged);

// ---- the people list ----------------------------------------------------------------------

// "1 person", "1,234 people"; "No one yet" is the empty list's.
[[nodiscard]] QString peopleCountLine(qsizetype count);
// The text lower-cased, not trimmed, found in the name, the organization's name or the e-mail.
[[nodiscard]] QList<PersonWithOrg> peopleMatching(const QList<PersonWithOrg> &people, const QString &text);
// A copy by lower-cased name or the newest first; by organization keeps the order (the groups
// order it).
[[nodiscard]] QList<PersonWithOrg> sortedPeople(QList<PersonWithOrg> people, models::PeopleSortOption sort);
// "No people matching \"<text as typed>\"".
[[nodiscard]] QString noPeopleMatching(const QString &text);

struct PeopleGroup {
    std::optional<QString> organizationName; // none: "No organization"
    QList<PersonWithOrg> people;
};
// By the organization's name as the server joined it, case-sensitive, none last; people keep
// their order within a group.
[[nodiscard]] QList<PeopleGroup> groupPeopleByOrganization(const QList<PersonWithOrg> &people);

// The first non-empty of role, e-mail and phone.
[[nodiscard]] std::optional<QString> personContactLine(const PersonWithOrg &person);
// With the organization: "Role at Organization", the organization alone without a role, else
// the contact line.
[[nodiscard]] std::optional<QString> personSubtitle(const PersonWithOrg &person);
// "Person: Tom" and, with an organization, ", Organization: Acme".
[[nodiscard]] QString personAccessibleName(const PersonWithOrg &person);
// The first letters of the first two words, upper-cased; "?" without any.
[[nodiscard]] QString personInitials(const QString &name);
[[nodiscard]] QString organizationInitials(const QString &name);
// One of the eight avatar colours (0xRRGGBB), the same for an id on every run.
[[nodiscard]] quint32 personAvatarColor(const QString &id);

// ---- the rows of the painted list ---------------------------------------------------------

struct PeopleListRow {
    enum class Kind { organization, person, groupHeader };
    Kind kind = Kind::person;
    Organization organization; // organization rows
    qint64 peopleCount = 0;    // organization rows: active people
    int depth = 0;             // organization rows of the tree
    PersonWithOrg person;      // person rows
    bool showOrganization = true;
    QString title;             // group headers
    qint64 count = 0;          // group headers
    bool organizationGroup = true;
    // How long after the row first shows its entrance starts; none: it is there at once.
    std::optional<std::chrono::milliseconds> entranceDelay;

    // What the row stands for across rebuilds: "organization:<id>", "person:<id>", "group:<title>".
    [[nodiscard]] QString key() const;
};

// min(i, 10) × 50 ms: no row waits longer than half a second.
[[nodiscard]] std::chrono::milliseconds cappedEntranceDelay(int position);
// 25 ms × i for the first ten, none after.
[[nodiscard]] std::optional<std::chrono::milliseconds> staggeredEntranceDelay(int position);

// The organizations in the form the list takes (no rows for no match).
[[nodiscard]] QList<PeopleListRow> organizationRows(const QList<Organization> &shown, OrganizationsForm form,
                                                    const models::CountsByKey &peopleCounts);
// The people with group headers when grouped by organization.
[[nodiscard]] QList<PeopleListRow> peopleRows(const QList<PersonWithOrg> &shown, models::PeopleSortOption sort);
// An organization page's people: rows without the organization, row i entering after
// min(i, 10) × 25 ms.
[[nodiscard]] QList<PeopleListRow> organizationPeopleRows(const QList<PersonWithOrg> &people);

// ---- "Add Existing Person" ----------------------------------------------------------------

// The active people not in the organization (those in none stay in) whose name or e-mail holds
// the query trimmed and lower-cased; an empty or blank query keeps them all. The list's order.
[[nodiscard]] QList<PersonWithOrg> peopleToAdd(const QList<PersonWithOrg> &active, const QString &organizationId,
                                               const QString &query);
// The line under a candidate's name: the e-mail, else the organization's name.
[[nodiscard]] std::optional<QString> candidateLine(const PersonWithOrg &person);
// The first character upper-cased; "?" for an empty name.
[[nodiscard]] QString candidateInitial(const QString &name);

} // namespace people
