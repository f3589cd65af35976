#pragma once
// The calendar body's own focus widget: it takes the keys that bubble up from the body and runs
// the calendar's shortcuts on them by the screen's rules. Tab passes it by.

#include <QWidget>

class QKeyEvent;

namespace toolkit::state {
class Container;
}

namespace calendar {

// Whether the event ran a shortcut: presses and repeats only, no modifier held, not while a text
// field is edited, and the arrows only while `scope` itself has the focus.
bool handleCalendarKey(toolkit::state::Container &container, const QWidget *scope, const QKeyEvent &event);

class CalendarShortcutScope final : public QWidget {
public:
    explicit CalendarShortcutScope(toolkit::state::Container &container, QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    toolkit::state::Container &m_container;
    bool m_focusedOnce = false;
};

} // namespace calendar
