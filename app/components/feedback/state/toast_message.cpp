/*
 * Builds toasts and their actions. The factories pair each kind with the one callable it uses, and
 * the message constructor stamps the result with a number from a process-wide counter, which
 * equality and dismissal go by.
 */
#include "app/components/feedback/state/toast_message.h"

#include <atomic>

namespace feedback {

namespace {

std::uint64_t nextIdentity()
{
    // Shared by all toasts and atomic, so two threads cannot draw the same number. The first toast
    // gets 1, since the counter is raised before it is returned.
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
}

} // namespace

ToastAction ToastAction::retry(std::function<void()> callback)
{
    ToastAction a;
    a.kind = ToastActionKind::retry;
    a.callback = std::move(callback);
    return a;
}

ToastAction ToastAction::view(std::function<void()> callback)
{
    ToastAction a;
    a.kind = ToastActionKind::view;
    a.callback = std::move(callback);
    return a;
}

// Fills undo and leaves callback empty, the reverse of retry and view, so look at kind before
// calling either.
ToastAction ToastAction::undoWith(std::function<QCoro::Task<>()> undo)
{
    ToastAction a;
    a.kind = ToastActionKind::undo;
    a.undo = std::move(undo);
    return a;
}

QString ToastAction::label() const
{
    switch (kind) {
    case ToastActionKind::retry:
        return QStringLiteral("Retry");
    case ToastActionKind::undo:
        return QStringLiteral("Undo");
    case ToastActionKind::view:
        return QStringLiteral("View");
    case ToastActionKind::none:
        break;
    }
    return {};
}

// A number is drawn only here. Copying a toast keeps its identity, so a copy can still be used to
// dismiss the shown one.
ToastMessage::ToastMessage(QString message, ToastTone tone, ToastAction action,
                           std::chrono::milliseconds duration)
    : m_message(std::move(message)), m_tone(tone), m_action(std::move(action)),
      m_duration(duration), m_identity(nextIdentity())
{
}

ToastMessage ToastMessage::undoable(QString message, std::function<QCoro::Task<>()> undo,
                                    ToastTone tone)
{
    return ToastMessage(std::move(message), tone, ToastAction::undoWith(std::move(undo)));
}

ToastMessage ToastMessage::viewable(QString message, std::function<void()> view)
{
    return ToastMessage(std::move(message), ToastTone::success, ToastAction::view(std::move(view)));
}

} // namespace feedback
