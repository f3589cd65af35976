/*
 * Draws a number on a rounded pill that lets mouse events through to whatever lies beneath it. A
 * new number enters through setCount, which settles visibility, size and repaint together; the
 * derived pill calls it whenever the watched patch statistics change.
 */
#include "app/features/knowledge/ui/count_pill.h"

#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/theme.h"
#include "app/features/knowledge/state/knowledge_state.h"

#include <QPainter>

namespace knowledge {

namespace {

// Shared by sizeHint and paintEvent, so the measured width fits the painted digits.
theme::TextStyle pillStyle()
{
    theme::TextStyle style;
    style.size = 11;
    style.weight = 700;
    return style;
}

} // namespace

CountPill::CountPill(QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

void CountPill::setCount(int count)
{
    m_count = count;
    setAccessibleName(QString::number(count) + QStringLiteral(" waiting"));
    setVisible(count > 0);
    // The width depends on the digits and the size policy is fixed, so the layout has to ask for
    // the hint again.
    updateGeometry();
    update();
}

QSize CountPill::sizeHint() const
{
    const QFontMetrics metrics(pillStyle().font());
    // Digits 14 wide give 26; digits 7 wide give 19, raised to 20, which the corner radius of 10
    // turns into a circle.
    return QSize(std::max(20, metrics.horizontalAdvance(QString::number(m_count)) + 12), 20);
}

void CountPill::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const theme::AppColors colors = theme::appColorsOf(this);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colors.accent);
    painter.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    painter.setFont(pillStyle().font());
    painter.setPen(QColor(Qt::white));
    painter.drawText(rect(), Qt::AlignCenter, QString::number(m_count));
}

PendingCountPill::PendingCountPill(toolkit::state::Container &container, QWidget *parent)
    : CountPill(parent), m_watch(container)
{
    m_watch.on(patchStatsProvider, [this](const toolkit::state::AsyncValue<models::PatchStatsResponse> &stats) {
        // Loading and failure both count as 0, which hides the pill.
        setCount(stats.isData() ? int(stats.value().pendingCount) : 0);
    });
}

} // namespace knowledge
