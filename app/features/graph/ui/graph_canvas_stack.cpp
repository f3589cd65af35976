/*
 * Layers the canvas, header card, legend and minimap by hand, without a Qt layout. setScene()
 * hands the model and places to the children, then sizes and positions come from relayout(), which
 * also runs on resizes and layout requests. refreshMinimap() pushes the canvas's visible rectangle
 * into the minimap after camera moves, resizes and theme changes.
 */
#include "app/features/graph/ui/graph_canvas_stack.h"

#include "app/components/theme/ui/app_colors.h"
#include "app/features/graph/state/graph_camera_rules.h"
#include "app/features/graph/ui/graph_camera.h"
#include "app/features/graph/ui/graph_canvas.h"
#include "app/features/graph/ui/graph_glyphs.h"
#include "app/features/graph/ui/graph_header.h"
#include "app/features/graph/ui/graph_scene_model.h"
#include "app/features/graph/ui/graph_states.h"

#include <QEvent>

namespace graph {

GraphCanvasStack::GraphCanvasStack(GraphCanvas *canvas, GraphHeaderCard *header, std::function<void(QPointF)> centreOn,
                                   QWidget *parent)
    : QWidget(parent), m_canvas(canvas), m_header(header), m_legend(new GraphLegendOverlay(this)),
      m_minimap(new GraphMinimap(std::move(centreOn), this))
{
    setObjectName(QStringLiteral("graphCanvasStack"));
    m_canvas->setParent(this);
    // The legend and the minimap are already children by now, so the newly adopted canvas would
    // cover them without lower().
    m_canvas->lower();
    if (m_header)
        m_header->setParent(this);
    m_minimap->hide();
    QObject::connect(m_canvas->camera(), &GraphCamera::transformChanged, this, [this] { refreshMinimap(); });
}

void GraphCanvasStack::setScene(std::shared_ptr<const GraphSceneModel> model, const NodePoints &points)
{
    // Compared before the move below replaces m_model. Calls that bring only new places leave the
    // legend and the header alone.
    const bool newModel = model != m_model;
    m_model = std::move(model);
    m_points = points;
    m_canvas->setScene(m_model, m_points);
    if (newModel && m_model) {
        m_legend->setGraph(m_model->graph());
        if (m_header)
            m_header->setData(m_model->graph());
    }
    // Visibility is settled before relayout(), which positions the minimap only while it is
    // visible.
    m_minimap->setVisible(showsMinimap());
    refreshMinimap();
    relayout();
}

bool GraphCanvasStack::showsMinimap() const
{
    return m_model && m_model->nodeCount() >= kMinimapNodes && !m_points.isEmpty();
}

void GraphCanvasStack::refreshMinimap()
{
    if (!showsMinimap())
        return;
    m_minimap->setInputs({m_model, m_points, minimapBoundsOf(m_points.bounds(), !m_points.isEmpty()),
                          m_canvas->visibleRect(), theme::appColorsOf(this).text});
}

void GraphCanvasStack::relayout()
{
    m_canvas->setGeometry(rect());
    if (m_header)
        GraphHeaderOverlay(m_header).place(rect());
    const QSize legend = m_legend->sizeHint();
    // In an 800 × 600 stack a legend 40 px high gets y = 600 - 16 - 40 = 544, and the minimap goes
    // to (624, 464).
    m_legend->setGeometry(16, height() - 16 - legend.height(), std::max(legend.width(), 0), legend.height());
    if (m_minimap->isVisible())
        m_minimap->move(width() - 16 - GraphMinimap::kWidth, height() - 16 - GraphMinimap::kHeight);
    if (m_header)
        m_header->raise();
}

void GraphCanvasStack::resizeEvent(QResizeEvent *event)
{
    // The canvas gets its new geometry first, because refreshMinimap() reads its visible
    // rectangle.
    relayout();
    refreshMinimap();
    QWidget::resizeEvent(event);
}

bool GraphCanvasStack::event(QEvent *event)
{
    // The header's notices and the legend's folding change their sizes.
    if (event->type() == QEvent::LayoutRequest)
        relayout();
    return QWidget::event(event);
}

void GraphCanvasStack::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::PaletteChange)
        refreshMinimap();
    QWidget::changeEvent(event);
}

} // namespace graph
