#pragma once
// The small painters that reuse the canvas's look: the minimap (every node as a dot and the
// viewport's frame) with its 160 × 120 widget, and the glyph of an item kind with the swatch
// that shows it in the legend and the connections settings.

#include "app/features/graph/state/graph_node_points.h"

#include <QColor>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <memory>

namespace graph {

class GraphSceneModel;

struct GraphMinimapInputs {
    std::shared_ptr<const GraphSceneModel> model;
    NodePoints points;
    QRectF worldBounds;
    QRectF viewport;
    QColor frameColor;
};

void paintGraphMinimap(QPainter &painter, const QSizeF &size, const GraphMinimapInputs &inputs);

// The kind's shape filled and outlined, centred in the box at half its shortest side less 1.
void paintNodeGlyph(QPainter &painter, const QRectF &box, const QString &kind, const QColor &fill,
                    const QColor &stroke);

class GraphMinimap final : public QWidget {
public:
    static constexpr int kWidth = 160;
    static constexpr int kHeight = 120;

    explicit GraphMinimap(std::function<void(QPointF scenePoint)> onCenterOn, QWidget *parent = nullptr);

    // Repaints when any of them differs: the viewport, the places, the nodes, the bounds or the
    // frame's colour.
    void setInputs(GraphMinimapInputs inputs);
    [[nodiscard]] const GraphMinimapInputs &inputs() const { return m_inputs; }
    [[nodiscard]] int paintCount() const { return m_paints; }

    QSize sizeHint() const override { return {kWidth, kHeight}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    std::function<void(QPointF)> m_onCenterOn;
    GraphMinimapInputs m_inputs;
    int m_paints = 0;
};

// An item kind's glyph (22 px where it is used) with its icon, faded as on the canvas when
// completed.
class NodeSwatch final : public QWidget {
public:
    NodeSwatch(QString kind, bool completed = false, int size = 22, QWidget *parent = nullptr);

    [[nodiscard]] const QString &kind() const { return m_kind; }
    QSize sizeHint() const override { return {m_size, m_size}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_kind;
    bool m_completed;
    int m_size;
};

} // namespace graph
