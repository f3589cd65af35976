/*
 * Answers whether the keyboard focus lies in something typed into, and whether that place has
 * claimed a key, by walking from the focus widget up through its parents. Marks and claims are
 * dynamic properties on the views themselves, so there is no separate list to keep in step and
 * they vanish with the view.
 */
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
constexpr const char *kClaimedKeysProperty = "varnosetClaimedKeys";

// The mark can only add: a view marked false still counts when it is an editable Qt text widget.
// Read-only ones do not count.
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
    // parentWidget() also steps out of a child window, so a popup parented to a marked editor
    // counts as inside it. No focus widget means no steps and false.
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

// Replaces the view's earlier claims rather than adding to them; an empty list drops them.
void claimKeys(QWidget *view, const QList<QKeyCombination> &keys)
{
    if (!view)
        return;
    QVariantList combined;
    combined.reserve(keys.size());
    for (const QKeyCombination key : keys)
        combined << key.toCombined();
    view->setProperty(kClaimedKeysProperty, combined);
}

bool claimsKey(const QWidget *focusWidget, QKeyCombination key)
{
    // Ctrl with 5 on the number pad arrives with KeypadModifier and must match a claim on Ctrl+5.
    // Only the key asked about is stripped, so claims have to be made without that modifier.
    const int wanted = QKeyCombination(key.keyboardModifiers() & ~Qt::KeypadModifier, key.key()).toCombined();
    for (const QWidget *w = focusWidget; w; w = w->parentWidget()) {
        const QVariant claimed = w->property(kClaimedKeysProperty);
        if (claimed.isValid() && claimed.toList().contains(wanted))
            return true;
    }
    return false;
}

} // namespace focus
