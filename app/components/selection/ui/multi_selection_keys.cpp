/*
 * Turns Escape and modified mouse clicks into selection actions through one event filter on a list
 * and its click area. A press that qualifies is swallowed and its modifiers are kept; the next
 * release uses them up and reports the click in list coordinates. Other events pass on to the
 * widgets.
 */
#include "app/components/selection/ui/multi_selection_keys.h"

#include "app/components/focus/ui/editing_text.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>

namespace selection {

MultiSelectionKeys::MultiSelectionKeys(QWidget *list, QWidget *clickArea, EditingText editingText)
    : QObject(list), m_list(list), m_clickArea(clickArea ? clickArea : list),
      m_editingText(editingText ? std::move(editingText) : EditingText(&focus::isEditingText))
{
    list->installEventFilter(this);
    if (m_clickArea != m_list)
        m_clickArea->installEventFilter(this);
}

bool MultiSelectionKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_Escape || !m_exit)
            return false;
        // A copy: the action may end selection mode and clear itself.
        const std::function<void()> exit = m_exit;
        exit();
        return true;
    }
    if (watched != m_clickArea)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // The keyboard as it is now, not as the event says: the held keys of the press.
        m_pressed = acceptModifierPress(mouse->button(), m_editingText(),
                                        QGuiApplication::queryKeyboardModifiers());
        // True keeps the press from the row. A press that does not qualify has just emptied
        // m_pressed, so its release passes on too.
        return m_pressed.has_value();
    }
    case QEvent::MouseButtonRelease: {
        if (!m_pressed)
            return false;
        const Qt::KeyboardModifiers held = *m_pressed;
        m_pressed.reset();
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // A release outside the area gives no click but is still swallowed, as its press was.
        // mapTo needs the click area to be the list or a descendant of it.
        if (m_click && m_clickArea->rect().contains(mouse->position().toPoint()))
            m_click(m_clickArea->mapTo(m_list, mouse->position().toPoint()), held);
        return true;
    }
    default:
        return false;
    }
}

} // namespace selection
