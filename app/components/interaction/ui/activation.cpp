/*
 * Gives tap targets shared rules for activation keys, the cursor and the end of a press when the
 * target is disabled.
 */
#include "app/components/interaction/ui/activation.h"

#include <QKeyEvent>
#include <QWidget>

namespace interaction {

bool isActivationKey(const QKeyEvent &event)
{
    if (event.isAutoRepeat())
        return false;
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: // numpad Enter
    case Qt::Key_Space:
        return true;
    default:
        return false;
    }
}

bool isActivationShortcut(const QKeyEvent &event)
{
    // Numpad Enter carries the keypad modifier, which would otherwise make it fail the test for no
    // modifiers.
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    return modifiers == Qt::NoModifier
           && (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter || event.key() == Qt::Key_Space);
}

void updateTapCursor(QWidget &target, bool tappable)
{
    if (tappable && target.isEnabled())
        target.setCursor(Qt::PointingHandCursor);
    else
        target.unsetCursor();
}

void followEnabledChange(QWidget &target, const QEvent &event, bool tappable, const std::function<void()> &release)
{
    if (event.type() != QEvent::EnabledChange)
        return;
    updateTapCursor(target, tappable);
    // The release callback runs only on becoming disabled; being enabled again just updates the
    // cursor.
    if (!target.isEnabled())
        release();
}

} // namespace interaction
