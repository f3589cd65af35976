#pragma once
// Every write to an organization or a person, each one optimistic edit on its base list: the
// list changes at once, the server's record replaces the local copy; a write the offline queue
// took (or whose reply could not be read) keeps the local change; a conflict shows the server's
// current record and is rethrown; any other failure puts the list back, but only while it still
// holds this write's copy, and is rethrown. Writes of one record take turns, so each reads the
// version the one before it brought. A write on a record the list does not hold fails at once
// with RecordNotListed, before anything is changed or sent.

#include "app/core/edits/write_lanes.h"
#include "app/core/storage/list_units.h"
#include "app/models/organization.h"
#include "app/models/person.h"
#include "toolkit/state/state.h"

#include <QCoroTask>

#include <memory>
#include <optional>
#include <stdexcept>

namespace people {

class OrganizationRepository;
class PersonRepository;

class RecordNotListed final : public std::runtime_error {
public:
    RecordNotListed() : std::runtime_error("No element") {}
};

class OrganizationMutations final : public toolkit::state::Notifier<toolkit::state::Nothing> {
public:
    // The request's id when it has one (the undo of a delete brings the record back under it),
    // else a new one. The server's organization, or the local copy when queued offline.
    QCoro::Task<models::Organization> create(models::CreateOrganizationRequest request);
    // Without an expected version the listed copy's is sent. The server's organization, or the
    // local copy when queued offline.
    QCoro::Task<models::Organization> update(QString id, models::UpdateOrganizationRequest request);
    QCoro::Task<> archive(QString id);
    QCoro::Task<> unarchive(QString id);
    // A failure puts the organization back at the head of the list.
    QCoro::Task<> remove(QString id);

protected:
    toolkit::state::Nothing build() override { return {}; }

private:
    [[nodiscard]] storage::OrganizationsNotifier &list() const;
    [[nodiscard]] std::shared_ptr<OrganizationRepository> repository() const;
    QCoro::Task<> setArchived(QString id, bool archived);

    edits::WriteLanes m_lanes;
};

class PersonMutations final : public toolkit::state::Notifier<toolkit::state::Nothing> {
public:
    // The server's person, or one made from the local copy when queued offline (so that a
    // second press of the dialog's button makes no twin).
    QCoro::Task<models::Person> create(models::CreatePersonRequest request);
    // The server's person; none when queued offline. The list then takes the whole person
    // fetched again (with its organization's name).
    QCoro::Task<std::optional<models::Person>> update(QString id, models::UpdatePersonRequest request);
    QCoro::Task<> archive(QString id);
    QCoro::Task<> unarchive(QString id);
    QCoro::Task<> remove(QString id);

protected:
    toolkit::state::Nothing build() override { return {}; }

private:
    [[nodiscard]] storage::PeopleNotifier &list() const;
    [[nodiscard]] std::shared_ptr<PersonRepository> repository() const;
    // The name the organization has in the organizations list; none when it is not there.
    [[nodiscard]] std::optional<QString> organizationName(const std::optional<QString> &organizationId) const;
    QCoro::Task<> setArchived(QString id, bool archived);

    edits::WriteLanes m_lanes;
};

extern const toolkit::state::NotifierUnit<OrganizationMutations> organizationMutationsProvider;
// Logs under "[PersonMutations]".
extern const toolkit::state::NotifierUnit<PersonMutations> personMutationsProvider;

// A written person as the people list holds it, with its organization's name.
[[nodiscard]] models::PersonWithOrg listedPerson(const models::Person &person,
                                                 std::optional<QString> organizationName);

} // namespace people
