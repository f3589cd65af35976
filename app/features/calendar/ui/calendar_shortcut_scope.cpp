/*
 * Turns key presses that reach the calendar body into calendar commands. A key goes through a
 * chain of refusals, and the first that applies ends it, so the notifier runs for keys that pass
 * them all. The scope widget feeds its own key events through that chain.
 */
#include "app/features/calendar/ui/calendar_shortcut_scope.h"

#include "app/components/focus/ui/editing_text.h"
#include "app/features/calendar/state/calendar_view_state.h"

#include <QApplication>
#include <QKeyEvent>

namespace calendar {

bool handleCalendarKey(toolkit::state::Container &container, const QWidget *scope, const QKeyEvent &event)
{
    if (event.type() != QEvent::KeyPress)
        return false;
    const std::optional<CalendarShortcut> shortcut = calendarShortcutForKey(event.key());
    if (!shortcut)
        return false;
    if (event.modifiers() & (Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier))
        return false;
    if (focus::isEditingTextAt(QApplication::focusWidget()))
        return false;
    const bool arrow = *shortcut == CalendarShortcut::previousPeriod || *shortcut == CalendarShortcut::nextPeriod;
    if (arrow && QApplication::focusWidget() != scope)
        return false;
    container.notifier(calendarProvider).run(*shortcut);
    return true;
}

CalendarShortcutScope::CalendarShortcutScope(toolkit::state::Container &container, QWidget *parent)
    : QWidget(parent), m_container(container)
{
    setObjectName(QStringLiteral("Calendar shortcuts"));
    setFocusPolicy(Qt::ClickFocus);
}

void CalendarShortcutScope::keyPressEvent(QKeyEvent *event)
{
    if (handleCalendarKey(m_container, this, *event))
        event->accept();
    else
        QWidget::keyPressEvent(event);
}

void CalendarShortcutScope::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Show events come again whenever the page returns, so the flag keeps later ones from taking
    // the focus away from another widget.
    if (!m_focusedOnce) {
        m_focusedOnce = true;
        setFocus(Qt::OtherFocusReason);
    }
}

} // namespace calendar
