/*
 * Draws a half-pixel line in a widget one pixel high and hides that widget from assistive tools.
 * Constructing the first divider installs an accessible factory for the whole process; when Qt
 * later asks for an object's interface, the factory gives dividers one that reports itself
 * invisible.
 */
#include "app/components/structure/ui/hairline_divider.h"

#include "app/components/theme/ui/app_colors.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>

namespace structure {

namespace {

// Qt has no way to leave a widget out of the tree; an invisible one is skipped by the bridges.
class HiddenAccessible final : public QAccessibleWidget {
public:
    explicit HiddenAccessible(QWidget *widget) : QAccessibleWidget(widget, QAccessible::Separator) {}
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.invisible = true;
        return s;
    }
};

QAccessibleInterface *dividerFactory(const QString &, QObject *object)
{
    if (auto *divider = qobject_cast<HairlineDivider *>(object))
        return new HiddenAccessible(divider);
    // Null lets Qt go on to its other factories, so the remaining widgets keep their usual
    // interface.
    return nullptr;
}

} // namespace

HairlineDivider::HairlineDivider(QWidget *parent, Weight weight) : QWidget(parent), m_weight(weight)
{
    static const bool installed = [] {
        QAccessible::installFactory(dividerFactory);
        return true;
    }();
    (void)installed;
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(1);
}

void HairlineDivider::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const theme::AppColors colors = theme::appColorsOf(this);
    painter.setPen(QPen(m_weight == Weight::strong ? colors.borderStrong : colors.border, 0.5));
    // Centred on y 0.5, the 0.5 px pen covers 0.25 to 0.75 and stays inside the single pixel row.
    painter.drawLine(QPointF(0, 0.5), QPointF(width(), 0.5));
}

} // namespace structure
