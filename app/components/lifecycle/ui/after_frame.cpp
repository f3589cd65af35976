#include "app/components/lifecycle/ui/after_frame.h"

#include <QMetaObject>
#include <QPointer>

namespace lifecycle {

void afterFrame(QObject *view, std::function<void()> work)
{
    if (!view || !work)
        return;
    // Two hops through the event queue: the second is queued behind everything this turn
    // posts (layout requests, microtasks of a removal). The context drops both hops when the
    // view goes first.
    QPointer<QObject> context(view);
    microtask(view, [context, work = std::move(work)]() mutable {
        microtask(context.data(), std::move(work));
    });
}

void microtask(QObject *context, std::function<void()> work)
{
    if (!context || !work)
        return;
    QMetaObject::invokeMethod(context, std::move(work), Qt::QueuedConnection);
}

} // namespace lifecycle
