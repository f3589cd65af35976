/*
 * Covers the update manifest and the decision built on it. The first tests read the manifest from
 * JSON, fill in defaults and write it back; the later ones order version texts with
 * compareVersions and pass a manifest, an installed version and a cohort to decideUpdateStatus.
 * That decision relies on the ordering, so a text that is not a full version raises
 * VersionFormatError in both.
 */
#include "app/models/app_version.h"

#include "tests/app/models/record_checks.h"

#include <gtest/gtest.h>

#include <array>

using namespace models;
using record_checks::readBoth;
using record_checks::tryReadBoth;
using record_checks::keysOf;

namespace {

// Fills every field, with a rollout of 40 that differs from the default of 100, so a value that
// was not read shows up.
const char *kManifest = R"({"latest_version": "1.5.0", "min_supported_version": "1.2.0",
  "download_url": "https://downloads.example/varnoset-1.5.0.exe",
  "sha256": "9F86D081884C7D659A2FEAA0C55AD015A3BF4F1B2B0B822CD15D6C15B0F00A08",
  "signature": "c2lnbmVk", "notes": "Faster sync", "rollout_percentage": 40})";


TEST(AppVersionInfo, ReadsTheManifestAndWritesItBack)
{
    const Json server = Json::parse(kManifest);
    const AppVersionInfo info = readBoth<AppVersionInfo>(server);
    EXPECT_EQ(info.rolloutPercentage, 40);
    const Json written = toJson(info);
    EXPECT_EQ(written, server);
    EXPECT_EQ(keysOf(written), keysOf(server));
    EXPECT_EQ(readBoth<AppVersionInfo>(Json::parse(encode(info))), info);
    EXPECT_EQ(hashRecord(info), hashRecord(AppVersionInfo(info)));
    EXPECT_TRUE(toString(info).startsWith(
        QStringLiteral("AppVersionInfo(latestVersion: 1.5.0, minSupportedVersion: 1.2.0, ")));
    EXPECT_TRUE(
        toString(info).endsWith(QStringLiteral("notes: Faster sync, rolloutPercentage: 40)")));
}

TEST(AppVersionInfo, DefaultsAndNones)
{
    Json manifest = Json::parse(kManifest);
    manifest.erase("rollout_percentage");
    manifest.erase("sha256");
    manifest.erase("signature");
    manifest["notes"] = nullptr;
    const AppVersionInfo info = readBoth<AppVersionInfo>(manifest);
    // A manifest that does not mention a rollout offers the update to everyone: even cohort 99 is
    // below 100.
    EXPECT_EQ(info.rolloutPercentage, 100);
    EXPECT_EQ(info.sha256, std::nullopt);
    EXPECT_EQ(info.signature, std::nullopt);
    EXPECT_EQ(info.notes, std::nullopt);
    const Json written = toJson(info);
    EXPECT_TRUE(written["sha256"].is_null());
    EXPECT_TRUE(written["signature"].is_null());
    EXPECT_TRUE(written["notes"].is_null());
    // The default is written out, so reading and writing a manifest turns a missing percentage
    // into an explicit 100.
    EXPECT_EQ(written["rollout_percentage"], 100);

    // Any JSON number is accepted and its fraction cut off, so 25.9 gives 25 and not 26. A number
    // written as text is refused.
    manifest["rollout_percentage"] = 25.0;
    EXPECT_EQ(readBoth<AppVersionInfo>(manifest).rolloutPercentage, 25);
    manifest["rollout_percentage"] = 25.9;
    EXPECT_EQ(readBoth<AppVersionInfo>(manifest).rolloutPercentage, 25);
    manifest["rollout_percentage"] = "25";
    EXPECT_FALSE(tryReadBoth<AppVersionInfo>(manifest));
}

TEST(AppVersionInfo, RequiredTextsMissingNullOrMistypedFail)
{
    for (const char *key : {"latest_version", "min_supported_version", "download_url"}) {
        // The number stands for a mistyped value: 150 is not turned into the text "150".
        for (const Json &bad : {Json(nullptr), Json(150)}) {
            Json manifest = Json::parse(kManifest);
            manifest[key] = bad;
            EXPECT_FALSE(tryReadBoth<AppVersionInfo>(manifest)) << key << " = " << bad.dump();
        }
        Json manifest = Json::parse(kManifest);
        manifest.erase(key);
        EXPECT_FALSE(tryReadBoth<AppVersionInfo>(manifest)) << key << " missing";
    }
}

TEST(Versions, SemanticVersionPrecedence)
{
    // Each is lower than the next: build metadata orders a version's builds after it, compared
    // like a pre-release.
    const std::vector<const char *> ascending = {
        "0.9.9",         "1.0.0-alpha",   "1.0.0-alpha.1", "1.0.0-alpha.beta", "1.0.0-beta",
        "1.0.0-beta.2",  "1.0.0-beta.11", "1.0.0-rc.1",    "1.0.0-rc.1+b",     "1.0.0",
        "1.0.0+2",       "1.0.0+10",      "1.0.0+b1",      "1.0.0+b1.1",       "1.0.0+b2",
        "1.0.1",         "1.9.0",         "1.10.0",        "2.0.0",            "99999999999999999999.0.0"};
    // Compares neighbours only, 19 pairs for 20 entries, and each pair both ways, so that swapping
    // the arguments must flip the sign.
    for (std::size_t i = 0; i + 1 < ascending.size(); ++i) {
        const QString lower = QString::fromLatin1(ascending[i]);
        const QString higher = QString::fromLatin1(ascending[i + 1]);
        EXPECT_EQ(compareVersions(lower, higher), -1) << ascending[i] << " < " << ascending[i + 1];
        EXPECT_EQ(compareVersions(higher, lower), 1) << ascending[i + 1] << " > " << ascending[i];
    }
    EXPECT_EQ(compareVersions(u"1.4.2", u"1.4.2"), 0);
    EXPECT_EQ(compareVersions(u"1.4.2+build.7", u"1.4.2+build.7"), 0);

    // Nothing is trimmed: a blank around a version makes it another text.
    for (const char *bad : {"", "1.2", "1.2.3.4", "v1.2.3", "1.2.x", "1..3", "1.2.3-", "1.2.3+",
                            "1.2.3-rc..1", "1.2.3-r€", " 1.2.3", "1.2.3\n", "1.2.3+b..1"}) {
        // Tried on either side, as a bad text must be refused even when the other argument is
        // valid. fromUtf8 is needed for the € in one of them.
        EXPECT_THROW((void)compareVersions(QString::fromUtf8(bad), u"1.0.0"), VersionFormatError) << bad;
        EXPECT_THROW((void)compareVersions(u"1.0.0", QString::fromUtf8(bad)), VersionFormatError) << bad;
    }
    // Caught by hand instead of with EXPECT_THROW so that the message can be read; it has to quote
    // the argument that failed, here the second.
    try {
        (void)compareVersions(u"1.0.0", u"1.5");
        ADD_FAILURE() << "1.5 is not a version";
    } catch (const VersionFormatError &error) {
        EXPECT_STREQ(error.what(), "not a semantic version: \"1.5\"");
    }
}

// One row of the decision table; the cohorts used run from 0 to 99 and are compared with the
// rollout percentage.
struct DecisionCase {
    const char *installed;
    const char *latest;
    const char *minimum;
    qint64 rollout;
    qint64 cohort;
    UpdateStatus expected;
};

TEST(Versions, ForcedOfferedOrUpToDate)
{
    // The minimum decides first: an installed version below it is forced even at rollout 0, and
    // 1.2.0-rc.1 counts as below 1.2.0. Otherwise the update is offered only if latest is newer
    // and the cohort is below the rollout, so at 40 cohort 39 gets it and cohort 40 does not.
    // 1.6.0-dev is newer than 1.5.0 because the minor number is compared before the pre-release
    // part.
    const std::vector<DecisionCase> cases = {
        {"1.1.0", "1.5.0", "1.2.0", 40, 99, UpdateStatus::forced}, // whatever the cohort
        {"1.1.0", "1.5.0", "1.2.0", 0, 0, UpdateStatus::forced},
        {"1.2.0", "1.5.0", "1.2.0", 40, 39, UpdateStatus::optional},
        {"1.2.0", "1.5.0", "1.2.0", 40, 40, UpdateStatus::upToDate}, // cohort not below rollout
        {"1.2.0", "1.5.0", "1.2.0", 100, 99, UpdateStatus::optional},
        {"1.2.0", "1.5.0", "1.2.0", 0, 0, UpdateStatus::upToDate},
        {"1.5.0", "1.5.0", "1.2.0", 100, 0, UpdateStatus::upToDate},
        {"1.6.0-dev", "1.5.0", "1.2.0", 100, 0, UpdateStatus::upToDate},
        {"1.5.0-rc.2", "1.5.0", "1.2.0", 100, 0, UpdateStatus::optional},
        {"1.10.0", "1.9.0", "1.2.0", 100, 0, UpdateStatus::upToDate}, // not text order
        {"1.2.0-rc.1", "1.5.0", "1.2.0", 100, 0, UpdateStatus::forced},
        {"1.5.0", "1.5.0+b2", "1.2.0", 100, 0, UpdateStatus::optional}, // a later build of it
        {"1.5.0+b2", "1.5.0+b1", "1.2.0", 100, 0, UpdateStatus::upToDate},
    };
    for (const DecisionCase &c : cases) {
        AppVersionInfo manifest;
        manifest.latestVersion = QString::fromLatin1(c.latest);
        manifest.minSupportedVersion = QString::fromLatin1(c.minimum);
        manifest.downloadUrl = QStringLiteral("https://downloads.example/x");
        manifest.rolloutPercentage = c.rollout;
        // The remaining manifest fields stay unset, since the result rests on the three versions,
        // the rollout and the cohort.
        const UpdateStatus got = decideUpdateStatus(c.cohort, manifest, QString::fromLatin1(c.installed));
        EXPECT_EQ(got, c.expected) << c.installed << " latest " << c.latest << " min " << c.minimum << " rollout "
                                   << c.rollout << " cohort " << c.cohort << ": got "
                                   << enumPrinted(got).toStdString();
    }
    // A version that cannot be compared fails instead of passing as up to date.
    for (const auto &[installed, latest, minimum] : std::vector<std::array<const char *, 3>>{
             {"1.2.0", "1.5.0", "latest"}, {"1.2.0", "1.5", "1.2.0"}, {"dev", "1.5.0", "1.2.0"}}) {
        AppVersionInfo manifest;
        manifest.latestVersion = QString::fromLatin1(latest);
        manifest.minSupportedVersion = QString::fromLatin1(minimum);
        // Each row spoils another of the three texts. In the second, 1.2.0 meets the minimum, so
        // the decision has to go on to latest, where 1.5 lacks its third number.
        EXPECT_THROW((void)decideUpdateStatus(0, manifest, QString::fromLatin1(installed)), VersionFormatError)
            << installed << " " << latest << " " << minimum;
    }
}

} // namespace
