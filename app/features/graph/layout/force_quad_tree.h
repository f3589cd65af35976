#pragma once
// The quadtree of the layout's repulsion and collisions, and of the canvas's hit test. Its cells
// live in one flat pool that a rebuild reuses, so rebuilding it every step allocates nothing once
// the pool has grown. The children of a divided cell are four consecutive cells, north-west,
// north-east, south-west, south-east; every walk takes them in that order with a stack of its
// own. What a walk reads is kept apart in compact 40-byte records; bounds and entries, which only
// insertion and queries read, in a second pool.
//
// A cell counts every point inserted through it and keeps their plain mean, updated in insertion
// order; a leaf holds up to 4 entries and is divided by the fifth, except at depth 32.

#include <QPointF>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace graph::layout {

class ForceQuadTree final {
public:
    static constexpr int kLeafCapacity = 4;
    static constexpr int kMaxDepth = 32;
    // Cell width ÷ distance below which a divided cell counts as one body.
    static constexpr double kOpeningRatio = 0.8;
    // A cell of one point this close is the point itself.
    static constexpr double kSelfDistance = 0.01;

    // A point is inside when left <= x < right and top <= y < bottom.
    struct Rect {
        double left = 0;
        double top = 0;
        double right = 0;
        double bottom = 0;
    };

    // What the walks read of a cell.
    struct WalkCell {
        double centreX;
        double centreY;
        double count;
        double width;
        // The first of the four children, or -1 for an undivided cell.
        std::int32_t firstChild;
        // The first entry of an undivided cell, or -1.
        std::int32_t firstEntry;
    };
    static_assert(sizeof(WalkCell) == 40);

    ForceQuadTree() = default;
    // A tree of keys over the bounds (the hit test's).
    explicit ForceQuadTree(const Rect &bounds) { reset(bounds, 0); }

    // Empties the tree to one cell over the bounds; items are numbered from 0 below `items`.
    void reset(const Rect &bounds, int items);

    // Room for this many cells, so that rebuilds up to that size allocate nothing.
    void reserve(int cells)
    {
        m_walk.reserve(std::size_t(cells));
        m_cells.reserve(std::size_t(cells));
    }
    [[nodiscard]] int capacity() const { return int(std::min(m_walk.capacity(), m_cells.capacity())); }

    // Adds item `item` at (x, y); a point outside the bounds is ignored.
    void insert(int item, double x, double y);
    // Adds a key at the point, numbered after the keys before it.
    void insert(const QString &key, QPointF point);

    // Appends the key of every entry inside the rectangle, in tree order.
    void query(const Rect &rect, QStringList &keys) const;
    // The key of the entry nearest to the point closer than the radius, if any.
    [[nodiscard]] std::optional<QString> nearest(QPointF point, double radius) const;
    // Calls back with each body the repulsion walk from the point takes.
    void visit(QPointF point, const std::function<void(QPointF centre, double count, double distance)> &report) const;

    // The item faces of the same walks.
    template<typename F>
    void queryItems(const Rect &rect, F &&found) const;
    [[nodiscard]] int nearestItem(double x, double y, double radius) const;
    template<typename F>
    void visitBodies(double x, double y, F &&report) const;

    // The tree of items 0 … count − 1 at (x[i], y[i]) inserted in that order, built in one pass:
    // the cells, counts, means and entries come out as those inserts make them (a cell is
    // divided exactly when five or more points reach it above depth 32, and each mean is taken
    // in insertion order), but each cell's four children are placed after the children of the
    // cells a walk takes before it, so that walks read the pool mostly forwards.
    void build(const Rect &bounds, int count, const double *x, const double *y);

    // Every item in tree order: leaves in walk order, entries in insertion order.
    void treeOrder(std::vector<int> &items) const;

    [[nodiscard]] bool isEmpty() const { return m_walk.empty() || m_walk[0].count == 0; }
    [[nodiscard]] int cellCount() const { return int(m_walk.size()); }
    [[nodiscard]] const WalkCell &cell(int i) const { return m_walk[std::size_t(i)]; }
    [[nodiscard]] const WalkCell *walkCells() const { return m_walk.data(); }
    [[nodiscard]] const Rect &bounds(int i) const { return m_cells[std::size_t(i)].bounds; }
    [[nodiscard]] int depth(int i) const { return m_cells[std::size_t(i)].depth; }
    [[nodiscard]] int nextEntry(int item) const { return m_nextEntry[std::size_t(item)]; }
    [[nodiscard]] const QString &keyOf(int item) const { return m_keys[std::size_t(item)]; }

private:
    struct Cell {
        Rect bounds;
        double midX;
        double midY;
        std::int32_t depth;
        std::int32_t lastEntry;
        std::int32_t entries;
    };

    void addCell(const Rect &bounds, int depth);
    void subdivide(int cell);
    void addToLeaf(int cell, int item, double x, double y);
    [[nodiscard]] int childFor(int cell, double x, double y) const
    {
        const Cell &c = m_cells[std::size_t(cell)];
        return m_walk[std::size_t(cell)].firstChild + (x >= c.midX ? 1 : 0) + (y >= c.midY ? 2 : 0);
    }
    static bool inside(const Rect &r, double x, double y)
    {
        return r.left <= x && x < r.right && r.top <= y && y < r.bottom;
    }

    std::vector<WalkCell> m_walk;
    std::vector<Cell> m_cells;
    // build()'s items, in tree order once it is done.
    std::vector<std::int32_t> m_order;
    std::vector<std::int32_t> m_scratch;
    std::vector<std::uint8_t> m_quadrants;
    std::vector<double> m_itemX;
    std::vector<double> m_itemY;
    std::vector<std::int32_t> m_nextEntry;
    std::vector<QString> m_keys;
};

// Deep enough for any tree: three siblings wait at each of the 32 levels.
inline constexpr int kQuadTreeStackSize = 3 * ForceQuadTree::kMaxDepth + 8;

template<typename F>
void ForceQuadTree::queryItems(const Rect &rect, F &&found) const
{
    if (m_walk.empty())
        return;
    std::int32_t stack[kQuadTreeStackSize];
    int top = 0;
    stack[top++] = 0;
    while (top > 0) {
        const std::int32_t c = stack[--top];
        const Rect &b = m_cells[std::size_t(c)].bounds;
        if (!(b.right > rect.left && rect.right > b.left && b.bottom > rect.top && rect.bottom > b.top))
            continue;
        const WalkCell &w = m_walk[std::size_t(c)];
        if (w.firstChild < 0) {
            for (std::int32_t e = w.firstEntry; e >= 0; e = m_nextEntry[std::size_t(e)])
                if (inside(rect, m_itemX[std::size_t(e)], m_itemY[std::size_t(e)]))
                    found(int(e));
            continue;
        }
        for (int k = 3; k >= 0; --k)
            stack[top++] = w.firstChild + k;
    }
}

template<typename F>
void ForceQuadTree::visitBodies(double x, double y, F &&report) const
{
    if (m_walk.empty())
        return;
    const WalkCell *cells = m_walk.data();
    std::int32_t stack[kQuadTreeStackSize];
    int top = 0;
    stack[top++] = 0;
    while (top > 0) {
        const WalkCell &w = cells[stack[--top]];
        if (w.count == 0)
            continue;
        const double dx = x - w.centreX;
        const double dy = y - w.centreY;
        const double d2 = dx * dx + dy * dy;
        // d < 0.01 and width ÷ d < 0.8, on squares: the root is taken only for a body.
        if (w.count == 1 && d2 < kSelfDistance * kSelfDistance)
            continue;
        if (w.firstChild < 0 || (d2 > 0 && w.width * w.width < kOpeningRatio * kOpeningRatio * d2)) {
            const double d = std::sqrt(d2);
            if (d > kSelfDistance)
                report(w, dx, dy, d);
            continue;
        }
        stack[top++] = w.firstChild + 3;
        stack[top++] = w.firstChild + 2;
        stack[top++] = w.firstChild + 1;
        stack[top++] = w.firstChild;
    }
}

} // namespace graph::layout
