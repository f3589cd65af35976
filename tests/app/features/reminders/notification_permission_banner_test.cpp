// The strip follows whether a notification service answers, and "Enable" looks again.
#include "app/components/feedback/state/toast_notifier.h"
#include "app/components/interaction/ui/pressable.h"
#include "app/features/desktop/state/notification_service.h"
#include "app/features/reminders/ui/notification_permission_banner.h"
#include "tests/support/event_loop.h"
#include "toolkit/state/state.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// Flips the answer of a fake permission source and checks that the strip shows or hides to match,
// so no real notification service is asked. The container's notifier and the test share the fake
// through one shared_ptr, which lets the test change usable behind the strip's back. Each change
// is followed by a cause to look again: a click on the button, or the application coming to the
// front.
class FakePermissions final : public desktop::NotificationPermissions {
public:
    bool usable = false;
    desktop::NotificationPermissionStatus readNotificationPermission() const override
    {
        return usable ? desktop::NotificationPermissionStatus::granted : desktop::NotificationPermissionStatus::unavailable;
    }
    bool notificationsInitialized() const override { return usable; }
    QCoro::Task<bool> recheck() override { co_return usable; }
};

TEST(NotificationPermissionBanner, ShowsOnlyWhileNoServiceAnswersAndEnableLooksAgain)
{
    toolkit::state::Container container;
    QWidget host;
    host.resize(480, 120);
    {
        reminders::NotificationPermissionBanner before(container, &host);
        // The host is not shown yet, so isVisible() would be false in any case; isVisibleTo tells
        // whether the strip itself is hidden.
        EXPECT_FALSE(before.isVisibleTo(&host)) << "nothing known yet";
    }
    auto permissions = std::make_shared<FakePermissions>();
    container.notifier(desktop::notificationPermissionsProvider).use(permissions);
    reminders::NotificationPermissionBanner banner(container, &host);
    host.show();
    EXPECT_TRUE(banner.isVisible());

    // usable is still false here, so the click leaves the strip up and puts out a toast.
    QTest::mouseClick(banner.enableButton(), Qt::LeftButton);
    const auto toast = container.read(feedback::currentToastProvider);
    ASSERT_TRUE(toast.has_value());
    EXPECT_EQ(toast->message(), QString::fromUtf8(reminders::kStartServiceToast));
    EXPECT_TRUE(banner.isVisible());

    permissions->usable = true;
    QTest::mouseClick(banner.enableButton(), Qt::LeftButton);
    EXPECT_FALSE(banner.isVisible());

    permissions->usable = false;
    QEvent activate(QEvent::ApplicationActivate);
    // sendEvent delivers before it returns, so the strip can be checked at once.
    QApplication::sendEvent(qApp, &activate);
    EXPECT_TRUE(banner.isVisible()) << "looked again on coming back to the front";
}

} // namespace
