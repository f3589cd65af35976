/*
 * A small widget paints a priority as a centred dot or flag and hides itself when the theme has no
 * colour for that priority. setPriority settles tooltip and visibility, while paintEvent looks the
 * colour up again at each repaint.
 */
#include "app/features/quick_add/ui/priority_marks.h"

#include "app/features/quick_add/ui/composer_glyphs.h"

#include "app/components/icons/ui/icons.h"
#include "app/components/theme/ui/app_colors.h"

#include <QPainter>

namespace quick_add_ui {

QString priorityLabel(models::TaskPriority priority)
{
    // none leaves the switch and shares the final return with a value outside the enum.
    switch (priority) {
    case models::TaskPriority::low: return QStringLiteral("Low");
    case models::TaskPriority::medium: return QStringLiteral("Medium");
    case models::TaskPriority::high: return QStringLiteral("High");
    case models::TaskPriority::none: break;
    }
    return QStringLiteral("None");
}

PriorityMark::PriorityMark(Shape shape, models::TaskPriority priority, QWidget *parent)
    : QWidget(parent), m_shape(shape), m_priority(priority)
{
    setPriority(priority);
}

void PriorityMark::setPriority(models::TaskPriority priority)
{
    m_priority = priority;
    // The theme's colour decides whether the mark is shown, not a comparison with
    // TaskPriority::none.
    const bool shown = theme::appColorsOf(this).priorityColor(priority).has_value();
    setToolTip(shown ? QStringLiteral("Priority: ") + priorityLabel(priority) : QString());
    setVisible(shown);
    update();
}

QSize PriorityMark::sizeHint() const
{
    return m_shape == Shape::dot ? QSize(8, 8) : QSize(14, 14);
}

void PriorityMark::paintEvent(QPaintEvent *)
{
    const std::optional<QColor> color = theme::appColorsOf(this).priorityColor(m_priority);
    if (!color)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (m_shape == Shape::dot) {
        p.setPen(Qt::NoPen);
        p.setBrush(*color);
        // Half the spare space goes on each side: a widget 20 px wide puts the 8 px dot at x = 6.
        p.drawEllipse(QRectF(0, 0, 8, 8).translated((width() - 8) / 2.0, (height() - 8) / 2.0));
        return;
    }
    p.drawPixmap(QPointF((width() - 14) / 2.0, (height() - 14) / 2.0),
                 icons::pixmap(glyph::flag, 14, *color, devicePixelRatioF()));
}

} // namespace quick_add_ui
