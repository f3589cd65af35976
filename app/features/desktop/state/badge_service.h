#pragma once
// The count of tasks due today on the taskbar, sent to the host over its badge channel. Only
// the main window's engine has that channel.

#include "toolkit/async/lifetime.h"
#include "toolkit/engine/binary_messenger.h"
#include "toolkit/engine/method_channel.h"

#include <QCoroTask>

namespace desktop {

inline constexpr char kBadgeChannel[] = "app.getvarnoset/badge";

class BadgeService final {
public:
    static constexpr int kMaxCount = 9999;

    explicit BadgeService(toolkit::engine::BinaryMessenger *messenger);

    // Clamped to 0..9999; a count already shown or already on its way is not sent again.
    // Failures are logged and leave the shown count as it was, so the next send retries.
    QCoro::Task<> setBadge(int count);
    // Sent even when shown before (the count may belong to another session), unless the same
    // count is on its way.
    QCoro::Task<> forceSetBadge(int count);
    // Forgets what was shown, so the next setBadge sends.
    void forgetApplied() { m_lastApplied = -1; }

    // -1 when nothing was applied yet, or nothing is pending.
    [[nodiscard]] int lastApplied() const { return m_lastApplied; }
    [[nodiscard]] int inFlight() const { return m_inFlight; }

private:
    toolkit::engine::MethodChannel m_channel;
    int m_lastApplied = -1;
    int m_inFlight = -1;
    // Last: the replies of a service that is gone touch nothing.
    toolkit::async::Lifetime m_lifetime;
};

} // namespace desktop
