#pragma once
// The paint target the canvas draws on screen with: scene marks mapped through the camera to
// canvas pixels and drawn in batches, plain edges grouped by pen into one drawLines each, dashes
// cut into segments of the same batches, node bodies from the atlas as one run of pixmap
// fragments, glows and halos from the Gaussian sprites, texts from the shared text cache. Its
// buffers are kept between frames.

#include "app/features/graph/ui/graph_paint_target.h"
#include "app/features/graph/ui/graph_sprites.h"

#include <QLineF>
#include <QPainter>
#include <QTextLayout>
#include <QTransform>

#include <memory>
#include <vector>

namespace graph {

class GraphRasterTarget final : public GraphPaintTarget {
public:
    GraphRasterTarget();
    ~GraphRasterTarget() override;

    // The painter and the camera of the frame to come.
    void setPainter(QPainter *painter, const QTransform &sceneToCanvas, double devicePixelRatio);

    void begin(const GraphSceneModel &model, const GraphFrameColors &colors, double zoom) override;
    void edges(std::span<const EdgeMark> marks) override;
    void edgeLabels(std::span<const EdgeLabelMark> marks) override;
    void nodes(std::span<const NodeMark> marks) override;
    void halos(std::span<const HaloMark> marks) override;
    void labels(std::span<const NodeLabelMark> marks) override;
    void hoverCard(const HoverCardMark &mark) override;

    [[nodiscard]] const NodeAtlas &atlas() const { return m_atlas; }

private:
    struct PenBatch {
        QRgb color = 0;
        int eighths = 0; // the width in eighths of a pixel
        std::vector<QLineF> lines;
    };
    struct CardLayout {
        std::uint64_t model = 0;
        int node = -1;
        GraphFrameColors colors;
        std::unique_ptr<QTextLayout> title;
        std::unique_ptr<QTextLayout> subtitle;
        QSizeF titleSize;
        QSizeF subtitleSize;
    };

    [[nodiscard]] QPointF map(QPointF scene) const { return {scene.x() * m_scale + m_dx, scene.y() * m_scale + m_dy}; }
    PenBatch &batchFor(QRgb color, int eighths);
    void drawBlur(const BlurSprite &sprite, QPointF sceneCentre, double opacity);
    int spriteOf(const NodeMark &mark);
    void layoutCard(int node);

    QPainter *m_painter = nullptr;
    double m_scale = 1;
    double m_dx = 0;
    double m_dy = 0;
    double m_dpr = 1;
    double m_zoom = 1;
    const GraphSceneModel *m_model = nullptr;
    GraphFrameColors m_colors;

    std::vector<PenBatch> m_batches;
    std::size_t m_batchesUsed = 0;
    NodeAtlas m_atlas;
    // Each node's sprite without and with its icon, for the atlas generation and model they were
    // found for (-1: not looked up yet).
    std::vector<int> m_plainSprite;
    std::vector<int> m_iconSprite;
    std::uint64_t m_spritesGeneration = 0;
    std::uint64_t m_spritesModel = 0;
    int m_spritesDetail = -1;
    CardLayout m_card;
};

} // namespace graph
