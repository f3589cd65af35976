#include "app/features/graph/layout/force_quad_tree.h"

#include <algorithm>

namespace graph::layout {

void ForceQuadTree::reset(const Rect &bounds, int items)
{
    m_walk.clear();
    m_cells.clear();
    m_keys.clear();
    m_itemX.resize(std::size_t(items));
    m_itemY.resize(std::size_t(items));
    m_nextEntry.resize(std::size_t(items));
    addCell(bounds, 0);
}

void ForceQuadTree::addCell(const Rect &bounds, int depth)
{
    m_walk.push_back(WalkCell{0, 0, 0, bounds.right - bounds.left, -1, -1});
    m_cells.push_back(Cell{bounds, (bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2,
                           std::int32_t(depth), -1, 0});
}

void ForceQuadTree::insert(const QString &key, QPointF point)
{
    const int item = int(m_keys.size());
    m_keys.push_back(key);
    m_itemX.push_back(0);
    m_itemY.push_back(0);
    m_nextEntry.push_back(-1);
    insert(item, point.x(), point.y());
}

void ForceQuadTree::addToLeaf(int cell, int item, double x, double y)
{
    WalkCell &w = m_walk[std::size_t(cell)];
    w.count += 1;
    if (w.count == 1) {
        w.centreX = x;
        w.centreY = y;
    } else {
        w.centreX = (w.centreX * (w.count - 1) + x) / w.count;
        w.centreY = (w.centreY * (w.count - 1) + y) / w.count;
    }
    Cell &c = m_cells[std::size_t(cell)];
    m_nextEntry[std::size_t(item)] = -1;
    if (c.lastEntry < 0)
        w.firstEntry = item;
    else
        m_nextEntry[std::size_t(c.lastEntry)] = item;
    c.lastEntry = item;
    c.entries += 1;
}

void ForceQuadTree::insert(int item, double x, double y)
{
    if (m_walk.empty() || !inside(m_cells[0].bounds, x, y))
        return;
    m_itemX[std::size_t(item)] = x;
    m_itemY[std::size_t(item)] = y;
    int cell = 0;
    for (;;) {
        const WalkCell &w = m_walk[std::size_t(cell)];
        if (w.firstChild < 0) {
            const Cell &c = m_cells[std::size_t(cell)];
            if (c.entries < kLeafCapacity || c.depth >= kMaxDepth) {
                addToLeaf(cell, item, x, y);
                return;
            }
            subdivide(cell);
        }
        WalkCell &through = m_walk[std::size_t(cell)];
        through.count += 1;
        if (through.count == 1) {
            through.centreX = x;
            through.centreY = y;
        } else {
            through.centreX = (through.centreX * (through.count - 1) + x) / through.count;
            through.centreY = (through.centreY * (through.count - 1) + y) / through.count;
        }
        cell = childFor(cell, x, y);
    }
}

void ForceQuadTree::subdivide(int cell)
{
    const Cell parent = m_cells[std::size_t(cell)];
    const Rect &b = parent.bounds;
    const int first = int(m_walk.size());
    const int depth = parent.depth + 1;
    addCell({b.left, b.top, parent.midX, parent.midY}, depth);
    addCell({parent.midX, b.top, b.right, parent.midY}, depth);
    addCell({b.left, parent.midY, parent.midX, b.bottom}, depth);
    addCell({parent.midX, parent.midY, b.right, b.bottom}, depth);
    WalkCell &w = m_walk[std::size_t(cell)];
    const std::int32_t entry = w.firstEntry;
    w.firstChild = first;
    w.firstEntry = -1;
    Cell &c = m_cells[std::size_t(cell)];
    c.lastEntry = -1;
    c.entries = 0;
    // Each child takes at most the four, so none of them divides here.
    for (std::int32_t e = entry; e >= 0;) {
        const std::int32_t next = m_nextEntry[std::size_t(e)];
        const double x = m_itemX[std::size_t(e)];
        const double y = m_itemY[std::size_t(e)];
        addToLeaf(childFor(cell, x, y), e, x, y);
        e = next;
    }
}

void ForceQuadTree::query(const Rect &rect, QStringList &keys) const
{
    queryItems(rect, [&](int item) { keys.push_back(m_keys[std::size_t(item)]); });
}

int ForceQuadTree::nearestItem(double x, double y, double radius) const
{
    if (m_walk.empty())
        return -1;
    double best = radius;
    int bestItem = -1;
    const double limit = radius * radius;
    std::int32_t stack[kQuadTreeStackSize];
    int top = 0;
    stack[top++] = 0;
    while (top > 0) {
        const std::int32_t c = stack[--top];
        const Rect &b = m_cells[std::size_t(c)].bounds;
        const double cx = std::clamp(x, b.left, b.right);
        const double cy = std::clamp(y, b.top, b.bottom);
        if ((x - cx) * (x - cx) + (y - cy) * (y - cy) > limit)
            continue;
        const WalkCell &w = m_walk[std::size_t(c)];
        if (w.firstChild < 0) {
            for (std::int32_t e = w.firstEntry; e >= 0; e = m_nextEntry[std::size_t(e)]) {
                const double dx = m_itemX[std::size_t(e)] - x;
                const double dy = m_itemY[std::size_t(e)] - y;
                const double d = std::sqrt(dx * dx + dy * dy);
                if (d < best) {
                    best = d;
                    bestItem = e;
                }
            }
            continue;
        }
        for (int k = 3; k >= 0; --k)
            stack[top++] = w.firstChild + k;
    }
    return bestItem;
}

std::optional<QString> ForceQuadTree::nearest(QPointF point, double radius) const
{
    const int item = nearestItem(point.x(), point.y(), radius);
    if (item < 0 || std::size_t(item) >= m_keys.size())
        return std::nullopt;
    return m_keys[std::size_t(item)];
}

void ForceQuadTree::visit(QPointF point,
                          const std::function<void(QPointF centre, double count, double distance)> &report) const
{
    visitBodies(point.x(), point.y(), [&](const WalkCell &w, double, double, double d) {
        report(QPointF(w.centreX, w.centreY), w.count, d);
    });
}

void ForceQuadTree::arrangeForWalks()
{
    if (m_walk.empty())
        return;
    m_walkScratch.resize(m_walk.size());
    m_cellScratch.resize(m_cells.size());
    struct Move {
        std::int32_t from;
        std::int32_t to;
    };
    Move stack[kQuadTreeStackSize];
    int top = 0;
    stack[top++] = {0, 0};
    std::int32_t next = 1;
    while (top > 0) {
        const Move move = stack[--top];
        WalkCell w = m_walk[std::size_t(move.from)];
        m_cellScratch[std::size_t(move.to)] = m_cells[std::size_t(move.from)];
        if (w.firstChild >= 0) {
            const std::int32_t from = w.firstChild;
            w.firstChild = next;
            next += 4;
            for (int k = 3; k >= 0; --k)
                stack[top++] = {from + k, w.firstChild + k};
        }
        m_walkScratch[std::size_t(move.to)] = w;
    }
    m_walk.swap(m_walkScratch);
    m_cells.swap(m_cellScratch);
}

void ForceQuadTree::treeOrder(std::vector<int> &items) const
{
    items.clear();
    if (m_walk.empty())
        return;
    std::int32_t stack[kQuadTreeStackSize];
    int top = 0;
    stack[top++] = 0;
    while (top > 0) {
        const WalkCell &w = m_walk[std::size_t(stack[--top])];
        if (w.firstChild < 0) {
            for (std::int32_t e = w.firstEntry; e >= 0; e = m_nextEntry[std::size_t(e)])
                items.push_back(e);
            continue;
        }
        for (int k = 3; k >= 0; --k)
            stack[top++] = w.firstChild + k;
    }
}

} // namespace graph::layout
