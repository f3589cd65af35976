// The "Updates" rows against the real server: none without an updater, no switch with a store's
// updates; "Check for updates" tapped twice asks once, says "Checking…" meanwhile and then what
// it found; with a bundle ready it asks nothing and says nothing.
#include "tests/app/features/updates/updates_on_server.h"
#include "app/components/settings/ui/settings_rows.h"
#include "app/features/updates/ui/update_settings_group.h"

#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace updates_test {
namespace {

// Puts the rows into a shown widget and taps them there, with the window's real controller behind
// them.
class UpdateSettingsGroupTest : public UpdatesOnServer {
protected:
    // The layout makes the rows children of m_host, so they go when it does. A second call
    // replaces the widget and deletes the earlier rows.
    QWidget *host(QList<QWidget *> rows)
    {
        m_host = std::make_unique<QWidget>();
        auto *column = new QVBoxLayout(m_host.get());
        for (QWidget *row : rows)
            column->addWidget(row);
        m_host->resize(600, 200);
        m_host->show();
        return m_host.get();
    }
    // Needs host() to have run first. It looks the row up anew each time, so no pointer outlives
    // the host.
    settings::SettingsNavRow *checkRow() { return m_host->findChild<settings::SettingsNavRow *>(QStringLiteral("checkForUpdatesRow")); }
    std::int64_t checks() { return releaseRequests()["version_checks"].get<std::int64_t>(); }

    std::unique_ptr<QWidget> m_host;
};

TEST_F(UpdateSettingsGroupTest, TheRowsFollowTheMechanism)
{
    // With the fixture's user install there are two rows: the switch and the check.
    EXPECT_EQ(updates::updateSettingsRows(window()).size(), 2);
    auto none = openWindow();
    none->overrideValue(updates::updateMechanismProvider, models::UpdateMechanism::none);
    EXPECT_TRUE(updates::updateSettingsRows(*none).isEmpty()) << "no updater, no group";
    auto store = openWindow();
    store->overrideValue(updates::updateMechanismProvider, models::UpdateMechanism::storeRedirect);
    const QList<QWidget *> rows = updates::updateSettingsRows(*store);
    ASSERT_EQ(rows.size(), 1) << "a store's updates have no switch";
    EXPECT_EQ(rows.front()->objectName(), QStringLiteral("checkForUpdatesRow"));
    // These rows were never put into a host, so nothing else deletes them.
    qDeleteAll(rows);
}

TEST_F(UpdateSettingsGroupTest, TwoTapsAskOnceAndTheAnswerShowsWhenNothingElseDoes)
{
    host(updates::updateSettingsRows(window()));
    // The server holds the answer back, so the second tap surely falls within the first check.
    hold("version", "GET", QStringLiteral("/api/v1/app/version"));
    const std::int64_t before = checks();
    tap(checkRow());
    tap(checkRow());
    EXPECT_EQ(checkRow()->title(), QStringLiteral("Checking\u2026"));
    // Waits for the request to arrive before letting it go; the title alone shows only that the
    // check has begun.
    ASSERT_TRUE(waitUntil([&] { return caught("version"); }));
    release("version");
    // The row takes its usual title again once the check is over, so the count and the notice can
    // be read after this.
    ASSERT_TRUE(waitUntil([&] { return checkRow()->title() == QStringLiteral("Check for updates"); }));
    EXPECT_EQ(checks(), before + 1);
    EXPECT_EQ(notice(), QString::fromLatin1(updates::kUpToDateNotice));

    // A release the server cannot read (503), after the shared client's retries.
    write(releaseFolder() + QStringLiteral("/manifest.json"), "{broken");
    // Asked moments after a successful check and still carried out: a tap is not held by the daily
    // limit, or the notice would again say that all is up to date.
    tap(checkRow());
    ASSERT_TRUE(waitUntil([&] {
        // The retries wait on virtual time, which moves only when the test moves it; without this
        // the title would never change back.
        passIdle();
        return checkRow()->title() == QStringLiteral("Check for updates");
    }));
    EXPECT_EQ(notice(), QString::fromLatin1(updates::kCheckFailedNotice));
}

TEST_F(UpdateSettingsGroupTest, WithABundleReadyATapAsksNothingAndSaysNothing)
{
    publish("1.5.0");
    runTask(controller().checkForUpdates(true));
    ASSERT_EQ(state().phase, models::UpdatePhase::readyToInstall);
    // Clears a toast that may have come up with the ready bundle, so that a notice found at the
    // end can only come from the tap.
    if (const auto &shown = window().read(feedback::currentToastProvider))
        window().notifier(feedback::currentToastProvider).dismiss(shown->identity());
    host(updates::updateSettingsRows(window()));
    const std::int64_t before = checks();
    tap(checkRow());
    ASSERT_TRUE(waitUntil([&] { return checkRow()->title() == QStringLiteral("Check for updates"); }));
    // The title is back in either case, so the count is what shows that no request went out.
    EXPECT_EQ(checks(), before);
    EXPECT_EQ(notice(), std::nullopt);
    EXPECT_EQ(state().phase, models::UpdatePhase::readyToInstall);
}

TEST_F(UpdateSettingsGroupTest, LeavingThePageWhileItChecksShowsNoNotice)
{
    host(updates::updateSettingsRows(window()));
    hold("version", "GET", QStringLiteral("/api/v1/app/version"));
    publish("1.5.0");
    tap(checkRow());
    ASSERT_TRUE(waitUntil([&] { return caught("version"); }));
    // Deletes the row while its check is still waiting for the answer. What follows the check in
    // the row must not touch it any more, nor show a notice.
    m_host.reset();
    release("version");
    // The controller belongs to the window, not to the page, so it goes on and downloads the
    // bundle.
    ASSERT_TRUE(waitUntil([&] { return state().phase == models::UpdatePhase::readyToInstall; }))
        << "the controller still takes the answer";
    EXPECT_EQ(notice(), std::nullopt);
}

} // namespace
} // namespace updates_test
