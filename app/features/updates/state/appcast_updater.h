#pragma once
// The appcast updater plug-in, for the mechanism that hands an update to it (which this desktop
// does not select): its feed address and a check, one call each on its method channel.

#include <QCoroTask>
#include <QPointer>
#include <QString>

namespace toolkit::engine {
class BinaryMessenger;
}

namespace updates {

inline constexpr char kAppcastChannel[] = "varnoset/auto_update";

class AppcastUpdater final {
public:
    explicit AppcastUpdater(toolkit::engine::BinaryMessenger *messenger);

    // Each throws what the channel answers when it fails (the plug-in is not available here).
    QCoro::Task<> setFeedURL(QString url);
    QCoro::Task<> checkForUpdates(bool inBackground);

private:
    QPointer<toolkit::engine::BinaryMessenger> m_messenger;
};

// The API base followed by "/api/v1/app/appcast.xml".
[[nodiscard]] QString appcastFeedUrl();

} // namespace updates
