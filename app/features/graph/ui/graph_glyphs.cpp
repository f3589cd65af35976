/*
 * Paints the minimap and the node glyphs with plain QPainter calls, and wraps each in a small
 * widget. GraphMinimap stores the inputs it is given, draws them over its own rounded panel and
 * turns a press into a scene point for its callback. NodeSwatch derives its colour, shape and icon
 * from the item kind at each paint. The minimap's drawing and its press handling both work from
 * the same world bounds and widget size, so a press lands on the place drawn there.
 */
#include "app/features/graph/ui/graph_glyphs.h"

#include "app/components/entities/state/entity_kinds.h"
#include "app/components/entities/ui/node_shapes.h"
#include "app/components/icons/ui/icons.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/features/graph/state/graph_camera_rules.h"
#include "app/features/graph/ui/graph_colors.h"
#include "app/features/graph/ui/graph_scene_model.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace graph {

void paintGraphMinimap(QPainter &painter, const QSizeF &size, const GraphMinimapInputs &inputs)
{
    // Without a fit there is no scale to draw at, so neither the dots nor the frame appear.
    const std::optional<MinimapFit> fit = minimapFitOf(inputs.worldBounds, size);
    if (!fit)
        return;
    painter.save();
    painter.setClipRect(QRectF(QPointF(0, 0), size));
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF &b = inputs.worldBounds;
    // Scene to minimap: with left = 100, scale 0.1 and offsetX 8, a scene x of 300 lands at 8 +
    // 200 × 0.1 = 28.
    const auto map = [&](QPointF q) {
        return QPointF(fit->offsetX + (q.x() - b.left()) * fit->scale, fit->offsetY + (q.y() - b.top()) * fit->scale);
    };
    painter.setPen(Qt::NoPen);
    if (inputs.model) {
        const std::span<const QPointF> points = inputs.points.points();
        const std::span<const GraphNode> nodes = inputs.model->graph().nodes();
        const std::vector<GraphNodeLook> &looks = inputs.model->nodes();
        // Points and looks are parallel lists by node position; the shorter one bounds the loop.
        // The graph's nodes are read at the same index and must follow the same order.
        const std::size_t count = std::min(points.size(), looks.size());
        for (std::size_t i = 0; i < count; ++i) {
            if (!NodePoints::isPlaced(points[i]))
                continue;
            // The radius is in minimap pixels and does not change with the fit's scale. A plain
            // node gets 1.5; a group of weight 1 gets 6 and one of weight 0.25 gets 3.75. The
            // square root makes the dot's area, rather than its radius, grow roughly with the
            // weight.
            const double radius = nodes[i].groupWeight ? 4.5 * std::sqrt(*nodes[i].groupWeight) + 1.5 : 1.5;
            painter.setBrush(withAlpha(looks[i].color, 0.7));
            painter.drawEllipse(map(points[i]), radius, radius);
        }
    }
    // Drawn after the dots so that the viewport's tint and outline lie over them.
    const QRectF frame(map(inputs.viewport.topLeft()), map(inputs.viewport.bottomRight()));
    painter.setPen(QPen(withAlpha(inputs.frameColor, 0.5), 1));
    painter.setBrush(withAlpha(inputs.frameColor, 0.06));
    painter.drawRect(frame);
    painter.restore();
}

void paintNodeGlyph(QPainter &painter, const QRectF &box, const QString &kind, const QColor &fill, const QColor &stroke)
{
    const models::NodeShape shape = entities::entityKindShape(kind);
    // The 1 px taken off leaves room for the outline: a 22 px box gives 22 / 2 - 1 = 10.
    const double size = std::min(box.width(), box.height()) / 2 - 1;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    entities::drawNodeShape(painter, box.center(), shape, {fill, entities::ShapePaint::Style::fill, 1}, size);
    entities::drawNodeShape(painter, box.center(), shape,
                            {withAlpha(stroke, 0.52), entities::ShapePaint::Style::stroke, 1}, size);
    painter.restore();
}

GraphMinimap::GraphMinimap(std::function<void(QPointF)> onCenterOn, QWidget *parent)
    : QWidget(parent), m_onCenterOn(std::move(onCenterOn))
{
    setFixedSize(kWidth, kHeight);
    setAccessibleName(QStringLiteral("Overview map"));
    setCursor(Qt::PointingHandCursor);
}

void GraphMinimap::setInputs(GraphMinimapInputs inputs)
{
    // Compared before the move, which replaces the old inputs. The stack calls this on each camera
    // change, so equal inputs must not cost a repaint.
    const bool same = inputs.viewport == m_inputs.viewport && inputs.points == m_inputs.points
                      && inputs.model == m_inputs.model && inputs.worldBounds == m_inputs.worldBounds
                      && inputs.frameColor == m_inputs.frameColor;
    m_inputs = std::move(inputs);
    if (!same)
        update();
}

void GraphMinimap::paintEvent(QPaintEvent *)
{
    ++m_paints;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const theme::AppColors colors = theme::appColorsOf(this);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(withAlpha(colors.text, 0.15), 1));
    painter.setBrush(withAlpha(colors.surface, 0.85));
    painter.drawRoundedRect(box, 8, 8);
    QPainterPath clip;
    clip.addRoundedRect(box, 8, 8);
    painter.setClipPath(clip);
    paintGraphMinimap(painter, QSizeF(size()), m_inputs);
}

void GraphMinimap::mousePressEvent(QMouseEvent *event)
{
    // The inverse of the mapping used for drawing. The press is accepted even when it yields no
    // point, so it does not go on to the parent widget.
    const std::optional<QPointF> scene = minimapScenePoint(event->position(), m_inputs.worldBounds, QSizeF(size()));
    if (scene && m_onCenterOn)
        m_onCenterOn(*scene);
    event->accept();
}

void GraphMinimap::changeEvent(QEvent *event)
{
    // The panel's colours are looked up in paintEvent(), so a repaint is enough here; the frame's
    // colour arrives through setInputs().
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::PaletteChange)
        update();
    QWidget::changeEvent(event);
}

NodeSwatch::NodeSwatch(QString kind, bool completed, int size, QWidget *parent)
    : QWidget(parent), m_kind(std::move(kind)), m_completed(completed), m_size(size)
{
    setFixedSize(size, size);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void NodeSwatch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // A temporary node carries just the kind and the completed flag, so that the colour comes from
    // GraphNode's own rule.
    GraphNode node;
    node.type = m_kind;
    node.isCompleted = m_completed;
    const QColor fill = node.color();
    const theme::AppColors colors = theme::appColorsOf(this);
    paintNodeGlyph(painter, QRectF(rect()), m_kind, fill, colors.text);
    const models::NodeShape shape = entities::entityKindShape(m_kind);
    // 10 is the glyph size of a 22 px swatch, so a scale of 1.2 gives a 12 px icon. At least 1 px
    // keeps the pixmap from being empty.
    const int iconSize = std::max(1, int(std::lround(entities::nodeIconScale(shape) * 10)));
    const QPixmap icon = icons::pixmap(entities::entityKindIconForState(m_kind, m_completed), iconSize,
                                       withAlpha(entities::contrastIconColor(fill), 0.95), devicePixelRatioF());
    // The pixmap is measured in device pixels; dividing by its ratio gives the logical size needed
    // for centring. At a ratio of 2, 24 device pixels take up 12.
    const QSizeF shown = QSizeF(icon.size()) / icon.devicePixelRatio();
    painter.drawPixmap(QPointF((width() - shown.width()) / 2, (height() - shown.height()) / 2), icon);
}

} // namespace graph
