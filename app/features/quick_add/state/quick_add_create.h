#pragma once
// Turning a submitted capture bar into items on the server: one task, one more per further day
// of a title that names several (one after the other), or one note; each with its tags; then one
// notice saying where they went. Log lines begin with "QuickAddCreate: ".

#include "app/features/quick_add/core/task_request_build.h"
#include "app/models/enums/taggable_entity_type.h"
#include "app/models/note.h"
#include "app/models/task_changes.h"
#include "toolkit/state/state.h"

#include <QCoroTask>

#include <functional>

namespace quick_add {

// What a successful submit gives back: the created note on the note path, nothing more on the
// task path.
struct QuickAddResult {
    std::optional<models::Note> note;
};

// Opens a route ("/tasks/<id>", "/notes/<id>") for a notice's "View".
using RouteOpener = std::function<void(const QString &path)>;

// The reference checks against the lists the window holds: a project must exist and not be
// archived, an area exist, a section belong to the checked project, a goal be active, tags exist.
// A list without a value yet lets the ids pass.
[[nodiscard]] std::optional<QString> validProjectIdOrNull(toolkit::state::Container &container,
                                                          const std::optional<QString> &projectId);
[[nodiscard]] std::optional<QString> validAreaIdOrNull(toolkit::state::Container &container,
                                                       const std::optional<QString> &areaId);
[[nodiscard]] std::optional<QString> validSectionIdOrNull(toolkit::state::Container &container,
                                                          const std::optional<QString> &sectionId,
                                                          const std::optional<QString> &projectId);
[[nodiscard]] std::optional<QString> validGoalIdOrNull(toolkit::state::Container &container,
                                                       const std::optional<QString> &goalId);
[[nodiscard]] QList<QString> validTagIds(toolkit::state::Container &container, const QList<QString> &ids);
[[nodiscard]] ReferenceChecks referenceChecks(toolkit::state::Container &container);

// The project's name, else the area's, else "Inbox".
[[nodiscard]] QString quickAddTargetName(toolkit::state::Container &container,
                                         const std::optional<QString> &areaId,
                                         const std::optional<QString> &projectId);

// The user's zone for the request build.
[[nodiscard]] ZonedTime userZonedTime();

class QuickAddCreate final {
public:
    // None when nothing was created; a failure of the first task is thrown.
    static QCoro::Task<std::optional<QuickAddResult>> createTasks(toolkit::state::Container *container,
                                                                  TaskValues values,
                                                                  RouteOpener openRoute);
    static QCoro::Task<std::optional<QuickAddResult>> createNote(toolkit::state::Container *container,
                                                                 QString title, QString description,
                                                                 std::optional<QString> areaId,
                                                                 std::optional<QString> projectId,
                                                                 QList<QString> tagIds,
                                                                 RouteOpener openRoute);
    // `tagsFailed`, when given, turns true when the tags could not be saved.
    static QCoro::Task<std::optional<models::Task>> createTask(toolkit::state::Container *container,
                                                               models::CreateTaskRequest request,
                                                               QList<QString> tagIds,
                                                               bool *tagsFailed = nullptr);
    // The number created, in order, stopping at the first failure.
    static QCoro::Task<int> createExtraTasks(toolkit::state::Container *container,
                                             QList<models::CreateTaskRequest> requests,
                                             QList<QString> tagIds, bool *tagsFailed = nullptr);
    // Never fails: a failure is logged and offered again with "Retry"; false then.
    static QCoro::Task<bool> assignTags(toolkit::state::Container *container,
                                        models::TaggableEntityType kind, QString id, QList<QString> tagIds);
};

} // namespace quick_add
