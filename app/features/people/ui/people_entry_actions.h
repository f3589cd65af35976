#pragma once
// The ways from a screen into the "Add" dialogs: a new organization's dialog, whose record's page
// opens after it; a new person's dialog, with an organization chosen when one is given; and a
// person's organization picked and changed.

#include "toolkit/async/lifetime.h"
#include "app/models/organization.h"
#include "app/models/person.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

namespace toolkit::state {
class Container;
}

namespace people {

// A tick, the dialog, then the page of the organization it made while the screen that asked
// (`shown`) is still there (none made: no page).
QCoro::Task<> openNewOrganizationDialog(QWidget *context, toolkit::state::Container &container,
                                        toolkit::async::Lifetime::Guard shown);
// The dialog, with the organization chosen; the person it made, if any.
QCoro::Task<std::optional<models::Person>> openNewPersonDialog(QWidget *context, toolkit::state::Container &container,
                                                               std::optional<QString> organizationId);

// The person's organization at once, whatever the page holds unsaved: an update with only the
// organization id; "" takes the person out of any organization. A failure puts the list back
// and says so while the page that asked (`shown`) is still there.
QCoro::Task<> changePersonOrganization(toolkit::state::Container &container, toolkit::async::Lifetime::Guard shown,
                                       QString personId, QString organizationId);
// The organization picker at the person's organization; a choice goes to changePersonOrganization,
// closing without one does nothing.
QCoro::Task<> pickPersonOrganization(QWidget *context, toolkit::state::Container &container,
                                     toolkit::async::Lifetime::Guard shown, models::PersonWithOrg person);

// "Add Existing Person" for the organization: the person picked, none when closed without one.
QCoro::Task<std::optional<models::PersonWithOrg>> openAddExistingPersonDialog(QWidget *context,
                                                                              toolkit::state::Container &container,
                                                                              QString organizationId);
// A tick and the menu under the tile: "Add existing person" moves the picked person here (an
// update with only the organization id); "Create new person" opens "Add person" with the
// organization chosen and then the new person's page. Each goes on only while the page that
// asked (`shown`) is there; a failed move says so.
QCoro::Task<> addPersonToOrganization(QWidget *tile, toolkit::state::Container &container,
                                      toolkit::async::Lifetime::Guard shown, QString organizationId);

} // namespace people
