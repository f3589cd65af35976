/*
 * Pumps the Qt event loop from the calling thread, either once or repeatedly until a condition
 * holds or time runs out.
 */
#include "tests/support/event_loop.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace testing_support {

bool waitUntil(const std::function<bool()> &predicate, std::chrono::milliseconds timeout)
{
    QElapsedTimer timer;
    timer.start();
    while (!predicate()) {
        if (timer.elapsed() > timeout.count())
            return predicate();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // processEvents alone can leave deleteLater objects waiting, so their deletion is forced
        // here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!predicate())
            QThread::msleep(1);
    }
    return true;
}

void processEvents()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

} // namespace testing_support
