#pragma once
// The pictures the graph canvas draws many times. Qt has no blur, so a glow or a shadow is a
// Gaussian sprite: the shape's blurred mask made once per (shape, size, sigma, colour) and drawn
// scaled. Node bodies come from an atlas: each (shape, colour, size, level of detail, icon) drawn
// once at the zoom bucket of the frame, so a frame of thousands of nodes is one batch of
// pixmap fragments.

#include "app/components/overlay/ui/blur_sprite.h"
#include "app/models/enums/node_shape.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QPointF>
#include <QRectF>

#include <cstdint>
#include <functional>
#include <vector>

class QPainterPath;

namespace graph {

using overlay::BlurSprite;

// The blurred shapes of the process, by what they show; a full cache starts again.
class BlurSpriteCache final {
public:
    static constexpr qsizetype kMostEntries = 256;

    // A node shape (circle for halos) at a size.
    const BlurSprite &shape(models::NodeShape shape, double size, double sigma, const QColor &color);
    // A rounded rectangle with its top-left corner at (0, 0).
    const BlurSprite &roundedRect(const QSizeF &size, double radius, double sigma, const QColor &color);
    [[nodiscard]] qsizetype size() const { return m_entries.size(); }

private:
    struct Key {
        int kind;
        double a;
        double b;
        double c;
        double sigma;
        QRgb color;
        friend bool operator==(const Key &, const Key &) = default;
    };
    friend size_t qHash(const Key &key, size_t seed) { return qHashMulti(seed, key.kind, key.a, key.b, key.c, key.sigma, key.color); }
    const BlurSprite &find(const Key &key, const std::function<QPainterPath()> &path);

    QHash<Key, BlurSprite> m_entries;
};

[[nodiscard]] BlurSpriteCache &graphBlurSprites();

// One node body as the atlas draws it.
struct NodeSpriteKey {
    models::NodeShape shape = models::NodeShape::circle;
    // A dot is a plain circle; every other detail draws the shape.
    bool dot = false;
    char32_t icon = 0; // 0: no icon
    QRgb fill = 0;
    QRgb iconColor = 0; // with its alpha
    // The icon's font size over the shape's size, in thousandths.
    int iconScaleMilli = 0;
    // The size in quarter scene units.
    int quarterSize = 0;
    friend bool operator==(const NodeSpriteKey &, const NodeSpriteKey &) = default;
};
size_t qHash(const NodeSpriteKey &key, size_t seed = 0);

class NodeAtlas final {
public:
    // The bucket a zoom is drawn at: the next quarter octave up.
    [[nodiscard]] static double zoomBucket(double zoom);

    // Starts again when the bucket, the pixel ratio, the outline colour or its width changed.
    // True when it did.
    bool prepare(double zoom, double devicePixelRatio, const QColor &outline, double outlineWidth);

    // The sprite's place in the atlas (added when new).
    int spriteFor(const NodeSpriteKey &key);
    // The atlas with every sprite added so far.
    const QPixmap &pixmap();

    struct Sprite {
        QRectF source;   // in atlas pixels
        double halfSide; // the sprite's half side in scene units
    };
    [[nodiscard]] const Sprite &sprite(int index) const { return m_sprites[std::size_t(index)]; }
    [[nodiscard]] double pixelsPerUnit() const { return m_pixelsPerUnit; }
    // Changes whenever the atlas starts again.
    [[nodiscard]] std::uint64_t generation() const { return m_generation; }
    [[nodiscard]] int spriteCount() const { return int(m_sprites.size()); }

private:
    QImage render(const NodeSpriteKey &key, double &halfSide) const;
    void place(const QImage &image, QRectF &source);

    double m_bucket = 0;
    double m_dpr = 0;
    QRgb m_outline = 0;
    double m_outlineWidth = 0;
    double m_pixelsPerUnit = 1;
    std::uint64_t m_generation = 0;
    QHash<NodeSpriteKey, int> m_index;
    std::vector<Sprite> m_sprites;
    QImage m_image;
    QPixmap m_pixmap;
    bool m_dirty = false;
    int m_shelfX = 0;
    int m_shelfY = 0;
    int m_shelfHeight = 0;
};

} // namespace graph
