/*
 * Paints an icon and a one-line label over the pressable's background, placing both by hand so
 * that right-to-left layouts swap their sides. sizeHint() and paintEvent() add up the same
 * paddings, icon size and gap, so the two must change together.
 */
#include "app/components/menus/ui/menu_action_row.h"

#include "app/components/icons/ui/icons.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_block.h"

#include <QPainter>

#include <cmath>

namespace menus {

namespace {
constexpr int kActionIcon = 20;
constexpr int kActionGap = 8;
constexpr int kActionPadX = 8;
constexpr int kActionMinHeight = 36;
const theme::TextStyle kActionLabel{14, 500, 0, 1.43, {}};
} // namespace

MenuActionRow::MenuActionRow(char32_t icon, const QString &label, std::function<void()> onTap, bool mirrored,
                             QWidget *parent)
    : Pressable(nullptr, parent), m_icon(icon), m_text(label), m_mirrored(mirrored)
{
    setObjectName(QStringLiteral("menuActionRow"));
    setLabel(label);
    setCornerRadius(8);
    setMinimumTarget(kActionMinHeight);
    setOnTap(std::move(onTap));
}

QSize MenuActionRow::sizeHint() const
{
    // A width of 1e6 measures the label unconstrained. A label 60 px wide gives 8 + 8 + 20 + 8 +
    // 60 = 104 px before the base class's hint is taken into account.
    const qreal text = theme::TextBlock(m_text, kActionLabel, 1e6, 1, false).size().width();
    return QSize(int(std::ceil(2 * kActionPadX + kActionIcon + kActionGap + text)), kActionMinHeight)
        .expandedTo(Pressable::sizeHint());
}

void MenuActionRow::paintEvent(QPaintEvent *)
{
    const theme::AppColors colors = theme::appColorsOf(this);
    QPainter p(this);
    paintBackground(p);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const qreal iconX = rtl ? width() - kActionPadX - kActionIcon : kActionPadX;
    const QPixmap glyph = icons::pixmap(m_icon, kActionIcon, colors.textMuted, devicePixelRatioF());
    p.save();
    // With the origin at the icon's centre, the scale below flips the glyph in place instead of
    // moving it out of its slot.
    p.translate(iconX + kActionIcon / 2.0, height() / 2.0);
    if (rtl && m_mirrored)
        p.scale(-1, 1);
    p.drawPixmap(QRectF(-kActionIcon / 2.0, -kActionIcon / 2.0, kActionIcon, kActionIcon), glyph, QRectF(glyph.rect()));
    p.restore();
    // Clamped at 0, since a row narrower than 44 px would give a negative width.
    const qreal room = std::max<qreal>(0, width() - 2 * kActionPadX - kActionIcon - kActionGap);
    const theme::TextBlock label(m_text, kActionLabel.withColor(colors.text), room, 1, false);
    const qreal textX = rtl ? kActionPadX : kActionPadX + kActionIcon + kActionGap;
    label.draw(p, QPointF(textX, (height() - label.size().height()) / 2), room, rtl ? Qt::AlignRight : Qt::AlignLeft);
}

} // namespace menus
