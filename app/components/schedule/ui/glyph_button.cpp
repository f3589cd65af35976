/*
 * Builds the small text pieces that sit beside the date controls: a label whose ink is tied to a
 * palette colour, and a pressable that measures and draws its own text. TextAction uses
 * kActionStyle for both measuring and painting, so a change there keeps the two in step.
 */
#include "app/components/schedule/ui/glyph_button.h"

#include "app/components/interaction/ui/targets.h"
#include "app/components/overlay/ui/glyphs.h"
#include "app/components/theme/state/text_style.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace schedule {

theme::TextLabel *inkedLabel(const QString &text, const theme::TextStyle &style, structure::AppColorField ink)
{
    auto *label = new theme::TextLabel(text, style);
    structure::followAppColor(label, ink);
    return label;
}

namespace {
const theme::TextStyle kActionStyle{11, 500, 0, 1.3, {}};
} // namespace

TextAction::TextAction(const QString &text, Ink ink, std::function<void()> onTap, QWidget *parent)
    : Pressable(nullptr, parent), m_text(text), m_ink(ink)
{
    setLabel(text);
    setCornerRadius(6);
    setMinimumTarget(0);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setOnTap(std::move(onTap));
}

QSize TextAction::sizeHint() const
{
    // The advance is rounded up before 12 px is added, 6 for each side of the centred text: 25.3
    // gives 26 + 12 = 38 px, by a fixed height of 24.
    const qreal text = QFontMetricsF(kActionStyle.font()).horizontalAdvance(m_text);
    return {int(std::ceil(text)) + 12, 24};
}

void TextAction::paintEvent(QPaintEvent *)
{
    const theme::AppColors colors = theme::appColorsOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    paintBackground(p);
    p.setFont(kActionStyle.font());
    p.setPen(m_ink == Ink::accent ? colors.accent : colors.textMuted);
    p.drawText(QRectF(rect()), Qt::AlignCenter, m_text);
}

} // namespace schedule
