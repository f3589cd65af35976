#pragma once
// The modifier clicks of a list in multi-selection: a press counts only with the primary button,
// only while no text field is being edited, and only with control, meta or shift held; the click
// then extends the selection when shift is among the held keys and toggles the item otherwise.

#include <QtCore/qnamespace.h>

#include <optional>

namespace selection {

enum class SelectionClick { extend, toggle };

// The held modifiers the click handler gets, or none when the press is not a selection click.
[[nodiscard]] std::optional<Qt::KeyboardModifiers> acceptModifierPress(Qt::MouseButton button,
                                                                       bool editingText,
                                                                       Qt::KeyboardModifiers held);

[[nodiscard]] SelectionClick selectionClickFor(Qt::KeyboardModifiers held);

} // namespace selection
