#pragma once
// The update manifest: which version this installation should run.

#include "app/models/enums/update_status.h"
#include "app/models/record.h"

namespace models {

struct AppVersionInfo {
    QString latestVersion;       // a semantic version
    QString minSupportedVersion; // the oldest version still allowed to run
    QString downloadUrl;         // the newest version's installer
    std::optional<QString> sha256; // the installer's digest, hexadecimal
    std::optional<QString> notes;  // release notes of the newest version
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
            field("notes", &Self::notes),
            field("rolloutPercentage", &Self::rolloutPercentage),
        };
    }
    friend bool operator==(const AppVersionInfo &, const AppVersionInfo &) = default;
};

// Semantic-version precedence of two texts (major.minor.patch, an optional "-" pre-release and
// "+" build part): negative, zero or positive; none when either text is not such a version.
[[nodiscard]] std::optional<int> compareVersions(QStringView a, QStringView b);

// Forced below the minimum supported version; otherwise offered when a newer version exists and
// the rollout reaches the installation's cohort (0 to 99); otherwise up to date. A version that
// cannot be compared makes the check fail rather than pass as up to date.
[[nodiscard]] UpdateStatus updateStatusFor(const AppVersionInfo &manifest,
                                           QStringView installedVersion, qint64 cohort);

} // namespace models

MODELS_DECLARE_RECORD(models::AppVersionInfo);
