#pragma once
// What a task row says in words: its spoken label and its checkbox's, the repeat rule as one
// sentence, the deadline's urgency, and the labels of the detail line under the title. A row
// leaves out what its list already says (the list's one day, its completion day, its place).

#include "app/components/overlay/state/count_phrase.h"
#include "app/models/enums/deadline_urgency.h"
#include "app/models/task.h"
#include "toolkit/time/local_date.h"

#include <QString>

#include <optional>

namespace task_lists {

using models::Task;
using toolkit::time::LocalDate;
using toolkit::time::Timestamp;

// What a list tells the rows inside it.
struct TaskListContext {
    std::optional<LocalDate> day;          // the list shows the tasks of this one day
    std::optional<LocalDate> completedDay; // the tasks were completed on this day
    std::optional<QString> projectId;
    std::optional<QString> areaId;
    bool isInbox = false;
    friend bool operator==(const TaskListContext &, const TaskListContext &) = default;
};

// "Task: Call Ann, Priority: High, Due: Tomorrow, Not completed" (and the selection state).
[[nodiscard]] QString taskSemanticsLabel(const Task &task, bool completedRow, bool selectionMode,
                                         bool selected, const LocalDate &today);
// "Not completed task, low priority. Double tap to Mark as complete."
[[nodiscard]] QString checkboxSpokenLabel(bool completed, models::TaskPriority priority);

// "1st", "2nd", "11th", "23rd".
[[nodiscard]] QString ordinalSuffix(qint64 n);
// "Daily", "Every Mon, Wed, Fri", "Monthly on the last Friday"; empty without a rule.
[[nodiscard]] QString recurrenceSummary(const Task &task);

// Past before today, approaching within three days, otherwise normal; a completed task's
// deadline is always normal; none without a deadline.
[[nodiscard]] models::DeadlineUrgency deadlineUrgency(const std::optional<Timestamp> &deadline,
                                                      bool completed, const LocalDate &today);

// The labels of the detail line.
struct DetailLabels {
    std::optional<QString> completion; // the completion time, in a list of that day
    std::optional<QString> due;
    std::optional<QString> repeat;
    // The due date lies before today on an open row: bold, after a dot, in the accent colour.
    bool overdue = false;
};

[[nodiscard]] DetailLabels detailLabels(const Task &task, const TaskListContext *context,
                                        bool completedRow, const LocalDate &today);

// Whether the line under the title takes no room at all.
[[nodiscard]] bool detailLineEmpty(const Task &task, const DetailLabels &labels, bool hasSubtasks,
                                   bool hasTags);

// "", "1 item", "3 items".
[[nodiscard]] QString itemCountLabel(qsizetype count);
using overlay::formatCount;
using overlay::formatThousands;

// The description trimmed, links as their labels, runs of white space as one space; empty
// when there is nothing left.
[[nodiscard]] QString descriptionExcerpt(const std::optional<QString> &description);

} // namespace task_lists
