/*
 * Carries out what pages, rows, drops and "Add" dialogs ask for: the input is checked, the request
 * goes to a mutations notifier of the container, and the outcome comes back as a toast, a callback
 * or a route push. The arguments are held by value in the coroutines, so they outlast the view
 * that started them. The guard `shown` is tested again after a wait before a view callback runs.
 * Archiving from a page and opening its graph first pass through the page's save, which can stop
 * them. Deletes hand the old record to an undo closure that creates it again.
 */
#include "app/features/people/ui/people_actions.h"

#include "app/components/entities/state/entity_navigator.h"
#include "app/components/feedback/state/action_notices.h"
#include "app/components/feedback/state/toast_notices.h"
#include "app/components/interaction/state/haptics.h"
#include "app/components/overlay/ui/adaptive_surface.h"
#include "app/components/theme/state/color_hex.h"
#include "app/features/graph/graph_module.h"
#include "app/features/links/links_module.h"
#include "app/features/people/state/people_mutations.h"
#include "app/features/people/state/people_units.h"
#include "app/features/task_actions/task_actions_module.h"
#include "app/features/tasks/tasks_module.h"
#include "toolkit/async/stack_trace.h"
#include "toolkit/log/log.h"

#include <QWidget>

#include <algorithm>
#include <memory>

namespace people {

namespace ts = toolkit::state;
using models::CreateOrganizationRequest;
using models::CreatePersonRequest;
using models::Person;

namespace {

constexpr char16_t kEditGlyph = 0xF00D;
constexpr char16_t kArchiveGlyph = 0xEE82;
constexpr char16_t kUnarchiveGlyph = 0xEE83;
constexpr char16_t kDeleteGlyph = 0xE1BB;

// Both prefixes end in a slash because the id is appended as it is: "/people/" and "42" give
// "/people/42".
const QString kOrganizationRoute = QStringLiteral("/organizations/");
const QString kPersonRoute = QStringLiteral("/people/");

// Either the navigator or its push function may be absent. The request then ends as a log line and
// the user stays where they are.
void push(ts::Container &container, const QString &location)
{
    const std::shared_ptr<const entities::EntityNavigator> navigator =
        container.read(entities::entityNavigatorProvider);
    if (navigator && navigator->push)
        navigator->push(location);
    else
        appLog(QStringLiteral("[People] No navigator for ") + location);
}

// The toast host, taken before the first wait: a toast still shows once the view has gone.
std::shared_ptr<feedback::ToastNotifier> toastsOf(ts::Container &container)
{
    // The shared pointer keeps the notifier alive across the waits in the delete functions,
    // independently of the view.
    return container.notifier(feedback::currentToastProvider).shared_from_this();
}

// Called from inside catch blocks, whether or not the view is still shown, so a failure nobody
// sees as a toast is still in the log.
void logFailure(const QString &what, const std::exception_ptr &error)
{
    appLog(QStringLiteral("[People] ") + what + QStringLiteral(" failed: ") + toolkit::async::describeException(error));
}

// A trimmed text, or a clear when it is empty.
models::Patch<QString> setOrCleared(const QString &text)
{
    // For updates, where an emptied field must reach the request as a clear: "  " gives the clear,
    // " a " gives "a". Leaving the patch unassigned would not express that the user emptied the
    // field.
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return models::cleared;
    return trimmed;
}

// For creates, where there is no stored value to clear, so a blank text simply leaves the field
// out: "  " gives no value, " a " gives "a".
std::optional<QString> setOrNone(const QString &text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional(trimmed);
}

// The ids "edit", "archive" and "delete" are compared as text in showOrganizationRowMenu and
// showPersonRowMenu. An id changed here alone would match no branch there, and picking it would do
// nothing.
QList<overlay::MenuOption> rowMenuOptions()
{
    return {
        {QStringLiteral("edit"), QChar(kEditGlyph), QStringLiteral("Edit"), false, std::nullopt},
        {QStringLiteral("archive"), QChar(kArchiveGlyph), QStringLiteral("Archive"), false, std::nullopt},
        {QStringLiteral("delete"), QChar(kDeleteGlyph), QStringLiteral("Delete"), true, std::nullopt},
    };
}

// Undo of a delete: the record posted again under its own id, which brings it back on the server
// with what pointed at it (its people, tags, favourites, links and aliases).
std::function<QCoro::Task<>()> undoOrganizationDelete(ts::Container &container, Organization deleted)
{
    // A pointer is captured because the closure runs later, from the toast, so the container must
    // still exist then. The captures live in the closure and not in the coroutine's frame: whoever
    // calls it must keep the closure alive until the task has finished.
    ts::Container *target = &container;
    return [target, deleted]() -> QCoro::Task<> {
        CreateOrganizationRequest request = CreateOrganizationRequest::fromOrganization(deleted);
        request.id = deleted.id;
        QCoro::Task<Organization> creating = target->notifier(organizationMutationsProvider).create(request);
        (void)co_await std::move(creating);
    };
}

std::function<QCoro::Task<>()> undoPersonDelete(ts::Container &container, PersonWithOrg deleted)
{
    // Same rules as the organization's undo: the container must outlive the toast, and the closure
    // must outlive its task.
    ts::Container *target = &container;
    return [target, deleted]() -> QCoro::Task<> {
        CreatePersonRequest request = CreatePersonRequest::fromPerson(deleted);
        request.id = deleted.id;
        QCoro::Task<Person> creating = target->notifier(personMutationsProvider).create(request);
        (void)co_await std::move(creating);
    };
}

// Takes the notifier and not a container, so the callers can use the one they kept from before
// their wait. Undo is offered for kDeleteUndoFor, 6000 ms or six seconds.
void showDeletedToast(feedback::ToastNotifier &toasts, const QString &name, std::function<QCoro::Task<>()> undo)
{
    task_actions::showUndoToast(toasts, QStringLiteral("Deleted ") + name, std::move(undo), kDeleteUndoFor,
                                feedback::ToastTone::destructive);
}

// The row's check: how many active people the organization has, and the toast that says so.
bool blockedByItsPeople(ts::Container &container, const Organization &organization)
{
    // The counts are read once, at the moment of the delete. An organization without an entry
    // counts as having 0 people.
    const models::CountsByKey counts = container.read(peopleCountByOrganizationProvider);
    const std::optional<QString> blocker =
        organizationDeleteBlocker(organization.name, counts.counts.value(organization.id, 0));
    if (!blocker)
        return false;
    // The toast is already shown when true is returned, so the callers just stop.
    feedback::showToast(container, *blocker, feedback::ToastTone::error);
    return true;
}

// A page's archive or restore, after its save, with the toast and the leave after an archive.
template<typename Texts, typename Save, typename Write>
QCoro::Task<> toggleArchived(ItemPage<Texts> page, QString name, bool active, Save save, Write write,
                             bool haptic)
{
    // `active` is the state before the change: true archives, false restores. It chooses the
    // write, the wording and whether the page is left.
    ts::Container &container = *page.container;
    QCoro::Task<bool> saving = save(page);
    // The save comes first so that open edits are not lost when the page leaves. False means a
    // blank name or a failed request, which the save has reported itself, so nothing is archived
    // and no second toast is needed.
    if (!co_await std::move(saving))
        co_return;
    // Only the person page asks for this tick. While it is being edited, savePersonEdits has
    // already given one of its own, so that path gives two.
    if (haptic)
        interaction::haptics::impact();
    try {
        QCoro::Task<> writing = write(container, page.id, active);
        co_await std::move(writing);
    } catch (...) {
        logFailure(active ? QStringLiteral("Archive") : QStringLiteral("Restore"), std::current_exception());
        // The log line is written in either case; the toast needs the page to be still there.
        if (page.shown)
            feedback::showOperationError(container, std::current_exception());
        co_return;
    }
    // The write has succeeded by now. A page that has gone gets neither the toast nor the leave,
    // but the change stands.
    if (!page.shown)
        co_return;
    feedback::showToast(container, (active ? QStringLiteral("Archived ") : QStringLiteral("Restored ")) + name);
    // A restore stays on the page; only an archive leaves it.
    if (active && page.leave)
        page.leave();
}

// A page's delete: while its id is pending, then the leave and "Deleted " with Undo.
QCoro::Task<bool> deleteFromPage(ts::Container &container, toolkit::async::Lifetime::Guard shown, QString id,
                                 std::function<QCoro::Task<>()> remove)
{
    // The result tells the caller whether to go on: leaving the page and the toast with Undo are
    // done there, on true. On false the failure has been logged and, if the page is still shown,
    // reported.
    try {
        QCoro::Task<> deleting = tasks::markPendingDelete(container, id, std::move(remove));
        co_await std::move(deleting);
    } catch (...) {
        logFailure(QStringLiteral("Delete"), std::current_exception());
        if (shown)
            feedback::showOperationError(container, std::current_exception());
        co_return false;
    }
    co_return true;
}

template<typename Texts, typename Save>
QCoro::Task<> openConnections(ItemPage<Texts> page, Save save, QString kind)
{
    // Edits are saved before the graph opens. A failed save, or a page closed during the save,
    // stops here, so the graph does not open over whatever the user went on to.
    ts::Container &container = *page.container;
    const QString id = page.id;
    QCoro::Task<bool> saving = save(page);
    if (!co_await std::move(saving) || !page.shown)
        co_return;
    // The focus is set before the route is pushed, so it is in place when the graph opens. The key
    // is the kind, a colon and the id: "person" and "42" give "person:42".
    graph::setGraphFocus(container, kind + QLatin1Char(':') + id);
    push(container, QStringLiteral("/graph"));
}

// `archive` is a parameter held in this coroutine's frame, which keeps the lambda's captures alive
// while its task runs. Archiving from a row offers no Undo, and its toasts depend on the row still
// being shown.
QCoro::Task<> archiveFromRow(ActionView row, QString name, std::function<QCoro::Task<>()> archive)
{
    ts::Container &container = *row.container;
    try {
        QCoro::Task<> archiving = archive();
        co_await std::move(archiving);
    } catch (...) {
        logFailure(QStringLiteral("Archive"), std::current_exception());
        if (row.shown)
            feedback::showOperationError(container, std::current_exception());
        co_return;
    }
    if (row.shown)
        feedback::showToast(container, QStringLiteral("Archived ") + name);
}

QCoro::Task<std::optional<QString>> pickFrom(MenuAnchor anchor, QList<overlay::MenuOption> options)
{
    // The tick answers the press of the button; a menu opened at the pointer gives none.
    if (anchor.fromButton)
        interaction::haptics::impact();
    // No value comes back when the menu closes without a choice, and the callers then do nothing.
    QCoro::Task<std::optional<QString>> showing = overlay::showAnchoredMenu(anchor.rect, anchor.context, options);
    co_return co_await std::move(showing);
}

} // namespace

// The true marks the anchor as coming from the button, which makes pickFrom tick.
MenuAnchor MenuAnchor::atRow(QWidget *context, const QRectF &rowRect)
{
    return MenuAnchor{context, rowRect, true};
}

MenuAnchor MenuAnchor::atPointer(QWidget *context, QPoint globalPoint)
{
    // In the window's coordinates, as the overlay places its menus.
    const QPoint at = context ? context->window()->mapFromGlobal(globalPoint) : globalPoint;
    // With a window whose origin is at global (100, 50), a pointer at (130, 90) gives a 1 by 1
    // rectangle at (30, 40). Without a context there is no window to map into and the global point
    // is kept.
    return MenuAnchor{context, QRectF(QPointF(at), QSizeF(1, 1)), false};
}

// ---- the organization page ----

QCoro::Task<bool> saveOrganizationEdits(OrganizationPage page)
{
    // Nothing to save counts as success, so an archive or the graph can go ahead from a page that
    // is not being edited.
    if (!page.editing)
        co_return true;
    ts::Container &container = *page.container;
    const QString name = page.texts.name.trimmed();
    // Checked before the request is built, so a blank name sends nothing and the page stays in
    // edit mode with its texts.
    if (name.isEmpty()) {
        if (page.shown)
            feedback::showToast(container, QStringLiteral("Organization name is required"), feedback::ToastTone::error);
        co_return false;
    }
    // The three fields are sent whether they changed or not. The name is set directly because it
    // can't be cleared.
    models::UpdateOrganizationRequest request;
    request.name = name;
    request.domain = setOrCleared(page.texts.domain);
    request.notes = setOrCleared(page.texts.notes);
    try {
        QCoro::Task<Organization> updating = container.notifier(organizationMutationsProvider).update(page.id, request);
        (void)co_await std::move(updating);
    } catch (...) {
        logFailure(QStringLiteral("Save organization"), std::current_exception());
        if (page.shown)
            feedback::showOperationError(container, std::current_exception());
        co_return false;
    }
    // The steps inside need the page; the result doesn't. A save that ends after the page has gone
    // still returns true.
    if (page.shown) {
        links::invalidateEntityLinks(container, QStringLiteral("organization"), page.id);
        // The texts are trimmed the same way as in the request, so the page's unchanged values
        // match what was sent: " Acme " is sent, and handed back, as "Acme".
        if (page.saved)
            page.saved(OrganizationTexts{name, page.texts.domain.trimmed(), page.texts.notes.trimmed()});
    }
    co_return true;
}

QCoro::Task<> toggleOrganizationArchived(OrganizationPage page, Organization organization)
{
    // No archive date means active. This function is not a coroutine itself: the name and the flag
    // are copied into toggleArchived's parameters, so nothing refers to `organization` after the
    // return.
    const bool active = !organization.archivedAt;
    return toggleArchived(
        std::move(page), organization.name, active, saveOrganizationEdits,
        [](ts::Container &container, QString id, bool archive) -> QCoro::Task<> {
            OrganizationMutations &mutations = container.notifier(organizationMutationsProvider);
            QCoro::Task<> writing = archive ? mutations.archive(id) : mutations.unarchive(id);
            co_await std::move(writing);
        },
        false);
}

// Open edits are not saved first, unlike an archive. Undo posts the record as it was passed in, so
// texts typed but not saved are not part of what comes back.
QCoro::Task<> deleteOrganizationFromPage(OrganizationPage page, Organization organization)
{
    ts::Container &container = *page.container;
    interaction::haptics::impact();
    const std::shared_ptr<feedback::ToastNotifier> toasts = toastsOf(container);
    // The page deletes as the row does: never an organization whose people would lose it.
    if (blockedByItsPeople(container, organization))
        co_return;
    ts::Container *target = &container;
    const QString id = organization.id;
    QCoro::Task<bool> deleting = deleteFromPage(container, page.shown, id, [target, id]() -> QCoro::Task<> {
        QCoro::Task<> removing = target->notifier(organizationMutationsProvider).remove(id);
        co_await std::move(removing);
    });
    if (!co_await std::move(deleting))
        co_return;
    // Leaving needs the page, the toast below does not: it goes through the notifier taken before
    // the wait, so Undo is offered even if the user left during the delete.
    if (page.shown && page.leave)
        page.leave();
    showDeletedToast(*toasts, organization.name, undoOrganizationDelete(container, organization));
}

QCoro::Task<> openOrganizationConnections(OrganizationPage page)
{
    return openConnections(std::move(page), saveOrganizationEdits, QStringLiteral("organization"));
}

// ---- the person page ----

QCoro::Task<bool> savePersonEdits(PersonPage page)
{
    if (!page.editing)
        co_return true;
    ts::Container &container = *page.container;
    // The tick comes after the edit check and before the name check: a blank name still ticks, a
    // page not in edit mode does not.
    interaction::haptics::impact();
    const QString name = page.texts.name.trimmed();
    // A blank name would overwrite the stored one with nothing.
    if (name.isEmpty()) {
        if (page.shown)
            feedback::showToast(container, QStringLiteral("Name is required"), feedback::ToastTone::error);
        co_return false;
    }
    models::UpdatePersonRequest request;
    request.name = name;
    request.email = setOrCleared(page.texts.email);
    request.phone = setOrCleared(page.texts.phone);
    request.role = setOrCleared(page.texts.role);
    request.notes = setOrCleared(page.texts.notes);
    try {
        // The returned record is not looked at; only an exception makes this save fail.
        QCoro::Task<std::optional<Person>> updating = container.notifier(personMutationsProvider).update(page.id, request);
        (void)co_await std::move(updating);
    } catch (...) {
        logFailure(QStringLiteral("Save person"), std::current_exception());
        if (page.shown)
            feedback::showOperationError(container, std::current_exception());
        co_return false;
    }
    // As for an organization, the links and the page's values are refreshed only while the page is
    // shown, and the save counts as done either way.
    if (page.shown) {
        links::invalidateEntityLinks(container, QStringLiteral("person"), page.id);
        if (page.saved)
            page.saved(PersonTexts{name, page.texts.email.trimmed(), page.texts.phone.trimmed(),
                                   page.texts.role.trimmed(), page.texts.notes.trimmed()});
    }
    co_return true;
}

QCoro::Task<> togglePersonArchived(PersonPage page, PersonWithOrg person)
{
    // Worked out once from the record passed in, so the direction can't change while the save is
    // waiting.
    const bool active = !person.archivedAt;
    return toggleArchived(
        std::move(page), person.name, active, savePersonEdits,
        [](ts::Container &container, QString id, bool archive) -> QCoro::Task<> {
            PersonMutations &mutations = container.notifier(personMutationsProvider);
            QCoro::Task<> writing = archive ? mutations.archive(id) : mutations.unarchive(id);
            co_await std::move(writing);
        },
        true);
}

// No check comes before this delete, as nothing here blocks removing a person. The rest follows
// the organization's order: delete, leave if still shown, then the toast with Undo.
QCoro::Task<> deletePersonFromPage(PersonPage page, PersonWithOrg person)
{
    ts::Container &container = *page.container;
    interaction::haptics::impact();
    const std::shared_ptr<feedback::ToastNotifier> toasts = toastsOf(container);
    ts::Container *target = &container;
    const QString id = person.id;
    QCoro::Task<bool> deleting = deleteFromPage(container, page.shown, id, [target, id]() -> QCoro::Task<> {
        QCoro::Task<> removing = target->notifier(personMutationsProvider).remove(id);
        co_await std::move(removing);
    });
    if (!co_await std::move(deleting))
        co_return;
    if (page.shown && page.leave)
        page.leave();
    showDeletedToast(*toasts, person.name, undoPersonDelete(container, person));
}

QCoro::Task<> openPersonConnections(PersonPage page)
{
    return openConnections(std::move(page), savePersonEdits, QStringLiteral("person"));
}

QCoro::Task<> showPersonPageMenu(PersonPage page, MenuAnchor anchor, PersonWithOrg person)
{
    // The label and the glyph follow the same archivedAt that togglePersonArchived reads, so the
    // entry does what it says. The id stays "archive" in both directions, and the branch below
    // relies on that.
    const bool archived = person.archivedAt.has_value();
    QList<overlay::MenuOption> options{
        {QStringLiteral("archive"), QChar(archived ? kUnarchiveGlyph : kArchiveGlyph),
         archived ? QStringLiteral("Unarchive") : QStringLiteral("Archive"), false, std::nullopt},
        {QStringLiteral("delete"), QChar(kDeleteGlyph), QStringLiteral("Delete"), true, std::nullopt},
    };
    QCoro::Task<std::optional<QString>> picking = overlay::showAnchoredMenu(anchor.rect, anchor.context, options);
    const std::optional<QString> picked = co_await std::move(picking);
    // The page may have gone while the menu was open, and then the choice is dropped.
    if (!picked || !page.shown)
        co_return;
    if (*picked == QLatin1String("archive")) {
        QCoro::Task<> toggling = togglePersonArchived(std::move(page), std::move(person));
        co_await std::move(toggling);
    } else if (*picked == QLatin1String("delete")) {
        QCoro::Task<> deleting = deletePersonFromPage(std::move(page), std::move(person));
        co_await std::move(deleting);
    }
}

// ---- rows ----

QCoro::Task<> showOrganizationRowMenu(ActionView row, MenuAnchor anchor, Organization organization)
{
    QCoro::Task<std::optional<QString>> picking = pickFrom(anchor, rowMenuOptions());
    const std::optional<QString> picked = co_await std::move(picking);
    if (!picked || !row.shown)
        co_return;
    // The pointer and the id are copied out because the archive lambda needs them on their own,
    // and because the delete branch moves `row` and `organization` away.
    ts::Container *container = row.container;
    const QString id = organization.id;
    if (*picked == QLatin1String("edit")) {
        push(*container, kOrganizationRoute + id);
    } else if (*picked == QLatin1String("archive")) {
        QCoro::Task<> archiving = archiveFromRow(row, organization.name, [container, id]() -> QCoro::Task<> {
            QCoro::Task<> writing = container->notifier(organizationMutationsProvider).archive(id);
            co_await std::move(writing);
        });
        co_await std::move(archiving);
    } else if (*picked == QLatin1String("delete")) {
        QCoro::Task<> deleting = deleteOrganizationFromRow(std::move(row), std::move(organization));
        co_await std::move(deleting);
    }
}

QCoro::Task<> showPersonRowMenu(ActionView row, MenuAnchor anchor, PersonWithOrg person)
{
    QCoro::Task<std::optional<QString>> picking = pickFrom(anchor, rowMenuOptions());
    const std::optional<QString> picked = co_await std::move(picking);
    if (!picked || !row.shown)
        co_return;
    // Copied out for the same reason as in the organization's row menu: the lambda must not depend
    // on `row` or `person`.
    ts::Container *container = row.container;
    const QString id = person.id;
    if (*picked == QLatin1String("edit")) {
        push(*container, kPersonRoute + id);
    } else if (*picked == QLatin1String("archive")) {
        QCoro::Task<> archiving = archiveFromRow(row, person.name, [container, id]() -> QCoro::Task<> {
            QCoro::Task<> writing = container->notifier(personMutationsProvider).archive(id);
            co_await std::move(writing);
        });
        co_await std::move(archiving);
    } else if (*picked == QLatin1String("delete")) {
        QCoro::Task<> deleting = deletePersonFromRow(std::move(row), std::move(person));
        co_await std::move(deleting);
    }
}

// The people check comes before the request, so a refusal leaves the organization untouched. From
// there on the row is not consulted: success and failure both go through the notifier kept from
// before the wait, since the row may no longer be there when the delete ends.
QCoro::Task<> deleteOrganizationFromRow(ActionView row, Organization organization)
{
    ts::Container &container = *row.container;
    interaction::haptics::impact();
    if (blockedByItsPeople(container, organization))
        co_return;
    const std::shared_ptr<feedback::ToastNotifier> toasts = toastsOf(container);
    try {
        QCoro::Task<> removing = container.notifier(organizationMutationsProvider).remove(organization.id);
        co_await std::move(removing);
    } catch (...) {
        logFailure(QStringLiteral("Delete organization"), std::current_exception());
        feedback::showFailureToast(*toasts, std::current_exception());
        co_return;
    }
    showDeletedToast(*toasts, organization.name, undoOrganizationDelete(container, organization));
}

// Works like the organization's row delete without the people check. A failure is shown even when
// the row has gone, unlike a failed archive from a row.
QCoro::Task<> deletePersonFromRow(ActionView row, PersonWithOrg person)
{
    ts::Container &container = *row.container;
    interaction::haptics::impact();
    const std::shared_ptr<feedback::ToastNotifier> toasts = toastsOf(container);
    try {
        QCoro::Task<> removing = container.notifier(personMutationsProvider).remove(person.id);
        co_await std::move(removing);
    } catch (...) {
        logFailure(QStringLiteral("Delete person"), std::current_exception());
        feedback::showFailureToast(*toasts, std::current_exception());
        co_return;
    }
    showDeletedToast(*toasts, person.name, undoPersonDelete(container, person));
}

// ---- the organization tree's drops ----

namespace {

// The common end of both drops and of the appearance save. Exceptions stop here, so the callers
// can't tell success from failure, and a success shows no toast.
QCoro::Task<> updateOrganization(ActionView view, QString id, models::UpdateOrganizationRequest request)
{
    ts::Container &container = *view.container;
    try {
        QCoro::Task<Organization> updating = container.notifier(organizationMutationsProvider).update(id, request);
        (void)co_await std::move(updating);
    } catch (...) {
        logFailure(QStringLiteral("Update organization"), std::current_exception());
        if (view.shown)
            feedback::showOperationError(container, std::current_exception());
    }
}

} // namespace

QCoro::Task<> reparentOrganizationByDrop(ActionView view, QString draggedId, QString targetId)
{
    interaction::haptics::impact();
    ts::Container &container = *view.container;
    // A target is accepted only if it is in this list. With candidates A and B, a drop on C shows
    // the warning and sends nothing.
    const QList<Organization> candidates = container.read(organizationParentCandidatesProvider(draggedId));
    const bool candidate = std::any_of(candidates.cbegin(), candidates.cend(),
                                       [&targetId](const Organization &o) { return o.id == targetId; });
    if (!candidate) {
        // No wait has come before this toast, so `shown` is not tested.
        feedback::showToast(container, QStringLiteral("Cannot make a descendant the parent"),
                            feedback::ToastTone::warning);
        co_return;
    }
    // Only the parent is filled in, so the drop does not carry along a name or notes that may be
    // out of date.
    models::UpdateOrganizationRequest request;
    request.parentOrganizationId = targetId;
    QCoro::Task<> updating = updateOrganization(std::move(view), std::move(draggedId), request);
    co_await std::move(updating);
}

QCoro::Task<> detachOrganizationByDrop(ActionView view, QString draggedId)
{
    interaction::haptics::impact();
    models::UpdateOrganizationRequest request;
    // Removing the parent has its own flag; parentOrganizationId stays unset in this request.
    request.clearParentOrganization = true;
    QCoro::Task<> updating = updateOrganization(std::move(view), std::move(draggedId), request);
    co_await std::move(updating);
}

QCoro::Task<> saveOrganizationAppearance(ActionView view, QString id, QString color, QString icon)
{
    // The two strings go in as they came, without the trimming or clearing that setOrCleared gives
    // the page's texts.
    models::UpdateOrganizationRequest request;
    request.color = std::move(color);
    request.icon = std::move(icon);
    QCoro::Task<> updating = updateOrganization(std::move(view), std::move(id), request);
    co_await std::move(updating);
}

void openOrganizationPage(ts::Container &container, const QString &id)
{
    push(container, kOrganizationRoute + id);
}

void openPersonPage(ts::Container &container, const QString &id)
{
    push(container, kPersonRoute + id);
}

// ---- the "Add" dialogs ----

namespace {

// The dialog's save: saving shown, the create, "Added " with View and the close while the dialog
// is shown, a failure shown, and the saving state ended whatever happened.
template<typename R, typename Create>
QCoro::Task<> submitNew(AddDialog dialog, QString routePrefix, Create create, std::function<void(const R &)> close)
{
    ts::Container &container = *dialog.container;
    if (dialog.setSaving)
        dialog.setSaving(true);
    interaction::haptics::impact();
    // Stays empty when the create throws, which lets both outcomes run on to the end, where the
    // saving state is taken back.
    std::optional<R> made;
    try {
        QCoro::Task<R> creating = create(container);
        made = co_await std::move(creating);
    } catch (...) {
        logFailure(QStringLiteral("Create"), std::current_exception());
        if (dialog.shown)
            feedback::showOperationError(container, std::current_exception());
    }
    // If the dialog was closed during the create, the record exists all the same, but no toast is
    // shown and `close` is not called.
    if (made && dialog.shown) {
        // The View action may run after the dialog has gone, so it captures the container's
        // pointer and the finished route, and nothing of the dialog.
        ts::Container *target = &container;
        const QString location = routePrefix + made->id;
        feedback::showSuccessToastWithView(container, QStringLiteral("Added ") + made->name,
                                           [target, location] { push(*target, location); });
        if (close)
            close(*made);
    }
    // `close` may have ended the dialog, so the guard is tested again before its callback is used.
    if (dialog.shown && dialog.setSaving)
        dialog.setSaving(false);
}

} // namespace

QCoro::Task<> submitNewOrganization(AddDialog dialog, NewOrganization input,
                                    std::function<void(const Organization &)> close)
{
    const QString name = input.name.trimmed();
    // Returns before submitNew, so the saving state never appears for a blank name.
    if (name.isEmpty())
        co_return;
    CreateOrganizationRequest request;
    request.name = name;
    request.domain = setOrNone(input.domain);
    if (input.color)
        request.color = theme::colorToHexString(*input.color);
    // The icon is sent as its code point in decimal digits, not as the character: code point 65
    // becomes "65", not "A".
    if (input.icon)
        request.icon = QString::number(*input.icon);
    // The lambda keeps its own copy of the request and sits in submitNew's frame until the create
    // is done.
    QCoro::Task<> submitting = submitNew<Organization>(
        std::move(dialog), kOrganizationRoute,
        [request](ts::Container &container) { return container.notifier(organizationMutationsProvider).create(request); },
        std::move(close));
    co_await std::move(submitting);
}

QCoro::Task<> submitNewPerson(AddDialog dialog, NewPerson input, std::function<void(const Person &)> close)
{
    const QString name = input.name.trimmed();
    if (name.isEmpty())
        co_return;
    CreatePersonRequest request;
    request.name = name;
    request.email = setOrNone(input.email);
    // An empty id counts as no organization, so the person is created without one instead of with
    // a blank reference.
    if (input.organizationId && !input.organizationId->isEmpty())
        request.organizationId = input.organizationId;
    QCoro::Task<> submitting = submitNew<Person>(
        std::move(dialog), kPersonRoute,
        [request](ts::Container &container) { return container.notifier(personMutationsProvider).create(request); },
        std::move(close));
    co_await std::move(submitting);
}

} // namespace people
