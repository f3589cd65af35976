#include "app/features/sidebar/ui/sidebar_footer.h"

#include "app/components/icons/ui/icons.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/features/auth/ui/account_button.h"
#include "app/features/desktop/state/desktop_units.h"
#include "app/features/desktop/state/hotkey_preset.h"
#include "app/features/navigation/ui/destination_actions.h"
#include "app/features/sync/ui/sync_now_button.h"

#include <QHBoxLayout>
#include <QPainter>

namespace sidebar {

namespace {

constexpr char32_t kFooterScratchPadGlyph = 0xF3E8;
constexpr char32_t kFooterSettingsGlyph = 0xF36E;
constexpr char32_t kFooterSettingsSelectedGlyph = 0xE57F;
constexpr char32_t kFooterGoToGlyph = 0xE402;

} // namespace

FooterIconButton::FooterIconButton(char32_t icon, QString tooltip, std::function<void()> onTap, QWidget *parent)
    : Pressable(nullptr, parent), m_icon(icon)
{
    setCornerRadius(8);
    setFixedSize(kSide, kSide);
    setOnTap(std::move(onTap));
    setTooltip(tooltip);
}

void FooterIconButton::setIcon(char32_t icon)
{
    if (icon == m_icon)
        return;
    m_icon = icon;
    update();
}

void FooterIconButton::setTooltip(const QString &tooltip)
{
    if (tooltip == m_tooltip)
        return;
    m_tooltip = tooltip;
    setLabel(tooltip);
    setTooltipText(tooltip);
}

void FooterIconButton::paintBackground(QPainter &painter)
{
    if (isSelected()) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme::appColorsOf(this).accentTint);
        painter.drawRoundedRect(QRectF(rect()), cornerRadius(), cornerRadius());
    }
    Pressable::paintBackground(painter);
}

void FooterIconButton::paintEvent(QPaintEvent *event)
{
    Pressable::paintEvent(event);
    QPainter p(this);
    const theme::AppColors colors = theme::appColorsOf(this);
    p.drawPixmap((width() - kGlyph) / 2, (height() - kGlyph) / 2,
                 icons::pixmap(m_icon, kGlyph, isSelected() ? colors.text : colors.textSecondary, devicePixelRatioF()));
}

SidebarFooter::SidebarFooter(toolkit::state::Container &container, Actions actions, QWidget *parent)
    : QWidget(parent), m_watch(container)
{
    setObjectName(QStringLiteral("sidebarFooter"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 6, 8, 8);
    row->setSpacing(0);
    m_account = new auth::AccountButton(container, this);
    m_sync = new sync_ui::SyncNowButton(container, this);
    toolkit::state::Container *state = &container;
    m_scratchPad = new FooterIconButton(kFooterScratchPadGlyph, QStringLiteral("Scratch Pad"),
                                        [state] { navigation::toggleScratchPad(*state); }, this);
    m_scratchPad->setObjectName(QStringLiteral("footerScratchPad"));
    m_settings = new FooterIconButton(kFooterSettingsGlyph, QStringLiteral("Settings"), actions.onSettings, this);
    m_settings->setObjectName(QStringLiteral("footerSettings"));
    m_goTo = new FooterIconButton(kFooterGoToGlyph, QStringLiteral("Go to\u2026"), actions.onGoTo, this);
    m_goTo->setObjectName(QStringLiteral("footerGoTo"));
    const QList<QWidget *> buttons{m_account, m_sync, m_scratchPad, m_settings, m_goTo};
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        row->addWidget(buttons.at(i), 0, Qt::AlignCenter);
        if (i + 1 < buttons.size())
            row->addStretch(1);
    }
    m_watch.on(desktop::scratchPadBindingProvider, [this](const desktop::HotkeyPreset &binding) {
        m_scratchPad->setTooltip(QStringLiteral("Scratch Pad (") + desktop::shortcutLabel(binding) + QLatin1Char(')'));
    });
}

void SidebarFooter::setLocation(const QString &location)
{
    const bool selected = location.startsWith(QStringLiteral("/settings"));
    m_settings->setSelected(selected);
    m_settings->setIcon(selected ? kFooterSettingsSelectedGlyph : kFooterSettingsGlyph);
}

} // namespace sidebar
