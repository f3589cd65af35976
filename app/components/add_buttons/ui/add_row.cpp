/*
 * Two numbers, m_emphasis and m_scale, decide how the row looks, and each is driven by its own
 * animation. Hover and focus changes all lead to follow(), which picks new targets and restarts an
 * animation only when its target changed. The animations store each step in their number and
 * request a repaint, and paintEvent() derives colours and size from what it finds there.
 */
#include "app/components/add_buttons/ui/add_row.h"

#include "app/components/interaction/state/haptics.h"
#include "app/components/lifecycle/ui/motion_rules.h"
#include "app/components/motion/state/curves.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_block.h"
#include "app/components/theme/ui/theme.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QVariantAnimation>

namespace add_buttons {
namespace {

constexpr int kInset = 8;
constexpr int kGap = 12;

// Blends each channel linearly, alpha included: t = 0 gives from, t = 1 gives to, and a channel
// going from 0.2 to 0.8 is 0.5 at t = 0.5.
QColor mix(const QColor &from, const QColor &to, qreal t)
{
    const auto lerp = [t](float a, float b) { return a + (b - a) * float(t); };
    return QColor::fromRgbF(lerp(from.redF(), to.redF()), lerp(from.greenF(), to.greenF()),
                            lerp(from.blueF(), to.blueF()), lerp(from.alphaF(), to.alphaF()));
}

theme::TextStyle plusStyle()
{
    theme::TextStyle style;
    style.size = 18;
    style.weight = 300;
    return style;
}

} // namespace

AddRow::AddRow(const QString &label, std::function<void()> action, QWidget *parent)
    : Pressable(nullptr, parent), m_label(label), m_emphasisMotion(new QVariantAnimation(this)),
      m_growMotion(new QVariantAnimation(this))
{
    setLabel(label);
    setCornerRadius(8);
    // The row shows its hover through the "+" and its circle, not a fill.
    setHoverColor(QColor(Qt::transparent));
    setMinimumTarget(kHeight);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAction(std::move(action));
    m_emphasisMotion->setDuration(kEmphasisMs);
    m_emphasisMotion->setEasingCurve(motion::easeOut());
    connect(m_emphasisMotion, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_emphasis = v.toReal();
        update();
    });
    m_growMotion->setDuration(kGrowMs);
    m_growMotion->setEasingCurve(motion::easeOut());
    connect(m_growMotion, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_scale = v.toReal();
        update();
    });
    // Only hover arrives by signal here; focus reaches follow() through the two focus event
    // overrides.
    connect(this, &Pressable::hoveredChanged, this, &AddRow::follow);
}

void AddRow::setAction(std::function<void()> action)
{
    // An empty action is allowed: the press still gives its feedback and then does nothing.
    setOnTap([action = std::move(action)] {
        interaction::haptics::tap();
        if (action)
            action();
    });
}

QSize AddRow::sizeHint() const
{
    const QFontMetricsF metrics(theme::tokensOf(this).text.menuItem.font());
    // Rounded up so that the label fits whole: a label 61.3 px wide needs 8 + 22 + 12 + 61.3 + 8 =
    // 111.3, so the hint is 112 and paintEvent() has 62 px of room for it.
    return {int(std::ceil(kInset + kCircle + kGap + metrics.horizontalAdvance(m_label) + kInset)), kHeight};
}

QSize AddRow::minimumSizeHint() const
{
    // The circle and its insets, 38 px, without the label: a tight layout may squeeze the text
    // away but not the "+".
    return {kInset + kCircle + kInset, kHeight};
}

void AddRow::focusInEvent(QFocusEvent *event)
{
    Pressable::focusInEvent(event);
    follow();
}

void AddRow::focusOutEvent(QFocusEvent *event)
{
    Pressable::focusOutEvent(event);
    follow();
}

void AddRow::follow()
{
    const qreal emphasis = (isHovered() || hasFocus()) ? 1.0 : 0.0;
    // A repeated target leaves a running animation alone, as when focus arrives on a row already
    // hovered. Before the first run the end value is null and reads as 0, which would pass for a
    // resting target, hence the extra test.
    if (m_emphasisMotion->endValue().toReal() != emphasis || m_emphasisMotion->endValue().isNull()) {
        m_emphasisMotion->stop();
        // Starts from the value now shown, so a pointer that leaves at 0.4 fades from 0.4 to 0
        // without a jump.
        m_emphasisMotion->setStartValue(m_emphasis);
        m_emphasisMotion->setEndValue(emphasis);
        lifecycle::playOrSettle(*m_emphasisMotion);
    }
    // Focus alone does not count here, unlike for the emphasis above.
    const qreal scale = isHovered() ? kHoverScale : 1.0;
    if (m_growMotion->endValue().toReal() != scale || m_growMotion->endValue().isNull()) {
        m_growMotion->stop();
        m_growMotion->setStartValue(m_scale);
        m_growMotion->setEndValue(scale);
        lifecycle::playOrSettle(*m_growMotion);
    }
}

void AddRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    // Moving the origin to the centre and back keeps the centre still while scaling: at 1.02 a row
    // 300 px wide is drawn 306 wide, 3 px more on each side. The background and all that follows
    // share this transform.
    painter.translate(centre);
    painter.scale(m_scale, m_scale);
    painter.translate(-centre);
    paintBackground(painter);

    const theme::AppColors colors = theme::appColorsOf(this);
    const QRectF circle(kInset, (height() - kCircle) / 2.0, kCircle, kCircle);
    QColor fill = colors.text;
    // The circle is invisible at rest and reaches 6 % opacity at full emphasis; halfway it has 3
    // %.
    fill.setAlphaF(float(0.06 * m_emphasis));
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(circle);

    const QColor ink = mix(colors.textFaint, colors.text, m_emphasis);
    painter.setFont(plusStyle().font());
    painter.setPen(ink);
    painter.drawText(circle, Qt::AlignCenter, QStringLiteral("+"));

    const theme::TextStyle style =
        theme::tokensOf(this).text.menuItem.withColor(mix(colors.textMuted, colors.text, m_emphasis));
    const qreal left = circle.right() + kGap;
    // At the minimum width of 38 the sum would be 38 - 42 - 8 = -12, so it is held at 0.
    const qreal room = std::max<qreal>(0, width() - left - kInset);
    const theme::TextBlock label(m_label, style, room, 1, false);
    label.draw(painter, QPointF(left, (height() - label.size().height()) / 2), room, Qt::AlignLeft);
}

} // namespace add_buttons
