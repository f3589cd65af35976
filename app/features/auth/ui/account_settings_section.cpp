#include "app/features/auth/ui/account_settings_section.h"

#include "app/components/icons/ui/icons.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/features/auth/state/auth_state.h"
#include "app/features/auth/ui/account_dialogs.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace auth {

namespace {

QPushButton *settingsRow(const QString &name, const QString &icon, const QColor &color, QWidget *parent)
{
    auto *row = new QPushButton(parent);
    row->setObjectName(name);
    row->setFlat(true);
    row->setCursor(Qt::PointingHandCursor);
    row->setMinimumHeight(44);
    row->setIcon(QIcon(icons::namedPixmap(icon, 20, color)));
    row->setIconSize(QSize(20, 20));
    row->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 0 12px; border: none; "
                                      "border-radius: 8px; color: %1; font-size: 14px; }"
                                      "QPushButton:hover { background: %2; }")
                           .arg(color.name(), theme::appColorsOf(parent).hoverOverlay.name(QColor::HexArgb)));
    return row;
}

} // namespace

AccountSettingsSection::AccountSettingsSection(toolkit::state::Container &container, QWidget *parent)
    : QWidget(parent), m_container(container), m_watch(container)
{
    setObjectName(QStringLiteral("accountSettingsSection"));
    const theme::AppColors colors = theme::appColorsOf(parent ? parent : this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    // The settings page heads the section with its title.
    m_password = settingsRow(QStringLiteral("passwordRow"), QStringLiteral("lock_outline"), colors.text, this);
    m_delete = settingsRow(QStringLiteral("deleteAccountRow"), QStringLiteral("delete_outline"), colors.accent, this);
    m_delete->setText(QStringLiteral("Delete account"));
    column->addWidget(m_password);
    column->addWidget(m_delete);
    connect(m_password, &QPushButton::clicked, this,
            [this] { (void)openChangePasswordDialog(this, m_container); });
    connect(m_delete, &QPushButton::clicked, this,
            [this] { (void)openDeleteAccountDialog(this, m_container); });
    m_watch.on(authStateProvider, [this](const AuthState &state) {
        const bool hasPassword = !state.user || state.user->hasPassword;
        m_password->setText(hasPassword ? QStringLiteral("Change password")
                                        : QStringLiteral("Set a password"));
    });
}

} // namespace auth
