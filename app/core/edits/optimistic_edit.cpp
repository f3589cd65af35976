/*
 * Reads the error record out of a failure, and holds back calls while a CallHold is open. Queued
 * turns fire in order from a low-priority event posted when the last hold closes, or at once when
 * there is no application object. Holds and queue are per thread, so a hold delays just the calls
 * of its own thread.
 */
#include "app/core/edits/optimistic_edit.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QThread>

#include <deque>

namespace edits {

std::optional<api::ApiRequestError> apiRequestErrorOf(const std::exception_ptr &error)
{
    if (!error)
        return std::nullopt;
    try {
        std::rethrow_exception(error);
    } catch (const api::ApiRequestError &record) {
        return record;
    } catch (...) {
        return std::nullopt;
    }
}

bool isUnreadReply(const std::exception_ptr &error)
{
    const std::optional<api::ApiRequestError> record = apiRequestErrorOf(error);
    return record && record->isUnreadable();
}

namespace {

struct HeldCalls {
    int holds = 0;
    bool releasePosted = false;
    std::deque<std::shared_ptr<api::detail::Wake>> waiting;
};

thread_local HeldCalls t_held;

void releaseCalls()
{
    // Cleared before the loop, so that a hold opened and closed by a resumed call can post the
    // next release.
    t_held.releasePosted = false;
    // A call that starts a new hold stops the release; that hold's end posts it again.
    while (t_held.holds == 0 && !t_held.waiting.empty()) {
        // Taken off the queue before it fires, because the resumed call may add turns of its own.
        const std::shared_ptr<api::detail::Wake> turn = std::move(t_held.waiting.front());
        t_held.waiting.pop_front();
        turn->fire(); // the call runs up to its first wait inside
    }
}

class CallRelease final : public QObject {
public:
    using QObject::QObject;
    static const QEvent::Type kType;

protected:
    bool event(QEvent *event) override
    {
        if (event->type() != kType)
            return QObject::event(event);
        releaseCalls();
        return true;
    }
};

const QEvent::Type CallRelease::kType = static_cast<QEvent::Type>(QEvent::registerEventType());

void postRelease()
{
    if (t_held.releasePosted || t_held.waiting.empty())
        return;
    QCoreApplication *app = QCoreApplication::instance();
    if (!app) {
        releaseCalls(); // no event loop to wait for
        return;
    }
    thread_local QPointer<CallRelease> receiver;
    // A QObject's parent must live on its own thread, so on other threads the receiver gets none.
    if (!receiver)
        receiver = new CallRelease(app->thread() == QThread::currentThread() ? app : nullptr);
    t_held.releasePosted = true;
    // Repaints are posted at low priority; the calls come after them.
    QCoreApplication::postEvent(receiver, new QEvent(CallRelease::kType), Qt::LowEventPriority - 1);
}

} // namespace

CallHold::CallHold()
{
    ++t_held.holds;
}

CallHold::~CallHold()
{
    if (--t_held.holds == 0)
        postRelease();
}

namespace detail {

bool callsHeld()
{
    return t_held.holds > 0 || !t_held.waiting.empty();
}

void queueCall(std::shared_ptr<api::detail::Wake> turn)
{
    t_held.waiting.push_back(std::move(turn));
    // With no hold open, no destructor will post the release, so it is posted here; postRelease
    // does nothing if one is pending.
    if (t_held.holds == 0)
        postRelease();
}

} // namespace detail

} // namespace edits
