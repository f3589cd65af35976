/*
 * Builds the footer row from five child buttons and keeps two of them in step with the app. The
 * constructor lays them out and ties the scratch pad's tooltip to the binding provider, while
 * setLocation, called with the current route, switches the settings button between its plain and
 * selected look.
 */
#include "app/features/sidebar/ui/sidebar_footer.h"

#include "app/components/controls/ui/glyph_button.h"
#include "app/features/auth/auth_module.h"
#include "app/features/desktop/desktop_module.h"
#include "app/features/navigation/navigation_module.h"
#include "app/features/sync/sync_module.h"

#include <QHBoxLayout>

namespace sidebar {

namespace {

constexpr char32_t kFooterScratchPadGlyph = 0xF3E8;
constexpr char32_t kFooterSettingsGlyph = 0xF36E;
constexpr char32_t kFooterSettingsSelectedGlyph = 0xE57F;
constexpr char32_t kFooterGoToGlyph = 0xE402;

// Gives the three glyph buttons one look: a 20 px glyph with 8 px of padding on both sides makes
// 36, the minimum side.
controls::GlyphButton *footerButton(char32_t icon, const QString &tooltip, std::function<void()> onTap,
                                    QWidget *parent)
{
    auto *button = new controls::GlyphButton(icon, 20, tooltip, std::move(onTap), parent);
    button->setBox({.padding = 8, .minimumSide = 36, .radius = 8});
    button->setIconRole(&theme::AppColors::textSecondary);
    return button;
}

} // namespace

SidebarFooter::SidebarFooter(toolkit::state::Container &container, Actions actions, QWidget *parent)
    : QWidget(parent), m_watch(container)
{
    setObjectName(QStringLiteral("sidebarFooter"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 6, 8, 8);
    row->setSpacing(0);
    m_account = new auth::AccountButton(container, this);
    m_sync = new sync_ui::SyncNowButton(container, this);
    // The tap handler keeps this pointer, so the container must outlive the button.
    toolkit::state::Container *state = &container;
    m_scratchPad = footerButton(kFooterScratchPadGlyph, QStringLiteral("Scratch Pad"),
                                [state] { navigation::toggleScratchPad(*state); }, this);
    m_scratchPad->setObjectName(QStringLiteral("footerScratchPad"));
    m_settings = footerButton(kFooterSettingsGlyph, QStringLiteral("Settings"), actions.onSettings, this);
    m_settings->setObjectName(QStringLiteral("footerSettings"));
    m_goTo = footerButton(kFooterGoToGlyph, QStringLiteral("Go to\u2026"), actions.onGoTo, this);
    m_goTo->setObjectName(QStringLiteral("footerGoTo"));
    // The order here is the order on screen. Stretches go between neighbours but not after the
    // last, so the outer buttons sit at the margins.
    const QList<QWidget *> buttons{m_account, m_sync, m_scratchPad, m_settings, m_goTo};
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        row->addWidget(buttons.at(i), 0, Qt::AlignCenter);
        if (i + 1 < buttons.size())
            row->addStretch(1);
    }
    // The callback uses m_scratchPad, so the button has to exist before this registration.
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
