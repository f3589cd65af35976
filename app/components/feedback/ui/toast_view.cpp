#include "app/components/feedback/ui/toast_view.h"

#include "app/components/icons/ui/icons.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/theme.h"

#include "toolkit/router/motion.h"

#include <QAbstractButton>
#include <QEasingCurve>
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
constexpr int kGap = 12;
constexpr qreal kFlingPixelsPerSecond = 100;

struct ToneLook {
    QColor color;
    char32_t glyph;
};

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

QEasingCurve cubic(qreal x1, qreal y1, qreal x2, qreal y2)
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(x1, y1), QPointF(x2, y2), QPointF(1, 1));
    return curve;
}

QColor withAlpha(QColor color, qreal alpha)
{
    color.setAlphaF(static_cast<float>(alpha));
    return color;
}

// Label, and for undo the "Ctrl+Z" hint, on a tinted pill.
class ActionButton final : public QAbstractButton {
public:
    ActionButton(const ToastAction &action, QColor color, QWidget *parent)
        : QAbstractButton(parent), m_color(std::move(color)),
          m_hint(action.kind == ToastActionKind::undo ? QStringLiteral("Ctrl+Z") : QString())
    {
        setText(action.label());
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
        m_label = theme::TextStyle{12, 700, 0.5, 1.0, m_color}.font();
        m_hintFont = theme::TextStyle{10.5, 700, 0, 1.0, m_color}.font();
    }

    QSize sizeHint() const override
    {
        const QFontMetrics label(m_label);
        int width = label.horizontalAdvance(text());
        int height = label.height();
        if (!m_hint.isEmpty()) {
            const QFontMetrics hint(m_hintFont);
            width += 6 + hint.horizontalAdvance(m_hint);
            height = qMax(height, hint.height());
        }
        return {width + 24, height + 12};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(withAlpha(m_color, 0.10));
        p.drawRoundedRect(rect(), 6, 6);
        if (underMouse()) {
            p.setBrush(withAlpha(m_color, 0.06));
            p.drawRoundedRect(rect(), 6, 6);
        }
        QRect inner = rect().adjusted(12, 6, -12, -6);
        p.setFont(m_label);
        p.setPen(m_color);
        p.drawText(inner, Qt::AlignVCenter | Qt::AlignLeft, text());
        if (!m_hint.isEmpty()) {
            inner.setLeft(inner.left() + QFontMetrics(m_label).horizontalAdvance(text()) + 6);
            p.setFont(m_hintFont);
            p.setPen(withAlpha(m_color, 0.70));
            p.drawText(inner, Qt::AlignVCenter | Qt::AlignLeft, m_hint);
        }
    }

private:
    QColor m_color;
    QString m_hint;
    QFont m_label;
    QFont m_hintFont;
};

} // namespace

ToastView::ToastView(ToastMessage toast, Callbacks callbacks, QWidget *parent)
    : QWidget(parent), m_toast(std::move(toast)), m_callbacks(std::move(callbacks)),
      m_startedAt(toolkit::time::clock().monotonicMicros())
{
    const theme::AppColors colors = theme::appColorsOf(parent ? parent : this);
    const theme::AppColors &inverse = theme::inverseAppColorsOf(colors);
    setAttribute(Qt::WA_TranslucentBackground);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(kGap);

    const ToneLook look = toneLook(m_toast.tone(), inverse);
    m_icon = new QLabel(this);
    m_icon->setFixedSize(kIconSize, kIconSize);
    m_icon->setPixmap(icons::pixmap(look.glyph, kIconSize, look.color, devicePixelRatioF()));
    row->addWidget(m_icon, 0, Qt::AlignVCenter);

    m_text = new QLabel(m_toast.message(), this);
    m_text->setWordWrap(true);
    m_text->setTextFormat(Qt::PlainText);
    m_text->setFont(theme::TextStyle{14, 400, 0.25, 1.43, colors.background}.font());
    QPalette palette = m_text->palette();
    palette.setColor(QPalette::WindowText, colors.background);
    m_text->setPalette(palette);
    row->addWidget(m_text, 1);

    const ToastAction &action = m_toast.action();
    if (action.kind != ToastActionKind::none) {
        m_button = new ActionButton(action, inverse.accentText, this);
        connect(m_button, &QAbstractButton::clicked, this, [this] { pressAction(); });
        row->addWidget(m_button, 0, Qt::AlignVCenter);
    }
    if (action.kind == ToastActionKind::undo) {
        m_ring = new ToastRing(*this, this);
        row->addWidget(m_ring, 0, Qt::AlignVCenter);
    }

    m_entry = new QVariantAnimation(this);
    m_entry->setStartValue(0.0);
    m_entry->setEndValue(1.0);
    connect(m_entry, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { setProgress(value.toReal()); });
    start();
}

ToastView::~ToastView() = default;

void ToastView::start()
{
    if (toolkit::motion::reducedMotion()) {
        setProgress(1.0);
    } else {
        m_opacity = new QGraphicsOpacityEffect(this);
        m_opacity->setOpacity(0.0);
        setGraphicsEffect(m_opacity);
        setProgress(0.0);
        m_entry->setDuration(kEntryMs);
        m_entry->setEasingCurve(cubic(0.215, 0.61, 0.355, 1.0));
        m_entry->setDirection(QAbstractAnimation::Forward);
        m_entry->start();
    }
    m_life.start(m_toast.duration(), [this] { dismiss(); });
}

qreal ToastView::remainingFraction() const
{
    const auto total = std::chrono::duration_cast<std::chrono::microseconds>(m_toast.duration());
    if (total.count() <= 0)
        return 0;
    const qreal elapsed =
        static_cast<qreal>(toolkit::time::clock().monotonicMicros() - m_startedAt);
    return std::clamp(1.0 - elapsed / static_cast<qreal>(total.count()), 0.0, 1.0);
}

void ToastView::setProgress(qreal progress)
{
    m_progress = progress;
    if (m_opacity)
        m_opacity->setOpacity(progress);
    if (!m_detached && m_callbacks.progress)
        m_callbacks.progress(progress);
}

void ToastView::dismiss()
{
    if (m_dismissed)
        return;
    m_dismissed = true;
    m_life.cancel();
    if (m_ring)
        m_ring->stop();
    if (m_detached || toolkit::motion::reducedMotion() || m_progress <= 0.0) {
        m_entry->stop();
        setProgress(0.0);
        finishDismissal();
        return;
    }
    m_entry->stop();
    m_entry->setDuration(kExitMs);
    m_entry->setEasingCurve(cubic(0.55, 0.055, 0.675, 0.19));
    m_entry->setDirection(QAbstractAnimation::Backward);
    // Run backwards from where the entry got to, so an early dismissal does not jump.
    m_entry->setCurrentTime(static_cast<int>(std::lround(m_progress * kExitMs)));
    connect(m_entry, &QVariantAnimation::finished, this, [this] { finishDismissal(); },
            Qt::SingleShotConnection);
    m_entry->start();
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
    m_detached = true;
    m_life.cancel();
    m_entry->stop();
    if (m_ring)
        m_ring->stop();
}

void ToastView::pressAction()
{
    if (m_dismissed)
        return;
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
    p.setBrush(colors.text);
    p.drawRoundedRect(QRectF(rect()), kRadius, kRadius);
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
        const qreal seconds =
            static_cast<qreal>(toolkit::time::clock().monotonicMicros() - m_press->second) / 1e6;
        m_press.reset();
        // A downward fling; a release in the same instant as the press moved infinitely fast.
        if (dy > 0 && (seconds <= 0 || dy / seconds > kFlingPixelsPerSecond))
            dismiss();
    }
    QWidget::mouseReleaseEvent(event);
}

// ---- countdown ring -------------------------------------------------------------------------

ToastRing::ToastRing(const ToastView &view, QWidget *parent) : QWidget(parent), m_view(view)
{
    setFixedSize(kSide, kSide);
    tick();
}

void ToastRing::stop()
{
    m_stopped = true;
    m_tick.cancel();
}

void ToastRing::tick()
{
    if (m_stopped)
        return;
    const int degrees = static_cast<int>(std::ceil(m_view.remainingFraction() * 360.0));
    // Repaint only when the arc would look different.
    if (degrees != m_degrees) {
        m_degrees = degrees;
        update();
    }
    if (degrees > 0)
        m_tick.start(std::chrono::milliseconds(50), [this] { tick(); });
}

void ToastRing::paintEvent(QPaintEvent *)
{
    const theme::AppColors &inverse = theme::inverseAppColorsOf(theme::appColorsOf(this));
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(withAlpha(inverse.accent, 0.20), 2));
    p.drawEllipse(box);
    p.setPen(QPen(withAlpha(inverse.accent, 0.60), 2, Qt::SolidLine, Qt::RoundCap));
    // From twelve o'clock, clockwise.
    p.drawArc(box, 90 * 16, -m_degrees * 16);
}

} // namespace feedback
