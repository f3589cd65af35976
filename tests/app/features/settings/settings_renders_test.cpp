// "/settings" and its two customisation pages as a person sees them, rendered light and dark at
// 1200 and 480 px under build/screens/settings/: every group on its card with the rows the
// features put there, the bottom bar page and the quick add page. Against a real server, signed
// in, with the assistant available.

#include "app/core/services/timezone_service.h"
#include "app/features/assistant/state/assistant_units.h"
#include "app/features/navigation/ui/bottom_bar_settings_page.h"
#include "app/features/quick_add/state/quick_add_settings.h"
#include "app/features/quick_add/ui/quick_add_settings_page.h"
#include "app/features/settings/ui/settings_screen.h"
#include "app/features/task_views/state/list_preferences.h"
#include "app/features/updates/state/update_units.h"
#include "app/shell/feature_modules.h"
#include "tests/app/features/settings/settings_on_server.h"
#include "tests/support/screen_shots.h"

#include <QLayout>
#include <gtest/gtest.h>

namespace settings_renders_test {

class SettingsRenders : public settings_test::SettingsOnServer {
protected:
    static void SetUpTestSuite()
    {
        screen_shots::prepareApplication();
        shell::registerFeatureModules();
    }
    void SetUp() override
    {
        SettingsOnServer::SetUp();
        if (HasFatalFailure())
            return;
        setSignedIn(true);
        window().overrideValue(assistant::aiAssistantAvailableProvider, true);
        window().overrideValue(task_views::preferenceScopeProvider,
                               task_views::PreferenceScope{QStringLiteral("u1"), models::AuthStatus::authenticated});
        services::TimezoneService &zones = services::TimezoneService::instance();
        zones.setDetector([] { return std::optional<QString>(QStringLiteral("Europe/Berlin")); });
        tasks_test::runTask(zones.init());
        tasks_test::runTask(window().notifier(services::deviceTimezoneProvider).refresh());
        services::setUse24HourClock(false);
    }
    void TearDown() override
    {
        services::setUse24HourClock(std::nullopt);
        services::TimezoneService::instance().resetForTesting();
        SettingsOnServer::TearDown();
    }
    void render(const QString &name, QSize size, const std::function<QWidget *(QWidget *)> &make)
    {
        screen_shots::renderInBothThemes(
            QStringLiteral("settings/") + name, size, [&](QWidget *w) { w->layout()->addWidget(make(w)); },
            [] { QTest::qWait(150); });
    }
};

TEST_F(SettingsRenders, TheSettingsGroupsOnTheirCards)
{
    for (const int width : {1200, 480})
        render(QStringLiteral("settings_groups_") + QString::number(width), QSize(width, width > 600 ? 3600 : 4100),
               [&](QWidget *w) { return new settings::SettingsScreen(window(), w); });
}

// With an updater (a user install of a build that carries a key): the "Updates" card holds the
// automatic switch and "Check for updates".
TEST_F(SettingsRenders, TheUpdatesGroupOfAnInstallWithAnUpdater)
{
    window().overrideValue(updates::updateMechanismProvider, models::UpdateMechanism::windowsInstaller);
    render(QStringLiteral("settings_groups_with_updater_480"), QSize(480, 4200),
           [&](QWidget *w) { return new settings::SettingsScreen(window(), w); });
}

TEST_F(SettingsRenders, TheBottomBarPage)
{
    for (const int width : {1200, 480})
        render(QStringLiteral("bottom_bar_page_") + QString::number(width), QSize(width, 1900),
               [&](QWidget *w) { return new navigation::BottomBarSettingsPage(window(), w); });
}

TEST_F(SettingsRenders, TheQuickAddPage)
{
    // One button hidden, so that both looks of the cards show.
    window().notifier(quick_add::hiddenQuickAddAttributesProvider).save({models::QuickAddAttribute::goal});
    for (const int width : {1200, 480})
        render(QStringLiteral("quick_add_page_") + QString::number(width), QSize(width, 1500),
               [&](QWidget *w) { return new quick_add_ui::QuickAddSettingsPage(window(), w); });
}

} // namespace settings_renders_test
