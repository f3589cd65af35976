/*
 * Builds the exception's message and recognizes the type behind an exception_ptr by rethrowing it,
 * since the pointer offers no direct access.
 */
#include "app/core/session/session_ended.h"

namespace session {

SessionEnded::SessionEnded(const QString &what)
    : AppException(QStringLiteral("Its session has ended: ") + what)
{
}

bool isSessionEnded(const std::exception_ptr &error)
{
    // Rethrowing a null exception_ptr is undefined behaviour, so null answers false first.
    if (!error)
        return false;
    try {
        std::rethrow_exception(error);
    } catch (const SessionEnded &) {
        return true;
    } catch (...) {
    }
    return false;
}

} // namespace session
