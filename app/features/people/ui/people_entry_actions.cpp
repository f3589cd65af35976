#include "app/features/people/ui/people_entry_actions.h"

#include "app/components/interaction/state/haptics.h"
#include "app/components/overlay/ui/adaptive_surface.h"
#include "app/components/feedback/state/toast_notices.h"
#include "app/features/people/state/people_mutations.h"
#include "app/features/people/ui/add_dialogs.h"
#include "app/features/people/ui/organization_picker.h"
#include "app/features/people/ui/people_actions.h"

#include <memory>

namespace people {

namespace ts = toolkit::state;

QCoro::Task<> openNewOrganizationDialog(QWidget *context, ts::Container &container,
                                        toolkit::async::Lifetime::Guard shown)
{
    interaction::haptics::impact();
    auto made = std::make_shared<std::optional<models::Organization>>();
    // The state's guard says the container is still there, `shown` whether the screen that asked
    // still is.
    const auto alive = container.notifier(organizationMutationsProvider).lifetime();
    QCoro::Task<overlay::SurfaceResult> showing = overlay::showCardDialog(
        context,
        [&container, made](overlay::Surface &surface) -> QWidget * {
            auto *dialog = new AddOrganizationDialog(container, surface);
            QObject::connect(&surface, &overlay::Surface::closed, dialog, [dialog, made] { *made = dialog->created(); });
            return dialog;
        },
        kAddOrganizationWidth);
    (void)co_await std::move(showing);
    if (alive && *made && shown)
        openOrganizationPage(container, (*made)->id);
}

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

QCoro::Task<> changePersonOrganization(ts::Container &container, toolkit::async::Lifetime::Guard shown,
                                       QString personId, QString organizationId)
{
    models::UpdatePersonRequest request;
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
    if (!alive || !picked || *picked == person.organizationId.value_or(QString()))
        co_return;
    co_await changePersonOrganization(container, std::move(shown), person.id, *picked);
}

} // namespace people
