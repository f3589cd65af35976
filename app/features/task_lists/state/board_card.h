#pragma once
// What a board card offers beyond a row: its own menu (Complete or Reopen, Open, Priority, and
// the sections of the task's project to move it to), and the label and hint it is announced by.
// The task views' day columns and the project board share them.

#include "app/models/section.h"
#include "app/models/task.h"
#include "toolkit/time/local_date.h"

#include <QList>
#include <QString>

#include <optional>

namespace task_lists {

struct CardMenuEntry {
    QString key;
    char32_t icon = 0;
    QString label;
    bool enabled = true;
    bool muted = false;         // drawn in the first muted colour
    bool dividerBefore = false; // an 8 px divider above it
    friend bool operator==(const CardMenuEntry &, const CardMenuEntry &) = default;
};

inline const QString kMoveUnsectioned = QStringLiteral("move_unsectioned");
inline const QString kMovePrefix = QStringLiteral("move_");

// The card menu for a task in the column of `columnSection` (none: the column of tasks without
// a section); `sections` are those of the task's project, in their order.
[[nodiscard]] QList<CardMenuEntry> boardCardMenuEntries(const models::Task &task,
                                                        const std::optional<QString> &columnSection,
                                                        const QList<models::Section> &sections);
// The section a picked "move_" key names: none for "move_unsectioned"; not a move otherwise.
[[nodiscard]] std::optional<std::optional<QString>> sectionOfMoveKey(const QString &key);

// "Call Ann, high priority, due Tomorrow".
[[nodiscard]] QString boardCardSpokenLabel(const models::Task &task, const toolkit::time::LocalDate &today);
// "Enter opens, Space completes, menu key moves to a section", or "Enter opens, Space reopens".
[[nodiscard]] QString boardCardHint(const models::Task &task);

} // namespace task_lists
