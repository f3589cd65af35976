#pragma once
// Where tasks live and in which order: moves into a project, the inbox, an area or a section,
// reorders after a drag, and the handling of a finished drop. Every operation shows its result
// in the active list at once and undoes it when the server refuses.

#include "app/models/task.h"
#include "app/models/view_state_values.h"
#include "toolkit/json/json.h"
#include "toolkit/state/state.h"
#include "toolkit/time/local_date.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <exception>
#include <memory>
#include <optional>
#include <variant>

namespace models {
struct UpdateTaskRequest;
}

namespace feedback {
class ToastNotifier;
}

namespace repositories {
class TaskRepository;
}

namespace tasks {

class TasksNotifier;
using models::Task;
using toolkit::time::LocalDate;
using toolkit::time::Timestamp;

// The target project of a move; the empty text is the inbox. No placement only reorders.
using Placement = std::optional<QString>;

// What a finished drag asks for.
struct TaskDropOutcome {
    struct DateChange {
        LocalDate day;
    };
    struct Move {
        models::DropTarget target;
    };
    struct MoveAtPosition {
        models::DropTarget target;
        qsizetype index = 0;
    };
    struct Reorder {
        qsizetype index = 0;
    };
    std::variant<DateChange, Move, MoveAtPosition, Reorder> kind;
};

// Spread: 0, 1000, 2000, ...; otherwise the list's own values made strictly increasing.
[[nodiscard]] QList<qint64> spreadSortOrders(const QList<qint64> &orders, bool spread);
// Sorted, then each value at least one more than the one before: 5, 3, 3 gives 3, 4, 5.
[[nodiscard]] QList<qint64> makeIncreasing(QList<qint64> orders);
// The open tasks already in the target (project, or the inbox for none) by sort order, then
// the moved tasks by their current sort order: moved tasks land at the end.
[[nodiscard]] QList<Task> targetListOrder(const QList<Task> &moved,
                                          const std::optional<QString> &projectId,
                                          const QList<Task> &active);
// The placement of a move on a cached task record.
void applyPlacementToJson(toolkit::json::Json &record, bool clearSection,
                          const Placement &placement);
// The list with the task moved to the index; none when the task is absent or stays put.
[[nodiscard]] std::optional<QList<Task>> moveTaskToIndex(const Task &task, qsizetype index,
                                                         const QList<Task> &list);
// The day at the task's local time of day when it has one, else the day's local midnight.
[[nodiscard]] Timestamp dueDateOnDay(const Task &task, const LocalDate &day);
// The update that moves a task to a day and keeps its own has-due-time flag.
[[nodiscard]] models::UpdateTaskRequest dueOnDayRequest(const Task &task, const LocalDate &day);
// Why a task moved past its deadline still shows where it does; none when nothing to say.
[[nodiscard]] std::optional<QString> deadlineNotice(const Task &task,
                                                    const std::optional<LocalDate> &newDay,
                                                    const LocalDate &today);
void showDeadlineNotice(feedback::ToastNotifier &toasts, const Task &task,
                        const std::optional<LocalDate> &newDay);

class TaskOrganization final : public toolkit::state::Notifier<toolkit::state::Nothing> {
public:
    // None is the inbox. The moved tasks go to the end of the target, renumbered with it.
    QCoro::Task<> moveTasksToProject(QList<Task> tasks, std::optional<QString> projectId);
    // Gives the ordered tasks new sort orders and, with a placement, moves them there; one
    // reorder call to the server.
    QCoro::Task<> applyMoves(QList<Task> ordered, Placement placement = std::nullopt);
    QCoro::Task<> moveToArea(Task task, QString areaId);
    // The server's task, the local copy when queued offline, or none. The section must belong
    // to the task's project; a section of another project goes through a drop target.
    QCoro::Task<std::optional<Task>> moveToSection(Task task, std::optional<QString> sectionId);
    QCoro::Task<> reorderWithinList(Task task, qsizetype index, QList<Task> list);
    QCoro::Task<> applyTaskDrop(TaskDropOutcome outcome, Task task, QList<Task> targetList);
    // The task on the day (its clock time kept), then the deadline notice: a drop on a day, and
    // the menu's Today and Tomorrow.
    QCoro::Task<> scheduleOnDay(Task task, LocalDate day);
    // Reorders every list whose sort orders do not strictly increase; all lists are tried and
    // the first failure is given back.
    QCoro::Task<std::optional<std::exception_ptr>> repairSortOrders(QList<QList<Task>> lists);

protected:
    toolkit::state::Nothing build() override { return {}; }

private:
    [[nodiscard]] TasksNotifier &active() const;
    [[nodiscard]] std::shared_ptr<repositories::TaskRepository> repository() const;

    QCoro::Task<> moveTaskToTarget(Task task, models::DropTarget target);
    // A section of another project: the move into the project first, then the section with
    // the moved copy, so the second write carries the version the first one produced.
    QCoro::Task<> moveIntoOtherProjectSection(Task task, QString projectId,
                                              std::optional<QString> sectionId);
    QCoro::Task<> dropIntoSectionAt(Task task, qsizetype index, QList<Task> targetList,
                                    std::optional<QString> sectionId);
    // One optimistic update of a single task's place.
    QCoro::Task<std::optional<Task>> updatePlace(Task before, Task local,
                                                 models::UpdateTaskRequest request);
};

extern const toolkit::state::NotifierUnit<TaskOrganization> taskOrganizationProvider;

} // namespace tasks
