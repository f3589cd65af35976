/*
 * Draws a skeleton layout in one of two ways, chosen by whether a shimmer phase is set. Still
 * blocks are painted straight from the layout; a shimmering view copies from cached images and
 * blends the highlight in along a moving band. Setting the phase marks the area to repaint, and
 * painting records the band it drew for the next step. Size, scale, palette, style and parent
 * changes make the caches be built anew.
 */
#include "app/components/loading/ui/skeleton_view.h"

#include "app/components/loading/state/shimmer.h"
#include "app/components/theme/ui/app_colors.h"

#include <QEvent>
#include <QPaintEvent>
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
    // An invalid QVariant removes the dynamic property, so the lookup goes on to the scopes
    // further up.
    scope->setProperty(kScopeProperty, color ? QVariant(*color) : QVariant());
    scope->update();
}

std::optional<QColor> skeletonColorOf(const QWidget *widget)
{
    // Starts at the widget itself, so a colour set on it wins over one set on an ancestor.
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
    // The fixed vertical policy together with this makes a layout give the view the height its
    // width calls for.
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
    const bool wasShimmering = m_phase.has_value();
    m_phase = t;
    // Starting or ending the shimmer switches between the two ways of painting, so the whole view
    // is stale, not just a band.
    if (!t || !wasShimmering) {
        update();
        return;
    }
    // Outside the old and the new band the frame is the lower layer either way.
    const QRectF box(QPointF(0, 0), QSizeF(size()));
    const QRect band = shimmerBand(shimmerLine(*t, box), box).toAlignedRect();
    // m_lastBand is the band last painted, not last asked for. If two phases arrive before a
    // paint, the painted band and both new ones are in the update region, and no old highlight
    // stays behind.
    update(QRegion(band) + m_lastBand);
}

QSize SkeletonView::sizeHint() const
{
    return {kNaturalWidth, heightForWidth(kNaturalWidth)};
}

QSize SkeletonView::minimumSizeHint() const
{
    // Lets a layout make the view narrower than its natural 320 px.
    return {0, 0};
}

int SkeletonView::heightForWidth(int width) const
{
    // Rounded up so the last block is not cut: 51.2 becomes 52.
    return int(std::ceil(m_layout(width).height));
}

void SkeletonView::resizeEvent(QResizeEvent *event)
{
    m_layersValid = false;
    QWidget::resizeEvent(event);
}

void SkeletonView::changeEvent(QEvent *event)
{
    // These can change the theme colours that are painted into the layers. A new screen scale
    // needs no event here, since ensureLayers compares pixel sizes.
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
    // Half a pixel inwards keeps the 1 px outline inside the card: a card from 0 to 100 is
    // outlined from 0.5 to 99.5.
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
    // Images are sized in device pixels: 320 x 100 at a scale of 1.5 gives 480 x 150.
    const QSize pixels = (QSizeF(size()) * dpr).toSize();
    if (m_layersValid && m_highlight.size() == pixels)
        return;
    const SkeletonLayout layout = currentLayout();
    const theme::AppColors colors = theme::appColorsOf(this);

    m_base = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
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
    // Not cleared, because paintShimmer overwrites each part before reading it.
    m_scratch = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    m_scratch.setDevicePixelRatio(dpr);
    m_lit.clear();
    for (const SkeletonBlock &block : layout.blocks)
        m_lit.append(block.rect.toAlignedRect().adjusted(-1, -1, 1, 1).intersected(rect()));
    m_layersValid = true;
}

void SkeletonView::paintShimmer(QPainter &painter, const QRect &dirty, qreal t)
{
    ensureLayers();
    const qreal dpr = m_base.devicePixelRatio();
    // Source rectangles are in image pixels, targets in logical ones: at a scale of 2, (10, 0) of
    // 20 x 8 reads (20, 0) of 40 x 16.
    const auto pixelsOf = [dpr](const QRect &r) {
        return QRectF(QPointF(r.topLeft()) * dpr, QSizeF(r.size()) * dpr);
    };
    painter.drawImage(QRectF(dirty), m_base, pixelsOf(dirty));
    const QRectF box(QPointF(0, 0), QSizeF(size()));
    const ShimmerLine line = shimmerLine(t, box);
    const QRect band = shimmerBand(line, box).toAlignedRect();
    // Set before the early return, so the next step knows this band even when the dirty area
    // misses it.
    m_lastBand = band;
    const QRect area = band.intersected(dirty);
    if (area.isEmpty())
        return;
    // Only the alpha matters: nothing at both edges of the band, full in its middle, about half a
    // quarter of the way across. Pad spread keeps everything beyond the edges transparent.
    QLinearGradient mask(line.start, line.end);
    mask.setSpread(QGradient::PadSpread);
    mask.setColorAt(0, QColor(0, 0, 0, 0));
    mask.setColorAt(0.5, QColor(0, 0, 0, 255));
    mask.setColorAt(1, QColor(0, 0, 0, 0));
    QPainter scratch(&m_scratch);
    for (const QRect &lit : std::as_const(m_lit)) {
        const QRect part = lit.intersected(area);
        if (part.isEmpty())
            continue;
        // A copy of the cached highlight, masked where the band lies.
        scratch.setCompositionMode(QPainter::CompositionMode_Source);
        scratch.drawImage(QRectF(part), m_highlight, pixelsOf(part));
        // Multiplies the copied highlight by the mask's alpha. The Source mode above must come
        // first, or remains of an earlier frame would be blended in.
        scratch.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        scratch.fillRect(part, mask);
        painter.drawImage(QRectF(part), m_scratch, pixelsOf(part));
    }
}

void SkeletonView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    if (m_phase) {
        paintShimmer(painter, event->rect(), *m_phase);
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    const SkeletonLayout layout = currentLayout();
    paintCards(painter, layout);
    paintBlocks(painter, layout, blockColor());
}

} // namespace loading
