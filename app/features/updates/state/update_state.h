#pragma once
// Where an update stands, as the banner, the forced-update screen and the settings see it.

#include "app/models/app_version.h"
#include "app/models/enums/store_destination.h"
#include "app/models/enums/update_phase.h"

#include <QString>

#include <optional>

namespace updates {

struct UpdateState {
    models::UpdatePhase phase = models::UpdatePhase::idle;
    std::optional<models::AppVersionInfo> info;
    // 0 to 1 while downloading.
    std::optional<double> progress;
    // The downloaded, verified bundle.
    std::optional<QString> installerPath;
    // One sentence about the last failure.
    std::optional<QString> message;
    // Only with the store-redirect mechanism.
    std::optional<models::StoreDestination> storeDestination;
    // The running version is no longer supported: a download serves the forced update, and a
    // failed one leaves it forced.
    bool required = false;

    // A copy with the progress (and the phase when given); the message is dropped.
    [[nodiscard]] UpdateState withProgress(double value, std::optional<models::UpdatePhase> nextPhase = {}) const
    {
        UpdateState next = *this;
        next.progress = value;
        if (nextPhase)
            next.phase = *nextPhase;
        next.message.reset();
        return next;
    }

    friend bool operator==(const UpdateState &, const UpdateState &) = default;
};

// "the App Store" / "TestFlight", and "Open App Store" / "Open TestFlight".
[[nodiscard]] QString storeDisplayName(models::StoreDestination destination);
[[nodiscard]] QString storeButtonLabel(models::StoreDestination destination);

inline constexpr char kBackgroundDownloadFailed[] =
    "The automatic download didn't finish, so the update will ask before trying again.";
inline constexpr char kDownloadFailed[] = "The download didn't finish. Check your connection and try again.";
inline constexpr char kUpdaterFailed[] = "The updater couldn't start. Try again in a moment.";

} // namespace updates
