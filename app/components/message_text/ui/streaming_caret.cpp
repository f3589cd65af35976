/*
 * Draws a small bar whose alpha follows an endless animation that is started on show and stopped
 * on hide. Each step stores the alpha and asks for a repaint, and paintEvent multiplies it into
 * the accent colour's own alpha.
 */
#include "app/components/message_text/ui/streaming_caret.h"

#include "app/components/lifecycle/ui/motion_rules.h"
#include "app/components/theme/ui/app_colors.h"

#include <QPainter>

namespace message_text {
namespace {

constexpr std::chrono::milliseconds kHalfPulse{530};
constexpr qreal kSteadyAlpha = 0.7;

} // namespace

StreamingCaret::StreamingCaret(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(2, 16);
    m_pulse.setStartValue(0.25);
    // The peak lies half way and both ends are 0.25, so the loop starts over without a visible
    // jump.
    m_pulse.setKeyValueAt(0.5, 1.0);
    m_pulse.setEndValue(0.25);
    m_pulse.setLoopCount(-1);
    m_pulse.setEasingCurve(QEasingCurve::InOutSine);
    QObject::connect(&m_pulse, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_alpha = value.toReal();
        update();
    });
}

void StreamingCaret::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Read on each show, so a changed motion setting reaches a visible caret only when it is next
    // shown.
    const auto length = lifecycle::effectiveDuration(kHalfPulse);
    if (length.count() == 0) {
        // Without motion the caret does not pulse; it holds a steady middle alpha.
        m_pulse.stop();
        m_alpha = kSteadyAlpha;
        update();
        return;
    }
    // One loop holds the rise and the fall: a half of 530 ms gives a loop of 1060 ms.
    m_pulse.setDuration(int(length.count()) * 2);
    m_pulse.start();
}

void StreamingCaret::hideEvent(QHideEvent *event)
{
    m_pulse.stop();
    QWidget::hideEvent(event);
}

void StreamingCaret::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor color = theme::appColorsOf(this).accent;
    color.setAlphaF(color.alphaF() * m_alpha);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawRoundedRect(QRectF(rect()), 1, 1);
}

} // namespace message_text
