#include "app/components/settings/ui/settings_reset_card.h"

#include "app/components/icons/ui/icons.h"
#include "app/components/interaction/state/haptics.h"
#include "app/components/interaction/ui/targets.h"
#include "app/components/overlay/ui/confirm_dialog.h"
#include "app/components/theme/state/text_style.h"
#include "app/components/theme/ui/app_colors.h"
#include "toolkit/async/detached.h"

#include <QFontMetricsF>
#include <QPainter>

namespace settings {

namespace {

constexpr qreal kRadius = 12;
constexpr int kIcon = 18;
constexpr int kGap = 8;
constexpr char32_t kRestoreGlyph = 0xE534; // restore
const theme::TextStyle kLabelStyle{14, 600, 0, 1.3, {}};

} // namespace

SettingsResetCard::SettingsResetCard(const QString &name, const QString &confirmTitle,
                                     const QString &confirmMessage, std::function<void()> reset, QWidget *parent)
    : Pressable(nullptr, parent), m_title(confirmTitle), m_message(confirmMessage), m_reset(std::move(reset))
{
    setObjectName(name);
    setLabel(kResetToDefaults);
    setCornerRadius(kRadius);
    setHoverColor(Qt::transparent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setOnTap([this] { ask(); });
}

QSize SettingsResetCard::sizeHint() const
{
    return {240, 52};
}

void SettingsResetCard::paintBackground(QPainter &painter)
{
    const theme::AppColors colors = theme::appColorsOf(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(isHovered() || isPressed() ? colors.borderStrong : colors.border, 1));
    painter.setBrush(isPressed() ? colors.backgroundSunken : colors.surface);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
    Pressable::paintBackground(painter);
}

void SettingsResetCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintBackground(painter);
    const theme::AppColors colors = theme::appColorsOf(this);
    const QColor ink = isHovered() || isPressed() ? colors.text : colors.textSecondary;
    const QFont font = kLabelStyle.font();
    const qreal textWidth = QFontMetricsF(font).horizontalAdvance(kResetToDefaults);
    const qreal left = (width() - (kIcon + kGap + textWidth)) / 2;
    painter.drawPixmap(QPointF(left, (height() - kIcon) / 2.0),
                       icons::pixmap(kRestoreGlyph, kIcon, ink, devicePixelRatioF()));
    painter.setFont(font);
    painter.setPen(ink);
    painter.drawText(QRectF(left + kIcon + kGap, 0, textWidth + 2, height()), Qt::AlignLeft | Qt::AlignVCenter,
                     kResetToDefaults);
}

void SettingsResetCard::ask()
{
    toolkit::async::runDetached(
        [](SettingsResetCard *self, toolkit::async::Lifetime::Guard alive) -> QCoro::Task<> {
            auto asking = overlay::showConfirmDialog(self, self->m_title, self->m_message, QStringLiteral("Reset"),
                                                     true);
            const bool confirmed = co_await std::move(asking);
            if (!confirmed || !alive)
                co_return;
            interaction::haptics::impact(interaction::haptics::Feedback::lightImpact);
            if (self->m_reset)
                self->m_reset();
        }(this, m_lifetime.guard()),
        QStringLiteral("[SettingsResetCard] reset"));
}

} // namespace settings
