/*
 * Shows two flat button rows that open the account dialogs, and keeps their text and colours
 * current. The auth state drives the password row's text through a watch, while the theme drives
 * the colours through `restyle`. That runs on construction, on each show and on palette changes,
 * and skips the work when the text colour is the same.
 */
#include "app/features/auth/ui/account_settings_section.h"

#include "app/components/icons/ui/icons.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/features/auth/state/auth_state.h"
#include "app/features/auth/ui/account_dialogs.h"

#include <QEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace auth {

namespace {

QPushButton *settingsRow(const QString &name, QWidget *parent)
{
    auto *row = new QPushButton(parent);
    row->setObjectName(name);
    row->setFlat(true);
    row->setCursor(Qt::PointingHandCursor);
    row->setMinimumHeight(44);
    row->setIconSize(QSize(20, 20));
    return row;
}

// The text colour is written without its alpha, the hover colour with it: black at alpha 20
// becomes "#14000000", so a translucent overlay stays translucent.
void styleRow(QPushButton *row, const QString &icon, const QColor &color, const QColor &hover)
{
    row->setIcon(QIcon(icons::namedPixmap(icon, 20, color)));
    row->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 0 12px; border: none; "
                                      "border-radius: 8px; color: %1; font-size: 14px; }"
                                      "QPushButton:hover { background: %2; }")
                           .arg(color.name(), hover.name(QColor::HexArgb)));
}

} // namespace

AccountSettingsSection::AccountSettingsSection(toolkit::state::Container &container, QWidget *parent)
    : QWidget(parent), m_container(container), m_watch(container)
{
    setObjectName(QStringLiteral("accountSettingsSection"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    // The settings page heads the section with its title.
    m_password = settingsRow(QStringLiteral("passwordRow"), this);
    m_delete = settingsRow(QStringLiteral("deleteAccountRow"), this);
    // Styles both rows, so it has to come after both are created.
    restyle();
    m_delete->setText(QStringLiteral("Delete account"));
    column->addWidget(m_password);
    column->addWidget(m_delete);
    connect(m_password, &QPushButton::clicked, this,
            [this] { (void)openChangePasswordDialog(this, m_container); });
    connect(m_delete, &QPushButton::clicked, this,
            [this] { (void)openDeleteAccountDialog(this, m_container); });
    // This callback is the only place that gives the password row its text. `m_watch` is the last
    // member declared and so the first destroyed, before the other members the callback could
    // reach through `this`.
    m_watch.on(authStateProvider, [this](const AuthState &state) {
        // With no user in the state the row reads "Change password"; only a user known to lack a
        // password gets "Set a password".
        const bool hasPassword = !state.user || state.user->hasPassword;
        m_password->setText(hasPassword ? QStringLiteral("Change password")
                                        : QStringLiteral("Set a password"));
    });
}

void AccountSettingsSection::showEvent(QShowEvent *event)
{
    // By now the section has its final parent, so the lookup can give other colours than it did in
    // the constructor.
    restyle();
    QWidget::showEvent(event);
}

void AccountSettingsSection::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::PaletteChange)
        restyle();
    QWidget::changeEvent(event);
}

void AccountSettingsSection::restyle()
{
    const theme::AppColors colors = theme::appColorsOf(this);
    // `m_styledText` starts as an invalid colour, so the first call gets past this check. The text
    // colour stands for the whole palette here: accent and hover are renewed together with it.
    if (colors.text == m_styledText && m_styledText.isValid())
        return;
    m_styledText = colors.text;
    styleRow(m_password, QStringLiteral("lock_outline"), colors.text, colors.hoverOverlay);
    styleRow(m_delete, QStringLiteral("delete_outline"), colors.accent, colors.hoverOverlay);
}

} // namespace auth
