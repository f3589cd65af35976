#pragma once
// Every server call about tasks: one request each, the reply read into records, what the server
// returned written into the per-user entity cache.

#include "app/core/repositories/cached_list_repository.h"
#include "app/core/repositories/project_progress.h"
#include "app/core/repositories/version_page.h"
#include "app/models/gamification.h"
#include "app/models/task.h"

#include <QCoroTask>
#include <QStringList>

#include <optional>

namespace models {
struct CreateTaskRequest;
struct SetRecurrenceRequest;
struct UpdateTaskRequest;
}

namespace repositories {

struct CompleteTaskResult {
    models::Task task; // a repeating task: the series, advanced to its next occurrence
    std::optional<models::Task> completedInstance; // the occurrence split off a repeating task
    std::optional<models::XpAwardResult> award;
};

struct CompletedTasksPage {
    QList<models::Task> tasks;
    qint64 total = 0;
    bool hasMore = false;
};

inline constexpr int kCompletedPageSize = 50;

// Where a later page of the completed list starts: after this task in the list's order (newest
// completion first, then id), so that tasks completed or reopened elsewhere between two pages
// move no task into both pages or past them.
struct CompletedPageStart {
    toolkit::time::Timestamp completedAt;
    QString id;
};

class TaskRepository final : public CachedListRepository<models::Task> {
public:
    using Task = models::Task;
    using Timestamp = toolkit::time::Timestamp;

    TaskRepository(std::shared_ptr<api::HttpClient> client,
                   std::shared_ptr<storage::EntityCache> cache,
                   std::shared_ptr<core::sync::ConnectivityService> connectivity);

    // GET "/tasks" with status active, cached as kind "task".
    [[nodiscard]] const std::shared_ptr<storage::CacheFirstResource<Task>> &activeTasks()
    {
        return listSource();
    }

    QCoro::Task<CompletedTasksPage>
    getCompletedTasks(std::optional<Timestamp> completedBefore, qint64 offset,
                      std::optional<CompletedPageStart> after = std::nullopt) const;
    QCoro::Task<Task> getTask(QString id) const;
    QCoro::Task<Task> createTask(models::CreateTaskRequest request) const;
    QCoro::Task<Task> updateTask(QString id, models::UpdateTaskRequest request) const;
    QCoro::Task<> deleteTask(QString id) const;
    QCoro::Task<CompleteTaskResult> completeTask(QString id, std::optional<Timestamp> dueDate) const;
    QCoro::Task<Task> uncompleteTask(QString id) const;
    QCoro::Task<Task> unAdvanceTask(QString id) const;
    QCoro::Task<Task> skipOccurrence(QString id) const;
    // A move sends "project_id" (none for the inbox); a plain reorder sends only the ids.
    QCoro::Task<> reorderTasks(QStringList taskIds,
                               std::optional<std::optional<QString>> moveToProject) const;
    QCoro::Task<Task> setRecurrence(QString id, models::SetRecurrenceRequest request) const;
    QCoro::Task<Task> clearRecurrence(QString id) const;
    // GET "/tasks/<id>/versions": one page from `offset`, the server's order (newest first).
    QCoro::Task<VersionPage> getTaskVersions(QString id, qint64 offset = 0) const;
    // GET "/tasks/<id>/versions/<version id>", the version record's own id.
    QCoro::Task<models::TaskVersionDetail> getTaskVersion(QString id, QString versionId) const;
    QCoro::Task<Task> restoreTaskVersion(QString id, QString versionId) const;
    // GET "/tasks/count?parent_id=<id>": the finished and all subtasks of one task.
    QCoro::Task<ProjectProgress> subtaskCounts(QString parentId) const;
    // GET "/tasks/count?project_id=<id>": the finished and all top-level tasks of one project.
    QCoro::Task<ProjectProgress> projectCounts(QString projectId) const;
    // GET "/tasks/counts/projects": each project's finished and total top-level tasks; a later
    // row for the same project replaces an earlier one.
    QCoro::Task<ProjectProgressMap> projectTaskCounts() const;

    // The active list's cache holds open tasks only: a completed one leaves it, so that a
    // restart does not show it as open again.
    QCoro::Task<> cacheTask(Task task) const;
    QCoro::Task<> uncacheTask(QString id) const;

private:
    storage::ServerCall m_call;
};

// The POST body of a create and the PUT body of an update (timed due dates in the user's zone).
[[nodiscard]] Json createTaskBody(const models::CreateTaskRequest &request);
[[nodiscard]] Json updateTaskBody(const models::UpdateTaskRequest &request);

} // namespace repositories
