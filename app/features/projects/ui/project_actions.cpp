/*
 * Runs project actions as coroutines that ask through a dialog or menu, check the answer and that
 * the context widget still lives, then write. Project writes go through the
 * projectMutationsProvider notifier, while the favourite toggle uses the favourites notifier.
 * runProjectEntryMenu dispatches to the edit, archive and delete coroutines, and edit can hand
 * over to archive. Strings are taken by value, so they live in the coroutine frame across each
 * wait; the container is a reference and has to outlive the whole run.
 */
#include "app/features/projects/ui/project_actions.h"

#include "app/components/feedback/state/action_notices.h"
#include "app/components/feedback/state/toast_notices.h"
#include "app/components/feedback/ui/error_snackbar.h"
#include "app/components/interaction/state/haptics.h"
#include "app/components/overlay/ui/adaptive_surface.h"
#include "app/components/overlay/ui/confirm_dialog.h"
#include "app/features/favorites/favorites_module.h"
#include "app/features/notes/notes_module.h"
#include "app/features/organize/organize_module.h"
#include "app/features/projects/state/confirmation_text.h"
#include "app/features/projects/state/project_mutations.h"
#include "app/features/projects/state/project_units.h"
#include "app/features/projects/ui/action_parts.h"
#include "app/features/projects/ui/item_dialogs.h"
#include "app/features/projects/ui/item_routes.h"
#include "app/features/tasks/tasks_module.h"
#include "toolkit/async/stack_trace.h"
#include "toolkit/log/log.h"

#include <QPointer>
#include <QSet>

namespace projects {

namespace ts = toolkit::state;
using namespace action_parts;

// The whole shown location is compared with this project's route, so another project's screen or
// any other place in the app is left as it is.
void leaveProjectScreen(ts::Container &container, const QString &projectId)
{
    if (shownLocation(container) == projectRoute(projectId))
        goToLocation(container, kTodayRoute);
}

// Counts from state read before the question, so the numbers are those of the moment the dialog
// opens. The result is false after a cancel or once the screen has gone; otherwise it is what
// runWithFailureToast reports.
QCoro::Task<bool> confirmAndDeleteProject(QWidget *context, ts::Container &container, QString projectId,
                                          QStringList subProjectIds, std::function<void()> onBeforeDelete)
{
    // A QPointer turns null when its widget is destroyed, which is how the check after the wait
    // notices a screen closed under the dialog. The raw context pointer would just dangle.
    QPointer<QWidget> screen(context);
    // The set drops repeated ids and adds the project itself, so each project's sections are added
    // once. A project with sub-projects A and B gives three ids, and sections of 2, 0 and 3 add up
    // to 5.
    QSet<QString> ids(subProjectIds.cbegin(), subProjectIds.cend());
    ids.insert(projectId);
    qint64 sections = 0;
    for (const QString &id : std::as_const(ids))
        sections += container.read(organize::projectSectionsOrEmptyProvider(id)).size();
    qint64 tasks = 0;
    const auto countTasks = [&tasks, &ids](const QList<models::Task> &list) {
        for (const models::Task &task : list)
            if (task.projectId && ids.contains(*task.projectId))
                ++tasks;
    };
    // Open and completed tasks come from separate providers, so both lists go into the same total.
    // A task without a project is passed over before its id is dereferenced.
    countTasks(loadedOrEmpty(container.read(tasks::tasksProvider)));
    countTasks(loadedOrEmpty(container.read(tasks::completedTasksProvider)));
    qint64 notes = 0;
    for (const models::Note &note : loadedOrEmpty(container.read(notes::notesProvider)))
        if (note.projectId && ids.contains(*note.projectId))
            ++notes;
    // The sub-project count comes from the list and not from the set, which also holds the
    // project: for A and B the text gets 2, not 3.
    const ConfirmationText text = describeProjectDeletion(notes, sections, subProjectIds.size(), tasks);
    QCoro::Task<bool> asking =
        overlay::showConfirmDialog(context, text.title, text.message, QStringLiteral("Delete"), true);
    const bool confirmed = co_await std::move(asking);
    if (!confirmed || !screen)
        co_return false;
    // This runs after the confirmation and the screen check but before the write. The callback may
    // close the surface that holds context, so nothing below uses context or screen.
    if (onBeforeDelete)
        onBeforeDelete();
    ProjectMutations &mutations = container.notifier(projectMutationsProvider);
    QCoro::Task<bool> deleting = feedback::runWithFailureToast(container, [&mutations, projectId]() -> QCoro::Task<> {
        QCoro::Task<> running = mutations.deleteProject(projectId);
        co_await std::move(running);
    });
    co_return co_await std::move(deleting);
}

QCoro::Task<> archiveProjectFromMenu(QWidget *context, ts::Container &container, QString projectId,
                                     std::function<void()> closeSurface)
{
    interaction::haptics::impact();
    // Closing and leaving come before the first wait, so the user sees both at once instead of
    // after the write has finished.
    if (closeSurface)
        closeSurface();
    leaveProjectScreen(container, projectId);
    ProjectMutations &mutations = container.notifier(projectMutationsProvider);
    // The write puts the project back when it is refused; the toast says so.
    QCoro::Task<bool> archiving = feedback::runWithFailureToast(container, [&mutations, projectId]() -> QCoro::Task<> {
        QCoro::Task<models::Project> running = mutations.archiveProject(projectId);
        co_await std::move(running);
    });
    (void)co_await std::move(archiving);
    (void)context;
}

QCoro::Task<> editProjectFromMenu(QWidget *context, ts::Container &container, QString projectId, QString name,
                                  std::optional<QString> color, std::function<void()> closeSurface)
{
    QPointer<QWidget> screen(context);
    QCoro::Task<std::optional<EditProjectResult>> asking = EditProjectDialog::ask(context, name, color);
    const std::optional<EditProjectResult> result = co_await std::move(asking);
    // A dismissed dialog gives no result and ends the run before anything is written.
    if (!result || !screen)
        co_return;
    interaction::haptics::impact();
    // The archive takes the place of the update, so a name or colour changed in the same dialog is
    // not sent. closeSurface is used on this path alone, which is why it can be moved; a plain
    // edit leaves the surface open.
    if (result->archive) {
        QCoro::Task<> archiving = archiveProjectFromMenu(context, container, projectId, std::move(closeSurface));
        co_await std::move(archiving);
        co_return;
    }
    ProjectMutations &mutations = container.notifier(projectMutationsProvider);
    models::UpdateProjectRequest request;
    request.name = result->name;
    request.color = result->color;
    QCoro::Task<bool> updating = feedback::runWithFailureToast(container, [&mutations, projectId, request]() -> QCoro::Task<> {
        QCoro::Task<models::Project> running = mutations.updateProject(projectId, request);
        co_await std::move(running);
    });
    (void)co_await std::move(updating);
}

QCoro::Task<> addSubprojectFromMenu(QWidget *context, ts::Container &container, QString projectId,
                                    QString projectName)
{
    QPointer<QWidget> screen(context);
    QCoro::Task<std::optional<CreateProjectResult>> asking =
        CreateProjectDialog::ask(context, QStringLiteral("project"), projectName);
    const std::optional<CreateProjectResult> result = co_await std::move(asking);
    if (!result || !screen)
        co_return;
    interaction::haptics::impact();
    ProjectMutations &mutations = container.notifier(projectMutationsProvider);
    // The guard is taken before the write and tested with screen on both ways out, so neither the
    // failure nor the success toast is shown once either has gone.
    const auto guard = mutations.lifetime();
    models::CreateProjectRequest request;
    request.name = result->name;
    request.color = result->color;
    request.parentProjectId = projectId;
    std::optional<models::Project> created;
    // The success toast needs the project that the write returns, so it is kept in `created` and a
    // failure is caught here, where std::current_exception still refers to it.
    try {
        QCoro::Task<models::Project> creating = mutations.createProject(request);
        created = co_await std::move(creating);
    } catch (...) {
        if (screen && guard) {
            appLog(QStringLiteral("[Projects] Create sub-project failed: ")
                   + toolkit::async::describeException(std::current_exception()));
            feedback::showOperationError(container, std::current_exception());
        }
        co_return;
    }
    // `created` holds a value from here on, because the path that leaves it empty has returned
    // from the catch block.
    if (!screen || !guard)
        co_return;
    const QString id = created->id;
    // "View" can be pressed after this coroutine has ended, so the callback holds a pointer to the
    // container and its own copy of the id rather than references into the frame.
    ts::Container *target = &container;
    feedback::showSuccessToastWithView(container, QStringLiteral("Subproject ") + quoted(created->name) + QStringLiteral(" added"),
                             [target, id] { pushLocation(*target, projectRoute(id)); });
}

QCoro::Task<> runProjectEntryMenu(QRectF anchor, models::ProjectWithSubprojects project, QWidget *context,
                                  ts::Container &container, std::function<void()> closeSurface)
{
    QPointer<QWidget> screen(context);
    interaction::haptics::impact();
    // Read once before the menu opens, this fixes the star and the label for as long as the menu
    // is shown.
    const bool favorite = container.read(
        favorites::isFavoritedProvider(favorites::favoriteKey(project.id, models::FavoriteType::project)));
    // The first string of each option is the id that the branches below compare with the menu's
    // answer. The two must stay the same, as an id without a branch does nothing.
    const QList<overlay::MenuOption> options{
        {QStringLiteral("toggle_favorite"), QChar(favorite ? kStarFilled : kStarOutline),
         favorite ? QStringLiteral("Remove from favorites") : QStringLiteral("Add to favorites"), false,
         std::nullopt},
        {QStringLiteral("edit"), QChar(kEditGlyph), QStringLiteral("Edit project"), false, std::nullopt},
        {QStringLiteral("archive"), QChar(kArchiveGlyph), QStringLiteral("Archive"), false, std::nullopt},
        {QStringLiteral("delete"), QChar(kDeleteGlyph), QStringLiteral("Delete"), true, std::nullopt},
    };
    QCoro::Task<std::optional<QString>> showing = overlay::showAnchoredMenu(anchor, context, options);
    const std::optional<QString> chosen = co_await std::move(showing);
    if (!chosen || !screen)
        co_return;
    const QString id = project.id;
    if (*chosen == QLatin1String("toggle_favorite")) {
        favorites::FavoritesNotifier &list = container.notifier(favorites::favoritesProvider);
        QCoro::Task<> guarded = feedback::ErrorSnackbar::guard(context, container, [&list, id]() -> QCoro::Task<> {
            QCoro::Task<> toggling = list.toggle(id, models::FavoriteType::project);
            co_await std::move(toggling);
        });
        co_await std::move(guarded);
    } else if (*chosen == QLatin1String("edit")) {
        QCoro::Task<> editing =
            editProjectFromMenu(context, container, id, project.name, project.color, closeSurface);
        co_await std::move(editing);
    } else if (*chosen == QLatin1String("archive")) {
        QCoro::Task<> archiving = archiveProjectFromMenu(context, container, id, closeSurface);
        co_await std::move(archiving);
    } else if (*chosen == QLatin1String("delete")) {
        QStringList subProjects;
        for (const models::Project &sub : std::as_const(project.subprojects))
            subProjects.append(sub.id);
        ts::Container *target = &container;
        // The surface is closed from the confirmed callback, not before the question. Closing it
        // earlier could take context with it, and the screen check would then stop the delete;
        // this way a cancel also leaves the drawer open.
        QCoro::Task<bool> deleting =
            confirmAndDeleteProject(context, container, id, subProjects, [target, id, closeSurface] {
                if (closeSurface)
                    closeSurface();
                leaveProjectScreen(*target, id);
            });
        (void)co_await std::move(deleting);
    }
}

} // namespace projects
