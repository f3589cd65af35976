/*
 * Builds a heading from a self-painted text line and an optional view below it. The line measures
 * title, subtitle and count with the same styles it paints with, and lines all three up on one
 * baseline. The constructor stacks line and bottom view in a padded content widget, which goes
 * into the outer layout either directly or through the drop target's wrapper.
 */
#include "app/components/structure/ui/list_group_heading.h"

#include "app/components/structure/ui/tabular_count.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_block.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace structure {

namespace {

const theme::TextStyle kGroupTitleStyle{17, 700, -0.255, 1.2, {}};
const theme::TextStyle kGroupSubtitleStyle{13, 500, 0, 1.2, {}};
const theme::TextStyle kGroupCountStyle{12, 700, 0, 1.2, {}};
constexpr qreal kGroupSubtitleGap = 8;
constexpr qreal kGroupCountGap = 12;

// Where a line of the style puts its baseline below the line's top: the glyphs sit centred in
// the line height (TextBlock's rule).
qreal baselineOf(const theme::TextStyle &style)
{
    const QFontMetricsF metrics(style.font());
    // With a line of 20 px, a font height of 16 and an ascent of 12, the baseline is at 2 + 12 =
    // 14.
    return (style.linePixels() - metrics.height()) / 2 + metrics.ascent();
}

// Paints its texts itself, because separate labels of different sizes would not share a baseline
// by themselves.
class GroupHeadingLine final : public QWidget {
public:
    explicit GroupHeadingLine(const ListGroupHeading::Inputs &inputs, QWidget *parent) : QWidget(parent), m_inputs(inputs)
    {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Painted text is invisible to assistive tools, so the title is given as the name.
        setAccessibleName(inputs.title);
    }

    QSize sizeHint() const override
    {
        const qreal title = theme::TextBlock(m_inputs.title, kGroupTitleStyle, 1e6, 1, false).size().width();
        qreal width = title + countWidth();
        if (m_inputs.subtitle)
            width += kGroupSubtitleGap
                     + theme::TextBlock(*m_inputs.subtitle, kGroupSubtitleStyle, 1e6, 1, false).size().width();
        return {int(std::ceil(width)), int(std::ceil(top() + baseline() + descentBelow()))};
    }
    // The count is kept whole when space is short; the title may shrink to about 24 px.
    QSize minimumSizeHint() const override { return {int(std::ceil(countWidth())) + 24, sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const theme::AppColors colors = theme::appColorsOf(this);
        QPainter p(this);
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        const qreal base = top() + baseline();
        const qreal count = countWidth();
        // The count's share is taken off first, then the title gets what it needs, and the
        // subtitle the rest.
        qreal room = std::max<qreal>(0, width() - count);
        // Mirrors a span for right-to-left layouts: in a width of 300, a span at 0 that is 80 wide
        // moves to 220.
        const auto place = [&](qreal x, qreal w) { return rtl ? width() - x - w : x; };

        const theme::TextBlock title(m_inputs.title, kGroupTitleStyle.withColor(colors.text), room, 1, false);
        const qreal titleWidth = std::min(title.size().width(), room);
        // Each text is raised by its own baseline offset, which puts the smaller styles on the
        // title's baseline.
        title.draw(p, QPointF(place(0, titleWidth), base - baselineOf(kGroupTitleStyle)), titleWidth + 0.5,
                   Qt::AlignLeft);
        // This turns zero or negative when the title fills the line, and the subtitle is then left
        // out.
        room -= titleWidth + kGroupSubtitleGap;
        if (m_inputs.subtitle && room > 0) {
            const theme::TextBlock sub(*m_inputs.subtitle, kGroupSubtitleStyle.withColor(colors.textSubtle), room, 1, false);
            const qreal subWidth = std::min(sub.size().width(), room);
            sub.draw(p, QPointF(place(titleWidth + kGroupSubtitleGap, subWidth), base - baselineOf(kGroupSubtitleStyle)),
                     subWidth + 0.5, Qt::AlignLeft);
        }
        if (showsCount()) {
            const QString digits = QString::number(*m_inputs.count);
            const qreal w = tabularWidth(digits, kGroupCountStyle);
            drawTabular(p, QPointF(rtl ? 0 : width() - w, base - baselineOf(kGroupCountStyle)), digits,
                        kGroupCountStyle.withColor(colors.textSubtle));
        }
    }

private:
    // A missing count and a count of zero or less both show nothing and take no width.
    [[nodiscard]] bool showsCount() const { return m_inputs.count && *m_inputs.count > 0; }
    [[nodiscard]] qreal countWidth() const
    {
        // The gap before the digits is part of the count's width, so the title and subtitle cannot
        // run up against them.
        return showsCount() ? kGroupCountGap + tabularWidth(QString::number(*m_inputs.count), kGroupCountStyle) : 0;
    }
    // The tallest ascent above the shared baseline, and the deepest part below it.
    [[nodiscard]] qreal baseline() const
    {
        qreal b = baselineOf(kGroupTitleStyle);
        if (m_inputs.subtitle)
            b = std::max(b, baselineOf(kGroupSubtitleStyle));
        return b;
    }
    [[nodiscard]] static qreal top() { return 0; }
    [[nodiscard]] qreal descentBelow() const
    {
        return kGroupTitleStyle.linePixels() - baselineOf(kGroupTitleStyle);
    }

    ListGroupHeading::Inputs m_inputs;
};

} // namespace

ListGroupHeading::ListGroupHeading(Inputs inputs, DropTargetSlot dropTarget, QWidget *parent)
    : QWidget(parent), m_inputs(std::move(inputs))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(m_inputs.padding);
    column->setSpacing(0);
    column->addWidget(new GroupHeadingLine(m_inputs, content));
    // Adding the bottom view to the column makes it a child of the content widget, which from then
    // on owns it.
    if (m_inputs.bottom)
        column->addWidget(m_inputs.bottom, 0, Qt::AlignLeading);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The padding lies inside the content widget, so a drop target wrapped around it covers the
    // padding as well.
    outer->addWidget(dropTarget ? dropTarget(content) : content);
}

} // namespace structure
