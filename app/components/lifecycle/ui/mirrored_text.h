#pragma once
// Mirroring a record's text field into a text input. The input takes the new value only when
// the field changed between the old and the new record, and never while the user is editing it,
// so an update arriving mid-typing does not overwrite what is being typed.

#include <QString>

#include <optional>

class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace lifecycle {

// Whether the input holds the focus within its window. The window being inactive (the user
// looked at another window mid-typing) still counts as editing.
[[nodiscard]] bool holdsFocus(const QWidget &input);

// Replaces the whole value from code: the new text, no selection, cursor at the end.
void setTextFromCode(QLineEdit &input, const QString &text);
void setTextFromCode(QPlainTextEdit &input, const QString &text);

// Writes `next` (none: the empty text) into the input when it differs from `old` and the user is
// not editing: the input does not hold the focus and `editing` is off. Returns whether it wrote.
bool mirrorRecordText(QLineEdit &input, const std::optional<QString> &old,
                      const std::optional<QString> &next, bool editing = false);
bool mirrorRecordText(QPlainTextEdit &input, const std::optional<QString> &old,
                      const std::optional<QString> &next, bool editing = false);

} // namespace lifecycle
