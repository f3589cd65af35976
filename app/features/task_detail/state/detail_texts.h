#pragma once
// What the task's detail says in words: the schedule and deadline values with their warnings,
// the page's schedule summary and the recurrence box's lines, the progress of its subtasks and
// the request of a new subtask.

#include "app/core/repositories/task_repository.h"
#include "app/models/area.h"
#include "app/models/enums/deadline_urgency.h"
#include "app/models/project.h"
#include "app/models/task.h"
#include "app/models/task_changes.h"
#include "toolkit/state/state.h"
#include "toolkit/time/local_date.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace task_detail {

using models::Task;
using toolkit::time::LocalDate;

enum class ValueTone { normal, placeholder, accent, amber, green, muted };

struct ToneText {
    QString text;
    ValueTone tone = ValueTone::normal;
    friend bool operator==(const ToneText &, const ToneText &) = default;
};

// "Set a date"; else the due label with its time, "Overdue, " before it for an open task due
// before today (accent), green when due today.
[[nodiscard]] ToneText scheduleRowValue(const Task &task, const LocalDate &today);
// None for a completed task or one without a deadline; past, approaching (today to three days
// ahead) or normal otherwise.
[[nodiscard]] std::optional<models::DeadlineUrgency> deadlineStatus(const Task &task, const LocalDate &today);
// "Add a deadline"; else the deadline's day, with "Overdue, " when past (panel form).
[[nodiscard]] ToneText deadlineRowValue(const Task &task, const LocalDate &today, bool overduePrefix = true);
// Both days known and the due day after the deadline's.
[[nodiscard]] bool dueAfterDeadline(const Task &task);

// The panel's location row: "Inbox" without a place; the project's name (its area is not
// consulted) or the area's; "Unknown project" / "Unknown area" once the list that was searched
// has loaded; empty while it loads or failed.
struct PanelLocation {
    ToneText value;
    std::optional<QString> colorText; // the place's colour text, for its dot
    bool unknown = false;
    bool inbox = false;
    friend bool operator==(const PanelLocation &, const PanelLocation &) = default;
};
[[nodiscard]] PanelLocation panelLocation(const Task &task, const toolkit::state::AsyncValue<QList<models::Project>> &projects,
                                          const toolkit::state::AsyncValue<QList<models::AreaWithProjects>> &areas);

// "Daily", "Weekly", ... for an interval of 1, else "Every 2d", "Every 3w", "Every 2mo", "Every 5y".
[[nodiscard]] QString compactRecurrenceLabel(const models::SetRecurrenceRequest &rule);
// The page's schedule value: the due day with its time or time range, the compact rule, joined
// by " • "; "Schedule" for a task with reminders only; empty when there is nothing.
[[nodiscard]] QString taskScheduleSummary(const Task &task, const LocalDate &today);

// The lines under the recurrence box's rule: "Next: ...", the end ("Ends Mar 4", "3 occurrences
// remaining", "1 occurrence remaining", "All occurrences complete") and the counts ("4 completed
// · 1 skipped"); each empty when it has nothing to say.
struct RecurrenceBoxLines {
    QString next;
    QString end;
    QString counts;
};
[[nodiscard]] RecurrenceBoxLines recurrenceBoxLines(const Task &task, const LocalDate &today);

// A subtask of `parent`: the trimmed title, in the parent's project and area (never its section),
// with nothing else set.
[[nodiscard]] models::CreateTaskRequest createSubtaskRequest(const Task &parent, const QString &typed);

// (completed, total) of a task's subtasks: the server's counts while they hold a value, else the
// loaded lists' (every active task with the parent, and the completed ones).
extern const toolkit::state::ComputedFamily<repositories::ProjectProgress, QString> subtaskProgressProvider;

// "SUBTASKS 1/3"'s fraction, 0 without subtasks.
[[nodiscard]] double progressFraction(const repositories::ProjectProgress &progress);
// All done: at least one subtask and every one completed.
[[nodiscard]] bool allSubtasksDone(const repositories::ProjectProgress &progress);

} // namespace task_detail
