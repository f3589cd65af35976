#pragma once
// The ways from a screen into the "Add" dialogs: a new organization's dialog, whose record's page
// opens after it; a new person's dialog, with an organization chosen when one is given.

#include "app/models/organization.h"
#include "app/models/person.h"

#include <QCoroTask>
#include <QString>

#include <optional>

class QWidget;

namespace toolkit::state {
class Container;
}

namespace people {

// A tick, the dialog, then the page of the organization it made (none: no page).
QCoro::Task<> openNewOrganizationDialog(QWidget *context, toolkit::state::Container &container);
// The dialog, with the organization chosen; the person it made, if any.
QCoro::Task<std::optional<models::Person>> openNewPersonDialog(QWidget *context, toolkit::state::Container &container,
                                                               std::optional<QString> organizationId);

} // namespace people
