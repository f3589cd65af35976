// The update check against the real server: the rollout by cohort, the minimum, pre-releases and
// build metadata, malformed manifests, the cohort drawn once, the daily throttle, and an offered
// update without a digest or signature counted as a failed check.
#include "tests/app/features/updates/updates_on_server.h"

#include <gtest/gtest.h>

namespace updates_test {
namespace {

using models::UpdateStatus;

// Asks the service directly, without the controller, so an offered update is only reported and no
// download follows.
class UpdateServiceTest : public UpdatesOnServer {
protected:
    std::shared_ptr<updates::UpdateService> service() { return window().read(updates::updateServiceProvider); }
    updates::UpdateCheckResult check(bool force = true) { return runTask(service()->check(force)); }
    // For checks that the shared client retries: its waits run on virtual time, which moves on 50
    // ms at a time while no request is in flight. Unforced, so the daily limit applies.
    updates::UpdateCheckResult checkPassingTime() { return passingTime(service()->check(false)); }
    // A manifest that passes every check, for the tests to spoil one field at a time. Digest and
    // signature only have to be present, since nothing is downloaded to compare them with. The
    // rollout is a Json value so that a case can also give a fraction or a text.
    static Json manifest(const std::string &latest, const std::string &minimum, Json rollout = 100)
    {
        return Json{{"latest_version", latest}, {"min_supported_version", minimum},
                    {"download_url", "https://127.0.0.1:1/b.tar.gz"}, {"sha256", "ab"},
                    {"signature", "c2ln"}, {"notes", nullptr}, {"rollout_percentage", rollout}};
    }
    static std::string name(UpdateStatus status) { return enumPrinted(status).toStdString(); }
};

TEST_F(UpdateServiceTest, TheManifestAgainstTheRunningVersionAndTheCohort)
{
    // Works on a copy, so calls can be nested to drop several fields.
    const auto without = [](Json manifest, const char *key) {
        manifest.erase(key);
        return manifest;
    };
    // A cohort is reached when it is below the rollout: with 30, cohort 29 is in and 42 is out. A
    // fraction is cut off first, so 12.9 reaches 11 but not 12. The minimum comes before the
    // rollout: 1.4.0 is below 1.4.1, so even a rollout of 0 gives a forced update. Digest and
    // signature are asked for only when there is something to offer.
    const struct {
        const char *name;
        Json manifest;
        qint64 cohort;
        UpdateStatus expected;
    } cases[] = {
        {"rollout 30 misses cohort 42", manifest("1.5.0", "1.0.0", 30), 42, UpdateStatus::upToDate},
        {"rollout 30 reaches cohort 29", manifest("1.5.0", "1.0.0", 30), 29, UpdateStatus::optional},
        {"below the minimum, whatever the rollout", manifest("1.5.0", "1.4.1", 0), 99, UpdateStatus::forced},
        {"a pre-release of the running version", manifest("1.4.0-beta.2", "1.0.0"), 0, UpdateStatus::upToDate},
        {"a build of the running version", manifest("1.4.0+b1", "1.0.0"), 0, UpdateStatus::optional},
        {"no patch number", manifest("1.5", "1.0.0"), 0, UpdateStatus::checkFailed},
        {"rollout 12.9 is 12: cohort 11", manifest("1.5.0", "1.0.0", 12.9), 11, UpdateStatus::optional},
        {"rollout 12.9 is 12: cohort 12", manifest("1.5.0", "1.0.0", 12.9), 12, UpdateStatus::upToDate},
        {"no rollout is every cohort", without(manifest("1.5.0", "1.0.0"), "rollout_percentage"), 99, UpdateStatus::optional},
        {"a rollout in text", manifest("1.5.0", "1.0.0", "30"), 0, UpdateStatus::checkFailed},
        {"no download address", without(manifest("1.5.0", "1.0.0"), "download_url"), 0, UpdateStatus::checkFailed},
        {"an offer without a digest", without(manifest("1.5.0", "1.0.0"), "sha256"), 0, UpdateStatus::checkFailed},
        {"an offer with an empty digest", [] { Json m = manifest("1.5.0", "1.0.0"); m["sha256"] = ""; return m; }(), 0,
         UpdateStatus::checkFailed},
        {"an offer without a signature", without(manifest("1.5.0", "1.0.0"), "signature"), 0, UpdateStatus::checkFailed},
        {"a forced one without a signature", without(manifest("1.5.0", "1.4.1"), "signature"), 0, UpdateStatus::checkFailed},
        {"nothing offered needs no digest", without(without(manifest("1.4.0", "1.0.0"), "sha256"), "signature"), 0,
         UpdateStatus::upToDate},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        publishManifest(c.manifest);
        storeCohort(c.cohort);
        // Forced, as the first successful check would otherwise throttle the cases after it.
        const updates::UpdateCheckResult result = check();
        EXPECT_EQ(result.status, c.expected) << name(result.status);
        // Release details come with an offer only; up to date and a failed check both leave them
        // out.
        EXPECT_EQ(result.info.has_value(),
                  c.expected == UpdateStatus::optional || c.expected == UpdateStatus::forced);
        if (result.info)
            EXPECT_EQ(result.info->latestVersion.toStdString(), c.manifest["latest_version"].get<std::string>());
    }
}

TEST_F(UpdateServiceTest, NothingPublishedIsUpToDateAndAFailureIsLoggedWithoutMovingTheThrottle)
{
    EXPECT_EQ(check().status, UpdateStatus::upToDate);
    // A check that finds nothing still stores its time, and so does a forced one.
    ASSERT_TRUE(m_store->getInt(QString::fromLatin1(updates::kLastUpdateCheckKey)));
    // Removed so that the unforced check below is not throttled, and so that the key's absence
    // afterwards shows that a failure stores no time.
    m_store->remove(QString::fromLatin1(updates::kLastUpdateCheckKey));

    // The server cannot read what was published (503): the shared client's retries go by first.
    write(releaseFolder() + QStringLiteral("/manifest.json"), "not json");
    const toolkit::log::Capture log;
    // The back-offs between the retries wait on the virtual clock, so time has to be moved on for
    // the check to end.
    EXPECT_EQ(checkPassingTime().status, UpdateStatus::checkFailed);
    EXPECT_TRUE(log.contains(QStringLiteral("[UpdateService] check failed (non-fatal): "))) << log.lines().join(u'\n').toStdString();
    EXPECT_FALSE(m_store->getInt(QString::fromLatin1(updates::kLastUpdateCheckKey))) << "the next check is not throttled";

    publishManifest(manifest("1.5", "1.0.0"));
    // Unforced and still carried out, because the failure before it stored no time. This manifest
    // does reach the client, which refuses the version.
    EXPECT_EQ(check(false).status, UpdateStatus::checkFailed);
    EXPECT_TRUE(log.contains(QStringLiteral("not a semantic version: \"1.5\"")));
}

TEST_F(UpdateServiceTest, OneCheckADayUnlessForced)
{
    publishManifest(manifest("1.5.0", "1.0.0"));
    storeCohort(5);
    // The server's count of version requests. It is needed because a throttled check returns the
    // same status as a real answer of "up to date".
    const auto asked = [&] { return releaseRequests()["version_checks"].get<std::int64_t>(); };
    const std::int64_t before = asked();
    EXPECT_EQ(check(false).status, UpdateStatus::optional);
    EXPECT_EQ(asked(), before + 1);
    // Stored in milliseconds, while the clock counts microseconds. The clock is virtual and stands
    // still during the check, so the two match exactly.
    EXPECT_EQ(*m_store->getInt(QString::fromLatin1(updates::kLastUpdateCheckKey)),
              m_time.now().microsecondsSinceEpoch() / 1000);

    // One minute short of 24 hours: still throttled, although the release is on offer.
    m_time.advance(std::chrono::hours(23) + std::chrono::minutes(59));
    EXPECT_TRUE(service()->isThrottled());
    EXPECT_EQ(check(false).status, UpdateStatus::upToDate) << "throttled: no request";
    EXPECT_EQ(asked(), before + 1);

    // Exactly 24 hours after the stored time the limit no longer holds; the end of the day belongs
    // to the next check.
    m_time.advance(std::chrono::minutes(1));
    EXPECT_FALSE(service()->isThrottled()) << "a day after the last check";
    EXPECT_EQ(check(false).status, UpdateStatus::optional);
    EXPECT_EQ(asked(), before + 2);

    // The check just before stored a new time, so the limit starts again from there.
    EXPECT_EQ(check(false).status, UpdateStatus::upToDate);
    EXPECT_EQ(check(true).status, UpdateStatus::optional) << "forced: asked all the same";
    // Three requests for five checks: the two throttled ones never reached the server.
    EXPECT_EQ(asked(), before + 3);
}

TEST_F(UpdateServiceTest, TheCohortIsDrawnOnceAndAStoredOneOutOfRangeIsDrawnAgain)
{
    // The running version itself, so nothing is offered; the cohort is drawn all the same.
    publishManifest(manifest("1.4.0", "1.0.0"));
    const QString key = QString::fromLatin1(updates::kRolloutCohortKey);
    EXPECT_EQ(check().status, UpdateStatus::upToDate);
    const std::optional<qint64> drawn = m_store->getInt(key);
    ASSERT_TRUE(drawn);
    EXPECT_GE(*drawn, 0);
    // 0 to 99, so that a rollout of 100 reaches every cohort and one of 0 reaches none.
    EXPECT_LT(*drawn, 100);
    (void)check();
    EXPECT_EQ(m_store->getInt(key), drawn) << "kept for the installation";
    // 100 and -1 are the first values outside either end. The new draw replaces the stored value,
    // so later checks find a cohort in range.
    for (const qint64 stored : {qint64(100), qint64(-1), qint64(250)}) {
        m_store->setInt(key, stored);
        EXPECT_EQ(service()->rolloutCohort(), *m_store->getInt(key));
        EXPECT_GE(*m_store->getInt(key), 0) << stored;
        EXPECT_LT(*m_store->getInt(key), 100) << stored;
    }
}

} // namespace
} // namespace updates_test
