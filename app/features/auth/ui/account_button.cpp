/*
 * Draws an icon button that opens the account menu when tapped. One animated value, m_hover,
 * carries the hover effect: a hover change restarts the fade, a step of the fade stores the value
 * and asks for a repaint, and the paint uses it for both the fill's opacity and the glyph's
 * colour. A tap starts the menu's coroutine detached, so the button does not wait for it.
 */
#include "app/features/auth/ui/account_button.h"

#include "app/components/icons/ui/icons.h"
#include "app/components/interaction/ui/targets.h"
#include "app/components/lifecycle/ui/motion_rules.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/theme.h"
#include "app/features/auth/ui/account_menu.h"
#include "toolkit/async/detached.h"

#include <QPainter>
#include <QVariantAnimation>

namespace auth {

namespace {

constexpr char32_t kAccountGlyph = 0xE497;

// Linear in each channel, alpha included: red 0.2 to 0.6 at t 0.5 gives 0.4.
QColor mix(const QColor &from, const QColor &to, qreal t)
{
    return QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * t),
                            float(from.greenF() + (to.greenF() - from.greenF()) * t),
                            float(from.blueF() + (to.blueF() - from.blueF()) * t),
                            float(from.alphaF() + (to.alphaF() - from.alphaF()) * t));
}

} // namespace

AccountButton::AccountButton(toolkit::state::Container &container, QWidget *parent)
    : Pressable(nullptr, parent)
{
    setObjectName(QStringLiteral("accountButton"));
    setLabel(QStringLiteral("Account"));
    setTooltipText(QStringLiteral("Account"));
    setCornerRadius(kRadius);
    setMinimumTarget(kIconSize + 2 * kMargin);
    m_fade = new QVariantAnimation(this);
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_hover = value.toDouble();
        update();
    });
    // Starting from the current m_hover keeps a reversal smooth: a pointer that leaves at 0.4
    // fades from 0.4 to 0 without a jump.
    connect(this, &Pressable::hoveredChanged, this, [this](bool hovered) {
        m_fade->stop();
        m_fade->setStartValue(m_hover);
        m_fade->setEndValue(hovered ? 1.0 : 0.0);
        lifecycle::playOrSettle(*m_fade, theme::tokensOf(this).motion.fade);
    });
    // The tap handler keeps this pointer, so the container must outlive the button.
    toolkit::state::Container *state = &container;
    setOnTap([this, state] {
        toolkit::async::runDetached(showAccountMenu(this, *state), QStringLiteral("[AccountMenu]"));
    });
}

AccountButton::~AccountButton()
{
    m_fade->stop();
}

QSize AccountButton::sizeHint() const
{
    const int side = kIconSize + 2 * kMargin;
    return {side, side};
}

void AccountButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const theme::AppColors colors = theme::appColorsOf(this);
    if (m_hover > 0) {
        // The theme's alpha is scaled, not replaced: 0.08 at half hover paints 0.04.
        QColor fill = interaction::hoverFillColor(this);
        fill.setAlphaF(fill.alphaF() * float(m_hover));
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(QRectF(rect()), kRadius, kRadius);
    }
    const QColor tint = mix(colors.textMuted, colors.text, m_hover);
    const QPixmap glyph = icons::pixmap(kAccountGlyph, kIconSize, tint, devicePixelRatioF());
    p.drawPixmap((width() - kIconSize) / 2, (height() - kIconSize) / 2, glyph);
    // The focus outline; the fill is ours.
    if (hasFocus() && !isHovered() && !isPressed())
        paintBackground(p);
}

} // namespace auth
