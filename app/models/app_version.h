#pragma once
// The update manifest: which version this installation should run.

#include "app/models/enums/update_status.h"
#include "app/models/record.h"

#include <stdexcept>

namespace models {

struct AppVersionInfo {
    QString latestVersion;       // a semantic version
    QString minSupportedVersion; // the oldest version still allowed to run
    QString downloadUrl;         // the newest version's install bundle
    std::optional<QString> sha256;    // the bundle's digest, hexadecimal
    std::optional<QString> signature; // the bundle's Ed25519 signature, base64
    std::optional<QString> notes;     // release notes of the newest version
    qint64 rolloutPercentage = 100; // cohorts below it are offered the update

    static constexpr std::string_view kRecordName = "AppVersionInfo";
    template<typename Self = AppVersionInfo>
    static constexpr auto fields()
    {
        return FieldTable{
            field("latestVersion", &Self::latestVersion, kRequired),
            field("minSupportedVersion", &Self::minSupportedVersion, kRequired),
            field("downloadUrl", &Self::downloadUrl, kRequired),
            field("sha256", &Self::sha256),
            field("signature", &Self::signature),
            field("notes", &Self::notes),
            field("rolloutPercentage", &Self::rolloutPercentage),
        };
    }
    friend bool operator==(const AppVersionInfo &, const AppVersionInfo &) = default;
};

// A version text that is not a semantic version; its message names the text.
class VersionFormatError final : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// Semantic-version precedence of two texts (major.minor.patch, an optional "-" pre-release and
// "+" build metadata, nothing around them): negative, zero or positive. A version without build
// metadata orders before the same version with it; two builds' metadata compare like pre-releases.
// Throws VersionFormatError when either text is not such a version.
[[nodiscard]] int compareVersions(QStringView a, QStringView b);

// Forced below the minimum supported version; otherwise offered when a newer version exists and
// the rollout reaches the installation's cohort (0 to 99); otherwise up to date. Throws
// VersionFormatError for a version text that cannot be compared.
[[nodiscard]] UpdateStatus decideUpdateStatus(qint64 cohort, const AppVersionInfo &info, QStringView current);

} // namespace models

MODELS_DECLARE_RECORD(models::AppVersionInfo);
