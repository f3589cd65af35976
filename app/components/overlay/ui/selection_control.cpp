/*
 * Paints a round check control whose look follows two animated values: m_t for the fill and
 * m_scale for a short pop. A click calls the tap callback and leaves the checked state as it was;
 * the owner answers through setSelected, which starts both animations. Their steps store the new
 * value and ask for a repaint, and paintEvent reads both.
 */
#include "app/components/overlay/ui/selection_control.h"

#include "app/components/lifecycle/ui/motion_rules.h"
#include "app/components/overlay/ui/glyphs.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/theme.h"

#include <QPainter>
#include <QVariantAnimation>

namespace overlay {

namespace {

constexpr int kCheckGlyph = 13;
constexpr qreal kRingWidth = 1.5;

QColor mix(const QColor &from, const QColor &to, qreal t)
{
    const auto lerp = [t](qreal a, qreal b) { return a + (b - a) * t; };
    QColor c;
    c.setRgbF(float(lerp(from.redF(), to.redF())), float(lerp(from.greenF(), to.greenF())),
              float(lerp(from.blueF(), to.blueF())), float(lerp(from.alphaF(), to.alphaF())));
    return c;
}

} // namespace

SelectionControl::SelectionControl(bool selected, std::function<void()> onTap, QWidget *parent)
    : QAbstractButton(parent), m_onTap(std::move(onTap))
{
    setCheckable(true);
    setChecked(selected);
    m_t = selected ? 1 : 0;
    setAccessibleName(QStringLiteral("Select"));
    setFixedSize(kSelectionTarget, kSelectionTarget);
    setCursor(Qt::PointingHandCursor);
    m_selection = new QVariantAnimation(this);
    connect(m_selection, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_t = v.toReal();
        update();
    });
    m_pop = new QVariantAnimation(this);
    connect(m_pop, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_scale = v.toReal();
        update();
    });
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_onTap)
            m_onTap();
    });
}

void SelectionControl::setSelected(bool selected)
{
    // A repeated call with the same state returns here, so it neither restarts the fill nor pops
    // again.
    if (selected == isChecked())
        return;
    setChecked(selected);
    const qreal target = selected ? 1 : 0;
    m_selection->stop();
    m_pop->stop();
    const theme::MotionTokens &motion = theme::tokensOf(this).motion;
    // Starting from the fill now shown lets a reversal at 0.4 run back from 0.4 instead of jumping
    // to 1 first.
    m_selection->setStartValue(m_t);
    m_selection->setEndValue(target);
    lifecycle::playOrSettle(*m_selection, motion.selection);
    m_pop->setKeyValueAt(0, 1.0);
    m_pop->setKeyValueAt(0.5, motion.selectionPopScale);
    m_pop->setKeyValueAt(1, 1.0);
    lifecycle::playOrSettle(*m_pop, motion.selectionPop);
}

void SelectionControl::paintEvent(QPaintEvent *)
{
    const theme::AppColors colors = theme::appColorsOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    // With the origin at the centre, the scale grows the circle around its middle.
    p.translate(centre);
    p.scale(m_scale, m_scale);
    const qreal r = kSelectionCircle / 2.0;
    // The text colour at alpha 0, so that the mix changes the opacity alone and the fill passes
    // through no other hue.
    QColor transparentText = colors.text;
    transparentText.setAlphaF(0);
    p.setBrush(mix(transparentText, colors.text, m_t));
    // The unselected ring in the faint text colour: the border colour all but vanishes on the
    // dark page.
    p.setPen(QPen(mix(colors.textFaint, colors.text, m_t), kRingWidth));
    // The pen straddles its path: with r = 10 the path lies at 9.25, which puts the ring's outer
    // edge at 10.
    const qreal half = kRingWidth / 2;
    p.drawEllipse(QRectF(-r + half, -r + half, 2 * (r - half), 2 * (r - half)));
    if (m_t > 0.5) {
        drawGlyph(p, QRectF(-r, -r, 2 * r, 2 * r), QChar(kGlyphCheck), kCheckGlyph, colors.background);
    }
}

} // namespace overlay
