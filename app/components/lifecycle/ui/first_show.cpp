/*
 * Runs work at once for a visible view, or else parks it in an event filter that is a child of the
 * view and so dies with it if no show ever comes.
 */
#include "app/components/lifecycle/ui/first_show.h"

#include <QEvent>
#include <QWidget>

namespace lifecycle {

namespace {

class FirstShowFilter final : public QObject {
public:
    FirstShowFilter(QWidget *view, std::function<void()> work)
        : QObject(view), m_view(view), m_work(std::move(work))
    {
        view->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_view && event->type() == QEvent::Show && m_work) {
            m_view->removeEventFilter(this);
            // Moved out first so that a further show event finds no work; deletion is deferred
            // because this object is still handling the event.
            auto work = std::exchange(m_work, {});
            deleteLater();
            work();
        }
        return false;
    }

private:
    QWidget *m_view;
    std::function<void()> m_work;
};

} // namespace

void onFirstShow(QWidget *view, std::function<void()> work)
{
    if (!view || !work)
        return;
    if (view->isVisible()) {
        work();
        return;
    }
    new FirstShowFilter(view, std::move(work));
}

} // namespace lifecycle
