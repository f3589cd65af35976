#include "app/components/overlay/ui/selection_control.h"

#include "app/components/overlay/ui/glyphs.h"
#include "app/components/overlay/ui/overlay_stack.h"
#include "app/components/theme/ui/app_colors.h"
#include "toolkit/router/motion.h"

#include <QPainter>
#include <QVariantAnimation>

namespace overlay {

namespace {

constexpr int kSelectionMs = 160;
constexpr int kPopMs = 200;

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
    m_selection->setDuration(kSelectionMs);
    m_selection->setEasingCurve(surfaceCurve());
    connect(m_selection, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_t = v.toReal();
        update();
    });
    m_pop = new QVariantAnimation(this);
    m_pop->setDuration(kPopMs);
    m_pop->setKeyValueAt(0, 1.0);
    m_pop->setKeyValueAt(0.5, 0.85);
    m_pop->setKeyValueAt(1, 1.0);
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
    if (selected == isChecked())
        return;
    setChecked(selected);
    const qreal target = selected ? 1 : 0;
    m_selection->stop();
    m_pop->stop();
    if (toolkit::motion::reducedMotion()) {
        m_t = target;
        m_scale = 1;
        update();
        return;
    }
    m_selection->setStartValue(m_t);
    m_selection->setEndValue(target);
    m_selection->start();
    m_pop->start();
}

void SelectionControl::paintEvent(QPaintEvent *)
{
    const theme::AppColors colors = theme::appColorsOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    p.translate(centre);
    p.scale(m_scale, m_scale);
    const qreal r = kSelectionCircle / 2.0;
    QColor transparentText = colors.text;
    transparentText.setAlphaF(0);
    p.setBrush(mix(transparentText, colors.text, m_t));
    p.setPen(QPen(mix(colors.border, colors.text, m_t), 1.5));
    p.drawEllipse(QRectF(-r + 0.75, -r + 0.75, 2 * r - 1.5, 2 * r - 1.5));
    if (m_t > 0.5) {
        drawGlyph(p, QRectF(-r, -r, 2 * r, 2 * r), QChar(kGlyphCheck), 13, colors.background);
    }
}

} // namespace overlay
