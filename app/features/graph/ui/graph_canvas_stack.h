#pragma once
// The graph area: the canvas filling it, the header card over its top, the legend and status
// note 16 px from its left and bottom, and from 100 nodes with places the minimap 16 px from its
// right and bottom. The minimap follows the camera.

#include "app/features/graph/state/graph_node_points.h"

#include <QWidget>

#include <functional>
#include <memory>

namespace graph {

class GraphCanvas;
class GraphHeaderCard;
class GraphLegendOverlay;
class GraphMinimap;
class GraphSceneModel;

class GraphCanvasStack final : public QWidget {
public:
    static constexpr int kMinimapNodes = 100;

    // Takes the canvas and the header card.
    GraphCanvasStack(GraphCanvas *canvas, GraphHeaderCard *header, std::function<void(QPointF)> centreOn,
                     QWidget *parent = nullptr);

    void setScene(std::shared_ptr<const GraphSceneModel> model, const NodePoints &points);
    [[nodiscard]] GraphCanvas *canvas() const { return m_canvas; }
    [[nodiscard]] GraphHeaderCard *header() const { return m_header; }
    [[nodiscard]] GraphLegendOverlay *legend() const { return m_legend; }
    [[nodiscard]] GraphMinimap *minimap() const { return m_minimap; }
    [[nodiscard]] bool showsMinimap() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void relayout();
    void refreshMinimap();

    GraphCanvas *m_canvas;
    GraphHeaderCard *m_header;
    GraphLegendOverlay *m_legend;
    GraphMinimap *m_minimap;
    std::shared_ptr<const GraphSceneModel> m_model;
    NodePoints m_points;
};

} // namespace graph
