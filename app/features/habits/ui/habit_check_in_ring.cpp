/*
 * Paints the check-in ring and turns presses on it into check-ins or undos. paintCheckInRing has
 * two paths: at rest it copies cached pictures and draws just the progress arc live, while a
 * scaled ring is drawn afresh. The gesture functions hold no state; they judge the Habit passed in
 * and call the RingActions given, so they work without the widget too. HabitCheckInRing adds a
 * press-and-hold timer and an animated fraction, and shows a change of the habit only once
 * setHabit is called.
 */
#include "app/features/habits/ui/habit_check_in_ring.h"

#include "app/components/interaction/state/haptics.h"
#include "app/components/lifecycle/ui/motion_rules.h"
#include "app/components/overlay/ui/adaptive_surface.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/features/desktop/desktop_module.h"
#include "app/features/habits/state/habit_progress.h"
#include "toolkit/async/detached.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <QStyleHints>
#include <QTimer>
#include <QVariantAnimation>

namespace habits {

namespace {

// The text colour at 7 %: the ring's empty track.
QColor trackColor(const theme::AppColors &colors)
{
    QColor track = colors.text;
    track.setAlphaF(0.07);
    return track;
}

// The parts of a ring that do not move (the track, the done disc with its check, a centre
// number) are drawn once per look and size and then copied: antialiased curves and text cost
// far more than a copy, and rows repaint their rings on every scroll and hover.
template<typename Draw>
QPixmap picture(const QString &key, QSizeF size, qreal dpr, Draw draw)
{
    QPixmap found;
    if (QPixmapCache::find(key, &found))
        return found;
    // The pixmap holds device pixels while `draw` works in logical ones: a 44 px ring at ratio 1.5
    // gets 66 by 66 pixels. The fill is needed because a new pixmap's contents are undefined.
    QPixmap made((size * dpr).toSize());
    made.setDevicePixelRatio(dpr);
    made.fill(Qt::transparent);
    {
        // The inner block ends this painter before the pixmap is shared with the cache.
        QPainter painter(&made);
        painter.setRenderHint(QPainter::Antialiasing);
        draw(painter, QRectF(QPointF(0, 0), size));
    }
    QPixmapCache::insert(key, made);
    return made;
}

// Has to name whatever changes the picture, since a match is copied without a further check. The
// colour goes in as hexadecimal with its alpha; the stroke needs no entry because it follows from
// the width. Two habits of one colour share a disc at the same size and ratio.
QString lookKey(const char *part, QSizeF size, qreal dpr, const QColor &color)
{
    return QStringLiteral("habitRing/%1/%2x%3@%4/%5")
        .arg(QLatin1String(part))
        .arg(size.width())
        .arg(size.height())
        .arg(dpr)
        .arg(color.rgba(), 0, 16);
}

// Falls back to 1 when the painter has no device.
qreal deviceRatio(const QPainter &painter)
{
    return painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
}

void paintCheck(QPainter &painter, const QRectF &square)
{
    // A check at half the ring's size.
    const double size = square.width();
    // The points below are offsets from the centre in units of half the width. At 44 px `s` is 22
    // and the pen 44 / 14, about 3.1 px; below 28 px the pen stays at 2.
    const double s = size / 2;
    const QPointF c = square.center();
    QPainterPath check;
    check.moveTo(c + QPointF(-s * 0.38, 0.02 * s));
    check.lineTo(c + QPointF(-s * 0.1, s * 0.3));
    check.lineTo(c + QPointF(s * 0.4, -s * 0.28));
    painter.setPen(QPen(Qt::white, std::max(2.0, size / 14), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(check);
}

void paintDisc(QPainter &painter, const QRectF &area, const QColor &color)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(area);
    paintCheck(painter, area);
}

void paintNumber(QPainter &painter, const QRectF &square, const QString &number, const QColor &ink)
{
    const double size = square.width();
    const QRectF inner = square.adjusted(size * 0.22, size * 0.22, -size * 0.22, -size * 0.22);
    QFont font = painter.font();
    font.setBold(true);
    // In a 112 px ring the inset leaves 62.72 px and a 50 px font. If the number then measures 80
    // px, the size becomes 50.176 * 62.72 / 80, cut to 39 px. The floor of 6 keeps the size above
    // 0 in tiny rings, as setPixelSize requires.
    font.setPixelSize(std::max(6, int(inner.height() * 0.8)));
    const QFontMetricsF metrics(font);
    const double width = metrics.horizontalAdvance(number);
    // Scaled down to fit the inset square.
    if (width > inner.width())
        font.setPixelSize(std::max(6, int(inner.height() * 0.8 * inner.width() / width)));
    painter.setFont(font);
    painter.setPen(ink);
    painter.drawText(inner, Qt::AlignCenter, number);
}

} // namespace

int ringStrokeWidth(int size)
{
    return size >= 56 ? 4 : 3;
}

void paintCheckInRing(QPainter &painter, const QRectF &square, const Habit &habit, const RingLook &look,
                      const theme::AppColors &colors)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor color = ringColor(habit);
    const double stroke = ringStrokeWidth(int(square.width()));
    // A complete ring has its check in the centre, so it gets no number.
    const std::optional<QString> number = ringComplete(habit) ? std::nullopt : ringCentreNumber(habit);
    const QColor ink = progressValue(habit) > 0 ? color : colors.textFaint;
    // The exact comparison works because 1 is the resting value itself. Scaled rings go round the
    // cache, as each step of the pop would otherwise add pictures of its own.
    if (look.scale != 1) {
        // The pop: scaled for a moment, drawn as it is.
        const QPointF c = square.center();
        // Grows about the centre: at scale 1.1 a 44 px ring spans 48.4 px, 2.2 px past each side
        // of the square. The stroke keeps its resting width.
        const QRectF area(c.x() - square.width() * look.scale / 2, c.y() - square.height() * look.scale / 2,
                          square.width() * look.scale, square.height() * look.scale);
        if (ringComplete(habit)) {
            paintDisc(painter, area, color);
        } else {
            // A pen straddles its path, so the circle is pulled in by half a stroke to stay inside
            // the area.
            const QRectF circle = area.adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2);
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(trackColor(colors), stroke));
            painter.drawEllipse(circle);
            if (look.fraction > 0) {
                painter.setPen(QPen(color, stroke, Qt::SolidLine, Qt::RoundCap));
                // Qt counts angles in sixteenths of a degree, anticlockwise from three o'clock: 90
                // * 16 is the top and a negative span runs clockwise. A fraction of 0.25 gives
                // -1440, a quarter turn; anything above 1 is held at a full circle.
                painter.drawArc(circle, 90 * 16, -int(std::round(std::clamp(look.fraction, 0.0, 1.0) * 360 * 16)));
            }
            if (number)
                paintNumber(painter, area, *number, ink);
        }
        painter.restore();
        return;
    }
    const qreal dpr = deviceRatio(painter);
    const QSizeF size = square.size();
    if (ringComplete(habit)) {
        painter.drawPixmap(square.topLeft(), picture(lookKey("disc", size, dpr, color), size, dpr,
                                                     [&](QPainter &p, const QRectF &r) { paintDisc(p, r, color); }));
        painter.restore();
        return;
    }
    const QColor track = trackColor(colors);
    painter.drawPixmap(square.topLeft(), picture(lookKey("track", size, dpr, track), size, dpr, [&](QPainter &p, const QRectF &r) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(track, stroke));
        p.drawEllipse(r.adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2));
    }));
    // Not cached, because the fraction changes with every animation step and each would need its
    // own picture.
    if (look.fraction > 0) {
        const QRectF circle = square.adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(color, stroke, Qt::SolidLine, Qt::RoundCap));
        // From the top, clockwise.
        painter.drawArc(circle, 90 * 16, -int(std::round(std::clamp(look.fraction, 0.0, 1.0) * 360 * 16)));
    }
    if (number)
        painter.drawPixmap(square.topLeft(),
                           picture(lookKey("number", size, dpr, ink) + QLatin1Char('/') + painter.font().key()
                                       + QLatin1Char('/') + *number,
                                   size, dpr, [&](QPainter &p, const QRectF &r) {
                                       // The picture's painter starts with its own font, so the
                                       // caller's is handed over; that font's key is part of the
                                       // cache key for the same reason.
                                       p.setFont(painter.font());
                                       paintNumber(p, r, *number, ink);
                                   }));
    painter.restore();
}

bool tapRing(const Habit &habit, const RingActions &actions)
{
    if (tapUndoesToday(habit)) {
        interaction::haptics::tap();
        if (actions.undoToday)
            actions.undoToday();
        return false;
    }
    // Judged before checkIn runs: the widget passes its own m_habit by reference, and setHabit can
    // replace that value.
    const bool completes = tapWouldComplete(habit);
    if (completes) {
        interaction::haptics::impact();
        if (desktop::AudioService *audio = desktop::AudioService::current())
            audio->playBubble();
        if (actions.burst)
            actions.burst();
    } else {
        interaction::haptics::tap();
    }
    if (actions.checkIn)
        actions.checkIn();
    return completes;
}

void longPressRing(const Habit &habit, const RingActions &actions)
{
    if (!hasValueToday(habit))
        return;
    interaction::haptics::tap();
    if (actions.undoToday)
        actions.undoToday();
}

void openRingResetMenu(QWidget *anchor, QPoint globalAt, const Habit &habit, std::function<void()> reset)
{
    if (!hasValueToday(habit) || !anchor)
        return;
    toolkit::async::runDetached(
        [](QPointer<QWidget> anchor, QPoint at, std::function<void()> reset) -> QCoro::Task<> {
            if (!anchor)
                co_return;
            // In the window's coordinates, as the overlay places its menus.
            const QRectF point(QPointF(anchor->window()->mapFromGlobal(at)), QSizeF(1, 1));
            // The anchor is checked again after the menu closes, because the widget may be gone by
            // then and `reset` may point into it, as the ring's own callback does. An empty choice
            // is not equal to "reset" and runs nothing.
            const std::optional<QString> chosen = co_await overlay::showAnchoredMenu(
                point, anchor, {overlay::MenuOption{QStringLiteral("reset"), {}, QStringLiteral("Reset today")}});
            if (anchor && chosen == QStringLiteral("reset"))
                reset();
        }(QPointer<QWidget>(anchor), globalAt, std::move(reset)),
        QStringLiteral("[HabitCheckInRing] reset menu"));
}

HabitCheckInRing::HabitCheckInRing(Habit habit, RingActions actions, int size, QWidget *parent)
    : QWidget(parent), m_habit(std::move(habit)), m_actions(std::move(actions)), m_arc(new QVariantAnimation(this)),
      m_hold(new QTimer(this))
{
    setFixedSize(size, size);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(ringSpokenLabel(m_habit));
    // Set without the animation, so a new ring opens at its present progress.
    m_look.fraction = ringComplete(m_habit) ? 1 : ringFraction(m_habit);
    m_arc->setDuration(340);
    m_arc->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_arc, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_look.fraction = value.toDouble();
        update();
    });
    m_hold->setSingleShot(true);
    m_hold->setInterval(QGuiApplication::styleHints()->mousePressAndHoldInterval());
    // Runs while the button is still down. The timer is single-shot and inactive from here on, so
    // the release that follows returns early and does not also count as a tap.
    connect(m_hold, &QTimer::timeout, this, [this] {
        m_held = true;
        longPressRing(m_habit, m_actions);
    });
}

HabitCheckInRing::~HabitCheckInRing() = default;

void HabitCheckInRing::setHabit(const Habit &habit)
{
    m_habit = habit;
    setAccessibleName(ringSpokenLabel(m_habit));
    const double target = ringComplete(m_habit) ? 1 : ringFraction(m_habit);
    // Starts from the fraction on screen, not from the last target: a ring that has reached 0.4 on
    // its way to 0.5 when the target becomes 0.75 moves on from 0.4 without a jump.
    if (target != m_look.fraction) {
        m_arc->stop();
        m_arc->setStartValue(m_look.fraction);
        m_arc->setEndValue(target);
        lifecycle::playOrSettle(*m_arc);
    }
    // The colour or the number can change while the fraction stays the same.
    update();
}

void HabitCheckInRing::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintCheckInRing(painter, QRectF(rect()), m_habit, m_look, theme::appColorsOf(this));
}

void HabitCheckInRing::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        // m_habit is read when the entry is chosen, so longPressRing checks the habit as it is
        // then, not as it was when the menu opened.
        openRingResetMenu(this, event->globalPosition().toPoint(), m_habit,
                          [this] { longPressRing(m_habit, m_actions); });
        return;
    }
    if (event->button() == Qt::LeftButton) {
        m_held = false;
        m_hold->start();
    }
}

void HabitCheckInRing::mouseReleaseEvent(QMouseEvent *event)
{
    // An inactive timer means that the hold has already fired or that no left press began here.
    if (event->button() != Qt::LeftButton || !m_hold->isActive())
        return;
    m_hold->stop();
    // Letting go outside the ring cancels the tap.
    if (!m_held && rect().contains(event->position().toPoint()))
        tapRing(m_habit, m_actions);
}

} // namespace habits
