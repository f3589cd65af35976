/*
 * Paints and places the floating button, and keeps it in step with availability, the panel's open
 * flag, the review count, hover and the host's size. Changes of these end in sync(), which settles
 * the review subscription and visibility first, then the orb, texts and label animation, and last
 * the pulse, geometry and repaint. The order matters, as later steps read the count and the hidden
 * state set by earlier ones. The two animations only drive numbers: the label's progress feeds the
 * pill's width, the pulse's phase feeds the scale in paintEvent().
 */
#include "app/features/panels/ui/assistant_toggle_button.h"

#include "app/components/frame/ui/assistant_orb.h"
#include "app/components/interaction/ui/delayed_tooltip.h"
#include "app/components/lifecycle/ui/motion_rules.h"
#include "app/components/overlay/ui/surface_card.h"
#include "app/components/overlay/ui/surface_intent.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/focus_visibility.h"
#include "app/components/theme/ui/theme.h"
#include "app/features/assistant/assistant_module.h"
#include "app/features/panels/state/panel_actions.h"
#include "toolkit/router/motion.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace panels {

namespace {

// Room round the pill for its shadows and its pulse.
constexpr int kRoom = 10;
constexpr qreal kPulseTo = 1.05;
constexpr int kPulseMs = 2000;
// Added to the text's width; the label is left-aligned, so this space falls after it.
constexpr qreal kLabelPadding = 18;
const QString kShortcutLabel = QStringLiteral("Ctrl+J");
const QString kAskLabel = QStringLiteral("Ask Varnoset");

const theme::TextStyle &labelStyle()
{
    static const theme::TextStyle style{14, 600, 0, 1.2, {}};
    return style;
}

} // namespace

AssistantToggleButton::AssistantToggleButton(toolkit::state::Container &container, QWidget *parent)
    : QAbstractButton(parent), m_container(container), m_orb(new frame::AssistantOrb({}, this)),
      m_pulse(new QVariantAnimation(this)), m_label(new QVariantAnimation(this)), m_watch(container)
{
    setObjectName(QStringLiteral("assistantToggle"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    // Painted into the pill by us, scaled with it.
    m_orb->hide();

    // One pass is out and back, each way 2 s on the ease-in-out curve.
    m_pulse->setStartValue(0.0);
    // The value counts both legs: 0 to 1 is the way out, 1 to 2 the way back, which pulseScale()
    // folds into one curve.
    m_pulse->setEndValue(2.0);
    m_pulse->setDuration(2 * kPulseMs);
    m_pulse->setLoopCount(-1);
    connect(m_pulse, &QVariantAnimation::valueChanged, this, [this] { update(); });
    connect(m_label, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        // sizeHint() and pillRect() both depend on this value, so a step has to move the widget as
        // well as repaint it.
        m_labelProgress = value.toReal();
        place();
        update();
    });

    connect(this, &QAbstractButton::clicked, this, [this] { toggleAssistantPanel(m_container); });
    if (parent)
        parent->installEventFilter(this);

    m_watch.on(assistant::aiAssistantAvailableProvider, [this](bool available) {
        m_available = available;
        sync();
    });
    m_watch.on(aiPanelProvider, [this](bool open) {
        m_open = open;
        sync();
    });
}

AssistantToggleButton::~AssistantToggleButton()
{
    // The subscription and the watches call back into this object, and the animations are children
    // that QObject deletes only after the members are gone, so all are cut off here first.
    m_stats.cancel();
    m_watch.clear();
    m_pulse->stop();
    m_label->stop();
    disconnect(m_pulse, nullptr, this, nullptr);
    disconnect(m_label, nullptr, this, nullptr);
}

bool AssistantToggleButton::isPulsing() const
{
    return m_pulse->state() == QAbstractAnimation::Running;
}

qreal AssistantToggleButton::pulseScale() const
{
    if (!isPulsing())
        return 1.0;
    const qreal phase = m_pulse->currentValue().toReal();
    // Folds the second leg back: phase 1.5 gives t = 0.5, which the symmetric curve leaves at 0.5,
    // so the scale is 1.025.
    const qreal t = phase <= 1 ? phase : 2 - phase;
    static const QEasingCurve curve = theme::cubicCurve(0.42, 0, 0.58, 1);
    return 1.0 + (kPulseTo - 1.0) * curve.valueForProgress(std::clamp(t, 0.0, 1.0));
}

qreal AssistantToggleButton::labelWidth() const
{
    return QFontMetricsF(labelStyle().font(), this).horizontalAdvance(kAskLabel) + kLabelPadding;
}

QRectF AssistantToggleButton::pillRect() const
{
    const qreal width = frame::AssistantOrb::kSide + m_labelProgress * labelWidth();
    return {QPointF(this->width() - kRoom - width, kRoom), QSizeF(width, kTogglePillHeight)};
}


QColor AssistantToggleButton::borderColor() const
{
    return m_hovered || m_open ? kToggleActiveBorder : theme::appColorsOf(this).border;
}

QString AssistantToggleButton::tooltipText() const
{
    return (m_open ? QStringLiteral("Close chat (") : QStringLiteral("Ask Varnoset (")) + kShortcutLabel
         + QLatin1Char(')');
}

QSize AssistantToggleButton::sizeHint() const
{
    // The pill as it is now; the room round it holds the shadows and the pulse.
    const qreal pill = frame::AssistantOrb::kSide + m_labelProgress * labelWidth();
    // Rounded up so that a fractional pill width is not cut; the height is fixed at 48 + 2 * 10 =
    // 68.
    return QSize(int(std::ceil(pill)) + 2 * kRoom, kTogglePillHeight + 2 * kRoom);
}

// sync() calls this and the listener below calls sync(), but an unchanged state returns at once,
// so the subscription is not made twice.
void AssistantToggleButton::followReviews(bool shown)
{
    // Asked only while the button shows: the count is fetched again each time it comes back.
    if (shown == m_stats.isActive())
        return;
    if (!shown) {
        m_stats.cancel();
        m_pending = 0;
        return;
    }
    m_stats = m_container.listen(
        assistant::patchStatsProvider,
        [this](const toolkit::state::AsyncValue<assistant::PatchStats> *,
               const toolkit::state::AsyncValue<assistant::PatchStats> &stats) {
            const int pending = assistant::pendingReviewCount(stats);
            if (pending == m_pending)
                return;
            m_pending = pending;
            sync();
        },
        false);
    // Taken at once, so the steps of sync() that follow already use the current count instead of
    // 0.
    m_pending = assistant::pendingReviewCount(m_container.read(assistant::patchStatsProvider));
}

void AssistantToggleButton::sync()
{
    const bool shown = m_available && !overlay::isCompactWidth(this);
    followReviews(shown);
    setVisible(shown);
    m_orb->setInputs({m_pending, m_pending > 0});
    const QString label = m_open ? QStringLiteral("Close AI assistant")
                        : m_pending > 0
                            ? QStringLiteral("Open AI assistant, %1 pending reviews").arg(m_pending)
                            : QStringLiteral("Open AI assistant");
    setAccessibleName(label);
    interaction::setDelayedToolTip(this, tooltipText(), std::chrono::milliseconds(300));
    const qreal labelTarget = m_hovered && !m_open ? 1.0 : 0.0;
    // sync() may run for another reason in the middle of a slide; one already heading for the
    // target is left alone, as a restart would give it a fresh 200 ms.
    if (m_label->endValue().toReal() != labelTarget || m_label->state() == QAbstractAnimation::Stopped) {
        if (m_labelProgress != labelTarget) {
            m_label->stop();
            // Starts from where the label is: a pointer leaving at 0.4 slides it back from 0.4,
            // with no jump to 1 first.
            m_label->setStartValue(m_labelProgress);
            m_label->setEndValue(labelTarget);
            lifecycle::playOrSettle(*m_label, {std::chrono::milliseconds(200), theme::cubicCurve(0, 0, 0.58, 1)});
        }
    }
    syncPulse();
    place();
    update();
}

void AssistantToggleButton::syncPulse()
{
    const bool pulse = m_pending > 0 && !m_open && !isHidden() && !toolkit::motion::reducedMotion();
    if (!pulse) {
        m_pulse->stop();
        m_pulse->setCurrentTime(0);
        return;
    }
    if (m_pulse->state() != QAbstractAnimation::Running)
        m_pulse->start();
}

void AssistantToggleButton::place()
{
    QWidget *host = parentWidget();
    if (!host)
        return;
    const QSize size = sizeHint();
    // The pill's right and bottom edges sit 24 px in from the host's.
    const int right = host->width() - kToggleEdgeGap + kRoom;
    const int bottom = host->height() - kToggleEdgeGap + kRoom;
    setGeometry(right - size.width(), bottom - size.height(), size.width(), size.height());
    raise();
}

bool AssistantToggleButton::eventFilter(QObject *watched, QEvent *event)
{
    // sync() also ends in place(), so this is what keeps the button in its host's corner.
    if (watched == parentWidget() && (event->type() == QEvent::Resize || event->type() == QEvent::Show)) {
        // The window may have crossed the compact width.
        sync();
    }
    return QAbstractButton::eventFilter(watched, event);
}

bool AssistantToggleButton::hitButton(const QPoint &pos) const
{
    // The widget is larger than the pill it shows; a press in the room round the pill does not
    // click.
    return pillRect().contains(pos);
}

void AssistantToggleButton::setHovered(bool hovered)
{
    if (hovered == m_hovered)
        return;
    m_hovered = hovered;
    sync();
}

void AssistantToggleButton::enterEvent(QEnterEvent *event)
{
    setHovered(true);
    QAbstractButton::enterEvent(event);
}

void AssistantToggleButton::leaveEvent(QEvent *event)
{
    setHovered(false);
    QAbstractButton::leaveEvent(event);
}

void AssistantToggleButton::paintEvent(QPaintEvent *)
{
    const theme::AppColors colors = theme::appColorsOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF pill = pillRect();
    const qreal scale = m_pending > 0 && !m_open ? pulseScale() : 1.0;
    // Scales about the pill's centre; scaling from the widget's origin would also move the pill.
    p.translate(pill.center());
    p.scale(scale, scale);
    p.translate(-pill.center());

    const qreal radius = pill.height() / 2;
    overlay::paintShadows(p, pill, radius, colors.shadowSmall);
    QPainterPath shape;
    shape.addRoundedRect(pill, radius, radius);
    p.fillPath(shape, colors.surface);
    p.setPen(QPen(borderColor(), 1));
    p.setBrush(Qt::NoBrush);
    // Half a pixel in, so the 1 px pen stays within the filled shape; the radius of 24 becomes
    // 23.5 to match.
    p.drawRoundedRect(pill.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5, radius - 0.5);

    const qreal dpr = devicePixelRatioF();
    // Made in device pixels, so the orb stays sharp on a scaled screen: at a ratio of 2 the pixmap
    // is twice kSide each way.
    QPixmap orb(QSize(frame::AssistantOrb::kSide, frame::AssistantOrb::kSide) * dpr);
    orb.setDevicePixelRatio(dpr);
    orb.fill(Qt::transparent);
    m_orb->render(&orb, QPoint(), QRegion(), QWidget::DrawChildren);
    p.drawPixmap(pill.topLeft(), orb);

    if (m_labelProgress > 0) {
        // The label grows out to the right of the orb, cut off while it grows.
        const QRectF textBox(pill.left() + frame::AssistantOrb::kSide, pill.top(),
                             pill.width() - frame::AssistantOrb::kSide, pill.height());
        p.save();
        p.setClipRect(textBox);
        p.setFont(labelStyle().font());
        p.setPen(colors.text);
        // Laid out at the full label width whatever the progress, so the clip uncovers the text
        // instead of the text being squeezed into the box.
        p.drawText(QRectF(textBox.topLeft(), QSizeF(labelWidth(), textBox.height())), Qt::AlignLeft | Qt::AlignVCenter,
                   kAskLabel);
        p.restore();
    }
    if (hasFocus() && theme::isFocusVisible(this)) {
        p.setPen(QPen(colors.accent, 2));
        // The 2 px pen covers 1 to 3 px outside the pill, which fits in the 10 px room.
        p.drawRoundedRect(pill.adjusted(-2, -2, 2, 2), radius + 2, radius + 2);
    }
}

} // namespace panels
