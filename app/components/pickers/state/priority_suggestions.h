#pragma once
// The rows of the quick-add title's "!" list and which one a typed query highlights.

#include "app/models/enums/task_priority.h"

#include <QList>
#include <QString>

namespace pickers {

struct PrioritySuggestion {
    models::TaskPriority priority;
    QString label;  // "High", "Medium", "Low"
    QChar letter;   // the "!h", "!m", "!l" hint's letter
};

// High, medium, low; "none" is never offered.
[[nodiscard]] const QList<PrioritySuggestion> &prioritySuggestions();

// An empty query keeps `current`; otherwise the first row whose lower-cased label starts with
// the lower-cased query, or whose letter equals it; `current` when none does.
[[nodiscard]] int priorityHighlightFor(const QString &query, int current);

} // namespace pickers
