#pragma once
// What the people and organization screens run from their buttons and menus: the save of a
// page's edits, archive and restore, delete with Undo, the link to the graph, the row menus and
// the save of the two "Add" dialogs. The view supplies what it shows (its edit flag and texts)
// and its lifetime; once that has ended, a step still running changes the lists and the server
// as it would have, but touches the view no more. Failures show as toasts; nothing here throws.

#include "app/models/organization.h"
#include "app/models/person.h"
#include "toolkit/async/lifetime.h"
#include "toolkit/state/container.h"

#include <QColor>
#include <QCoroTask>
#include <QPoint>
#include <QRectF>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

class QWidget;

namespace people {

using models::Organization;
using models::PersonWithOrg;

// How long a delete's Undo is offered.
inline constexpr std::chrono::milliseconds kDeleteUndoFor{6000};

struct OrganizationTexts {
    QString name;
    QString domain;
    QString notes;
    friend bool operator==(const OrganizationTexts &, const OrganizationTexts &) = default;
};

struct PersonTexts {
    QString name;
    QString email;
    QString phone;
    QString role;
    QString notes;
    friend bool operator==(const PersonTexts &, const PersonTexts &) = default;
};

// What an item page gives the actions.
template<typename Texts>
struct ItemPage {
    toolkit::state::Container *container = nullptr;
    toolkit::async::Lifetime::Guard shown;
    bool editing = false;
    QString id;
    Texts texts;
    // Leaves edit mode, the saved (trimmed) texts becoming the page's unchanged values.
    std::function<void(const Texts &saved)> saved = {};
    // Leaves the page (after an archive or a delete).
    std::function<void()> leave = {};
};
using OrganizationPage = ItemPage<OrganizationTexts>;
using PersonPage = ItemPage<PersonTexts>;

// Where a menu opens: at the whole row, from its "More options" button, or at the pointer, from a
// secondary click. Rectangles are in global coordinates.
struct MenuAnchor {
    QWidget *context = nullptr;
    QRectF rect;
    bool fromButton = false;

    [[nodiscard]] static MenuAnchor atRow(QWidget *context, const QRectF &rowRect);
    [[nodiscard]] static MenuAnchor atPointer(QWidget *context, QPoint globalPoint);
};

// What a row or a dialog gives the actions.
struct ActionView {
    toolkit::state::Container *container = nullptr;
    toolkit::async::Lifetime::Guard shown;
};

// ---- the organization page ----

// True when saved or nothing to save; a blank name shows "Organization name is required". An
// emptied website or notes is cleared.
QCoro::Task<bool> saveOrganizationEdits(OrganizationPage page);
// Saves, then archives or restores; "Archived " or "Restored " and the name; leaves the page after
// archiving.
QCoro::Task<> toggleOrganizationArchived(OrganizationPage page, Organization organization);
// The row's check first (an organization with active people stays), then the delete while its id
// is pending; the page leaves, then "Deleted " and the name with Undo.
QCoro::Task<> deleteOrganizationFromPage(OrganizationPage page, Organization organization);
// Saves, focuses the graph on the organization and opens it.
QCoro::Task<> openOrganizationConnections(OrganizationPage page);

// ---- the person page ----

// A blank name shows "Name is required"; emptied fields are cleared.
QCoro::Task<bool> savePersonEdits(PersonPage page);
QCoro::Task<> togglePersonArchived(PersonPage page, PersonWithOrg person);
QCoro::Task<> deletePersonFromPage(PersonPage page, PersonWithOrg person);
QCoro::Task<> openPersonConnections(PersonPage page);
// "Archive" or "Unarchive", and "Delete", running the two above.
QCoro::Task<> showPersonPageMenu(PersonPage page, MenuAnchor anchor, PersonWithOrg person);

// ---- rows ----

// "Edit", "Archive" and "Delete".
QCoro::Task<> showOrganizationRowMenu(ActionView row, MenuAnchor anchor, Organization organization);
QCoro::Task<> showPersonRowMenu(ActionView row, MenuAnchor anchor, PersonWithOrg person);
// An organization with active people is not deleted (the toast says why); otherwise deleted with
// Undo.
QCoro::Task<> deleteOrganizationFromRow(ActionView row, Organization organization);
QCoro::Task<> deletePersonFromRow(ActionView row, PersonWithOrg person);

// ---- the organization tree's drops ----

// A tick; then, read once, the dragged organization's parent candidates: a target among its
// descendants shows "Cannot make a descendant the parent" and sends nothing; otherwise only the
// new parent is sent.
QCoro::Task<> reparentOrganizationByDrop(ActionView view, QString draggedId, QString targetId);
// A tick, then only the flag that takes the parent away.
QCoro::Task<> detachOrganizationByDrop(ActionView view, QString draggedId);

// The organization page's save of "Customize organization": the colour and the icon ("" for the
// initials), sent whether they changed or not, and never a parent. Failures show as a toast.
QCoro::Task<> saveOrganizationAppearance(ActionView view, QString id, QString color, QString icon);

// Pushes the page of one organization or person.
void openOrganizationPage(toolkit::state::Container &container, const QString &id);
void openPersonPage(toolkit::state::Container &container, const QString &id);

// ---- the "Add" dialogs ----

struct NewOrganization {
    QString name;
    QString domain;
    std::optional<QColor> color;
    std::optional<char32_t> icon;
};

struct NewPerson {
    QString name;
    QString email;
    std::optional<QString> organizationId;
};

struct AddDialog {
    toolkit::state::Container *container = nullptr;
    toolkit::async::Lifetime::Guard shown;
    // Shows and ends the saving state.
    std::function<void(bool saving)> setSaving = {};
};

// A blank name does nothing. "Added " and the name with View, then `close` with the record.
QCoro::Task<> submitNewOrganization(AddDialog dialog, NewOrganization input,
                                    std::function<void(const Organization &)> close);
QCoro::Task<> submitNewPerson(AddDialog dialog, NewPerson input,
                              std::function<void(const models::Person &)> close);

} // namespace people
