#include "app/features/goals/ui/goal_celebration_overlay.h"

#include "app/components/lifecycle/ui/motion_rules.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/theme.h"
#include "app/features/goals/state/goal_celebration_unit.h"
#include "app/features/goals/state/goal_values.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QVariantAnimation>

namespace goals {

namespace {

const QColor kGold(0xB5, 0x8A, 0x4C);
constexpr int kCardWidth = 360;
constexpr int kCardHeight = 380;
constexpr int kBadge = 112;

qreal clamp01(qreal v)
{
    return std::clamp(v, 0.0, 1.0);
}

// Out to 1.1 by 30 % of the entrance, back to 1 by 45 %.
qreal badgeScale(qreal p)
{
    if (p < 0.3)
        return 1.1 * QEasingCurve(QEasingCurve::OutCubic).valueForProgress(p / 0.3);
    if (p < 0.45)
        return 1.1 - 0.1 * ((p - 0.3) / 0.15);
    return 1.0;
}

QString dayText(const toolkit::time::Timestamp &at)
{
    return shortMonthDay(toolkit::time::LocalDate::of(at.toLocal()));
}

} // namespace

QString celebrationSummary(const models::GoalCelebration &c)
{
    QString text = QStringLiteral("Goal achieved: ") + c.goalTitle;
    if (c.xpEarned)
        text += QStringLiteral(", +") + QString::number(*c.xpEarned) + QStringLiteral(" XP");
    if (c.leveledUp)
        text += QStringLiteral(", level up");
    return text;
}

GoalCelebrationOverlay::GoalCelebrationOverlay(QWidget *window, toolkit::state::Container &container)
    : QWidget(window), m_container(container), m_enter(new QVariantAnimation(this)),
      m_leave(new QVariantAnimation(this)), m_watch(container)
{
    setObjectName(QStringLiteral("goalCelebration"));
    setFocusPolicy(Qt::StrongFocus);
    hide();
    window->installEventFilter(this);
    setGeometry(window->rect());
    m_enter->setStartValue(0.0);
    m_enter->setEndValue(1.0);
    connect(m_enter, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_progress = v.toReal();
        update();
    });
    m_leave->setStartValue(1.0);
    m_leave->setEndValue(0.0);
    connect(m_leave, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_opacity = v.toReal();
        update();
    });
    connect(m_leave, &QVariantAnimation::finished, this, [this] {
        const QString id = m_shown ? m_shown->goalId : QString();
        m_dismissing = false;
        m_shown.reset();
        hide();
        m_container.notifier(pendingGoalCelebrationProvider).clearFor(id);
    });
    m_watch.on(pendingGoalCelebrationProvider,
               [this](const std::optional<models::GoalCelebration> &c) { present(c); });
}

void GoalCelebrationOverlay::present(const std::optional<models::GoalCelebration> &celebration)
{
    if (!celebration) {
        if (!m_dismissing) {
            m_shown.reset();
            m_enter->stop();
            hide();
        }
        return;
    }
    const bool same = m_shown && m_shown->goalId == celebration->goalId && !m_dismissing;
    m_shown = celebration;
    setAccessibleName(celebrationSummary(*celebration));
    if (same) {
        update(); // the award filled in
        return;
    }
    m_leave->stop();
    m_dismissing = false;
    m_opacity = 1;
    m_progress = 0;
    if (QWidget *host = parentWidget())
        setGeometry(host->rect());
    show();
    raise();
    setFocus(Qt::OtherFocusReason);
    lifecycle::playOrSettle(*m_enter, theme::tokensOf(this).motion.celebrationEnter);
}

void GoalCelebrationOverlay::showAt(qreal progress)
{
    m_enter->stop();
    m_progress = clamp01(progress);
    update();
}

void GoalCelebrationOverlay::dismiss()
{
    if (!m_shown || m_dismissing)
        return;
    m_dismissing = true;
    m_enter->stop();
    lifecycle::playOrSettle(*m_leave, theme::tokensOf(this).motion.celebrationLeave);
}

QRect GoalCelebrationOverlay::cardRect() const
{
    return QRect((width() - kCardWidth) / 2, (height() - kCardHeight) / 2, kCardWidth, kCardHeight);
}

QRect GoalCelebrationOverlay::niceRect() const
{
    const QRect card = cardRect();
    return QRect(card.center().x() - 70, card.bottom() - 20 - 44, 140, 44);
}

void GoalCelebrationOverlay::paintEvent(QPaintEvent *)
{
    if (!m_shown)
        return;
    const theme::AppColors colors = theme::appColorsOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(m_opacity);
    QColor scrim = colors.scrim;
    scrim.setAlphaF(float(scrim.alphaF() * clamp01(m_progress / 0.15)));
    painter.fillRect(rect(), scrim);

    const QRect card = cardRect();
    const qreal reveal = clamp01((m_progress - 0.6) / 0.2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colors.surface);
    painter.setOpacity(m_opacity * clamp01(m_progress / 0.15));
    painter.drawRoundedRect(QRectF(card), 20, 20);

    // The badge: a soft shadow, the radial gold disc, the check mark.
    const qreal scale = badgeScale(m_progress);
    const QPointF centre(card.center().x(), card.top() + 36 + kBadge / 2.0);
    const qreal radius = kBadge / 2.0 * scale;
    if (radius > 0.5) {
        QRadialGradient shadow(centre + QPointF(0, 6), radius * 1.35);
        QColor dark = kGold.darker(260);
        dark.setAlphaF(0.35f);
        shadow.setColorAt(0.7, dark);
        dark.setAlphaF(0);
        shadow.setColorAt(1.0, dark);
        painter.setBrush(shadow);
        painter.drawEllipse(centre + QPointF(0, 6), radius * 1.35, radius * 1.35);
        QRadialGradient disc(centre - QPointF(radius * 0.3, radius * 0.35), radius * 1.3);
        disc.setColorAt(0.0, kGold.lighter(135));
        disc.setColorAt(1.0, kGold.darker(115));
        painter.setBrush(disc);
        painter.drawEllipse(centre, radius, radius);
        QPainterPath check;
        check.moveTo(centre + QPointF(-radius * 0.38, 0));
        check.lineTo(centre + QPointF(-radius * 0.1, radius * 0.28));
        check.lineTo(centre + QPointF(radius * 0.42, -radius * 0.3));
        painter.setPen(QPen(Qt::white, std::max(2.0, radius * 0.14), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(check);
        painter.setPen(Qt::NoPen);
    }

    painter.setOpacity(m_opacity * reveal);
    int y = card.top() + 36 + kBadge + 24;
    const auto line = [&](const QString &text, const theme::TextStyle &style, const QColor &color, int height) {
        painter.setFont(style.font());
        painter.setPen(color);
        const QRect box(card.left() + 24, y, card.width() - 48, height);
        painter.drawText(box, Qt::AlignHCenter | Qt::AlignVCenter,
                         QFontMetrics(style.font()).elidedText(text, Qt::ElideRight, box.width()));
        y += height;
    };
    line(QStringLiteral("GOAL ACHIEVED"), theme::TextStyle{12, 700, 1.6}, kGold, 20);
    line(m_shown->goalTitle, theme::TextStyle{22, 700}, colors.text, 34);
    line(QStringLiteral("Set ") + dayText(m_shown->startDate) + QStringLiteral(" · Achieved ")
             + dayText(m_shown->completedAt),
         theme::TextStyle{13}, colors.textMuted, 22);
    QString award;
    if (m_shown->xpEarned)
        award = QStringLiteral("+") + QString::number(*m_shown->xpEarned) + QStringLiteral(" XP");
    if (m_shown->leveledUp)
        award += (award.isEmpty() ? QString() : QStringLiteral("  ·  ")) + QStringLiteral("Level up!");
    if (!award.isEmpty())
        line(award, theme::TextStyle{14, 600}, kGold, 24);

    const QRect nice = niceRect();
    painter.setPen(Qt::NoPen);
    painter.setBrush(colors.accent);
    painter.drawRoundedRect(QRectF(nice), 22, 22);
    painter.setFont(theme::TextStyle{15, 600}.font());
    painter.setPen(Qt::white); // as on the filled buttons
    painter.drawText(nice, Qt::AlignCenter, QStringLiteral("Nice."));
}

void GoalCelebrationOverlay::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    // "Nice." and the backdrop dismiss; the card itself does not.
    if (niceRect().contains(at) || !cardRect().contains(at))
        dismiss();
}

void GoalCelebrationOverlay::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Back:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        dismiss();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

bool GoalCelebrationOverlay::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

} // namespace goals
