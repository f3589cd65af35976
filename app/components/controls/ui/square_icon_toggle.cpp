/*
 * Paints a square icon button and gives a haptic tick ahead of its action. Icon, label and
 * selected state change together in setFace(), which the constructor also uses. The tap handler
 * leaves the face as it is, so a caller that wants the other look sets it from the action.
 */
#include "app/components/controls/ui/square_icon_toggle.h"

#include "app/components/interaction/state/haptics.h"
#include "app/components/overlay/ui/glyphs.h"
#include "app/components/theme/ui/app_colors.h"

#include <QPainter>

namespace controls {

SquareIconToggle::SquareIconToggle(char32_t icon, const QString &label, std::function<void()> action, bool selected,
                                   QWidget *parent)
    : Pressable(nullptr, parent), m_icon(icon)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCornerRadius(kRadius);
    setMinimumTarget(kSide);
    setFixedSize(kSide, kSide);
    // An empty action still gives the tick and then does nothing more.
    setOnTap([action = std::move(action)] {
        interaction::haptics::impact();
        if (action)
            action();
    });
    setFace(icon, label, selected);
}

void SquareIconToggle::setFace(char32_t icon, const QString &label, bool selected)
{
    m_icon = icon;
    // m_label starts empty, so an empty first label skips both calls.
    if (label != m_label) {
        m_label = label;
        setLabel(label);
        setTooltipText(label);
    }
    setSelected(selected);
    update();
}

void SquareIconToggle::paintBackground(QPainter &painter)
{
    if (isSelected()) {
        const theme::AppColors colors = theme::appColorsOf(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(colors.borderStrong, 1));
        painter.setBrush(colors.backgroundSunken);
        // Half a pixel in on every side, the 1 px pen runs from 0.5 to 43.5 and fills whole pixels
        // inside the 44 px square.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
    }
    // Comes last, so whatever the base paints lies over the selected fill.
    Pressable::paintBackground(painter);
}

void SquareIconToggle::paintEvent(QPaintEvent *)
{
    const theme::AppColors colors = theme::appColorsOf(this);
    QPainter painter(this);
    paintBackground(painter);
    overlay::drawGlyph(painter, QRectF(rect()), m_icon, kIconSize, isSelected() ? colors.text : colors.textMuted);
}

} // namespace controls
