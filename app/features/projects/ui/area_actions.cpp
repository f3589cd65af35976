/*
 * Runs what a user can do to an area: ask through a dialog or menu, then send the change through a
 * mutations notifier and report the outcome. The flows are coroutines that hold the widget in a
 * QPointer and check it after the user has answered, since the screen may have closed meanwhile.
 * runAreaMenuAction is the hub that passes the chosen entry on to the edit, delete and new-project
 * flows. The AreaWithProjects is passed by value, so names and counts are those of the moment the
 * action began.
 */
#include "app/features/projects/ui/area_actions.h"

#include "app/components/feedback/state/action_notices.h"
#include "app/components/feedback/state/toast_notices.h"
#include "app/components/feedback/ui/error_snackbar.h"
#include "app/components/interaction/state/haptics.h"
#include "app/components/overlay/ui/adaptive_surface.h"
#include "app/components/overlay/ui/confirm_dialog.h"
#include "app/core/storage/list_units.h"
#include "app/features/favorites/favorites_module.h"
#include "app/features/notes/notes_module.h"
#include "app/features/projects/state/area_mutations.h"
#include "app/features/projects/state/confirmation_text.h"
#include "app/features/projects/state/project_mutations.h"
#include "app/features/projects/ui/action_parts.h"
#include "app/features/projects/ui/item_dialogs.h"
#include "app/features/projects/ui/item_routes.h"
#include "app/features/tasks/tasks_module.h"
#include "toolkit/async/stack_trace.h"
#include "toolkit/log/log.h"

#include <QPointer>

namespace projects {

namespace ts = toolkit::state;
using namespace action_parts;

namespace {

// Must be called while the exception is at hand, as in the catch blocks below: the log line names
// the operation that failed, the notice is built from the error itself.
void showFailure(ts::Container &container, const std::exception_ptr &error, const QString &what)
{
    appLog(QStringLiteral("[Projects] ") + what + QStringLiteral(" failed: ")
           + toolkit::async::describeException(error));
    feedback::showOperationError(container, error);
}

} // namespace

// The first text of an entry is the key that runAreaMenuAction compares with the choice. A key
// changed here and not there makes the entry do nothing.
QList<overlay::MenuOption> areaRowMenuActions(bool isFavorite)
{
    return {
        {QStringLiteral("toggle_favorite"), QChar(isFavorite ? kStarFilled : kStarOutline),
         isFavorite ? QStringLiteral("Remove from favorites") : QStringLiteral("Add to favorites"), false,
         std::nullopt},
        {QStringLiteral("new_project"), QChar(kAddGlyph), QStringLiteral("New project"), false, std::nullopt},
        {QStringLiteral("edit"), QChar(kEditGlyph), QStringLiteral("Edit area"), false, std::nullopt},
        {QStringLiteral("delete"), QChar(kDeleteGlyph), QStringLiteral("Delete area"), true, std::nullopt},
    };
}

QCoro::Task<> showCreateAreaDialog(QWidget *context, ts::Container &container)
{
    QPointer<QWidget> screen(context);
    QCoro::Task<std::optional<CreateAreaResult>> asking = CreateAreaDialog::ask(context);
    const std::optional<CreateAreaResult> result = co_await std::move(asking);
    // No result means the dialog was left without creating; a null screen means the widget went
    // away while it was open. Neither sends anything.
    if (!result || !screen)
        co_return;
    interaction::haptics::impact();
    AreaMutations &mutations = container.notifier(areaMutationsProvider);
    // Taken before the write is awaited. Afterwards it tells whether the notifier still lives, as
    // screen does for the widget, and a notice is shown only if both do.
    const auto guard = mutations.lifetime();
    models::CreateAreaRequest request;
    request.name = result->name;
    request.color = result->color;
    request.icon = result->icon;
    std::optional<models::Area> created;
    try {
        QCoro::Task<std::optional<models::Area>> creating = mutations.createArea(request);
        created = co_await std::move(creating);
    } catch (...) {
        // The error ends here either way: with the screen or the notifier gone it is neither shown
        // nor passed on.
        if (screen && guard)
            showFailure(container, std::current_exception(), QStringLiteral("Create area"));
        co_return;
    }
    // Queued offline: the list shows the area, but there is no server's area to view yet.
    if (!created || !screen || !guard)
        co_return;
    const QString id = created->id;
    // The "View" action can run long after this coroutine has ended, so it owns a copy of the id
    // and holds a pointer to the container, which must still exist then.
    ts::Container *target = &container;
    feedback::showSuccessToastWithView(container, QStringLiteral("Area ") + quoted(created->name) + QStringLiteral(" created"),
                             [target, id] { pushLocation(*target, areaRoute(id)); });
}

// Sends name, colour and icon together as the dialog returned them, without comparing them with
// the old values. There is no failure handling of its own here: the write runs inside
// ErrorSnackbar::guard.
QCoro::Task<> showEditAreaDialog(QWidget *context, ts::Container &container, AreaWithProjects area)
{
    QPointer<QWidget> screen(context);
    QCoro::Task<std::optional<EditAreaResult>> asking =
        EditAreaDialog::ask(context, area.name, area.color, area.icon);
    const std::optional<EditAreaResult> result = co_await std::move(asking);
    // No suspension lies between this check and the call to guard, so context can still be used
    // there.
    if (!result || !screen)
        co_return;
    interaction::haptics::impact();
    AreaMutations &mutations = container.notifier(areaMutationsProvider);
    models::UpdateAreaRequest request;
    request.name = result->name;
    // The empty text clears a stored colour.
    request.color = result->color;
    request.icon = result->icon;
    const QString id = area.id;
    QCoro::Task<> guarded =
        feedback::ErrorSnackbar::guard(context, container, [&mutations, id, request]() -> QCoro::Task<> {
            QCoro::Task<std::optional<models::Area>> updating = mutations.updateArea(id, request);
            co_await std::move(updating);
        });
    co_await std::move(guarded);
}

QCoro::Task<> runAreaMenuAction(QRectF anchor, AreaWithProjects area, QWidget *context, ts::Container &container,
                                std::function<void()> onBeforeDelete)
{
    QPointer<QWidget> screen(context);
    // Read before the menu opens, because the star and its label depend on it: a favourite area
    // gets the filled star and "Remove from favorites".
    const bool favorite =
        container.read(favorites::isFavoritedProvider(favorites::favoriteKey(area.id, models::FavoriteType::area)));
    QCoro::Task<std::optional<QString>> showing =
        overlay::showAnchoredMenu(anchor, context, areaRowMenuActions(favorite));
    const std::optional<QString> chosen = co_await std::move(showing);
    // An empty choice means the menu closed without one. The check of screen covers the branches
    // below, which open further surfaces over context.
    if (!chosen || !screen)
        co_return;
    if (*chosen == QLatin1String("toggle_favorite")) {
        favorites::FavoritesNotifier &list = container.notifier(favorites::favoritesProvider);
        const QString id = area.id;
        QCoro::Task<> guarded =
            feedback::ErrorSnackbar::guard(context, container, [&list, id]() -> QCoro::Task<> {
                QCoro::Task<> toggling = list.toggle(id, models::FavoriteType::area);
                co_await std::move(toggling);
            });
        co_await std::move(guarded);
    } else if (*chosen == QLatin1String("new_project")) {
        QCoro::Task<> adding = addProjectFromMenu(context, container, area);
        co_await std::move(adding);
    } else if (*chosen == QLatin1String("edit")) {
        QCoro::Task<> editing = showEditAreaDialog(context, container, area);
        co_await std::move(editing);
    } else if (*chosen == QLatin1String("delete")) {
        // Only this branch needs the callback, so it is moved on; the deletion calls it once the
        // user has confirmed. Whether the area was deleted is of no use to the menu and is
        // dropped.
        QCoro::Task<bool> deleting = confirmAndDeleteArea(context, container, area, std::move(onBeforeDelete));
        (void)co_await std::move(deleting);
    }
}

QCoro::Task<bool> confirmAndDeleteArea(QWidget *context, ts::Container &container, AreaWithProjects area,
                                       std::function<void()> onBeforeDelete)
{
    QPointer<QWidget> screen(context);
    qint64 tasks = 0;
    // Adds to one shared total, so 3 matching tasks in the first list and 2 in the completed list
    // give 5. Tasks are matched by their own areaId. The references to locals are fine because the
    // lambda is called only before the first suspension.
    const auto countTasks = [&tasks, &area](const QList<models::Task> &list) {
        for (const models::Task &task : list)
            if (task.areaId == area.id)
                ++tasks;
    };
    // A list that is not loaded counts as empty; the confirmation then names fewer items than the
    // area may hold, but the deletion does not wait for it.
    countTasks(loadedOrEmpty(container.read(tasks::tasksProvider)));
    countTasks(loadedOrEmpty(container.read(tasks::completedTasksProvider)));
    qint64 notes = 0;
    for (const models::Note &note : loadedOrEmpty(container.read(notes::notesProvider)))
        if (note.areaId == area.id)
            ++notes;
    // The arguments go in the order notes, projects, tasks. All three are plain numbers, so a swap
    // would compile and show the wrong text.
    const ConfirmationText text = areaDeleteMessage(notes, area.projects.size(), tasks);
    QCoro::Task<bool> asking =
        overlay::showConfirmDialog(context, text.title, text.message, QStringLiteral("Delete"), true);
    const bool confirmed = co_await std::move(asking);
    if (!confirmed || !screen)
        co_return false;
    // The callback is optional, and calling an empty std::function would throw.
    if (onBeforeDelete)
        onBeforeDelete();
    AreaMutations &mutations = container.notifier(areaMutationsProvider);
    const QString id = area.id;
    // Takes the container and no widget, because the callback above may have closed the area's
    // screen. From here on context is not used, and screen is not checked again.
    QCoro::Task<bool> deleting = feedback::runWithFailureToast(container, [&mutations, id]() -> QCoro::Task<> {
        QCoro::Task<> running = mutations.deleteArea(id);
        co_await std::move(running);
    });
    // True when the deletion went through; a failure has been shown as a toast by then and comes
    // back as false.
    co_return co_await std::move(deleting);
}

// Follows the same steps as showCreateAreaDialog, with the project tied to the area by its id.
QCoro::Task<> addProjectFromMenu(QWidget *context, ts::Container &container, AreaWithProjects area)
{
    QPointer<QWidget> screen(context);
    QCoro::Task<std::optional<CreateProjectResult>> asking =
        CreateProjectDialog::ask(context, QStringLiteral("area"), area.name);
    const std::optional<CreateProjectResult> result = co_await std::move(asking);
    if (!result || !screen)
        co_return;
    interaction::haptics::impact();
    ProjectMutations &mutations = container.notifier(projectMutationsProvider);
    const auto guard = mutations.lifetime();
    models::CreateProjectRequest request;
    request.name = result->name;
    request.color = result->color;
    request.areaId = area.id;
    // Declared outside the try block so that it is still there for the notice, and optional
    // because it has no value until the write returns.
    std::optional<models::Project> created;
    try {
        // Queued offline, this is the local project, which has a screen of its own already.
        QCoro::Task<models::Project> creating = mutations.createProject(request);
        created = co_await std::move(creating);
    } catch (...) {
        if (screen && guard)
            showFailure(container, std::current_exception(), QStringLiteral("Create project"));
        co_return;
    }
    // There is no check for a missing project, unlike with areas: createProject returns a project
    // or throws, so created holds a value once this point is reached.
    if (!screen || !guard)
        co_return;
    const QString id = created->id;
    ts::Container *target = &container;
    feedback::showSuccessToastWithView(container,
                             QStringLiteral("Project ") + quoted(created->name) + QStringLiteral(" added to ")
                                 + area.name,
                             [target, id] { pushLocation(*target, projectRoute(id)); });
}

} // namespace projects
