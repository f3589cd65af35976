/*
 * Keeps an icon and a short text in one row and shows or hides the whole widget as the watched
 * offline state changes. The state reaches showOffline(), which asks for the words, sets their
 * visibility and then the widget's own. Painting is shared: showOffline() and showEvent() both go
 * through paintLook(), which reads the theme anew.
 */
#include "app/features/sync/ui/offline_indicator.h"

#include "app/components/icons/ui/icons.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"
#include "app/components/theme/ui/theme.h"
#include "app/core/sync/offline_indicator_state.h"

#include <QHBoxLayout>
#include <QLabel>

namespace sync_ui {

namespace {
constexpr int kIconSize = 14;
}

OfflineIndicator::OfflineIndicator(toolkit::state::Container &container, Describe describe,
                                   QWidget *parent)
    : QWidget(parent), m_describe(std::move(describe)), m_watch(container)
{
    icons::ensureFontsLoaded();
    setAccessibleName(QStringLiteral("Warning: offline, showing saved data"));
    const theme::Tokens &tokens = theme::tokensOf(parent ? parent : this);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(tokens.insets.statusRow);
    row->setSpacing(tokens.spacing.sm);
    m_icon = new QLabel(this);
    m_icon->setFixedSize(kIconSize, kIconSize);
    m_text = new theme::TextLabel(QString(), tokens.text.statusLabel, this);
    m_text->setWordWrap(false);
    row->addWidget(m_icon, 0, Qt::AlignVCenter);
    row->addWidget(m_text, 1, Qt::AlignVCenter);
    // Registered after both labels exist, since showOffline() writes to them.
    m_watch.on(core::sync::offlineIndicatorProvider,
               [this](const core::sync::OfflineIndicatorState &state) { showOffline(state.offline); });
}

OfflineIndicator::~OfflineIndicator() = default;

QString OfflineIndicator::text() const
{
    return m_text->text();
}

void OfflineIndicator::showOffline(bool offline)
{
    m_offline = offline;
    if (offline) {
        // Without a describe function the text is empty, so the label hides and the icon stands
        // alone.
        m_text->setText(m_describe ? m_describe() : QString());
        m_text->setVisible(!m_text->text().isEmpty());
        paintLook();
    }
    setVisible(offline);
}

void OfflineIndicator::showEvent(QShowEvent *event)
{
    // The first show comes after the widget found its place (and its theme).
    paintLook();
    QWidget::showEvent(event);
}

void OfflineIndicator::paintLook()
{
    // Nothing needs colours while online; the next showOffline(true) paints before it makes the
    // widget visible.
    if (!m_offline)
        return;
    const theme::TextStyle role = theme::tokensOf(this).text.statusLabel;
    m_icon->setPixmap(
        icons::pixmap(icons::glyphs::cloudOff, kIconSize, role.color, devicePixelRatioF()));
    m_text->setStyle(role);
}

} // namespace sync_ui
