/*
 * Draws progress as a rounded track with either a fill up to the share or a segment sweeping
 * across. Whether m_share holds a value picks the mode; setShare switches the sweep animation to
 * match, and the animation feeds m_sweepAt to paintEvent.
 */
#include "app/features/data_import/ui/import_progress_bar.h"

#include "app/components/lifecycle/ui/motion_rules.h"
#include "app/components/theme/ui/app_colors.h"

#include <QAccessible>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace data_import_ui {

namespace {
constexpr int kSweepMs = 1400;
constexpr qreal kSegment = 0.3;
} // namespace

ImportProgressBar::ImportProgressBar(QWidget *parent) : QWidget(parent), m_sweep(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("importProgress"));
    setAccessibleName(QStringLiteral("Import progress"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(8);
    m_sweep->setStartValue(0.0);
    m_sweep->setEndValue(1.0);
    m_sweep->setDuration(kSweepMs);
    m_sweep->setLoopCount(-1);
    connect(m_sweep, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_sweepAt = value.toReal();
        update();
    });
    // m_share is empty already, but the sweep and the accessible description are set up only by
    // this call.
    setShare(std::nullopt);
}

void ImportProgressBar::setShare(std::optional<qreal> share)
{
    if (share)
        share = std::clamp(*share, 0.0, 1.0);
    const bool wasMoving = !m_share;
    m_share = share;
    if (m_share) {
        // Starts the sweep on a change from a known share, or when it is not running; a repeated
        // empty share leaves a running sweep undisturbed.
        m_sweep->stop();
    } else if (!wasMoving || m_sweep->state() != QAbstractAnimation::Running) {
        lifecycle::playOrSettle(*m_sweep);
    }
    setAccessibleDescription(m_share ? QString::number(qRound(*m_share * 100)) + u'%' : QStringLiteral("working"));
    update();
}

void ImportProgressBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const theme::AppColors colors = theme::appColorsOf(this);
    const QRectF track(0, 0, width(), height());
    const qreal radius = height() / 2.0;
    QPainterPath trackShape;
    trackShape.addRoundedRect(track, radius, radius);
    painter.fillPath(trackShape, colors.backgroundSunken);
    // Cuts off the segment where it reaches past the track and keeps a very short fill within the
    // rounded end.
    painter.setClipPath(trackShape);
    QRectF fill;
    if (m_share) {
        fill = QRectF(0, 0, width() * *m_share, height());
    } else {
        const qreal segment = width() * kSegment;
        // Runs from just outside the left end to just outside the right: at width 300 the segment
        // is 90 wide and its left edge goes from -90 through 105 to 300.
        fill = QRectF(-segment + (width() + segment) * m_sweepAt, 0, segment, height());
    }
    QPainterPath fillShape;
    fillShape.addRoundedRect(fill, radius, radius);
    painter.fillPath(fillShape, colors.accent);
}

} // namespace data_import_ui
