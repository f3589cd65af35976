/*
 * Creates the tasks or the note of a submitted capture bar and reports the outcome in a toast. Ids
 * are first checked against the lists held in the container, then requests go out one at a time,
 * each item being created before its tags are assigned because tagging needs the new id. The first
 * create may throw to the caller; later failures, of tags or further tasks, are turned into a
 * return value or flag and a notice, since something already exists by then. That flag also
 * decides whether the success toast appears.
 */
#include "app/features/quick_add/state/quick_add_create.h"

#include "app/features/links/links_module.h"

#include "app/components/feedback/state/toast_notices.h"
#include "app/core/api/api_error.h"
#include "app/core/repositories/repository_units.h"
#include "app/core/services/timezone_service.h"
#include "app/core/storage/list_units.h"
#include "app/features/goals/goals_module.h"
#include "app/features/notes/notes_module.h"
#include "app/features/quick_add/state/quick_add_settings.h"
#include "app/features/tags/tags_module.h"
#include "app/features/tasks/tasks_module.h"
#include "toolkit/async/detached.h"
#include "toolkit/async/stack_trace.h"
#include "toolkit/log/log.h"
#include "toolkit/time/clock.h"
#include "toolkit/time/zone_conversion.h"

#include <QUuid>

namespace quick_add {

namespace ts = toolkit::state;

namespace {

QString describe(const std::exception_ptr &error)
{
    return toolkit::async::describeException(error);
}

// A toast that throws is logged and dropped here, so an item that was already created still
// reaches the caller as a result instead of looking like a failed submit.
void notice(ts::Container *container, feedback::ToastMessage toast)
{
    try {
        container->notifier(feedback::currentToastProvider).present(std::move(toast));
    } catch (...) {
        appLog(QStringLiteral("QuickAddCreate: notice failed: ") + describe(std::current_exception()));
    }
}

feedback::ToastMessage viewToast(const QString &message, const RouteOpener &openRoute, const QString &path)
{
    // The opener and path are captured by value because the toast's action can run long after the
    // creating coroutine has finished. An unset opener makes the action do nothing.
    return feedback::ToastMessage::viewable(message, [openRoute, path] {
        if (openRoute)
            openRoute(path);
    });
}

} // namespace

std::optional<QString> validProjectIdOrNull(ts::Container &container, const std::optional<QString> &projectId)
{
    if (!projectId)
        return std::nullopt;
    const auto projects = container.read(repositories::projectsProvider);
    const QList<models::Project> *list = projects.valueOrNull();
    // No value means "not known yet", not "not there": the id passes unchecked so that a list
    // still loading does not strip the user's choice. An empty list that has loaded does reject
    // it.
    if (!list)
        return projectId;
    // The first match decides, and an archived project counts as none, the same as an id the list
    // lacks.
    for (const models::Project &project : *list)
        if (project.id == *projectId)
            return project.archivedAt ? std::nullopt : projectId;
    return std::nullopt;
}

std::optional<QString> validAreaIdOrNull(ts::Container &container, const std::optional<QString> &areaId)
{
    if (!areaId)
        return std::nullopt;
    const auto areas = container.read(storage::areasWithProjectsProvider);
    const auto *list = areas.valueOrNull();
    if (!list)
        return areaId;
    for (const models::AreaWithProjects &area : *list)
        if (area.id == *areaId)
            return areaId;
    return std::nullopt;
}

std::optional<QString> validSectionIdOrNull(ts::Container &container, const std::optional<QString> &sectionId,
                                            const std::optional<QString> &projectId)
{
    // A section means nothing without its project, so it is dropped when the project is none, even
    // before the sections list is looked at. Callers should therefore pass the project id that
    // came out of its own check.
    if (!sectionId || !projectId)
        return std::nullopt;
    const auto sections = container.read(storage::sectionsProvider);
    const auto *list = sections.valueOrNull();
    if (!list)
        return sectionId;
    // Existing is not enough: a section of project A submitted with project B gives none, which
    // keeps the request from pairing a section with a foreign project.
    for (const models::Section &section : *list)
        if (section.id == *sectionId)
            return section.projectId == *projectId ? sectionId : std::nullopt;
    return std::nullopt;
}

std::optional<QString> validGoalIdOrNull(ts::Container &container, const std::optional<QString> &goalId)
{
    if (!goalId)
        return std::nullopt;
    const auto held = container.read(goals::goalsProvider);
    const QList<models::Goal> *list = held.valueOrNull();
    if (!list)
        return goalId;
    // A goal that exists but is no longer active is dropped like a missing one.
    for (const models::Goal &goal : *list)
        if (goal.id == *goalId)
            return goals::isActiveGoal(goal) ? goalId : std::nullopt;
    return std::nullopt;
}

QList<QString> validTagIds(ts::Container &container, const QList<QString> &ids)
{
    if (ids.isEmpty())
        return ids;
    const auto tags = container.read(tags::tagsProvider);
    const QList<models::Tag> *list = tags.valueOrNull();
    if (!list)
        return ids;
    QList<QString> kept;
    // Walks the ids rather than the tags, so the caller's order and any repeats survive. With ids
    // [a, x, b] and held tags [b, a] the result is [a, b].
    for (const QString &id : ids)
        for (const models::Tag &tag : *list)
            if (tag.id == id) {
                kept.append(id);
                break;
            }
    return kept;
}

ReferenceChecks referenceChecks(ts::Container &container)
{
    // The lambdas hold a plain pointer, so the returned checks must not outlive the container.
    // Each one reads its list when it is called, not when this object is built.
    ts::Container *c = &container;
    ReferenceChecks checks;
    checks.areaId = [c](const std::optional<QString> &id) { return validAreaIdOrNull(*c, id); };
    checks.projectId = [c](const std::optional<QString> &id) { return validProjectIdOrNull(*c, id); };
    checks.sectionId = [c](const std::optional<QString> &section, const std::optional<QString> &project) {
        return validSectionIdOrNull(*c, section, project);
    };
    checks.goalId = [c](const std::optional<QString> &id) { return validGoalIdOrNull(*c, id); };
    checks.tagIds = [c](const QList<QString> &ids) { return validTagIds(*c, ids); };
    return checks;
}

QString quickAddTargetName(ts::Container &container, const std::optional<QString> &areaId,
                           const std::optional<QString> &projectId)
{
    // Each step falls through when its id is unset, its list has no value or the id is not found.
    // A project missing from the list with a known area therefore shows the area's name, and with
    // neither found the text is "Inbox".
    if (projectId) {
        const auto projects = container.read(repositories::projectsProvider);
        if (const QList<models::Project> *list = projects.valueOrNull())
            for (const models::Project &project : *list)
                if (project.id == *projectId)
                    return project.name;
    }
    if (areaId) {
        const auto areas = container.read(storage::areasWithProjectsProvider);
        if (const auto *list = areas.valueOrNull())
            for (const models::AreaWithProjects &area : *list)
                if (area.id == *areaId)
                    return area.name;
    }
    return QStringLiteral("Inbox");
}

ZonedTime userZonedTime()
{
    // The zone is looked up on every call, so a function obtained before the service was
    // initialised picks up the user's zone afterwards.
    return [](const LocalDateTime &t) {
        const services::TimezoneService &zones = services::TimezoneService::instance();
        if (zones.isInitialized()) {
            try {
                // An empty result falls through to the conversion at the end, as an exception
                // does.
                if (const auto instant = toolkit::time::instantOfWallClock(zones.location(), t))
                    return *instant;
            } catch (...) {
                // An unknown zone name: read as the service does without its database.
            }
        }
        return t.toLocalTimestamp().toUtc();
    };
}

QCoro::Task<std::optional<models::Task>> QuickAddCreate::createTask(ts::Container *container,
                                                                    models::CreateTaskRequest request,
                                                                    QList<QString> tagIds, bool *tagsFailed)
{
    auto &mutations = container->notifier(tasks::taskMutationsProvider);
    QCoro::Task<models::Task> creating = mutations.createTask(std::move(request));
    const models::Task task = co_await std::move(creating);
    // Done as soon as the id is known and before tagging, so it does not depend on how the tags
    // fare.
    links::invalidateEntityLinks(*container, QStringLiteral("task"), task.id);
    QCoro::Task<bool> tagging = assignTags(container, models::TaggableEntityType::task, task.id, tagIds);
    const bool tagged = co_await std::move(tagging);
    // The flag is only ever raised, not reset, so one variable can be shared by several calls and
    // tells whether any of them lost its tags.
    if (!tagged && tagsFailed)
        *tagsFailed = true;
    co_return task;
}

QCoro::Task<int> QuickAddCreate::createExtraTasks(ts::Container *container,
                                                  QList<models::CreateTaskRequest> requests,
                                                  QList<QString> tagIds, bool *tagsFailed)
{
    int created = 0;
    for (const models::CreateTaskRequest &request : requests) {
        std::optional<models::Task> task;
        try {
            QCoro::Task<std::optional<models::Task>> creating =
                createTask(container, request, tagIds, tagsFailed);
            task = co_await std::move(creating);
        } catch (...) {
            const QString day = request.dueDate ? request.dueDate->toIso8601() : QString();
            appLog(QStringLiteral("QuickAddCreate: extra task for ") + day + QStringLiteral(" failed: ")
                   + describe(std::current_exception()));
            // Stopping here keeps the count meaningful: the tasks made are the leading ones in
            // request order. If the second of three requests fails, 1 is returned and the third is
            // not tried.
            break;
        }
        if (!task)
            break;
        ++created;
    }
    co_return created;
}

// An empty tag list counts as success without a request. On failure the notice shown here stands
// in for the caller's success toast, which is why callers hold theirs back on false.
QCoro::Task<bool> QuickAddCreate::assignTags(ts::Container *container, models::TaggableEntityType kind,
                                             QString id, QList<QString> tagIds)
{
    if (tagIds.isEmpty())
        co_return true;
    std::exception_ptr failure;
    try {
        QCoro::Task<> assigning =
            container->notifier(tags::tagMutationsProvider).assignTagsToEntity(kind, id, QStringList(tagIds));
        co_await std::move(assigning);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure)
        co_return true;
    appLog(QStringLiteral("QuickAddCreate: tag assignment failed: ") + describe(failure));
    const QString what = kind == models::TaggableEntityType::note ? QStringLiteral("Note") : QStringLiteral("Task");
    feedback::ToastMessage toast(what + QStringLiteral(" added, but its tags were not saved."),
                                 feedback::ToastTone::error,
                                 feedback::ToastAction::retry([container, kind, id, tagIds] {
                                     // The values go in as parameters because a coroutine copies
                                     // those into its own frame, while a lambda's captures would
                                     // be gone once the temporary closure is destroyed. A retry
                                     // that fails again shows this same notice anew.
                                     toolkit::async::runDetached(
                                         [](ts::Container *c, models::TaggableEntityType k, QString i,
                                            QList<QString> t) -> QCoro::Task<> {
                                             QCoro::Task<bool> again = assignTags(c, k, i, t);
                                             co_await std::move(again);
                                         }(container, kind, id, tagIds),
                                         QStringLiteral("QuickAddCreate: tags"));
                                 }));
    notice(container, std::move(toast));
    co_return false;
}

QCoro::Task<std::optional<QuickAddResult>> QuickAddCreate::createTasks(ts::Container *container,
                                                                       TaskValues values,
                                                                       RouteOpener openRoute)
{
    const std::optional<TaskRequests> built =
        buildTaskRequests(values, referenceChecks(*container), userZonedTime());
    // Nothing has been sent at this point, so an empty build ends without a toast.
    if (!built)
        co_return std::nullopt;
    // A failed tag assignment keeps its own notice (with Retry) on screen.
    bool tagsFailed = false;
    QCoro::Task<std::optional<models::Task>> creating =
        createTask(container, built->first, built->tagIds, &tagsFailed);
    const std::optional<models::Task> first = co_await std::move(creating);
    if (!first)
        co_return std::nullopt;
    int extra = 0;
    if (!built->extra.isEmpty()) {
        QCoro::Task<int> more = createExtraTasks(container, built->extra, built->tagIds, &tagsFailed);
        extra = co_await std::move(more);
    }
    const int created = 1 + extra;
    // Counts the first task plus the requested extras. For a title with three days where the last
    // create fails, created is 2 and wanted is 3, giving "Added 2 of 3 tasks. Add the rest again."
    const int wanted = 1 + int(built->extra.size());
    const QString target = quickAddTargetName(*container, built->areaId, built->projectId);
    if (created < wanted) {
        feedback::showErrorToast(*container, QStringLiteral("Added ") + QString::number(created)
                                                 + QStringLiteral(" of ") + QString::number(wanted)
                                                 + QStringLiteral(" tasks. Add the rest again."));
    } else if (!tagsFailed) {
        const QString message = created == 1 ? QStringLiteral("Task added to ") + target
                                             : QString::number(created) + QStringLiteral(" tasks added to ")
                                                   + target;
        // However many tasks were made, "View" opens the first one.
        notice(container, viewToast(message, openRoute, QStringLiteral("/tasks/") + first->id));
    }
    // A partial run also returns a result, so the caller can tell it from none, where nothing was
    // created.
    co_return QuickAddResult{};
}

QCoro::Task<std::optional<QuickAddResult>> QuickAddCreate::createNote(
    ts::Container *container, QString title, QString description, std::optional<QString> areaId,
    std::optional<QString> projectId, QList<QString> tagIds, RouteOpener openRoute)
{
    title = title.trimmed();
    if (title.isEmpty())
        co_return std::nullopt;
    // Project and area are checked independently, so a note aimed at an archived project loses the
    // project but keeps a valid area, and the toast then names that area.
    const std::optional<QString> project = validProjectIdOrNull(*container, projectId);
    const std::optional<QString> area = validAreaIdOrNull(*container, areaId);
    const QList<QString> tags = validTagIds(*container, tagIds);
    models::CreateNoteRequest request;
    request.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    request.title = title;
    // A blank description leaves content unset instead of sending an empty string.
    if (const QString content = description.trimmed(); !content.isEmpty())
        request.content = content;
    request.areaId = area;
    request.projectId = project;
    request.isPinned = false;

    // Shown in the note lists at once; the local note when the create was queued offline.
    QCoro::Task<models::Note> creating =
        container->notifier(notes::noteMutationsProvider).createNote(std::move(request));
    // Holds a value from here on, since a failed create throws past this line; the optional
    // matches the result's field.
    const std::optional<models::Note> note = co_await std::move(creating);
    QCoro::Task<bool> tagging = assignTags(container, models::TaggableEntityType::note, note->id, tags);
    if (co_await std::move(tagging))
        notice(container, viewToast(QStringLiteral("Note added to ") + quickAddTargetName(*container, area, project),
                                    openRoute, QStringLiteral("/notes/") + note->id));
    // The note is returned even when its tags failed, because it exists either way.
    co_return QuickAddResult{note};
}

} // namespace quick_add
