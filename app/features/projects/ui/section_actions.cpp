/*
 * Runs the section actions of a screen: delete with Undo, fold, rename and add. Each goes through
 * the section mutations notifier, and a failed write ends in a toast. Deleting first takes a
 * snapshot of the section's tasks and of the project's section order, because Undo rebuilds from
 * that snapshot. Undo then works in a fixed order: the section, its tasks, the order of the
 * sections.
 */
#include "app/features/projects/ui/section_actions.h"

#include "app/features/organize/organize_module.h"
#include "app/features/projects/ui/action_parts.h"

#include "app/components/feedback/state/action_notices.h"
#include "app/components/feedback/state/toast_notices.h"
#include "app/components/feedback/state/toast_notifier.h"
#include "app/components/overlay/ui/confirm_dialog.h"
#include "app/features/projects/state/confirmation_text.h"
#include "app/features/projects/state/project_units.h"
#include "app/features/projects/state/section_mutations.h"
#include "app/features/tasks/tasks_module.h"
#include "toolkit/async/detached.h"
#include "toolkit/async/stack_trace.h"
#include "toolkit/log/log.h"

#include <QPointer>

namespace projects {

namespace ts = toolkit::state;
using namespace action_parts;

namespace {

// The task as the lists hold it now (its version may have moved on since the delete), else as it
// was then.
models::Task currentCopy(ts::Container &container, const models::Task &task)
{
    // Open tasks are searched before completed ones, and the first match by id wins. The passed
    // task is the fallback when neither list holds it.
    for (const models::Task &listed : loadedOrEmpty(container.read(tasks::tasksProvider)))
        if (listed.id == task.id)
            return listed;
    for (const models::Task &listed : loadedOrEmpty(container.read(tasks::completedTasksProvider)))
        if (listed.id == task.id)
            return listed;
    return task;
}

// Creates the section again under its id, puts its tasks back one after another and restores the
// order; the first step that fails ends it, and its failure reaches the toast host.
QCoro::Task<> undoSectionDelete(ts::Container &container, models::Section section, QList<models::Task> held,
                                QStringList order)
{
    SectionMutations &sections = container.notifier(sectionMutationsProvider);
    tasks::TaskOrganization &organization = container.notifier(tasks::taskOrganizationProvider);
    // Tells after each wait whether the notifier still lives. The references to it and to the
    // container are used again only after this check.
    const auto guard = sections.lifetime();
    models::CreateSectionRequest request;
    // The old id is kept because the moves below and the saved order both refer to the section by
    // it.
    request.id = section.id;
    request.name = section.name;
    request.projectId = section.projectId;
    QCoro::Task<models::Section> creating = sections.createSection(request);
    co_await std::move(creating);
    for (const models::Task &task : std::as_const(held)) {
        if (!guard)
            co_return;
        // The copy is looked up inside the loop, so each move starts from the task as it is after
        // the earlier moves, not as it was at the delete.
        QCoro::Task<std::optional<models::Task>> moving =
            organization.moveToSection(currentCopy(container, task), section.id);
        co_await std::move(moving);
    }
    // With fewer than two sections there is no order to restore.
    if (!guard || order.size() < 2)
        co_return;
    QCoro::Task<> reordering = sections.reorderSections(section.projectId, order);
    co_await std::move(reordering);
}

} // namespace

QCoro::Task<bool> confirmDeleteSection(QWidget *context, ts::Container &container, models::Section section)
{
    // The dialog suspends this coroutine, and the widget may be destroyed meanwhile; the pointer
    // then reads null and nothing is deleted.
    QPointer<QWidget> screen(context);
    QList<models::Task> held;
    // Open and completed tasks both count: a section with only completed ones still asks, and Undo
    // puts those back too.
    for (const models::Task &task : loadedOrEmpty(container.read(tasks::tasksProvider)))
        if (task.sectionId == section.id)
            held.append(task);
    for (const models::Task &task : loadedOrEmpty(container.read(tasks::completedTasksProvider)))
        if (task.sectionId == section.id)
            held.append(task);
    if (!held.isEmpty()) {
        const ConfirmationText text = sectionDeleteText(held.size());
        QCoro::Task<bool> asking =
            overlay::showConfirmDialog(context, text.title, text.message, QStringLiteral("Delete"), true);
        const bool confirmed = co_await std::move(asking);
        if (!confirmed || !screen)
            co_return false;
    }
    // Read before the delete so that the list still has the section at its old place. For A, B, C
    // with B deleted, Undo sends A, B, C again.
    QStringList order;
    for (const models::Section &listed : container.read(organize::projectSectionsOrEmptyProvider(section.projectId)))
        order.append(listed.id);
    SectionMutations &sections = container.notifier(sectionMutationsProvider);
    const QString id = section.id;
    QCoro::Task<bool> deleting = feedback::runWithFailureToast(container, [&sections, id]() -> QCoro::Task<> {
        QCoro::Task<> running = sections.deleteSection(id);
        co_await std::move(running);
    });
    if (!co_await std::move(deleting))
        co_return false;
    ts::Container *target = &container;
    // The section is already gone here, so a toast that can't be shown is only logged and the
    // result stays true; Undo is then not offered.
    try {
        container.notifier(feedback::currentToastProvider)
            .present(feedback::ToastMessage(
                QStringLiteral("Section \"") + section.name + QStringLiteral("\" deleted"),
                feedback::ToastTone::destructive,
                feedback::ToastAction::undoWith(
                    [target, section, held, order] { return undoSectionDelete(*target, section, held, order); }),
                kSectionUndoFor));
    } catch (...) {
        appLog(QStringLiteral("[Projects] Section undo notice dropped"));
    }
    co_return true;
}

void toggleSectionCollapsedWithToast(ts::Container &container, const QString &sectionId)
{
    SectionMutations &sections = container.notifier(sectionMutationsProvider);
    // Copied because sectionId is a reference, and the write may go on after this function has
    // returned.
    const QString id = sectionId;
    // The write folds the section at once and puts it back when the server refuses.
    feedback::startWithFailureToast(container, [&sections, id]() -> QCoro::Task<> {
        QCoro::Task<> toggling = sections.toggleSectionCollapsed(id);
        co_await std::move(toggling);
    });
}

void renameSectionWithToast(ts::Container &container, const models::Section &section, const QString &typed)
{
    const QString name = typed.trimmed();
    if (name.isEmpty() || name == section.name)
        return;
    SectionMutations &sections = container.notifier(sectionMutationsProvider);
    const QString id = section.id;
    models::UpdateSectionRequest request;
    request.name = name;
    feedback::startWithFailureToast(container, [&sections, id, request]() -> QCoro::Task<> {
        QCoro::Task<std::optional<models::Section>> updating = sections.updateSection(id, request);
        co_await std::move(updating);
    });
}

namespace {

QCoro::Task<> createSectionRun(ts::Container *container, QString projectId, QString name)
{
    // Shared ownership keeps the toast notifier alive over the wait, so the catch block can still
    // show the failure.
    const auto toasts = container->notifier(feedback::currentToastProvider).shared_from_this();
    SectionMutations &sections = container->notifier(sectionMutationsProvider);
    models::CreateSectionRequest request;
    request.name = name;
    request.projectId = projectId;
    try {
        QCoro::Task<models::Section> creating = sections.createSection(request);
        (void)co_await std::move(creating);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        appLog(QStringLiteral("[Projects] Adding a section failed: ") + toolkit::async::describeException(error));
        // Retry goes through createSectionWithRetry again, so a second failure offers Retry as
        // well. The closure holds the container by pointer, so the container has to outlive the
        // toast.
        feedback::showFailureToast(*toasts, error,
                                   [container, projectId, name] { createSectionWithRetry(*container, projectId, name); });
    }
}

} // namespace

void createSectionWithRetry(ts::Container &container, const QString &projectId, const QString &typed)
{
    const QString name = typed.trimmed();
    if (name.isEmpty())
        return;
    // The coroutine takes its strings by value, since it runs on after the references passed in
    // here may have ended.
    toolkit::async::runDetached(createSectionRun(&container, projectId, name), QStringLiteral("[Projects] Add section"));
}

} // namespace projects
