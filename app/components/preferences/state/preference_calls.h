#pragma once
// The two calls under every setting kept in the account's preference map: the map read, and some
// of its entries sent. The mirrored settings make them with the window's client; the view
// settings and onboarding, which keep theirs inside "sidebar_config", with the client of their
// wiring.

#include "toolkit/json/json.h"

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>

namespace api {
class HttpClient;
}

namespace preferences {

inline constexpr const char *kPreferencesPath = "/users/me/preferences";

// The map at `path`; none when there is no client, the call fails or the answer is not an
// object, each logged as `failureLine` and the failure. Never throws.
[[nodiscard]] QCoro::Task<std::optional<toolkit::json::Json>>
fetchPreferenceMap(std::shared_ptr<api::HttpClient> client, QString path, QString failureLine);

// queued: the offline queue holds the write and sends it later with the same value, so it stands.
enum class SendOutcome { accepted, queued, refused };
// PUTs `entries` at `path`; a refusal is logged as `failureLine` and the failure unless the line
// is empty. Never throws.
[[nodiscard]] QCoro::Task<SendOutcome> sendPreferences(std::shared_ptr<api::HttpClient> client, QString path,
                                                       toolkit::json::Json entries, QString failureLine);

} // namespace preferences
