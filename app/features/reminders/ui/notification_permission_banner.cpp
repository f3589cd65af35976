/*
 * Shows a warning row with an Enable button while the notification permissions object exists but
 * reports notifications as not initialized. Construction, each activation of the application and a
 * tap that finds no grant lead to recheck, which shows or hides the whole widget. After such a tap
 * a toast follows if the row is still visible.
 */
#include "app/features/reminders/ui/notification_permission_banner.h"

#include "app/components/feedback/state/toast_notices.h"
#include "app/components/feedback/ui/warning_banner.h"
#include "app/components/interaction/ui/pressable.h"
#include "app/components/settings/ui/settings_group_card.h"
#include "app/components/theme/ui/text_label.h"
#include "app/components/theme/ui/theme.h"
#include "app/features/desktop/desktop_module.h"
#include "toolkit/state/state.h"

#include <QApplication>
#include <QEvent>
#include <QVBoxLayout>

namespace reminders {

namespace {

constexpr char32_t kBellOffGlyph = 0xE7F6;

} // namespace

NotificationPermissionBanner::NotificationPermissionBanner(toolkit::state::Container &container, QWidget *parent)
    : QWidget(parent), m_container(container)
{
    setObjectName(QStringLiteral("notificationPermissionBanner"));
    const theme::Theme *found = theme::themeOf(parent ? parent : this);
    const theme::Theme &look = found ? *found : theme::buildLightTheme();
    auto *label = new theme::TextLabel(QStringLiteral("Enable"),
                                       [&] {
                                           theme::TextStyle style = look.text.bodySmall;
                                           style.size = 12;
                                           style.weight = 700;
                                           return style.withColor(theme::appColorsOf(parent ? parent : this).accent);
                                       }());
    m_enable = new interaction::Pressable(label);
    m_enable->setObjectName(QStringLiteral("notificationPermissionEnable"));
    m_enable->setLabel(QStringLiteral("Enable"));
    m_enable->setOnTap([this] { enable(); });
    m_banner = new feedback::WarningBanner(
        {kBellOffGlyph, QString::fromUtf8(kUnreachableText), QString::fromUtf8(kUnreachableText), 0, m_enable, false}, this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_banner);
    // Installed on the application object, the filter sees the events of its other objects too; Qt
    // drops it when this widget is destroyed. The recheck after it sets the first state, as no
    // activation need follow.
    qApp->installEventFilter(this);
    recheck();
}

bool NotificationPermissionBanner::eventFilter(QObject *watched, QEvent *event)
{
    // Returning from the system's settings activates the application, so the row is judged again
    // then. The event itself is passed on.
    if (watched == qApp && event->type() == QEvent::ApplicationActivate)
        recheck();
    return QWidget::eventFilter(watched, event);
}

void NotificationPermissionBanner::recheck()
{
    const std::shared_ptr<desktop::NotificationPermissions> permissions =
        m_container.read(desktop::notificationPermissionsProvider);
    // Until the start-up says otherwise nothing is known, and nothing takes room.
    settings::setRowShown(this, permissions && !permissions->notificationsInitialized());
}

void NotificationPermissionBanner::enable()
{
    const std::shared_ptr<desktop::NotificationPermissions> permissions =
        m_container.read(desktop::notificationPermissionsProvider);
    // The grant is read afresh and hides the row directly, while recheck goes by
    // notificationsInitialized.
    if (permissions && permissions->readNotificationPermission() == desktop::NotificationPermissionStatus::granted) {
        settings::setRowShown(this, false);
        return;
    }
    // Has to run before the visibility test: it hides the row if notifications have since been
    // initialized or there is no permissions object, and the toast is then left out.
    recheck();
    if (isVisible())
        feedback::showToast(m_container, QString::fromUtf8(kStartServiceToast), feedback::ToastTone::warning);
}

} // namespace reminders
