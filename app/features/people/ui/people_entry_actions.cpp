/*
 * Coroutines that take a screen through a dialog, picker or menu and then write the result or open
 * a page. Those that touch the container after a wait hold two guards: `alive`, from the mutations
 * notifier, tells whether the container can still be used, and the caller's `shown` whether the
 * asking screen is still there. Both can change during a wait, so they are tested again after it.
 * addPersonToOrganization() builds on the two person dialogs, and pickPersonOrganization() hands
 * its choice to changePersonOrganization().
 */
#include "app/features/people/ui/people_entry_actions.h"

#include "app/components/interaction/state/haptics.h"
#include "app/components/overlay/ui/adaptive_surface.h"
#include "app/components/feedback/state/toast_notices.h"
#include "app/features/people/state/people_mutations.h"
#include "app/components/overlay/ui/app_popup_menu.h"
#include "app/features/people/ui/add_dialogs.h"
#include "app/features/people/ui/add_existing_person_picker.h"
#include "app/features/people/ui/organization_picker.h"
#include "app/features/people/ui/people_actions.h"

#include <memory>

namespace people {

namespace ts = toolkit::state;

namespace {

constexpr char16_t kAddExistingGlyph = 0xE7FD;  // person
constexpr char16_t kCreatePersonGlyph = 0xE7FE; // person_add

} // namespace

QCoro::Task<> openNewOrganizationDialog(QWidget *context, ts::Container &container,
                                        toolkit::async::Lifetime::Guard shown)
{
    interaction::haptics::impact();
    // Shared between this coroutine and the handler of the surface's closed signal. The handler
    // copies the record out while the dialog still exists, and the coroutine reads it after the
    // wait, when the dialog may be gone. It stays empty when nothing was created.
    auto made = std::make_shared<std::optional<models::Organization>>();
    // The state's guard says the container is still there, `shown` whether the screen that asked
    // still is.
    const auto alive = container.notifier(organizationMutationsProvider).lifetime();
    QCoro::Task<overlay::SurfaceResult> showing = overlay::showCardDialog(
        context,
        [&container, made](overlay::Surface &surface) -> QWidget * {
            auto *dialog = new AddOrganizationDialog(container, surface);
            // The dialog is the connection's context object, so Qt drops the handler with the
            // dialog and the captured pointer is not used after that.
            QObject::connect(&surface, &overlay::Surface::closed, dialog, [dialog, made] { *made = dialog->created(); });
            return dialog;
        },
        kAddOrganizationWidth);
    (void)co_await std::move(showing);
    // `alive` guards the container reference, which a coroutine does not keep alive. An
    // organization made after the screen has gone still exists; only its page is not opened.
    if (alive && *made && shown)
        openOrganizationPage(container, (*made)->id);
}

// Needs no guard, because after the wait it touches only its own shared result, not the container
// or the context. What to do with the person is left to the caller, who has to check its own
// guards first.
QCoro::Task<std::optional<models::Person>> openNewPersonDialog(QWidget *context, ts::Container &container,
                                                               std::optional<QString> organizationId)
{
    interaction::haptics::impact();
    auto made = std::make_shared<std::optional<models::Person>>();
    QCoro::Task<overlay::SurfaceResult> showing = overlay::showCardDialog(
        context,
        [&container, made, organizationId](overlay::Surface &surface) -> QWidget * {
            auto *dialog = new AddPersonDialog(container, organizationId, surface);
            QObject::connect(&surface, &overlay::Surface::closed, dialog, [dialog, made] { *made = dialog->created(); });
            return dialog;
        },
        kAddPersonWidth);
    (void)co_await std::move(showing);
    co_return *made;
}

// The ids and the guard are taken by value so that they live in the coroutine's frame across the
// wait; the container is a reference, which is why `alive` is taken as well.
QCoro::Task<> changePersonOrganization(ts::Container &container, toolkit::async::Lifetime::Guard shown,
                                       QString personId, QString organizationId)
{
    models::UpdatePersonRequest request;
    // "" is the callers' way to say no organization. It is turned into models::cleared, so an
    // empty string is not sent as if it were an id.
    if (organizationId.isEmpty())
        request.organizationId = models::cleared;
    else
        request.organizationId = organizationId;
    const auto alive = container.notifier(personMutationsProvider).lifetime();
    try {
        QCoro::Task<std::optional<models::Person>> updating =
            container.notifier(personMutationsProvider).update(personId, request);
        (void)co_await std::move(updating);
    } catch (...) {
        // Showing the error needs the container, so both guards must hold. If either is gone, the
        // failure ends here without a message.
        if (alive && shown)
            feedback::showOperationError(container, std::current_exception());
    }
}

QCoro::Task<> pickPersonOrganization(QWidget *context, ts::Container &container, toolkit::async::Lifetime::Guard shown,
                                     models::PersonWithOrg person)
{
    const auto alive = container.notifier(personMutationsProvider).lifetime();
    QCoro::Task<std::optional<QString>> picking = showOrganizationPicker(context, container, person.organizationId);
    const std::optional<QString> picked = co_await std::move(picking);
    // No value means the picker was closed, while "" is a real choice: no organization. The
    // current organization is compared in the same form, so picking "" for a person who has none,
    // or the same organization again, writes nothing.
    if (!alive || !picked || *picked == person.organizationId.value_or(QString()))
        co_return;
    // `shown` is not tested before this call, only passed on: a choice already made is still
    // written if the screen has closed, and the guard then decides just whether an error is shown.
    co_await changePersonOrganization(container, std::move(shown), person.id, *picked);
}

QCoro::Task<std::optional<models::PersonWithOrg>> openAddExistingPersonDialog(QWidget *context, ts::Container &container,
                                                                              QString organizationId)
{
    QCoro::Task<std::optional<models::PersonWithOrg>> picking =
        showAddExistingPersonPicker(context, container, std::move(organizationId));
    co_return co_await std::move(picking);
}

// `tile` is a plain pointer that is used again after the menu closes, as the context of the next
// dialog. It must therefore live at least as long as the screen that `shown` stands for.
QCoro::Task<> addPersonToOrganization(QWidget *tile, ts::Container &container, toolkit::async::Lifetime::Guard shown,
                                      QString organizationId)
{
    interaction::haptics::impact();
    const auto alive = container.notifier(personMutationsProvider).lifetime();
    // The values "existing" and "create" are what the branches below compare with; the labels are
    // for display and can change without touching them.
    const QList<overlay::PopupMenuItem> items{
        {QVariant(QStringLiteral("existing")), QStringLiteral("Add existing person"), true, QChar(kAddExistingGlyph)},
        {QVariant(QStringLiteral("create")), QStringLiteral("Create new person"), true, QChar(kCreatePersonGlyph)},
    };
    // Just below the tile's bottom left corner.
    const QPointF at = tile->mapToGlobal(QPointF(0, tile->height()));
    QCoro::Task<std::optional<QVariant>> showing = overlay::showAppPopupMenu(tile, items, overlay::anchorRectOf(tile, at));
    const std::optional<QVariant> picked = co_await std::move(showing);
    if (!alive || !shown || !picked)
        co_return;
    if (picked->toString() == QLatin1String("existing")) {
        QCoro::Task<std::optional<models::PersonWithOrg>> picking =
            openAddExistingPersonDialog(tile, container, organizationId);
        const std::optional<models::PersonWithOrg> person = co_await std::move(picking);
        // A second wait has passed since the last check, so both guards are tested again before
        // the container is used. Here, unlike in pickPersonOrganization(), a person picked after
        // the screen has gone is not moved.
        if (!alive || !shown || !person)
            co_return;
        models::UpdatePersonRequest request;
        request.organizationId = organizationId;
        try {
            QCoro::Task<std::optional<models::Person>> updating =
                container.notifier(personMutationsProvider).update(person->id, request);
            (void)co_await std::move(updating);
        } catch (...) {
            if (alive && shown)
                feedback::showOperationError(container, std::current_exception());
        }
    } else if (picked->toString() == QLatin1String("create")) {
        // The dialog gives its own tick, after the one for the menu. If the screen goes away
        // meanwhile, the person made stays made and only the page is skipped.
        QCoro::Task<std::optional<models::Person>> creating = openNewPersonDialog(tile, container, organizationId);
        const std::optional<models::Person> person = co_await std::move(creating);
        if (alive && shown && person)
            openPersonPage(container, person->id);
    }
}

} // namespace people
