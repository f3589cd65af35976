/*
 * Draws a single toast card and runs its life: entry, countdown, action and exit. The constructor
 * builds the row and calls start(), which plays the entry and arms the life timer. Timer, action
 * button and downward fling all lead to dismiss(), which plays the motion back to zero and then
 * reports once to the host. After detach() no callback reaches the host any more. The ring reads
 * the remaining time from its view instead of keeping a clock of its own.
 */
#include "app/components/feedback/ui/toast_view.h"

#include "app/components/icons/ui/icons.h"
#include "app/components/interaction/state/repaint_rule.h"
#include "app/components/lifecycle/ui/motion_rules.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_block.h"
#include "app/components/theme/ui/text_label.h"
#include "app/components/theme/ui/theme.h"

#include <QAbstractButton>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace feedback {

namespace {

constexpr int kIconSize = 20;
// Compared with the average speed from press to release, not with the speed at the end.
constexpr qreal kFlingPixelsPerSecond = 100;

struct ToneLook {
    QColor color;
    char32_t glyph;
};

// Colours come from the inverse palette because the card is filled with the normal text colour.
// The error look is the final return, so a value outside the enumeration gets it too.
ToneLook toneLook(ToastTone tone, const theme::AppColors &inverse)
{
    switch (tone) {
    case ToastTone::success:
        return {inverse.green, icons::glyphs::checkCircleOutlined};
    case ToastTone::destructive:
        return {inverse.accent, icons::glyphs::deleteOutlined};
    case ToastTone::info:
        return {inverse.slate, icons::glyphs::infoOutlined};
    case ToastTone::warning:
        return {inverse.amber, icons::glyphs::warningRounded};
    case ToastTone::error:
        break;
    }
    return {inverse.accent, icons::glyphs::errorOutlined};
}

QColor withAlpha(QColor color, qreal alpha)
{
    color.setAlphaF(static_cast<float>(alpha));
    return color;
}

// Label, and for undo the "Ctrl+Z" hint, on a tinted pill.
class ActionButton final : public QAbstractButton {
public:
    ActionButton(const ToastAction &action, const theme::Tokens &tokens, QWidget *parent)
        : QAbstractButton(parent), m_tokens(tokens),
          m_hint(action.kind == ToastActionKind::undo ? QStringLiteral("Ctrl+Z") : QString())
    {
        setText(action.label());
        setCursor(Qt::PointingHandCursor);
        // Makes the button repaint when the pointer enters or leaves, which the underMouse() tint
        // relies on.
        setAttribute(Qt::WA_Hover);
    }

    QSize sizeHint() const override
    {
        const QMargins pad = m_tokens.insets.toastAction;
        const QSizeF label = labelBlock().size();
        qreal width = label.width();
        qreal height = label.height();
        if (!m_hint.isEmpty()) {
            const QSizeF hint = hintBlock().size();
            // The gap is counted only when there is a hint, and paintEvent() places the hint with
            // the same gap.
            width += m_tokens.spacing.sm + hint.width();
            height = std::max(height, hint.height());
        }
        // Rounded up so that fractional text sizes still fit: a label 40.3 wide, a gap of 8 and a
        // hint 38 wide make 86.3, hence 87 plus the padding.
        return {int(std::ceil(width)) + pad.left() + pad.right(),
                int(std::ceil(height)) + pad.top() + pad.bottom()};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const QColor color = m_tokens.text.toastAction.color;
        const qreal radius = m_tokens.radii.small;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(withAlpha(color, 0.10));
        p.drawRoundedRect(rect(), radius, radius);
        if (underMouse()) {
            p.setBrush(withAlpha(color, 0.06));
            p.drawRoundedRect(rect(), radius, radius);
        }
        const QRectF inner = QRectF(rect()).marginsRemoved(QMarginsF(m_tokens.insets.toastAction));
        const theme::TextBlock label = labelBlock();
        label.draw(p, QPointF(inner.left(), inner.center().y() - label.size().height() / 2),
                   label.size().width(), Qt::AlignLeft);
        if (!m_hint.isEmpty()) {
            const theme::TextBlock hint = hintBlock();
            const qreal left = inner.left() + label.size().width() + m_tokens.spacing.sm;
            hint.draw(p, QPointF(left, inner.center().y() - hint.size().height() / 2),
                      hint.size().width(), Qt::AlignLeft);
        }
    }

private:
    // Both on one line at their own width: the button is sized to hold them.
    [[nodiscard]] theme::TextBlock labelBlock() const
    {
        return theme::TextBlock(text(), m_tokens.text.toastAction, kUnbounded, 1, false);
    }
    [[nodiscard]] theme::TextBlock hintBlock() const
    {
        const theme::TextStyle &role = m_tokens.text.toastHint;
        return theme::TextBlock(m_hint, role.withColor(withAlpha(role.color, 0.70)), kUnbounded, 1, false);
    }
    static constexpr qreal kUnbounded = 1e6;

    // A copy, so the button's measuring and painting keep to the same values for its whole life.
    const theme::Tokens m_tokens;
    QString m_hint;
};

} // namespace

ToastView::ToastView(ToastMessage toast, Callbacks callbacks, QWidget *parent)
    : QWidget(parent), m_toast(std::move(toast)), m_callbacks(std::move(callbacks)),
      m_startedAt(toolkit::time::clock().monotonicMicros())
{
    // The parent is preferred as the place to read the theme from; without one the view asks for
    // itself.
    const QWidget *place = parent ? parent : this;
    const theme::AppColors colors = theme::appColorsOf(place);
    const theme::AppColors &inverse = theme::inverseAppColorsOf(colors);
    const theme::Tokens &tokens = theme::tokensOf(place);
    setAttribute(Qt::WA_TranslucentBackground);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(tokens.insets.toast);
    row->setSpacing(tokens.spacing.lg);

    const ToneLook look = toneLook(m_toast.tone(), inverse);
    m_icon = new QLabel(this);
    m_icon->setFixedSize(kIconSize, kIconSize);
    m_icon->setPixmap(icons::pixmap(look.glyph, kIconSize, look.color, devicePixelRatioF()));
    row->addWidget(m_icon, 0, Qt::AlignVCenter);

    m_text = new theme::TextLabel(m_toast.message(), tokens.text.toastMessage, this);
    m_text->setObjectName(QStringLiteral("toastMessage"));
    row->addWidget(m_text, 1, Qt::AlignVCenter);

    const ToastAction &action = m_toast.action();
    // Every kind except none gets a button, but only undo also gets the countdown ring.
    if (action.kind != ToastActionKind::none) {
        m_button = new ActionButton(action, tokens, this);
        connect(m_button, &QAbstractButton::clicked, this, [this] { pressAction(); });
        row->addWidget(m_button, 0, Qt::AlignVCenter);
    }
    if (action.kind == ToastActionKind::undo) {
        // The ring calls remainingFraction() from its own constructor, so m_toast and m_startedAt
        // must be set by now. As a child of the view it does not outlive the reference it holds.
        m_ring = new ToastRing(*this, this);
        row->addWidget(m_ring, 0, Qt::AlignVCenter);
    }

    m_motion = new QVariantAnimation(this);
    connect(m_motion, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { setProgress(value.toReal()); });
    m_departure.stop(QStringLiteral("auto-dismiss timer"), m_life);
    m_departure.onRelease(QStringLiteral("countdown"), [this] {
        // The result tells whether there was a ring to stop.
        if (!m_ring)
            return false;
        m_ring->stop();
        return true;
    });
    m_departure.releaseTicker(this);
    // Comes last because it uses the motion and its valueChanged connection made above.
    start();
}

ToastView::~ToastView() = default;

QString ToastView::messageText() const
{
    return m_text->text();
}

qreal ToastView::radius() const
{
    return theme::tokensOf(this).radii.large;
}

void ToastView::start()
{
    // Sets the transparent first state before the motion runs, so the card does not flash at full
    // strength.
    setProgress(0.0);
    m_motion->setStartValue(0.0);
    m_motion->setEndValue(1.0);
    lifecycle::playOrSettle(*m_motion, theme::tokensOf(this).motion.toastEnter);
    // Counted from the start of the entry, so the entry's time is part of the toast's duration.
    m_life.start(m_toast.duration(), [this] { dismiss(); });
}

qreal ToastView::remainingFraction() const
{
    const auto total = std::chrono::duration_cast<std::chrono::microseconds>(m_toast.duration());
    // A duration of zero or less counts as used up, which also avoids dividing by zero.
    if (total.count() <= 0)
        return 0;
    const qreal elapsed =
        static_cast<qreal>(toolkit::time::clock().monotonicMicros() - m_startedAt);
    // One second into a four-second toast this gives 0.75. The clamp holds the result at 0 while
    // the exit runs past the duration.
    return std::clamp(1.0 - elapsed / static_cast<qreal>(total.count()), 0.0, 1.0);
}

void ToastView::setProgress(qreal progress)
{
    // Stored before the callback below, since the host reads entryProgress() from inside it.
    m_progress = progress;
    // Faded with the motion; no effect at rest, where it would only cost drawing.
    auto *fade = qobject_cast<QGraphicsOpacityEffect *>(graphicsEffect());
    // Clearing the effect also deletes it, so a later exit creates a new one.
    if (progress >= 1.0) {
        if (fade)
            setGraphicsEffect(nullptr);
    } else {
        if (!fade) {
            fade = new QGraphicsOpacityEffect(this);
            setGraphicsEffect(fade);
        }
        fade->setOpacity(progress);
    }
    if (!m_detached && m_callbacks.progress)
        m_callbacks.progress(progress);
}

void ToastView::dismiss()
{
    // A click, a fling and the timer can each ask for the exit; only the first request counts.
    if (m_dismissed)
        return;
    m_dismissed = true;
    m_life.cancel();
    if (m_ring)
        m_ring->stop();
    m_motion->stop();
    // With no host listening, or nothing visible yet, there is no exit to play.
    if (m_detached || m_progress <= 0.0) {
        setProgress(0.0);
        finishDismissal();
        return;
    }
    // From wherever the entry got to, in the share of the exit's time that this way takes.
    theme::Motion exit = theme::tokensOf(this).motion.toastLeave;
    // With a leave time of 200 ms and an entry stopped at 0.4, the exit takes 80 ms. The minimum
    // of 1 ms keeps a tiny share from rounding to zero.
    exit.duration = std::max(std::chrono::milliseconds(1),
                             std::chrono::milliseconds(std::lround(exit.duration.count() * m_progress)));
    m_motion->setStartValue(m_progress);
    m_motion->setEndValue(0.0);
    // Connected before the motion is played, so an end reached immediately is noticed as well.
    // Stopping the entry above does not emit finished(), as it had not reached its end.
    connect(m_motion, &QVariantAnimation::finished, this, [this] { finishDismissal(); },
            Qt::SingleShotConnection);
    lifecycle::playOrSettle(*m_motion, exit);
}

void ToastView::finishDismissal()
{
    if (m_detached || !m_callbacks.dismissed)
        return;
    // Copied: the host removes this view from inside the call.
    const auto dismissed = m_callbacks.dismissed;
    dismissed();
}

void ToastView::detach()
{
    // Set first, so that nothing triggered by the steps below can still call the host.
    m_detached = true;
    m_life.cancel();
    m_motion->stop();
    if (m_ring)
        m_ring->stop();
}

void ToastView::pressAction()
{
    // A press while the card is already leaving must not run the action again.
    if (m_dismissed)
        return;
    // The action is copied and the view is watched because the callback may replace the toast and
    // destroy this view; dismiss() is called only if it still exists.
    const ToastAction action = m_toast.action();
    const QPointer<ToastView> self(this);
    if (action.kind == ToastActionKind::undo) {
        if (!m_detached && m_callbacks.undo)
            m_callbacks.undo(action);
    } else if (action.callback) {
        action.callback();
    }
    if (self)
        dismiss();
}

void ToastView::paintEvent(QPaintEvent *)
{
    const theme::AppColors colors = theme::appColorsOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // The text colour as background makes the card stand out inverted against the page.
    p.setBrush(colors.text);
    p.drawRoundedRect(QRectF(rect()), radius(), radius());
}

void ToastView::mousePressEvent(QMouseEvent *event)
{
    m_press = std::make_pair(event->position().y(), toolkit::time::clock().monotonicMicros());
    QWidget::mousePressEvent(event);
}

void ToastView::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_press) {
        const qreal dy = event->position().y() - m_press->first;
        // Moving 30 pixels down in 0.2 s is 150 pixels per second and dismisses; the same way in
        // 0.5 s is 60 and does not. Upward movement has no effect at any speed.
        const qreal seconds =
            static_cast<qreal>(toolkit::time::clock().monotonicMicros() - m_press->second) / 1e6;
        m_press.reset();
        // A downward fling; a release in the same instant as the press moved infinitely fast.
        if (dy > 0 && (seconds <= 0 || dy / seconds > kFlingPixelsPerSecond))
            dismiss();
    }
    // Still valid after dismiss(), since the host removes the view with deleteLater().
    QWidget::mouseReleaseEvent(event);
}

// ---- countdown ring -------------------------------------------------------------------------

ToastRing::ToastRing(const ToastView &view, QWidget *parent) : QWidget(parent), m_view(view)
{
    setFixedSize(kSide, kSide);
    // Gives the first arc at once and arms the timer for the next step.
    tick();
}

void ToastRing::stop()
{
    // The flag remains set, so a later tick() returns before it could arm the timer again.
    m_stopped = true;
    m_tick.cancel();
}

void ToastRing::tick()
{
    if (m_stopped)
        return;
    // The painter's one input: the remaining fraction, in the whole degrees the arc can show.
    const int degrees = static_cast<int>(std::ceil(m_view.remainingFraction() * 360.0));
    if (interaction::RepaintRule().number(m_degrees / 360.0, degrees / 360.0)) {
        m_degrees = degrees;
        update();
    }
    // Each tick arms the next one, and the chain ends by itself at zero.
    if (degrees > 0)
        m_tick.start(theme::tokensOf(this).motion.countdownStep, [this] { tick(); });
}

void ToastRing::paintEvent(QPaintEvent *)
{
    const theme::AppColors &inverse = theme::inverseAppColorsOf(theme::appColorsOf(this));
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Drawn one pixel inside the edge because half of the two-pixel pen falls outside the outline.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(withAlpha(inverse.accent, 0.20), 2));
    p.drawEllipse(box);
    // Qt counts arcs in sixteenths of a degree, with negative spans running clockwise: 270 degrees
    // left become a span of -4320, starting at 1440.
    p.setPen(QPen(withAlpha(inverse.accent, 0.60), 2, Qt::SolidLine, Qt::RoundCap));
    // From twelve o'clock, clockwise.
    p.drawArc(box, 90 * 16, -m_degrees * 16);
}

} // namespace feedback
