#pragma once
// The graph's canvas: our own widget over the camera's transformation (no graphics scene). It
// pans without bounds, zooms about the pointer (wheel, touchpad and pinch) between 0.02 and 5,
// hands presses on nodes to the pointer controller, and paints the scene through the canvas
// painter and the raster target. It repaints only when what a frame shows changed or one of its
// two animations (the entrance and the hover dim) ticks.

#include "app/features/graph/state/graph_node_points.h"
#include "app/features/graph/ui/graph_canvas_painter.h"
#include "app/features/graph/ui/graph_pointer_controller.h"
#include "app/features/graph/ui/graph_raster_target.h"

#include <QSet>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class QVariantAnimation;

namespace graph {

class GraphCamera;

class GraphCanvas final : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kEntrance{550};

    GraphCanvas(GraphCamera *camera, GraphPointerActions actions, QWidget *parent = nullptr);
    ~GraphCanvas() override;

    // The graph shown and where its nodes are.
    void setScene(std::shared_ptr<const GraphSceneModel> model, const NodePoints &points);
    [[nodiscard]] const std::shared_ptr<const GraphSceneModel> &model() const { return m_model; }
    [[nodiscard]] const NodePoints &points() const { return m_points; }
    void setSelectedKey(const std::optional<QString> &key);
    void setSearchMatches(const QSet<QString> &keys);
    void setPathPairs(const QSet<QString> &pairs);

    // A new layout run: the nodes come in again from 0 (at their end with animations off).
    void restartEntrance();
    [[nodiscard]] double entranceProgress() const;
    [[nodiscard]] double dimProgress() const;

    [[nodiscard]] GraphPointerController &pointer() { return *m_pointer; }
    [[nodiscard]] GraphCamera *camera() const { return m_camera; }
    [[nodiscard]] QVariantAnimation *hoverAnimation() const { return m_hover; }
    // The scene rectangle under the canvas now.
    [[nodiscard]] QRectF visibleRect() const;
    [[nodiscard]] QSizeF sceneSize() const;
    // The system took the pointer (a drag of a node ends without a tap).
    void cancelPointer();
    // Frames painted so far.
    [[nodiscard]] int paintCount() const { return m_paints; }
    [[nodiscard]] const GraphCanvasPainter &painter() const { return m_painter; }

    // What one frame shows, as the painter is given it.
    [[nodiscard]] GraphFrameInputs frameInputs() const;

signals:
    // The hovered node or the pressed state changed.
    void pointerChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool event(QEvent *event) override;

private:
    void refreshPointer();
    void rebuildMasks();
    void rebuildConnected();
    [[nodiscard]] int indexOf(const std::optional<QString> &key) const;
    [[nodiscard]] GraphFrameColors readColors() const;

    GraphCamera *m_camera;
    std::unique_ptr<GraphPointerController> m_pointer;
    QVariantAnimation *m_entrance;
    QVariantAnimation *m_hover;
    std::shared_ptr<const GraphSceneModel> m_model;
    NodePoints m_points;
    std::optional<QString> m_selectedKey;
    QSet<QString> m_searchKeys;
    QSet<QString> m_pathPairs;
    int m_selected = -1;
    int m_connectedFor = -2;
    std::vector<std::uint8_t> m_connected;
    std::vector<std::uint8_t> m_matches;
    std::vector<std::uint8_t> m_path;
    GraphFrameColors m_colors;
    QColor m_backgroundShown;

    // Panning with the mouse from a press on empty canvas.
    std::optional<QPointF> m_panFrom;
    QPointF m_panPress;
    bool m_panned = false;

    GraphCanvasPainter m_painter;
    GraphRasterTarget m_target;
    int m_paints = 0;
};

} // namespace graph
