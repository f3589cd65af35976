/*
 * Watches the view's resize and show events and, after the frame, writes its width to
 * windowWidthProvider; m_pending folds a burst of events into one write.
 */
#include "app/features/panels/ui/window_width_reporter.h"

#include "app/components/lifecycle/ui/after_frame.h"
#include "app/features/panels/state/panel_units.h"

#include <QEvent>

namespace panels {

WindowWidthReporter::WindowWidthReporter(toolkit::state::Container &container, QWidget *view)
    : QObject(view), m_container(container), m_view(view)
{
    view->installEventFilter(this);
    if (view->isVisible())
        report();
}

bool WindowWidthReporter::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view && (event->type() == QEvent::Resize || event->type() == QEvent::Show) && !m_pending) {
        m_pending = true;
        lifecycle::afterFrame(this, [this] {
            // Cleared before the write, so a resize that report() sets off can schedule another.
            m_pending = false;
            report();
        });
    }
    // Only watches: the view still gets the event.
    return false;
}

void WindowWidthReporter::report()
{
    if (m_view)
        m_container.notifier(windowWidthProvider).set(double(m_view->width()));
}

} // namespace panels
