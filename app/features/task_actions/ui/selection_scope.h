#pragma once
// The marker a task or note list puts on itself so that anything inside it (a row's menu, a
// dialog opened from a row) finds the list's key and its ids in display order.

#include <QWidget>

#include <functional>
#include <optional>

namespace tasks {
struct SelectionScope;
}

namespace task_actions {

using ScopeSource = std::function<tasks::SelectionScope()>;

// Marks `list` (replacing an earlier mark); the source is asked each time, so the ids follow the
// list's current order.
void setSelectionScope(QWidget *list, ScopeSource source);
void clearSelectionScope(QWidget *list);
// The nearest mark at or above the widget; none outside any list that selects.
[[nodiscard]] std::optional<tasks::SelectionScope> selectionScopeOf(const QWidget *widget);

} // namespace task_actions
