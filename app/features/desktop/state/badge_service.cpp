/*
 * Sends a due count to the host while leaving out repeats, by comparing it with the last count
 * applied and the one still on its way.
 */
#include "app/features/desktop/state/badge_service.h"

#include "toolkit/async/stack_trace.h"
#include "toolkit/log/log.h"

#include <algorithm>

namespace desktop {

using toolkit::engine::EncodableMap;
using toolkit::engine::EncodableValue;

BadgeService::BadgeService(toolkit::engine::BinaryMessenger *messenger)
    : m_channel(messenger, QString::fromLatin1(kBadgeChannel))
{
}

QCoro::Task<> BadgeService::setBadge(int count)
{
    const int clamped = std::clamp(count, 0, kMaxCount);
    // Clamped counts are never negative, so the -1 in either field matches none of them.
    if (clamped == m_lastApplied || clamped == m_inFlight)
        co_return;
    // Taken before the first wait: the service may be gone when the reply comes, and members are
    // then left alone.
    const auto guard = m_lifetime.guard();
    m_inFlight = clamped;
    EncodableValue arguments =
        EncodableMap{{EncodableValue("count"), EncodableValue(std::int64_t(clamped))}};
    QString method = QStringLiteral("setBadge");
    try {
        co_await m_channel.invokeMethod(std::move(method), std::move(arguments));
        if (guard)
            m_lastApplied = clamped;
    } catch (...) {
        appLog(QStringLiteral("[BadgeService] setBadge(%1) failed: ").arg(clamped)
               + toolkit::async::describeException(std::current_exception()));
    }
    if (guard)
        m_inFlight = -1;
}

QCoro::Task<> BadgeService::forceSetBadge(int count)
{
    m_lastApplied = -1;
    QCoro::Task<> sending = setBadge(count);
    co_await std::move(sending);
}

} // namespace desktop
