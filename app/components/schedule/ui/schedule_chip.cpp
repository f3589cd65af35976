/*
 * Draws a rounded chip with a label, an optional glyph and a highlight that fades. The chip's kind
 * picks its sizes and colours through metricsOf() and textStyle(), which both sizeHint() and
 * paintEvent() use. setHighlighted() flips the selected flag at once and starts m_motion, whose
 * values land in m_highlight and cause repaints. So the text weight changes immediately while the
 * fill, the border and the ink move gradually.
 */
#include "app/components/schedule/ui/schedule_chip.h"

#include "app/components/controls/ui/control_metrics.h"
#include "app/components/lifecycle/ui/motion_rules.h"
#include "app/components/overlay/ui/glyphs.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/theme.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QVariantAnimation>

#include <cmath>

namespace schedule {

namespace {

constexpr std::chrono::milliseconds kHighlightDuration{150};
constexpr int kGlyphSize = 13;
constexpr int kGlyphGap = 5;

struct Metrics {
    qreal textSize;
    qreal radius;
    int padX;
    int padY;
    // The least size of the whole chip, applied after text, glyph and padding are added up; a
    // width of 0 sets no limit.
    QSize least;
};

Metrics metricsOf(ChipKind kind)
{
    switch (kind) {
    case ChipKind::datePreset:
        return {11, 6, 8, 5, {0, 26}};
    case ChipKind::option:
        return {10.5, 5, 8, 5, {0, 24}};
    case ChipKind::reminder:
        return {12, 8, 10, 6, {44, 32}};
    }
    return {11, 6, 8, 5, {0, 26}};
}

theme::TextStyle textStyle(ChipKind kind, bool highlighted)
{
    const int plainWeight = kind == ChipKind::reminder ? 400 : 500;
    return theme::TextStyle{metricsOf(kind).textSize, highlighted ? 700 : plainWeight, 0, 1.3, {}};
}

} // namespace

ScheduleChip::ScheduleChip(ChipKind kind, const QString &text, std::function<void()> onTap, QWidget *parent)
    : Pressable(nullptr, parent), m_kind(kind), m_text(text), m_motion(new QVariantAnimation(this))
{
    setLabel(text);
    setCornerRadius(metricsOf(kind).radius);
    setMinimumTarget(0);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setOnTap(std::move(onTap));
    connect(m_motion, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_highlight = v.toReal();
        update();
    });
}

void ScheduleChip::setGlyph(char32_t glyph, ChipGlyphInk ink, bool mirroredInRtl)
{
    m_glyph = glyph;
    m_glyphInk = ink;
    m_mirrored = mirroredInRtl;
    // A glyph adds 13 + 5 = 18 px to the width, so the layout has to ask for the size again.
    updateGeometry();
    update();
}

void ScheduleChip::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    setLabel(text);
    updateGeometry();
    update();
}

void ScheduleChip::setHighlighted(bool highlighted)
{
    // Lets callers repeat the current value freely: a fade that is under way is not restarted.
    if (highlighted == isSelected())
        return;
    setSelected(highlighted);
    updateGeometry();
    m_motion->stop();
    // Starts from the value last shown: a highlight taken back at 0.6 fades from 0.6 to 0 and does
    // not jump to 1 first.
    m_motion->setStartValue(m_highlight);
    m_motion->setEndValue(highlighted ? 1.0 : 0.0);
    m_motion->setDuration(int(kHighlightDuration.count()));
    lifecycle::playOrSettle(*m_motion);
}

QSize ScheduleChip::sizeHint() const
{
    const Metrics m = metricsOf(m_kind);
    // Room for the bold text either way, so a highlight does not shift the neighbours.
    const theme::TextStyle style = textStyle(m_kind, true);
    // A day preset with 40 px of bold text and a glyph comes to 40 + 2 * 8 + 18 = 74 px.
    qreal width = QFontMetricsF(style.font()).horizontalAdvance(m_text) + 2 * m.padX;
    if (m_glyph)
        width += kGlyphSize + kGlyphGap;
    const qreal height = std::max(style.linePixels(), qreal(m_glyph ? kGlyphSize : 0)) + 2 * m.padY;
    return QSize(int(std::ceil(width)), int(std::ceil(height))).expandedTo(m.least);
}

void ScheduleChip::paintEvent(QPaintEvent *)
{
    const theme::AppColors colors = theme::appColorsOf(this);
    const Metrics m = metricsOf(m_kind);
    // Once the fade no longer runs the selected flag decides, so the resting look does not depend
    // on the last value the animation delivered.
    const qreal t = m_motion->state() == QAbstractAnimation::Running ? m_highlight : (isSelected() ? 1 : 0);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);

    // The same colour as the highlighted fill but with no opacity, so the mix changes only how
    // opaque the fill is and passes through no other hue.
    QColor noFill = colors.backgroundSunken;
    noFill.setAlphaF(0);
    QColor plainBorder = colors.border;
    qreal plainWidth = 1;
    qreal highlightWidth = 1.5;
    QColor plainText = colors.text;
    if (m_kind == ChipKind::reminder) {
        plainBorder = colors.textMuted;
        plainBorder.setAlphaF(plainBorder.alphaF() * 0.2);
        highlightWidth = 1;
        plainText = colors.textMuted;
    }
    // Halfway through a fade this is 1.25 px, except on reminders, where both ends are 1 and the
    // width stays put.
    const qreal borderWidth = plainWidth + (highlightWidth - plainWidth) * t;
    // The pen is centred on the outline, so half its width is taken off each side to keep the
    // border inside the widget.
    const QRectF box = QRectF(rect()).adjusted(borderWidth / 2, borderWidth / 2, -borderWidth / 2, -borderWidth / 2);
    p.setBrush(controls::mixColor(noFill, colors.backgroundSunken, t));
    p.setPen(QPen(controls::mixColor(plainBorder, colors.borderStrong, t), borderWidth));
    p.drawRoundedRect(box, m.radius, m.radius);
    paintBackground(p);

    const theme::TextStyle style = textStyle(m_kind, isSelected());
    const QFontMetricsF metrics(style.font());
    const qreal textWidth = metrics.horizontalAdvance(m_text);
    const qreal content = textWidth + (m_glyph ? kGlyphSize + kGlyphGap : 0);
    // The text is measured in its current weight, while the size hint made room for bold. In a
    // chip of 74 px, plain content of 70 px starts at 2, which keeps it centred.
    qreal x = (width() - content) / 2;
    if (m_glyph) {
        const QColor ink = m_glyphInk == ChipGlyphInk::amber ? colors.amber
                           : m_glyphInk == ChipGlyphInk::slate ? colors.slate
                                                               : colors.text;
        overlay::drawGlyph(p, QRectF(x, 0, kGlyphSize, height()), *m_glyph, kGlyphSize, ink,
                           m_mirrored && layoutDirection() == Qt::RightToLeft);
        x += kGlyphSize + kGlyphGap;
    }
    p.setFont(style.font());
    p.setPen(controls::mixColor(plainText, colors.text, t));
    p.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_text);
}

} // namespace schedule
