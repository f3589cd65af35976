#pragma once
// The one line under a task card's title: the chips in their order (deadline, due date, repeat,
// duration, up to three tags) and the task's place unless the list already says it. What a chip
// says and how urgent it is lives here; the card painter draws it.

#include "app/features/task_lists/state/row_text.h"

#include <QList>
#include <QStringList>

namespace task_lists {

inline constexpr char32_t kCardRepeatGlyph = 0xF00F7;
inline constexpr char32_t kCardTimerGlyph = 0xF44A;
inline constexpr char32_t kCardDeadlineUrgentGlyph = 0xE072;
inline constexpr char32_t kCardDeadlineGlyph = 0xEE66;

// "45m", "1h", "1h 30m"; empty without a duration.
[[nodiscard]] QString formatDurationMinutes(const Task &task);
// The due date as the list around it needs it: none without one, none (or the time alone) in a
// list of its own day, else the relative day with the time after ", ".
[[nodiscard]] std::optional<QString> taskRowDateLabel(const TaskListContext *context, const Task &task,
                                                      const LocalDate &today);
// The recurrence summary of a recurring task; none otherwise or when it says nothing.
[[nodiscard]] std::optional<QString> taskRowRepeatLabel(const Task &task);
// Whether the list already says where the task is (its project's, its area's, the inbox).
[[nodiscard]] bool taskLocationRedundant(const TaskListContext *context, const Task &task);

enum class DueTone { overdue, today, other };
[[nodiscard]] DueTone dueDateTone(const Task &task, const LocalDate &today);

struct CardChip {
    enum class Kind { deadline, due, repeat, duration, tag };
    Kind kind = Kind::tag;
    QString text;
    char32_t icon = 0;
    models::DeadlineUrgency urgency = models::DeadlineUrgency::none; // the deadline's
    DueTone tone = DueTone::other;                                    // the due date's
    friend bool operator==(const CardChip &, const CardChip &) = default;
};

struct CardDetailLine {
    QList<CardChip> chips;
    bool showsPlace = false;
    // Neither chips nor place: the line takes no room.
    [[nodiscard]] bool isEmpty() const { return chips.isEmpty() && !showsPlace; }
};

[[nodiscard]] CardDetailLine cardDetailLine(const TaskListContext *context, const Task &task,
                                            const QStringList &tags, const LocalDate &today);

} // namespace task_lists
