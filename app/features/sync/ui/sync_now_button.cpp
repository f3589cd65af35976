/*
 * Draws a round-the-clock sync icon whose angle follows an endless animation while a sync runs. A
 * click only requests a sync; the turning starts when the watched activity reports one, so syncs
 * begun elsewhere turn the icon too. Each animation step stores the angle and schedules a repaint.
 */
#include "app/features/sync/ui/sync_now_button.h"

#include "app/components/icons/ui/icons.h"
#include "app/components/lifecycle/ui/motion_rules.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/theme.h"
#include "app/core/sync/sync_activity.h"

#include "toolkit/async/stack_trace.h"
#include "toolkit/log/log.h"

#include <QPainter>
#include <QVariantAnimation>

namespace sync_ui {

SyncNowButton::SyncNowButton(toolkit::state::Container &container, QWidget *parent)
    : QAbstractButton(parent), m_watch(container)
{
    icons::ensureFontsLoaded();
    setToolTip(QStringLiteral("Sync now"));
    setAccessibleName(QStringLiteral("Sync now"));
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setFixedSize(kSide, kSide);

    m_spin = new QVariantAnimation(this);
    m_spin->setStartValue(0.0);
    m_spin->setEndValue(360.0);
    // A loop count of -1 repeats until stop(), so setSyncing(false) has to end the turning.
    m_spin->setLoopCount(-1);
    connect(m_spin, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_angle = value.toReal();
        update();
    });

    // The watch is cleared as a stop step, so no activity report reaches setSyncing() after the
    // departure has run it.
    m_departure.onStop(QStringLiteral("in-progress listener"), [this] { m_watch.clear(); });
    m_departure.releaseTicker(this);

    connect(this, &QAbstractButton::clicked, this,
            [this] { m_watch.notifier(core::sync::syncActivityProvider).requestSync(true); });

    m_watch.on(
        core::sync::syncActivityProvider, [this](const bool &syncing) { setSyncing(syncing); },
        [this](const std::exception_ptr &error) {
            // No service to ask: the control rests; a press does nothing.
            appLog(QStringLiteral("[SyncNow] No sync activity (continuing): ") + toolkit::async::describeException(error));
            setSyncing(false);
        });
}

SyncNowButton::~SyncNowButton() = default;

bool SyncNowButton::isSpinning() const
{
    return m_spin->state() == QAbstractAnimation::Running;
}

void SyncNowButton::setSyncing(bool syncing)
{
    // The animation's own state serves as the flag: a repeated report during a turn does not
    // restart it from zero.
    if (syncing == isSpinning())
        return;
    if (syncing) {
        // With motion reduced this settles at once where a turn ends: at rest.
        lifecycle::playOrSettle(*m_spin, theme::tokensOf(this).motion.spin);
        return;
    }
    m_spin->stop();
    // stop() leaves the last angle in place, so it is reset here to bring the icon upright.
    m_angle = 0;
    update();
}

void SyncNowButton::paintEvent(QPaintEvent *)
{
    const theme::AppColors colors = theme::appColorsOf(this);
    const qreal radius = theme::tokensOf(this).radii.small;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (underMouse() || isDown()) {
        p.setPen(Qt::NoPen);
        p.setBrush(isDown() ? colors.pressedOverlay : colors.hoverOverlay);
        p.drawRoundedRect(QRectF(rect()), radius, radius);
    }
    const QPixmap glyph =
        icons::pixmap(icons::glyphs::sync, kIconSize, colors.textSecondary, devicePixelRatioF());
    // The origin moves to the centre so that the icon turns about its middle. At angle 0 the
    // centre is 16, 16 and the 20-wide icon starts at 6, 6 in the 32-wide button.
    p.translate(width() / 2.0, height() / 2.0);
    p.rotate(m_angle);
    p.drawPixmap(QPointF(-kIconSize / 2.0, -kIconSize / 2.0), glyph);
}

} // namespace sync_ui
