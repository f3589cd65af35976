#include "app/components/lifecycle/ui/mirrored_text.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>

namespace lifecycle {

namespace {

template<typename Input>
bool mirror(Input &input, const std::optional<QString> &old, const std::optional<QString> &next,
            bool editing)
{
    // Compared against the old record, not the input's text: text the user typed and left
    // stays until the record itself changes.
    if (old == next)
        return false;
    if (editing || holdsFocus(input))
        return false;
    setTextFromCode(input, next.value_or(QString()));
    return true;
}

} // namespace

bool holdsFocus(const QWidget &input)
{
    const QWidget *window = input.window();
    const QWidget *focused = window ? window->focusWidget() : nullptr;
    return focused && (focused == &input || input.isAncestorOf(focused));
}

void setTextFromCode(QLineEdit &input, const QString &text)
{
    input.setText(text); // replaces text and selection, cursor at the end
}

void setTextFromCode(QPlainTextEdit &input, const QString &text)
{
    input.setPlainText(text);
    input.moveCursor(QTextCursor::End);
}

bool mirrorRecordText(QLineEdit &input, const std::optional<QString> &old,
                      const std::optional<QString> &next, bool editing)
{
    return mirror(input, old, next, editing);
}

bool mirrorRecordText(QPlainTextEdit &input, const std::optional<QString> &old,
                      const std::optional<QString> &next, bool editing)
{
    return mirror(input, old, next, editing);
}

} // namespace lifecycle
