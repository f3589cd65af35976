/*
 * Builds the fixed text of each exception in its constructor and hands it to AppException, which
 * keeps it both as a QString and as UTF-8. Some constructors also keep the parts, so callers can
 * read them without parsing the text.
 */
#include "app/models/exceptions.h"

#include <utility>

namespace models {
namespace {

QString withOptionalPart(QString text, const std::optional<QString> &part)
{
    // An absent part adds nothing, but a present empty one still adds " ()".
    if (part)
        text += QStringLiteral(" (") + *part + QLatin1Char(')');
    return text;
}

} // namespace

// Splits the magnitude into parts and puts the sign back in front: -90500000 microseconds gives 90
// whole seconds and prints as -0:01:30.500000. Hours are neither padded nor wrapped into days, so
// 25 hours print as 25:00:00.000000.
QString printSpan(std::chrono::microseconds span)
{
    const qint64 count = span.count();
    // Unsigned, so that the most negative span negates without overflow.
    const quint64 magnitude = count < 0 ? 0 - quint64(count) : quint64(count);
    const quint64 seconds = magnitude / 1000000;
    const auto padded = [](quint64 value, int width) {
        return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
    };
    return (count < 0 ? QStringLiteral("-") : QString()) + QString::number(seconds / 3600)
           + QLatin1Char(':') + padded(seconds / 60 % 60, 2) + QLatin1Char(':')
           + padded(seconds % 60, 2) + QLatin1Char('.') + padded(magnitude % 1000000, 6);
}

// m_utf8 is made from m_printed, since the parameter has been moved from by then; this relies on
// m_printed being declared first. Keeping the bytes as a member lets what() return a pointer that
// lasts as long as the exception.
AppException::AppException(QString printed)
    : m_printed(std::move(printed)), m_utf8(m_printed.toUtf8())
{
}

CircuitOpenException::CircuitOpenException(std::chrono::microseconds retryAfter)
    : AppException(QStringLiteral("CircuitOpenException(retryAfter: ") + printSpan(retryAfter)
                   + QLatin1Char(')')),
      m_retryAfter(retryAfter)
{
}

OfflineQueuedException::OfflineQueuedException()
    : AppException(QStringLiteral("Operation queued for offline sync."))
{
}

// The base class is initialized before the members, so the text is built from message and cause
// before they are moved away.
TokenPersistException::TokenPersistException(QString message, std::optional<QString> cause)
    : AppException(withOptionalPart(QStringLiteral("TokenPersistException: ") + message, cause)),
      m_message(std::move(message)), m_cause(std::move(cause))
{
}

ImportOfflineException::ImportOfflineException(std::optional<QString> detail)
    : AppException(withOptionalPart(
          QStringLiteral("Cannot import while offline. Connect to the internet and run it again. "
                         "An import is never queued for background sync, so nothing was left "
                         "half-done and a re-run skips whatever already landed."),
          detail)),
      m_detail(std::move(detail))
{
}

ImportSessionExpiredException::ImportSessionExpiredException()
    : AppException(QStringLiteral("The import stopped because the session expired. Sign in again "
                                  "and run it once more, anything already imported is skipped."))
{
}

TickTickParseException::TickTickParseException(QString message)
    : AppException(QStringLiteral("TickTickParseException: ") + message),
      m_message(std::move(message))
{
}

UpdateInstallerException::UpdateInstallerException(QString message)
    : AppException(QStringLiteral("UpdateInstallerException: ") + message),
      m_message(std::move(message))
{
}

} // namespace models
