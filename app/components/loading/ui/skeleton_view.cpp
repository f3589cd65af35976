#include "app/components/loading/ui/skeleton_view.h"

#include "app/components/loading/state/shimmer.h"
#include "app/components/theme/ui/app_colors.h"

#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace loading {

namespace {

constexpr const char *kScopeProperty = "varnosetSkeletonColor";
constexpr int kNaturalWidth = 320;

} // namespace

void setSkeletonColorScope(QWidget *scope, std::optional<QColor> color)
{
    scope->setProperty(kScopeProperty, color ? QVariant(*color) : QVariant());
    scope->update();
}

std::optional<QColor> skeletonColorOf(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        const QVariant v = w->property(kScopeProperty);
        if (v.isValid())
            return v.value<QColor>();
    }
    return std::nullopt;
}

SkeletonView::SkeletonView(Layout layout, QWidget *parent) : QWidget(parent), m_layout(std::move(layout))
{
    setObjectName(QStringLiteral("skeletonView"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QColor SkeletonView::blockColor() const
{
    return skeletonColorOf(this).value_or(theme::appColorsOf(this).hoverOverlay);
}

void SkeletonView::setShimmerPhase(std::optional<qreal> t)
{
    if (t == m_phase)
        return;
    m_phase = t;
    update();
}

QSize SkeletonView::sizeHint() const
{
    return {kNaturalWidth, heightForWidth(kNaturalWidth)};
}

QSize SkeletonView::minimumSizeHint() const
{
    return {0, 0};
}

int SkeletonView::heightForWidth(int width) const
{
    return int(std::ceil(m_layout(width).height));
}

void SkeletonView::resizeEvent(QResizeEvent *event)
{
    m_layersValid = false;
    QWidget::resizeEvent(event);
}

void SkeletonView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::PaletteChange
        || event->type() == QEvent::ParentChange)
        m_layersValid = false;
    QWidget::changeEvent(event);
}

void SkeletonView::paintCards(QPainter &painter, const SkeletonLayout &layout) const
{
    if (layout.cards.isEmpty())
        return;
    const theme::AppColors colors = theme::appColorsOf(this);
    painter.setPen(QPen(colors.border, 1));
    painter.setBrush(colors.surface);
    for (const SkeletonCard &card : layout.cards)
        painter.drawRoundedRect(card.rect.adjusted(0.5, 0.5, -0.5, -0.5), card.radius, card.radius);
}

void SkeletonView::paintBlocks(QPainter &painter, const SkeletonLayout &layout, const QColor &color)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    for (const SkeletonBlock &block : layout.blocks) {
        if (block.shape == SkeletonShape::circle)
            painter.drawEllipse(block.rect);
        else
            painter.drawRoundedRect(block.rect, block.radius, block.radius);
    }
}

void SkeletonView::ensureLayers()
{
    const qreal dpr = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * dpr).toSize();
    if (m_layersValid && m_highlight.size() == pixels)
        return;
    const SkeletonLayout layout = currentLayout();
    const theme::AppColors colors = theme::appColorsOf(this);

    m_base = QPixmap(pixels);
    m_base.setDevicePixelRatio(dpr);
    m_base.fill(Qt::transparent);
    {
        QPainter p(&m_base);
        p.setRenderHint(QPainter::Antialiasing);
        paintCards(p, layout);
        paintBlocks(p, layout, colors.hoverOverlay);
    }
    m_highlight = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    m_highlight.setDevicePixelRatio(dpr);
    m_highlight.fill(Qt::transparent);
    {
        QPainter p(&m_highlight);
        p.setRenderHint(QPainter::Antialiasing);
        // Cards are the same in both layers, so only the blocks differ.
        paintBlocks(p, layout, shimmerHighlight(colors.hoverOverlay, colors.pressedOverlay));
    }
    m_scratch = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    m_scratch.setDevicePixelRatio(dpr);
    m_layersValid = true;
}

void SkeletonView::paintShimmer(QPainter &painter, qreal t)
{
    ensureLayers();
    painter.drawPixmap(0, 0, m_base);
    const QRectF box(QPointF(0, 0), QSizeF(size()));
    const ShimmerLine line = shimmerLine(t, box);
    const QRectF band = shimmerBand(line, box);
    if (band.isEmpty())
        return;
    QLinearGradient mask(line.start, line.end);
    mask.setSpread(QGradient::PadSpread);
    mask.setColorAt(0, QColor(0, 0, 0, 0));
    mask.setColorAt(0.5, QColor(0, 0, 0, 255));
    mask.setColorAt(1, QColor(0, 0, 0, 0));
    {
        QPainter p(&m_scratch);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(band, m_highlight, QRectF(band.topLeft() * m_highlight.devicePixelRatio(),
                                              band.size() * m_highlight.devicePixelRatio()));
        p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        p.fillRect(band, mask);
    }
    const qreal dpr = m_scratch.devicePixelRatio();
    painter.drawImage(band, m_scratch, QRectF(band.topLeft() * dpr, band.size() * dpr));
}

void SkeletonView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_phase) {
        paintShimmer(painter, *m_phase);
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    const SkeletonLayout layout = currentLayout();
    paintCards(painter, layout);
    paintBlocks(painter, layout, blockColor());
}

} // namespace loading
