/*
 * Keeps ready-made pictures so that a frame need not draw the same shape again. BlurSpriteCache
 * looks a blurred shape up by its rounded measures and makes it on a miss. NodeAtlas packs node
 * bodies into one growing image: prepare() sets the scale and has to come before spriteFor(),
 * which renders and places a new body, and pixmap() then hands out the whole image. Sprite indices
 * hold until prepare() returns true, which empties the atlas and raises the generation.
 */
#include "app/features/graph/ui/graph_sprites.h"

#include "app/components/entities/ui/node_shapes.h"
#include "app/components/icons/ui/icons.h"
#include "app/components/overlay/ui/blur_sprite.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace graph {

namespace {

constexpr int kAtlasWidth = 1024;

} // namespace

// The reference is good until the next call that adds an entry, since clearing or growing the hash
// can end it. `path` runs on a miss only.
const BlurSprite &BlurSpriteCache::find(const Key &key, const std::function<QPainterPath()> &path)
{
    const auto found = m_entries.constFind(key);
    if (found != m_entries.constEnd())
        return *found;
    if (m_entries.size() >= kMostEntries)
        m_entries.clear();
    return *m_entries.insert(key, overlay::makeBlurSprite(path(), key.sigma, QColor::fromRgb(key.color)));
}

const BlurSprite &BlurSpriteCache::shape(models::NodeShape shape, double size, double sigma, const QColor &color)
{
    // Sizes a hair apart share their picture.
    const double rounded = std::round(size * 4) / 4;
    // The outline is built from the rounded size, so picture and key agree: 10.1 becomes 10, 10.15
    // becomes 10.25. rgb() leaves alpha out, so colours that differ only in alpha share an entry.
    return find({int(shape), rounded, 0, 0, sigma, color.rgb()}, [&] {
        if (shape == models::NodeShape::circle || shape == models::NodeShape::ring) {
            QPainterPath path;
            path.addEllipse(QPointF(0, 0), rounded, rounded);
            return path;
        }
        if (shape == models::NodeShape::roundedSquare) {
            QPainterPath path;
            path.addRoundedRect(QRectF(-0.8 * rounded, -0.8 * rounded, 1.6 * rounded, 1.6 * rounded), 0.3 * rounded,
                                0.3 * rounded);
            return path;
        }
        return entities::nodeShapePath(shape, rounded);
    });
}

const BlurSprite &BlurSpriteCache::roundedRect(const QSizeF &size, double radius, double sigma, const QColor &color)
{
    const double w = std::round(size.width());
    const double h = std::round(size.height());
    // Rectangles use kind -1 where shape() puts the enum's value. The sides round to whole units,
    // while the radius stays exact in the key.
    const BlurSprite &sprite = find({-1, w, h, radius, sigma, color.rgb()}, [&] {
        QPainterPath path;
        path.addRoundedRect(QRectF(0, 0, w, h), radius, radius);
        return path;
    });
    return sprite;
}

BlurSpriteCache &graphBlurSprites()
{
    // Made on the first call and shared by the process. The class takes no lock, so its users have
    // to stay on one thread.
    static BlurSpriteCache cache;
    return cache;
}

// ---- the node atlas ---------------------------------------------------------------------------

size_t qHash(const NodeSpriteKey &key, size_t seed)
{
    return qHashMulti(seed, int(key.shape), key.dot, uint(key.icon), key.fill, key.iconColor, key.quarterSize,
                      key.iconScaleMilli);
}

double NodeAtlas::zoomBucket(double zoom)
{
    // The floor keeps the logarithm finite for a zoom of zero or less.
    const double z = std::max(zoom, 1e-4);
    // Zoom 1.1 gives log2 * 4 = 0.55, rounded up to 1, so the bucket is 2^0.25, about 1.19.
    // Rounding up means sprites are scaled down, not up. The 1e-9 keeps a zoom lying exactly on a
    // bucket from slipping into the next one.
    return std::pow(2.0, std::ceil(std::log2(z) * 4 - 1e-9) / 4);
}

bool NodeAtlas::prepare(double zoom, double devicePixelRatio, const QColor &outline, double outlineWidth)
{
    const double bucket = zoomBucket(zoom);
    // m_bucket starts at 0 and a bucket is above 0, so the first call goes on to set everything
    // up.
    if (bucket == m_bucket && devicePixelRatio == m_dpr && outline.rgba() == m_outline
        && std::abs(outlineWidth - m_outlineWidth) < 1e-9)
        return false;
    m_bucket = bucket;
    m_dpr = devicePixelRatio;
    m_outline = outline.rgba();
    m_outlineWidth = outlineWidth;
    m_pixelsPerUnit = bucket * devicePixelRatio;
    ++m_generation;
    m_index.clear();
    m_sprites.clear();
    m_image = QImage();
    m_pixmap = QPixmap();
    m_shelfX = m_shelfY = m_shelfHeight = 0;
    m_dirty = false;
    return true;
}

QImage NodeAtlas::render(const NodeSpriteKey &key, double &halfSide) const
{
    const double size = key.quarterSize / 4.0;
    const double ppu = m_pixelsPerUnit;
    halfSide = size + m_outlineWidth;
    const int half = std::max(1, int(std::ceil(halfSide * ppu)) + 1);
    // Set again from the whole pixel count, so that the scene size matches the image exactly. With
    // size 10, outline 1 and 2 pixels per unit: 22 + 1 = 23 pixels, so halfSide is 11.5 and the
    // image 46 pixels wide. The extra pixel leaves room for the soft edge.
    halfSide = half / ppu;
    QImage image(2 * half, 2 * half, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(half, half);
    painter.scale(ppu, ppu);
    const QColor fill = QColor::fromRgb(key.fill);
    const QColor outline = QColor::fromRgba(m_outline);
    if (key.dot) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawEllipse(QPointF(0, 0), size, size);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(outline, m_outlineWidth));
        painter.drawEllipse(QPointF(0, 0), size, size);
    } else {
        entities::drawNodeShape(painter, QPointF(0, 0), key.shape, {fill, entities::ShapePaint::Style::fill, 1}, size);
        entities::drawNodeShape(painter, QPointF(0, 0), key.shape,
                                {outline, entities::ShapePaint::Style::stroke, m_outlineWidth}, size);
    }
    if (key.icon != 0) {
        // The glyph is made at its final pixel size and drawn with the transform reset, so it
        // isn't scaled a second time.
        const int pixels = std::max(1, int(std::lround(size * key.iconScaleMilli / 1000.0 * ppu)));
        const QPixmap glyph = icons::pixmap(key.icon, pixels, QColor::fromRgba(key.iconColor));
        painter.resetTransform();
        painter.drawPixmap(QPointF(half - glyph.width() / 2.0, half - glyph.height() / 2.0), glyph);
    }
    return image;
}

void NodeAtlas::place(const QImage &image, QRectF &source)
{
    // Sprites stand side by side on shelves. When the next one would pass the right edge, a new
    // shelf starts below the tallest sprite of this one.
    if (m_shelfX + image.width() > kAtlasWidth) {
        m_shelfY += m_shelfHeight;
        m_shelfX = 0;
        m_shelfHeight = 0;
    }
    const int needed = m_shelfY + image.height();
    // The height at least doubles, so copies stay rare as sprites are added. Older sprites keep
    // their coordinates, and their source rectangles stay right.
    if (m_image.isNull() || needed > m_image.height()) {
        QImage grown(kAtlasWidth, std::max(needed, m_image.isNull() ? 256 : m_image.height() * 2),
                     QImage::Format_ARGB32_Premultiplied);
        grown.fill(Qt::transparent);
        if (!m_image.isNull()) {
            QPainter copy(&grown);
            copy.setCompositionMode(QPainter::CompositionMode_Source);
            copy.drawImage(0, 0, m_image);
        }
        m_image = std::move(grown);
    }
    {
        QPainter painter(&m_image);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(m_shelfX, m_shelfY, image);
    }
    source = QRectF(m_shelfX, m_shelfY, image.width(), image.height());
    // One empty pixel to the right and below keeps smooth scaling from picking up a neighbour's
    // colour.
    m_shelfX += image.width() + 1;
    m_shelfHeight = std::max(m_shelfHeight, image.height() + 1);
    m_dirty = true;
}

int NodeAtlas::spriteFor(const NodeSpriteKey &key)
{
    const auto found = m_index.constFind(key);
    if (found != m_index.constEnd())
        return *found;
    Sprite sprite;
    const QImage image = render(key, sprite.halfSide);
    place(image, sprite.source);
    m_sprites.push_back(sprite);
    const int index = int(m_sprites.size()) - 1;
    m_index.insert(key, index);
    return index;
}

const QPixmap &NodeAtlas::pixmap()
{
    // Converts the whole image, so it pays to add all of a frame's sprites first and ask for the
    // pixmap once.
    if (m_dirty) {
        m_pixmap = QPixmap::fromImage(m_image);
        m_dirty = false;
    }
    return m_pixmap;
}

} // namespace graph
