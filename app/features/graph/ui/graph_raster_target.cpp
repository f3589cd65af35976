/*
 * Turns scene marks into canvas pixels for one frame at a time. setPainter() comes first, since
 * begin() hands the pixel ratio it stores to the atlas; begin() then stores the model and colours
 * that the node, label and card methods read without a check. The model is held by bare pointer,
 * so it must outlive the drawing of the frame. Positions pass through map(), which knows one scale
 * and an offset. Without a painter the drawing methods return at once. Pen batches, sprite indices
 * and the card's text layouts survive from frame to frame and are reused while their keys still
 * match.
 */
#include "app/features/graph/ui/graph_raster_target.h"

#include "app/features/graph/ui/graph_colors.h"

#include "app/components/entities/ui/node_shapes.h"
#include "app/components/theme/state/text_style.h"
#include "app/features/graph/ui/graph_text_cache.h"

#include <QLinearGradient>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace graph {

namespace {

// Both lengths are in scene units: edges() steps along the edge before mapping, so dashes and the
// equal gaps between them grow with the zoom.
constexpr double kDash = 5;
constexpr double kDashPeriod = 10;

// The part of the line inside the rectangle (Liang–Barsky); false when none is. Qt strokes a
// batch of wide lines as one path over its whole extent, so lines running far past the canvas
// at a close zoom are cut to it first.
bool clipLine(QLineF &line, const QRectF &rect)
{
    // The line is a + t·(dx, dy) with t from 0 to 1, and each border narrows that range. With x
    // running from -10 to 30 and a rectangle from 0 to 20, the left border gives t0 = 10/40 = 0.25
    // and the right one t1 = 30/40 = 0.75, which leaves x from 0 to 20. When false is returned the
    // line is unchanged.
    const double dx = line.dx();
    const double dy = line.dy();
    double t0 = 0;
    double t1 = 1;
    const auto edge = [&](double p, double q) {
        // A line parallel to this border never crosses it, so it is either wholly on the inner
        // side or wholly out; this also keeps the division below from dividing by zero.
        if (p == 0)
            return q >= 0;
        const double r = q / p;
        // A negative p means the line enters through this border and can only raise t0; a positive
        // one means it leaves and can only lower t1. Once the two would cross, nothing is left
        // inside.
        if (p < 0) {
            if (r > t1)
                return false;
            t0 = std::max(t0, r);
        } else {
            if (r < t0)
                return false;
            t1 = std::min(t1, r);
        }
        return true;
    };
    if (!edge(-dx, line.x1() - rect.left()) || !edge(dx, rect.right() - line.x1()) || !edge(-dy, line.y1() - rect.top())
        || !edge(dy, rect.bottom() - line.y1()))
        return false;
    const QPointF a = line.p1();
    line = QLineF(a + QPointF(dx, dy) * t0, a + QPointF(dx, dy) * t1);
    return true;
}

// Lays the text out within `width` on at most `maxLines` lines (0: any), the last cut with "…".
std::unique_ptr<QTextLayout> layoutWithin(const QString &text, const QFont &font, double width, int maxLines,
                                          QSizeF &size)
{
    // The layout refers to no painter, so the caller can keep it and draw it in later frames.
    // `size` receives the widest line's natural width, not `width`, and the summed line heights.
    auto layout = std::make_unique<QTextLayout>(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout->setTextOption(option);
    layout->beginLayout();
    double y = 0;
    double widest = 0;
    int lines = 0;
    while (true) {
        QTextLine line = layout->createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
        widest = std::max(widest, line.naturalTextWidth());
        ++lines;
        // The limit matters only if text remains after the last allowed line; a text that ends
        // exactly there is kept whole.
        if (maxLines > 0 && lines == maxLines && line.textStart() + line.textLength() < text.size()) {
            layout->endLayout();
            // The rest does not fit: the lines again with the last one elided.
            const QFontMetricsF metrics(font);
            // Lines before the last keep their text, and all that remains from the last line's
            // start is elided as one piece. If line two starts at character 24, the first 24
            // characters stay and the rest is shortened to `width`.
            QString shown = text.left(line.textStart())
                            + metrics.elidedText(text.mid(line.textStart()), Qt::ElideRight, width);
            // The limit is 0 this time, so the shortened text cannot be cut again and the
            // recursion ends after one level. That call also fills `size`.
            return layoutWithin(shown, font, width, 0, size);
        }
    }
    layout->endLayout();
    size = QSizeF(widest, y);
    return layout;
}

} // namespace

GraphRasterTarget::GraphRasterTarget() = default;
GraphRasterTarget::~GraphRasterTarget() = default;

void GraphRasterTarget::setPainter(QPainter *painter, const QTransform &sceneToCanvas, double devicePixelRatio)
{
    m_painter = painter;
    // The longer of the two mapped axes is taken as the scale. map() applies only this and the
    // offset, so a camera with rotation or uneven scaling would not be reproduced.
    m_scale = std::max(std::hypot(sceneToCanvas.m11(), sceneToCanvas.m12()),
                       std::hypot(sceneToCanvas.m21(), sceneToCanvas.m22()));
    m_dx = sceneToCanvas.dx();
    m_dy = sceneToCanvas.dy();
    m_dpr = devicePixelRatio > 0 ? devicePixelRatio : 1;
}

void GraphRasterTarget::begin(const GraphSceneModel &model, const GraphFrameColors &colors, double zoom)
{
    m_model = &model;
    m_colors = colors;
    m_zoom = zoom;
    graphTextLayoutCache().beginFrame(colors.isDark);
    // The reciprocal of the zoom, held between 0.2 and 4: a zoom of 0.1 counts as 0.25 and gives
    // 4, a zoom of 10 counts as 5 and gives 0.2.
    const double k = 1 / std::clamp(zoom, 0.25, 5.0);
    // prepare() stands left of the || so that it runs in every frame, also when the model has
    // changed. Stored sprite indices are dropped if it returns true or if they were found for
    // another model, since they are positions in the atlas looked up by node number.
    if (m_atlas.prepare(zoom, m_dpr, withAlpha(colors.text, 0.52), k) || m_spritesModel != model.id()) {
        m_plainSprite.assign(std::size_t(model.nodeCount()), -1);
        m_iconSprite.assign(std::size_t(model.nodeCount()), -1);
        m_spritesModel = model.id();
        m_spritesGeneration = m_atlas.generation();
        m_spritesDetail = -1;
    }
    if (m_painter)
        m_painter->setRenderHint(QPainter::Antialiasing);
}

// Finds the batch of this colour and width among those used in the current call, or opens one. The
// reference holds only until the next call, because emplace_back() may move the vector's elements.
GraphRasterTarget::PenBatch &GraphRasterTarget::batchFor(QRgb color, int eighths)
{
    for (std::size_t i = 0; i < m_batchesUsed; ++i)
        if (m_batches[i].color == color && m_batches[i].eighths == eighths)
            return m_batches[i];
    if (m_batchesUsed == m_batches.size())
        m_batches.emplace_back();
    PenBatch &batch = m_batches[m_batchesUsed++];
    batch.color = color;
    batch.eighths = eighths;
    // A reused batch still has the lines of an earlier frame. Clearing drops them but keeps the
    // allocated room.
    batch.lines.clear();
    return batch;
}

void GraphRasterTarget::edges(std::span<const EdgeMark> marks)
{
    if (!m_painter)
        return;
    QPainter &p = *m_painter;
    m_batchesUsed = 0;
    const QPaintDevice *device = p.device();
    const double margin = 8;
    // The margin puts the cut ends outside the visible border: an 800-pixel width is clipped from
    // -8 to 808. A painter without a device gets a rectangle large enough to stand for no
    // clipping.
    const QRectF canvas = device ? QRectF(-margin, -margin, device->width() + 2 * margin, device->height() + 2 * margin)
                                 : QRectF(-1e6, -1e6, 2e6, 2e6);
    for (const EdgeMark &mark : marks) {
        // Rounding to eighths lets nearly equal widths share a batch: 1.5 scene units at scale 1
        // give 12, at scale 1.02 still 12. The minimum of 1 keeps very thin edges from vanishing.
        const int eighths = std::max(1, int(std::lround(mark.width * m_scale * 8)));
        switch (mark.style) {
        case EdgeStyle::plain:
        case EdgeStyle::path: {
            QLineF line(map(mark.from), map(mark.to));
            if (clipLine(line, canvas))
                batchFor(mark.color.rgba(), eighths).lines.push_back(line);
            break;
        }
        case EdgeStyle::inferred: {
            PenBatch &batch = batchFor(mark.color.rgba(), eighths);
            const QPointF d = mark.to - mark.from;
            const double length = std::hypot(d.x(), d.y());
            // Ends that coincide have no direction, and the division below would fail.
            if (length <= 0)
                break;
            const QPointF unit = d / length;
            // The dashes keep their places along the whole edge; only those on the canvas go.
            QLineF visible(map(mark.from), map(mark.to));
            if (!clipLine(visible, canvas))
                break;
            const double screenLength = std::hypot(visible.dx(), visible.dy());
            const double perUnit = m_scale > 0 ? 1 / m_scale : 1;
            // Distances along the clipped line are turned back into scene units from the edge's
            // start: at scale 2, a visible part beginning 46 pixels along starts at 23.
            const double from = std::hypot(visible.x1() - map(mark.from).x(), visible.y1() - map(mark.from).y()) * perUnit;
            const double to = from + screenLength * perUnit;
            // Starting at a multiple of the period ties the dashes to the edge rather than to the
            // canvas border, so they do not crawl while panning. From 23 the first dash is 20 to
            // 25, the next 30 to 35; one reaching past the edge's end is cut at `length`.
            for (double at = std::floor(from / kDashPeriod) * kDashPeriod; at < std::min(to, length); at += kDashPeriod)
                batch.lines.push_back(QLineF(map(mark.from + unit * at), map(mark.from + unit * std::min(at + kDash, length))));
            break;
        }
        // Left for the last loop, which runs after the batches so that focus edges lie on top of
        // them.
        case EdgeStyle::focus:
            break;
        }
    }
    for (std::size_t i = 0; i < m_batchesUsed; ++i) {
        const PenBatch &batch = m_batches[i];
        const double width = batch.eighths / 8.0;
        // Qt's fast stroker draws only one-pixel lines; a wider pen goes through the path
        // rasterizer, many times slower on long lines. Up to 3 px a line is laid as one-pixel
        // strands side by side, a pixel apart (one thinner than a pixel is fainter instead).
        if (width <= 3) {
            QColor color = QColor::fromRgba(batch.color);
            const int strands = std::max(1, int(std::lround(width)));
            // The pen cannot get thinner than a pixel, so a width of 0.25 is drawn one pixel wide
            // with a quarter of the colour's alpha.
            if (width < 1)
                color.setAlphaF(color.alphaF() * width);
            QPen pen(color, 1, Qt::SolidLine, Qt::FlatCap);
            pen.setCosmetic(true);
            p.setPen(pen);
            for (const QLineF &line : batch.lines) {
                if (strands == 1) {
                    p.drawLine(line);
                    continue;
                }
                const double length = line.length();
                if (length <= 0)
                    continue;
                const QPointF normal(-line.dy() / length, line.dx() / length);
                // Offsets are centred on the line: two strands lie at -0.5 and +0.5, three at -1,
                // 0 and +1 along the normal.
                for (int k = 0; k < strands; ++k)
                    p.drawLine(line.translated(normal * (k - (strands - 1) / 2.0)));
            }
            continue;
        }
        p.setPen(QPen(QColor::fromRgba(batch.color), width, Qt::SolidLine, Qt::RoundCap));
        // One line at a time: a path of many long wide lines makes the rasterizer walk every
        // one of them on every scan line they span.
        for (const QLineF &line : batch.lines)
            p.drawLine(line);
    }
    // The few edges at the focus, each with its gradient.
    for (const EdgeMark &mark : marks) {
        if (mark.style != EdgeStyle::focus)
            continue;
        const QPointF a = map(mark.from);
        const QPointF b = map(mark.to);
        QLinearGradient gradient(a, b);
        gradient.setColorAt(0, mark.color);
        gradient.setColorAt(1, mark.toColor);
        p.setPen(QPen(QBrush(gradient), mark.width * m_scale, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(a, b);
    }
}

void GraphRasterTarget::edgeLabels(std::span<const EdgeLabelMark> marks)
{
    if (!m_painter)
        return;
    QPainter &p = *m_painter;
    GraphTextCache &cache = graphTextLayoutCache();
    for (const EdgeLabelMark &mark : marks) {
        // The text is requested in its opaque colour and its alpha is applied through the
        // painter's opacity below, so a fading label asks for the same layout throughout.
        const GraphTextLayout &text = cache.layout({*mark.text, 9, mark.textColor.rgb(), 400, {}, -1});
        const double f = m_scale * mark.inverseScale;
        const QPointF c = map(mark.centre);
        // Five units of padding at the sides and three above and below: a text of 40 by 12 gets a
        // pill of 50 by 18, then scaled by f. The pill is drawn in canvas pixels, before the
        // painter is moved to the centre for the text.
        const double w = (text.size.width() + 10) * f;
        const double h = (text.size.height() + 6) * f;
        const QRectF pill(c.x() - w / 2, c.y() - h / 2, w, h);
        p.setPen(QPen(mark.stroke, 0.5 * f));
        p.setBrush(mark.fill);
        p.drawRoundedRect(pill, 4 * f, 4 * f);
        p.save();
        p.translate(c);
        p.scale(f, f);
        p.setOpacity(mark.textColor.alphaF());
        p.setPen(QColor::fromRgb(mark.textColor.rgb()));
        p.setFont(text.font);
        p.drawStaticText(QPointF(-text.size.width() / 2, -text.size.height() / 2), text.text);
        p.restore();
    }
}

// Looks up the node's stored atlas index and builds a key only when there is none. The detail is
// not compared here; nodes() has to clear both lists when it changes.
int GraphRasterTarget::spriteOf(const NodeMark &mark)
{
    std::vector<int> &found = mark.icon ? m_iconSprite : m_plainSprite;
    if (std::size_t(mark.node) < found.size() && found[std::size_t(mark.node)] >= 0)
        return found[std::size_t(mark.node)];
    const GraphNodeLook &look = m_model->nodes()[std::size_t(mark.node)];
    NodeSpriteKey key;
    key.shape = look.shape;
    key.dot = mark.detail == NodeDetail::dot;
    key.fill = look.color.rgb();
    // Sizes are rounded to quarter units, so close ones can share a sprite: 7.3 becomes 29
    // quarters, or 7.25. nodes() makes up the difference when drawing.
    key.quarterSize = std::max(1, int(std::lround(mark.size * 4)));
    if (mark.icon) {
        key.icon = look.icon;
        key.iconColor = withAlpha(look.iconColor, 0.95).rgba();
        key.iconScaleMilli = int(std::lround(look.iconScale * 1000));
    }
    const int sprite = m_atlas.spriteFor(key);
    if (std::size_t(mark.node) < found.size())
        found[std::size_t(mark.node)] = sprite;
    return sprite;
}

void GraphRasterTarget::drawBlur(const BlurSprite &sprite, QPointF sceneCentre, double opacity)
{
    overlay::drawBlurSprite(*m_painter, sprite, map(sceneCentre), m_scale, opacity);
}

void GraphRasterTarget::nodes(std::span<const NodeMark> marks)
{
    if (!m_painter || marks.empty())
        return;
    QPainter &p = *m_painter;
    // The first mark's detail is taken for the whole call, so the marks passed together must share
    // one.
    const int detail = int(marks.front().detail);
    if (detail != m_spritesDetail) {
        std::fill(m_plainSprite.begin(), m_plainSprite.end(), -1);
        std::fill(m_iconSprite.begin(), m_iconSprite.end(), -1);
        m_spritesDetail = detail;
    }
    BlurSpriteCache &blurs = graphBlurSprites();
    const std::vector<GraphNodeLook> &looks = m_model->nodes();
    // The glow of a selected or hovered full node lies under its body.
    for (const NodeMark &mark : marks) {
        if (mark.glow == NodeGlow::none)
            continue;
        const GraphNodeLook &look = looks[std::size_t(mark.node)];
        const bool selected = mark.glow == NodeGlow::selected;
        drawBlur(blurs.shape(look.shape, mark.size, selected ? 12 : 8, look.color), mark.centre,
                 (selected ? 0.5 : 0.4) * mark.alpha);
    }
    // Each sprite into its target square with the painter's transformation left alone: Qt's
    // fragment call sets a transformation per fragment, which costs more than the blits.
    const double ppu = m_atlas.pixelsPerUnit();
    const QPixmap &atlas = m_atlas.pixmap();
    const double opacityBefore = p.opacity();
    // No alpha equals -1, so the first mark sets the opacity; after that it is set only when the
    // alpha changes.
    double opacity = -1;
    // A sprite is never more than a quarter octave above its drawn size; the few pixels of a dot
    // or small shape need no filtering for that.
    p.setRenderHint(QPainter::SmoothPixmapTransform,
                    detail != int(NodeDetail::dot) && detail != int(NodeDetail::smallShape));
    for (const NodeMark &mark : marks) {
        const int index = spriteOf(mark);
        const NodeAtlas::Sprite &sprite = m_atlas.sprite(index);
        // Must round just as spriteOf() does. A node of size 7.3 has a sprite made for 7.25, so
        // the blit is stretched by 7.3/7.25, about 1.007, to reach its true size.
        const double drawnSize = std::max(1, int(std::lround(mark.size * 4))) / 4.0;
        const double scale = m_scale / ppu * (mark.size / drawnSize);
        const QPointF c = map(mark.centre);
        const double w = sprite.source.width() * scale;
        const double h = sprite.source.height() * scale;
        if (mark.alpha != opacity) {
            opacity = mark.alpha;
            p.setOpacity(opacityBefore * opacity);
        }
        p.drawPixmap(QRectF(c.x() - w / 2, c.y() - h / 2, w, h), atlas, sprite.source);
    }
    p.setOpacity(opacityBefore);
    // The selection ring round the few selected or hovered nodes.
    for (const NodeMark &mark : marks) {
        if (!mark.ring)
            continue;
        const GraphNodeLook &look = looks[std::size_t(mark.node)];
        p.save();
        // Combined with the painter's own transformation, this lets the shape be drawn in scene
        // units, so the ring's 1.5 stroke and its distance from the body scale with the zoom.
        p.setTransform(QTransform(m_scale, 0, 0, m_scale, m_dx, m_dy), true);
        entities::drawNodeShape(p, mark.centre, look.shape,
                                {withAlpha(look.color, 0.7 * mark.alpha), entities::ShapePaint::Style::stroke, 1.5},
                                mark.size + 3);
        p.restore();
    }
}

void GraphRasterTarget::halos(std::span<const HaloMark> marks)
{
    if (!m_painter)
        return;
    BlurSpriteCache &blurs = graphBlurSprites();
    for (const HaloMark &mark : marks)
        drawBlur(blurs.shape(models::NodeShape::circle, mark.radius, mark.sigma, mark.color), mark.centre,
                 mark.color.alphaF());
}

void GraphRasterTarget::labels(std::span<const NodeLabelMark> marks)
{
    if (!m_painter)
        return;
    QPainter &p = *m_painter;
    GraphTextCache &cache = graphTextLayoutCache();
    const QRgb text = m_colors.text.rgb();
    for (const NodeLabelMark &mark : marks) {
        const GraphTextLayout &layout = cache.layout(
            {*mark.text, mark.selected ? 11.0 : 10.0, text, mark.selected ? 500 : 400, {}, 120});
        const double f = m_scale * mark.inverseScale;
        const QPointF a = map(mark.anchor);
        const double w = layout.size.width();
        const double h = layout.size.height();
        p.save();
        p.translate(a);
        if (std::abs(f - 1) > 1e-9)
            p.scale(f, f);
        p.setPen(Qt::NoPen);
        p.setBrush(withAlpha(m_colors.background, 0.82 * mark.alpha));
        // The backing reaches 3 units past the text at the sides and 1 above and below, as the
        // text starts at y = 6. It is drawn before setOpacity(), since its brush already carries
        // the mark's alpha and would otherwise fade twice.
        p.drawRoundedRect(QRectF(QPointF(-w / 2 - 3, 5), QPointF(w / 2 + 3, h + 7)), 3, 3);
        p.setOpacity(std::clamp(mark.selected ? mark.alpha : 0.55 * mark.alpha, 0.0, 1.0));
        p.setPen(QColor::fromRgb(text));
        p.setFont(layout.font);
        p.drawStaticText(QPointF(-w / 2, 6), layout.text);
        p.restore();
    }
}

void GraphRasterTarget::layoutCard(int node)
{
    // Wrapping text is costly beside drawing it, so the layouts are kept while the pointer stays
    // on one node of the same model with the same colours.
    if (m_card.model == m_model->id() && m_card.node == node && m_card.colors == m_colors)
        return;
    const GraphNodeLook &look = m_model->nodes()[std::size_t(node)];
    theme::TextStyle title;
    title.size = 12;
    title.weight = 700;
    theme::TextStyle subtitle;
    subtitle.size = 10;
    // The title gets at most two lines of 160 units; the subtitle wraps over as many as it needs.
    m_card.title = layoutWithin(look.cardTitle, title.font(), 160, 2, m_card.titleSize);
    m_card.subtitle = layoutWithin(look.cardSubtitle, subtitle.font(), 160, 0, m_card.subtitleSize);
    m_card.model = m_model->id();
    m_card.node = node;
    m_card.colors = m_colors;
}

void GraphRasterTarget::hoverCard(const HoverCardMark &mark)
{
    if (!m_painter || mark.node < 0)
        return;
    layoutCard(mark.node);
    QPainter &p = *m_painter;
    const GraphNodeLook &look = m_model->nodes()[std::size_t(mark.node)];
    const double w = std::max(m_card.titleSize.width(), m_card.subtitleSize.width());
    const double h = m_card.titleSize.height() + m_card.subtitleSize.height();
    const double f = m_scale * mark.inverseScale;
    // The card hangs below its anchor, centred on it. A title of 100 by 15 over a subtitle of 120
    // by 12 gives w = 120 and a card of 140 by 45; the subtitle starts at y = 25 and leaves 8
    // units beneath.
    const QRectF card(-(w + 20) / 2, 0, w + 20, h + 18);
    const QPointF a = map(mark.anchor);
    p.save();
    p.translate(a);
    p.scale(f, f);
    const BlurSprite &shadow = graphBlurSprites().roundedRect(card.size(), 8, 6, m_colors.shadow);
    // The painter is already scaled by f here, so the sprite is drawn at scale 1.
    overlay::drawBlurSprite(p, shadow, card.topLeft() + QPointF(0, 2), 1, 0.15);
    p.setPen(QPen(withAlpha(look.color, 0.5), 1));
    p.setBrush(m_colors.surface);
    p.drawRoundedRect(card, 8, 8);
    // A text layout without its own colours draws with the painter's pen, so the pen is set anew
    // before each of the two texts.
    p.setPen(m_colors.text);
    m_card.title->draw(&p, QPointF(-w / 2, 6));
    p.setPen(m_colors.muted);
    m_card.subtitle->draw(&p, QPointF(-w / 2, m_card.titleSize.height() + 10));
    p.restore();
}

} // namespace graph
