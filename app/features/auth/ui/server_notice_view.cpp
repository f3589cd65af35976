/*
 * Shows a warning strip that follows the server notice held in the container. A watch on the
 * notice provider calls the rebuild with each new notice, which clears the column and, if the
 * notice is to be shown, fills it again. A tap on the reset button changes the server through the
 * container, not the strip itself, so the new look comes back through the same watch.
 */
#include "app/features/auth/ui/server_notice_view.h"

#include "app/components/feedback/state/status_banner_state.h"
#include "app/components/feedback/state/toast_notices.h"
#include "app/components/feedback/ui/glyph_view.h"
#include "app/components/feedback/ui/status_banners.h"
#include "app/components/feedback/ui/warning_banner.h"
#include "app/components/interaction/ui/pressable.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/features/auth/state/server_notice.h"

#include <QVBoxLayout>

namespace auth {

namespace {

constexpr char32_t kResetGlyph = 0xE514; // "refresh"
constexpr int kResetGlyphSize = 18;

} // namespace

ServerNoticeView::ServerNoticeView(toolkit::state::Container &container, QWidget *parent)
    : QWidget(parent), m_watch(container)
{
    setObjectName(QStringLiteral("serverNotice"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_watch.on(serverNoticeProvider, [this](const ServerNotice &notice) { present(notice); });
}

void ServerNoticeView::present(const ServerNotice &notice)
{
    // Later: the reset that rebuilt the notice runs inside the old strip's button.
    while (QLayoutItem *item = m_column->takeAt(0)) {
        // takeAt hands over the layout item but not its widget, so each is disposed of separately.
        // Hiding comes first because deleteLater leaves the widget alive until control returns to
        // the event loop.
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    // Cleared before the early return, so resetButton() gives null for a hidden notice and not a
    // button waiting for deletion.
    m_reset = nullptr;
    setVisible(notice.shown);
    if (!notice.shown)
        return;
    if (notice.canReset) {
        auto *glyph = new feedback::GlyphView(kResetGlyph, kResetGlyphSize, [](const QWidget *w) {
            return theme::appColorsOf(w).amber;
        });
        m_reset = new interaction::Pressable(glyph);
        m_reset->setObjectName(QStringLiteral("resetServer"));
        m_reset->setLabel(kResetServerTip);
        m_reset->setTooltipText(kResetServerTip);
        m_reset->setCornerRadius(8);
        // The handler holds the container and not the view, since its own tap can rebuild the
        // strip.
        toolkit::state::Container *container = &m_watch.container();
        m_reset->setOnTap([container] {
            // Qt does not support exceptions leaving an event handler, so a failed reset ends as a
            // toast.
            try {
                resetToDefaultServer(*container);
            } catch (const std::exception &error) {
                feedback::showErrorToast(*container, QString::fromUtf8(error.what()));
            }
        });
    }
    // m_reset is still null here when the notice has no reset, and the banner then gets no button.
    m_column->addWidget(new feedback::WarningBanner(
        {feedback::kCustomServerGlyph, feedback::customServerBannerText(notice.host),
         feedback::customServerBannerLabel(notice.host), 0, m_reset, false},
        this));
}

} // namespace auth
