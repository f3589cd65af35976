/*
 * Paints one bar slot and tells taps, long presses and pick-ups apart. The owner passes a whole
 * Inputs value to setInputs, which compares it with the old one, updates labels, remove control
 * and rocking, and repaints; the item reports back only through its Callbacks. A mouse press
 * starts one of two timers, chosen by the edit mode, and m_suppressTap carries the outcome to the
 * tap handler so that a completed hold is not also a tap. paintFace draws both the live slot and
 * the picture used for dragging.
 */
#include "app/features/navigation/ui/bottom_bar_item.h"

#include "app/components/icons/ui/icons.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/theme.h"
#include "toolkit/router/motion.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

#include <cmath>

namespace navigation {

namespace {

// Fixed colours, not read from AppColors, so the selected tint and the badge do not change with
// the theme.
const QColor kAccent(0xE2, 0x72, 0x5B);
const QColor kBadgeFill(0xB0, 0x43, 0x2A);
constexpr char32_t kRemoveGlyph = 0xF647;

// The remove control: an 18 px circle with a ring in the bar's colour and a small cross, in the
// middle of its 44 px target.
class RemoveControl final : public interaction::Pressable {
public:
    using Pressable::Pressable;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const theme::AppColors colors = theme::appColorsOf(this);
        const qreal side = BottomBarItem::kRemoveCircle;
        // The circle spans 2 to 20 px on both axes, which leaves room for the outer half of the
        // 1.5 px ring; placeRemove relies on this offset.
        const QRectF circle(2, 2, side, side);
        p.setPen(QPen(colors.background, 1.5));
        p.setBrush(colors.textMuted);
        p.drawEllipse(circle);
        const QPixmap glyph = icons::pixmap(kRemoveGlyph, 11, colors.background, devicePixelRatioF());
        p.drawPixmap(circle.center() - QPointF(5.5, 5.5), glyph);
    }
};

} // namespace

BottomBarItem::BottomBarItem(Inputs inputs, Callbacks callbacks, QWidget *parent)
    : Pressable(nullptr, parent), m_inputs(inputs), m_callbacks(std::move(callbacks))
{
    setObjectName(QStringLiteral("bottomBarItem_") + models::enumNameText(inputs.destination));
    setLabel(bottomBarShortLabel(inputs.destination));
    setMinimumTarget(44);
    setCornerRadius(12);
    setSelected(inputs.selected && !inputs.editing);
    setOnTap([this] {
        // The exchange comes first so that the flag is cleared on each tap, in edit mode too.
        // After a long press the release may still bring a tap, and the flag stops it from
        // activating the destination.
        if (std::exchange(m_suppressTap, false) || m_inputs.editing)
            return;
        if (m_callbacks.activate)
            m_callbacks.activate(m_inputs.destination);
    });

    m_remove = new RemoveControl(nullptr, this);
    m_remove->setObjectName(QStringLiteral("bottomBarRemove"));
    m_remove->setLabel(QStringLiteral("Remove ") + bottomBarShortLabel(inputs.destination));
    m_remove->setMinimumTarget(kRemoveTarget);
    m_remove->setHoverColor(QColor(Qt::transparent));
    m_remove->setOnTap([this] {
        if (m_callbacks.remove)
            m_callbacks.remove(m_inputs.destination);
    });
    m_remove->setVisible(inputs.editing);

    m_rock = new QVariantAnimation(this);
    // One loop is a swing there and back: t reaches 1 after 220 ms and is 0 again at 440 ms, so
    // the endless repeat has no jump.
    m_rock->setDuration(int(2 * kSwing.count()));
    m_rock->setStartValue(0.0);
    m_rock->setKeyValueAt(0.5, 1.0);
    m_rock->setEndValue(0.0);
    m_rock->setLoopCount(-1);
    connect(m_rock, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_t = value.toDouble();
        update();
    });
    // setInputs starts the rocking only when the edit flag changes, so an item created in edit
    // mode has to start here.
    if (inputs.editing)
        startRocking();
}

// The timers' callbacks and the animation's handler use this object's members, so all three stop
// before those members go. m_rock is a child, deleted only later by the base class.
BottomBarItem::~BottomBarItem()
{
    m_longPress.cancel();
    m_hold.cancel();
    m_rock->stop();
}

void BottomBarItem::setInputs(const Inputs &inputs)
{
    if (inputs == m_inputs)
        return;
    // Replaced before anything else, since startRocking reads the position from m_inputs.
    const Inputs old = std::exchange(m_inputs, inputs);
    if (old.destination != inputs.destination) {
        setObjectName(QStringLiteral("bottomBarItem_") + models::enumNameText(inputs.destination));
        setLabel(bottomBarShortLabel(inputs.destination));
        m_remove->setLabel(QStringLiteral("Remove ") + bottomBarShortLabel(inputs.destination));
    }
    // Selection is not shown in edit mode, even if the inputs carry it.
    setSelected(inputs.selected && !inputs.editing);
    if (old.editing != inputs.editing) {
        m_remove->setVisible(inputs.editing);
        if (inputs.editing)
            startRocking();
        else
            stopRocking();
    }
    update();
}

void BottomBarItem::startRocking()
{
    m_rock->stop();
    // Neighbours swing out of step: odd slots start half-way.
    const qreal phase = (m_inputs.position % 2 == 1) ? 0.5 : 0.0;
    if (toolkit::motion::reducedMotion()) {
        m_t = 0;
        update();
        return;
    }
    // Starting a stopped animation sets its time back to 0, so the seek has to come after it. An
    // odd slot seeks to 110 ms, where t is 0.5 and the angle 0, while an even one begins at t = 0,
    // tilted by -0.025 rad.
    m_rock->start();
    m_rock->setCurrentTime(int(phase * kSwing.count()));
    m_t = m_rock->currentValue().toDouble();
    update();
}

void BottomBarItem::stopRocking()
{
    m_rock->stop();
    m_t = 0;
    update();
}

bool BottomBarItem::isRocking() const
{
    return m_rock->state() == QAbstractAnimation::Running;
}

qreal BottomBarItem::angle() const
{
    // Maps t from 0 ... 1 to -kMaxAngle ... +kMaxAngle, upright at 0.5.
    return m_inputs.editing ? (2 * m_t - 1) * kMaxAngle : 0.0;
}

QSize BottomBarItem::sizeHint() const
{
    return {72, 56};
}

void BottomBarItem::resizeEvent(QResizeEvent *event)
{
    Pressable::resizeEvent(event);
    placeRemove();
}

// In a 72 px slot `left` is min(36 + 11 - 6, 72 - 22) = 41, so the circle spans 43 to 61 over the
// icon's right edge at 47. Below 54 px the second term wins and keeps the circle 2 px inside the
// slot.
void BottomBarItem::placeRemove()
{
    // Its circle sits on the icon's top-right corner; the target reaches right and down from it.
    const int left = qMin(width() / 2 + kIconSize / 2 - 6, width() - kRemoveCircle - 4);
    m_remove->setGeometry(left, 0, kRemoveTarget, kRemoveTarget);
    m_remove->raise();
}

void BottomBarItem::paintFace(QPainter &p, const QRectF &box, qreal angle, bool selected) const
{
    const theme::AppColors colors = theme::appColorsOf(this);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPointF centre = box.center();
    if (angle != 0) {
        // QPainter rotates about the origin and in degrees, hence the shift to the box's centre
        // and back and the conversion from radians.
        p.translate(centre);
        p.rotate(angle * 180.0 / M_PI);
        p.translate(-centre);
    }
    const DestinationLook &look = lookOf(m_inputs.destination);
    const QColor tint = selected ? kAccent : colors.textMuted;
    QPixmap glyph = icons::pixmap(selected ? look.filledIcon : look.outlineIcon, kIconSize, tint,
                                  devicePixelRatioF());
    if (look.mirrored && layoutDirection() == Qt::RightToLeft)
        glyph = glyph.transformed(QTransform::fromScale(-1, 1));
    // Measured from the box's top: icon from 8 to 30, label from 33 to 49. The badge hangs on the
    // icon's top-right corner.
    const QRectF iconBox(centre.x() - kIconSize / 2.0, box.top() + 8, kIconSize, kIconSize);
    p.drawPixmap(iconBox.topLeft(), glyph);

    const theme::TextStyle labelStyle{11, selected ? 700 : 500, 0, 1.2};
    p.setFont(labelStyle.font());
    p.setPen(selected ? kAccent : colors.textMuted);
    const QRectF labelBox(box.left() + 4, iconBox.bottom() + 3, box.width() - 8, 16);
    p.drawText(labelBox, Qt::AlignHCenter | Qt::AlignTop,
               p.fontMetrics().elidedText(look.shortLabel, Qt::ElideRight, int(labelBox.width())));

    if (const QString text = badgeText(m_inputs.badge); !text.isEmpty()) {
        const theme::TextStyle badgeStyle{8.5, 700, 0, 1.0};
        p.setFont(badgeStyle.font());
        // At least as wide as it is high, so one digit gives a circle; a text 10 px wide gives a
        // 16 px pill.
        const qreal width = qMax<qreal>(14, p.fontMetrics().horizontalAdvance(text) + 6);
        const QRectF pill(iconBox.right() - 6, iconBox.top() - 5, width, 14);
        p.setPen(QPen(colors.background, 1.5));
        p.setBrush(kBadgeFill);
        p.drawRoundedRect(pill, 7, 7);
        p.setPen(Qt::white);
        p.drawText(pill, Qt::AlignCenter, text);
    }
    p.restore();
}

QString BottomBarItem::badgeText(int count)
{
    if (count < 1)
        return {};
    return count < 10 ? QString::number(count) : QStringLiteral("9+");
}

QPixmap BottomBarItem::uprightPicture() const
{
    const qreal dpr = devicePixelRatioF();
    // The pixmap is sized in device pixels, 144 x 112 for a 72 px slot at ratio 2, and the ratio
    // set on it lets the painting below use logical units.
    QPixmap picture(QSize(width(), 56) * dpr);
    picture.setDevicePixelRatio(dpr);
    // A new pixmap's contents are undefined, and the area outside the rounded corners must be
    // clear.
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(theme::appColorsOf(this).surface);
    p.drawRoundedRect(QRectF(0, 0, width(), 56), 12, 12);
    paintFace(p, QRectF(0, 0, width(), 56), 0, false);
    return picture;
}

void BottomBarItem::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (m_inputs.dropHovered) {
        const theme::AppColors colors = theme::appColorsOf(this);
        p.setPen(QPen(kAccent, 1));
        p.setBrush(colors.accentTint);
        p.drawRoundedRect(QRectF(rect()).adjusted(3, 3, -3, -3), 12, 12);
    } else if (!m_inputs.editing) {
        paintBackground(p);
    }
    // Set after the background, so a dragged slot fades only its face and keeps a full drop
    // highlight.
    if (m_inputs.dragged)
        p.setOpacity(0.3);
    paintFace(p, QRectF(rect()), angle(), m_inputs.selected && !m_inputs.editing);
}

void BottomBarItem::mousePressEvent(QMouseEvent *event)
{
    // A hold whose release brought no tap, as a drag may cause, would otherwise leave the flag set
    // and swallow the next real tap.
    m_suppressTap = false;
    if (event->button() == Qt::LeftButton) {
        m_pressPos = event->position().toPoint();
        if (m_inputs.editing) {
            m_hold.start(kPickUpHold, [this] {
                // Set before the callback, so the flag is already in place whatever the callback
                // starts.
                m_suppressTap = true;
                if (m_callbacks.pickUp)
                    m_callbacks.pickUp(this, m_pressPos);
            });
        } else {
            m_longPress.start(kLongPress, [this] {
                m_suppressTap = true;
                if (m_callbacks.longPress)
                    m_callbacks.longPress();
            });
        }
    }
    Pressable::mousePressEvent(event);
}

void BottomBarItem::mouseMoveEvent(QMouseEvent *event)
{
    // Movement is summed over both axes: 5 px across and 4 px down make 9 and cancel the hold,
    // while exactly 8 does not.
    if ((event->position().toPoint() - m_pressPos).manhattanLength() > 8) {
        m_longPress.cancel();
        m_hold.cancel();
    }
    Pressable::mouseMoveEvent(event);
}

void BottomBarItem::mouseReleaseEvent(QMouseEvent *event)
{
    // A release before the time is up must not turn into a hold; m_suppressTap is then still false
    // and the tap goes through.
    m_longPress.cancel();
    m_hold.cancel();
    Pressable::mouseReleaseEvent(event);
}

} // namespace navigation
