#include "app/components/focus/ui/editing_text.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace focus {
namespace {

constexpr const char *kTextEditorProperty = "varnosetTextEditor";

bool isEditableTextView(const QWidget *widget)
{
    if (widget->property(kTextEditorProperty).toBool())
        return true;
    if (const auto *line = qobject_cast<const QLineEdit *>(widget))
        return !line->isReadOnly();
    if (const auto *text = qobject_cast<const QTextEdit *>(widget))
        return !text->isReadOnly();
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(widget))
        return !plain->isReadOnly();
    if (const auto *spin = qobject_cast<const QAbstractSpinBox *>(widget))
        return !spin->isReadOnly();
    if (const auto *combo = qobject_cast<const QComboBox *>(widget))
        return combo->isEditable();
    return false;
}

} // namespace

bool isEditingTextAt(const QWidget *focusWidget)
{
    for (const QWidget *w = focusWidget; w; w = w->parentWidget()) {
        if (isEditableTextView(w))
            return true;
    }
    return false;
}

bool isEditingText() { return isEditingTextAt(QApplication::focusWidget()); }

void markAsTextEditor(QWidget *view, bool editor)
{
    if (view)
        view->setProperty(kTextEditorProperty, editor);
}

} // namespace focus
