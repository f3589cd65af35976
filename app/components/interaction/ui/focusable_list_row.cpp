#include "app/components/interaction/ui/focusable_list_row.h"

#include "app/components/lifecycle/ui/after_frame.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPointer>

namespace interaction {

FocusableListRow::FocusableListRow(QWidget *child, QWidget *parent) : Pressable(child, parent)
{
    setObjectName(QStringLiteral("FocusableListRow"));
}

void FocusableListRow::setOnActivate(std::function<void()> onActivate)
{
    m_onActivate = std::move(onActivate);
    // Enter and a click go through the pressable's tap.
    if (m_onActivate)
        setOnTap([this] { activateRow(); });
    else
        setOnTap({});
}

bool FocusableListRow::activateRow()
{
    if (!m_onActivate)
        return false;
    // The callback may rebuild the list and delete this row.
    auto onActivate = m_onActivate;
    onActivate();
    return true;
}

QWidget *FocusableListRow::focusSuccessor() const
{
    QWidget *top = window();
    const auto candidate = [this, top](QWidget *w) {
        return !isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(top);
    };
    // The window's focus chain starts at the window: after the row runs on to it, before the
    // row runs back to it.
    QList<QWidget *> ordered;
    for (QWidget *w = nextInFocusChain(); w && w != top && w != this; w = w->nextInFocusChain())
        if (candidate(w))
            ordered.append(w);
    for (QWidget *w = previousInFocusChain(); w && w != top && w != this; w = w->previousInFocusChain())
        if (candidate(w))
            ordered.append(w);
    for (QWidget *w : std::as_const(ordered))
        if (qobject_cast<FocusableListRow *>(w))
            return w;
    return ordered.isEmpty() ? nullptr : ordered.first();
}

void FocusableListRow::runRemoving(const std::function<void()> &onRemove)
{
    const bool held = hasFocus() || isAncestorOf(QApplication::focusWidget());
    const QPointer<QWidget> successor = focusSuccessor();
    if (onRemove)
        onRemove();
    if (held && successor)
        successor->setFocus(Qt::OtherFocusReason);
}

void FocusableListRow::move(int direction)
{
    auto callback = direction < 0 ? m_onPrevious : m_onNext;
    if (callback)
        callback();
}

void FocusableListRow::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (event->modifiers() & ~Qt::KeypadModifier)
            break;
        event->accept();
        move(event->key() == Qt::Key_Up ? -1 : 1);
        return;
    case Qt::Key_Space:
        // A row activates on Enter only; Space stays with whatever scrolls the list.
        QWidget::keyPressEvent(event);
        return;
    default:
        break;
    }
    Pressable::keyPressEvent(event);
}

void FocusableListRow::contextMenuEvent(QContextMenuEvent *event)
{
    // The row's own child handles the pointer's menu; this is the context-menu key's.
    if (!m_onContextMenu || event->reason() != QContextMenuEvent::Keyboard) {
        Pressable::contextMenuEvent(event);
        return;
    }
    event->accept();
    // The key has no pointer: the menu opens below the row's start.
    const QPoint at = mapToGlobal(rect().bottomLeft());
    auto onContextMenu = m_onContextMenu;
    onContextMenu(at);
}

void FocusableListRow::focusInEvent(QFocusEvent *event)
{
    Pressable::focusInEvent(event);
    setFocused(true);
}

void FocusableListRow::focusOutEvent(QFocusEvent *event)
{
    Pressable::focusOutEvent(event);
    setFocused(false);
}

void FocusableListRow::setCurrent(bool current)
{
    const bool turnedOn = current && !m_current;
    m_current = current;
    if (!turnedOn)
        return;
    QWidget *focused = QApplication::focusWidget();
    if (!focused || (focused != this && !isAncestorOf(focused)))
        return;
    lifecycle::afterFrame(this, [this] {
        if (isVisible() && window()->isVisible())
            setFocus(Qt::OtherFocusReason);
    });
}

void FocusableListRow::setFocused(bool focused)
{
    if (focused == m_focused)
        return;
    m_focused = focused;
    update();
    emit focusedChanged(focused);
}

} // namespace interaction
