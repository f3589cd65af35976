#pragma once
// When the status banners show and what they say: a strip for a server other than the built-in
// one, and one while offline with nothing recent in the cache. The unit looks again at each
// connectivity change and every 30 s while offline (the offline indicator's tick), so the age
// in the text and the 10-minute rule stay current; the tick stops when the connection returns.

#include "toolkit/state/units.h"
#include "toolkit/time/timestamp.h"

#include <QString>

#include <chrono>
#include <optional>

namespace feedback {

using toolkit::time::Timestamp;

// A cache entry this old or younger still counts as recent.
inline constexpr std::chrono::seconds kRecentSyncAge{600};

// Offline only when the connection is down and nothing recent is cached (an empty cache counts
// as nothing recent).
[[nodiscard]] bool offlineBannerShown(bool connectionOffline, const std::optional<Timestamp> &lastSynced,
                                      const Timestamp &now);

[[nodiscard]] QString customServerBannerText(const QString &host);
[[nodiscard]] QString customServerBannerLabel(const QString &host);
// "Offline, not synced yet" or "Offline, last synced " and the age at `now`.
[[nodiscard]] QString offlineBannerText(const std::optional<Timestamp> &lastSynced, const Timestamp &now);
inline const QString kOfflineBannerLabel = QStringLiteral("Warning: offline, showing saved data");

struct StatusBannersState final {
    bool customServer = false;
    QString serverHost;
    bool offline = false;
    std::optional<Timestamp> lastSynced;
    // The clock at the look, so an age in the text is read again at every look.
    Timestamp checkedAt;

    friend bool operator==(const StatusBannersState &, const StatusBannersState &) = default;
};

// The inputs of the shell's status banners, from the configured server, the window's
// connectivity service and the newest entry of its entity cache.
extern const toolkit::state::ComputedUnit<StatusBannersState> statusBannersStateProvider;

} // namespace feedback
