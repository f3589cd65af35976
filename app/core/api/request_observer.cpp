/*
 * Keeps the observer in a mutex-guarded static slot: setting swaps the pointer, and notifying
 * copies it out and calls it on the caller's thread.
 */
#include "app/core/api/request_observer.h"

#include <QMutex>

#include <memory>
#include <utility>

namespace api {
namespace {

struct Slot {
    QMutex mutex;
    std::shared_ptr<const RequestObserver> observer;
};

Slot &slot()
{
    static Slot instance;
    return instance;
}

} // namespace

RequestObserver setRequestObserver(RequestObserver observer)
{
    auto next = observer ? std::make_shared<const RequestObserver>(std::move(observer)) : nullptr;
    Slot &s = slot();
    QMutexLocker lock(&s.mutex);
    auto previous = std::exchange(s.observer, std::move(next));
    return previous ? *previous : RequestObserver();
}

void notifyRequestFinished(const FinishedRequest &request)
{
    // The call is made after the lock is released, so an observer may itself call
    // setRequestObserver without deadlock.
    std::shared_ptr<const RequestObserver> observer;
    {
        Slot &s = slot();
        QMutexLocker lock(&s.mutex);
        observer = s.observer;
    }
    if (observer)
        (*observer)(request);
}

} // namespace api
