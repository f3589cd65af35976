#pragma once
// The signed-in user's tasks for every screen: the active list, the completed list with its
// paging, one task by id, the detail with its body, subtasks, recent completions, and the
// bodies this client wrote. Every change publishes a new list; published lists are never edited.

#include "app/core/edits/list_notifier.h"
#include "app/core/edits/optimistic_edit.h"
#include "app/core/repositories/task_repository.h"
#include "app/models/task.h"
#include "toolkit/async/lifetime.h"
#include "toolkit/state/state.h"
#include "toolkit/time/clock.h"
#include "toolkit/time/local_date.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <map>
#include <memory>
#include <optional>

namespace tasks {

using models::Task;
using toolkit::time::LocalDate;
using toolkit::time::Timestamp;

inline constexpr std::chrono::seconds kActiveRefreshInterval{30};
inline constexpr std::chrono::milliseconds kRecentlyCompletedFor{1500};
inline constexpr int kMaxPagesPerLoad = 20;

// The active (not completed) tasks, in no fixed order; views sort them.
class TasksNotifier final : public edits::ListNotifier<Task> {
public:
    // Publishes the list when it differs record by record; always stamps the refresh time.
    void replaceIfChanged(QList<Task> list);
    // At most once per 30 seconds and never twice at once; failures are logged, not thrown.
    QCoro::Task<> refresh();
    // Without the 30-second limit; false while another refresh runs or when it failed.
    QCoro::Task<bool> refreshSilently();

    void append(Task task);
    void upsert(Task task);
    void replaceTask(Task task);
    void remove(const QString &id);
    void replaceAll(QList<Task> list);

    // The loaded list; empty while not loaded. Inside a batch, the list with the batch's
    // changes.
    [[nodiscard]] QList<Task> current() const;

    // While a batch is open the changes above collect and are published once when the last one
    // closes (TaskListBatch).
    void beginBatch();
    void endBatch();

protected:
    QCoro::Task<QList<Task>> build() override;

private:
    // Fetches through the active-task source; true when the server answered.
    QCoro::Task<bool> fetchFresh();
    template<typename F>
    void edit(F change);

    std::optional<std::int64_t> m_lastRefreshMicros;
    bool m_refreshing = false;
    int m_batchDepth = 0;
    std::optional<QList<Task>> m_batch;
};

// Completed tasks, newest completion first, loaded page by page.
class CompletedTasksNotifier final : public toolkit::state::AsyncNotifier<QList<Task>> {
public:
    // The first page (fromStart: the list starts over) or the page after the last one loaded;
    // gives a copy of the loaded list.
    QCoro::Task<QList<Task>> loadPage(bool fromStart);
    // Pages until one more task of a complete day has come in (at most 20 pages).
    QCoro::Task<QList<Task>> loadUntilEnough(bool fromStart);
    QCoro::Task<> loadMore();
    QCoro::Task<bool> refreshSilently();

    void insert(Task task);
    void remove(const QString &id);
    void replaceTask(Task task);
    // Limits the list to tasks completed up to the end of that day in the user's zone.
    QCoro::Task<> jumpToDay(LocalDate day);
    QCoro::Task<> clearDay();

    void beginBatch() { ++m_batchDepth; }
    void endBatch();

    [[nodiscard]] const QList<Task> &loaded() const { return m_loaded; }
    [[nodiscard]] qint64 total() const { return m_total; }
    [[nodiscard]] bool hasMore() const { return m_hasMore; }
    [[nodiscard]] bool isLoadingMore() const { return m_loadingMore; }
    [[nodiscard]] std::optional<Timestamp> completedBefore() const { return m_completedBefore; }
    // Tasks of calendar days that are surely whole (the earliest loaded day may go on).
    [[nodiscard]] qsizetype completeDayCount() const;

protected:
    QCoro::Task<QList<Task>> build() override;

private:
    QCoro::Task<> reload();
    void publish();

    int m_batchDepth = 0;
    bool m_batchChanged = false;
    QList<Task> m_loaded;
    // Renewed by each load from the start: the pages of a load it overtook are of a list that
    // is gone, and appending them would list their tasks twice.
    toolkit::async::Lifetime m_pages;
    qint64 m_total = 0;
    bool m_hasMore = true;
    bool m_loadingMore = false;
    std::optional<Timestamp> m_completedBefore;
    // The last task of the last page the server sent: the next page starts after it.
    std::optional<repositories::CompletedPageStart> m_nextPageStart;
};

// Ids completed in the last 1.5 seconds.
class RecentlyCompletedIds final : public toolkit::state::Notifier<QSet<QString>> {
public:
    // False when the id is already marked; otherwise marks it for 1.5 seconds.
    bool markRecentlyCompleted(const QString &id);

    // While a batch is open the marks collect; they are published once when the last one
    // closes and are held for 1.5 seconds from then, all under one timer.
    void beginBatch() { ++m_batchDepth; }
    void endBatch();

protected:
    QSet<QString> build() override;

private:
    // Forgets the ids marked together under that timer.
    void forget(std::uint64_t group);

    int m_batchDepth = 0;
    std::optional<QSet<QString>> m_batch;
    QStringList m_batchIds;
    std::uint64_t m_nextGroup = 1;
    struct Group {
        QStringList ids;
        std::unique_ptr<toolkit::time::Timer> timer;
    };
    std::map<std::uint64_t, Group> m_groups;
};

// Keeps the active and (when it exists) the completed list and the recent completions from
// publishing until it goes, and holds the writes' calls until after that (CallHold): the
// hundreds of optimistic changes a bulk action makes at once cost one copy of each list instead
// of one apiece, and are shown before any of its requests is started.
class TaskListBatch final {
public:
    explicit TaskListBatch(toolkit::state::Container &container);
    ~TaskListBatch();
    TaskListBatch(const TaskListBatch &) = delete;
    TaskListBatch &operator=(const TaskListBatch &) = delete;

private:
    edits::CallHold m_calls; // released last, after the lists published
    TasksNotifier *m_active = nullptr;
    CompletedTasksNotifier *m_completed = nullptr;
    RecentlyCompletedIds *m_recent = nullptr;
};

struct WrittenTaskBody {
    qint64 version = 1;
    std::optional<QString> description;
    std::optional<QString> descriptionDelta;
    friend bool operator==(const WrittenTaskBody &, const WrittenTaskBody &) = default;
};

// Bodies of tasks this client wrote or hydrated, so the detail can show one the list lacks.
class WrittenTaskBodies final : public toolkit::state::Notifier<QHash<QString, WrittenTaskBody>> {
public:
    void recordTaskBody(const Task &task);

protected:
    QHash<QString, WrittenTaskBody> build() override { return {}; }
};

extern const toolkit::state::AsyncNotifierUnit<TasksNotifier> tasksProvider;
extern const toolkit::state::AsyncNotifierUnit<CompletedTasksNotifier> completedTasksProvider;
extern const toolkit::state::ComputedFamily<std::optional<Task>, QString> taskByIdProvider;
extern const toolkit::state::AsyncFamily<std::optional<Task>, QString> taskDetailByIdProvider;
extern const toolkit::state::ComputedFamily<bool, QString> hasSubtasksProvider;
extern const toolkit::state::NotifierUnit<RecentlyCompletedIds> recentlyCompletedIdsProvider;
extern const toolkit::state::NotifierUnit<WrittenTaskBodies> writtenTaskBodiesProvider;

// The list a unit holds now; empty while it has no value.
[[nodiscard]] QList<Task> tasksOf(const toolkit::state::AsyncValue<QList<Task>> &value);
[[nodiscard]] std::optional<Task> firstWithId(const QList<Task> &list, const QString &id);

} // namespace tasks
