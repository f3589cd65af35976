/*
 * Fills the quadtree in two ways, point by point through insert or in one pass through build, and
 * walks it for the nearest entry and for the tree order. Two pools run in parallel, so one index
 * names the same cell in both, and the root is cell 0. Entries of a leaf are chained by item
 * number through one shared array of links. A tree must have been reset before it takes points;
 * build does that itself.
 */
#include "app/features/graph/layout/force_quad_tree.h"

#include <algorithm>

namespace graph::layout {

namespace {

// The plain mean of the points so far, one more point: as insertion takes it.
inline void addToMean(double &count, double &meanX, double &meanY, double x, double y)
{
    // With a mean of 3 over two points, a third at 9 gives (3 * 2 + 9) / 3 = 5. The result is
    // rounded at each step, so insert and build agree exactly only because both feed a cell its
    // points in the same order.
    count += 1;
    if (count == 1) {
        meanX = x;
        meanY = y;
    } else {
        meanX = (meanX * (count - 1) + x) / count;
        meanY = (meanY * (count - 1) + y) / count;
    }
}

} // namespace

void ForceQuadTree::reset(const Rect &bounds, int items)
{
    m_walk.clear();
    m_cells.clear();
    m_keys.clear();
    // Resizing keeps what an earlier round left in these arrays. That does no harm, as walks reach
    // an item only through a leaf's chain, and its place and link are written before it is
    // chained.
    m_itemX.resize(std::size_t(items));
    m_itemY.resize(std::size_t(items));
    m_nextEntry.resize(std::size_t(items));
    addCell(bounds, 0);
}

void ForceQuadTree::addCell(const Rect &bounds, int depth)
{
    // Both pools grow together here, which keeps their indexes equal. Growth can move them, so a
    // reference to a cell must not be kept across this call.
    m_walk.push_back(WalkCell{0, 0, 0, bounds.right - bounds.left, -1, -1});
    m_cells.push_back(Cell{bounds, (bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2,
                           std::int32_t(depth), -1, 0});
}

void ForceQuadTree::insert(const QString &key, QPointF point)
{
    // The number is the key's index, and the pushes below land on it only in a tree reset to 0
    // items. A point outside the bounds still uses up its key and number but joins no leaf, so no
    // walk finds it.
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
    addToMean(w.count, w.centreX, w.centreY, x, y);
    Cell &c = m_cells[std::size_t(cell)];
    // The item becomes the tail, so its old link, perhaps from the leaf it sat in before a
    // division, has to go.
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
    // A NaN coordinate fails these comparisons as well and is dropped here.
    if (m_walk.empty() || !inside(m_cells[0].bounds, x, y))
        return;
    m_itemX[std::size_t(item)] = x;
    m_itemY[std::size_t(item)] = y;
    int cell = 0;
    for (;;) {
        const WalkCell &w = m_walk[std::size_t(cell)];
        if (w.firstChild < 0) {
            const Cell &c = m_cells[std::size_t(cell)];
            // The depth limit ends the loop for points that coincide: five equal ones would
            // otherwise be divided for ever. At that depth a leaf takes any number of entries.
            if (c.entries < kLeafCapacity || c.depth >= kMaxDepth) {
                addToLeaf(cell, item, x, y);
                return;
            }
            subdivide(cell);
        }
        // Fetched anew, since subdivide may have moved the pool. The divided cell still has the
        // count and mean of its old entries, and the new point is added on the way down.
        WalkCell &through = m_walk[std::size_t(cell)];
        addToMean(through.count, through.centreX, through.centreY, x, y);
        cell = childFor(cell, x, y);
    }
}

void ForceQuadTree::subdivide(int cell)
{
    // A copy, because the four addCell calls may move the pool under a reference.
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
    // Must be set before the loop below, where childFor reads it. The cell's own count and mean
    // stay as they are, for its points are still beneath it.
    w.firstChild = first;
    w.firstEntry = -1;
    Cell &c = m_cells[std::size_t(cell)];
    c.lastEntry = -1;
    c.entries = 0;
    // Each child takes at most the four, so none of them divides here.
    for (std::int32_t e = entry; e >= 0;) {
        // Read first, as addToLeaf overwrites the link.
        const std::int32_t next = m_nextEntry[std::size_t(e)];
        const double x = m_itemX[std::size_t(e)];
        const double y = m_itemY[std::size_t(e)];
        addToLeaf(childFor(cell, x, y), e, x, y);
        e = next;
    }
}

void ForceQuadTree::query(const Rect &rect, QStringList &keys) const
{
    // Looks up a key for each item found, so it is meant for a tree filled by key.
    queryItems(rect, [&](int item) { keys.push_back(m_keys[std::size_t(item)]); });
}

int ForceQuadTree::nearestItem(double x, double y, double radius) const
{
    if (m_walk.empty())
        return -1;
    // Starting from the radius with a strict comparison leaves out an entry at exactly that
    // distance; of two equally near entries the first in tree order stays.
    double best = radius;
    int bestItem = -1;
    const double limit = radius * radius;
    std::int32_t stack[kQuadTreeStackSize];
    int top = 0;
    stack[top++] = 0;
    while (top > 0) {
        const std::int32_t c = stack[--top];
        const Rect &b = m_cells[std::size_t(c)].bounds;
        // Clamping gives the point of the cell nearest to (x, y). For a cell from 0 to 10 both
        // ways and the point (13, 4) that is (10, 4), a squared distance of 9, so a radius of 2
        // (limit 4) skips the cell with all its children.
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
        // Pushed last to first, so that the north-west child is popped first.
        for (int k = 3; k >= 0; --k)
            stack[top++] = w.firstChild + k;
    }
    return bestItem;
}

std::optional<QString> ForceQuadTree::nearest(QPointF point, double radius) const
{
    const int item = nearestItem(point.x(), point.y(), radius);
    // Items inserted by number alone have no key, and for them the answer is none.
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

void ForceQuadTree::build(const Rect &bounds, int count, const double *x, const double *y)
{
    reset(bounds, count);
    m_order.clear();
    // This reference holds only because no cell is added until the loop is over.
    WalkCell &root = m_walk[0];
    for (int i = 0; i < count; ++i) {
        if (inside(bounds, x[i], y[i])) {
            m_order.push_back(i);
            m_itemX[std::size_t(i)] = x[i];
            m_itemY[std::size_t(i)] = y[i];
            addToMean(root.count, root.centreX, root.centreY, x[i], y[i]);
        }
    }
    m_scratch.resize(m_order.size());
    m_quadrants.resize(m_order.size());
    // Each cell holds a run of m_order, in insertion order, and knows its count and mean by the
    // time it is taken; dividing it splits the run into its children's four runs, each still in
    // insertion order, and takes their means on the way (four means at once keep the divisions
    // from waiting on each other).
    struct Run {
        std::int32_t cell;
        std::int32_t begin;
        std::int32_t end;
    };
    Run stack[kQuadTreeStackSize];
    int top = 0;
    stack[top++] = {0, 0, std::int32_t(m_order.size())};
    while (top > 0) {
        const Run run = stack[--top];
        std::int32_t *items = m_order.data() + run.begin;
        const int n = run.end - run.begin;
        // Copied, since the addCell calls below may move the pool it comes from.
        const Cell cell = m_cells[std::size_t(run.cell)];
        if (n <= kLeafCapacity || cell.depth >= kMaxDepth) {
            // Chains the run in its order and ends it with -1; an empty run leaves a leaf with no
            // entries.
            for (int k = 0; k < n; ++k)
                m_nextEntry[std::size_t(items[k])] = k + 1 < n ? items[k + 1] : -1;
            m_walk[std::size_t(run.cell)].firstEntry = n > 0 ? items[0] : -1;
            Cell &leaf = m_cells[std::size_t(run.cell)];
            leaf.lastEntry = n > 0 ? items[n - 1] : -1;
            leaf.entries = n;
            continue;
        }
        const std::int32_t first = std::int32_t(m_walk.size());
        m_walk[std::size_t(run.cell)].firstChild = first;
        const Rect &b = cell.bounds;
        addCell({b.left, b.top, cell.midX, cell.midY}, cell.depth + 1);
        addCell({cell.midX, b.top, b.right, cell.midY}, cell.depth + 1);
        addCell({b.left, cell.midY, cell.midX, b.bottom}, cell.depth + 1);
        addCell({cell.midX, cell.midY, b.right, b.bottom}, cell.depth + 1);
        // Taken after the four cells exist, and valid until the next division adds more.
        WalkCell *children = m_walk.data() + first;
        std::int32_t *copy = m_scratch.data() + run.begin;
        std::uint8_t *quadrants = m_quadrants.data() + run.begin;
        for (int k = 0; k < n; ++k) {
            const std::size_t item = std::size_t(items[k]);
            const double px = m_itemX[item];
            const double py = m_itemY[item];
            // The same test as childFor: a point on a midline goes east or south. With both
            // midlines at 5, (5, 2) gives 1 and (7, 8) gives 3.
            const int q = (px >= cell.midX ? 1 : 0) + (py >= cell.midY ? 2 : 0);
            copy[k] = items[k];
            quadrants[k] = std::uint8_t(q);
            addToMean(children[q].count, children[q].centreX, children[q].centreY, px, py);
        }
        // A stable split into the four quadrants.
        int starts[4];
        // The counts just taken are also the run lengths. Items A to F in quadrants 2, 0, 2, 3, 0,
        // 2 give counts 2, 0, 3, 1 and starts 0, 2, 2, 5, and the split leaves B E A C F D.
        starts[0] = 0;
        for (int q = 1; q < 4; ++q)
            starts[q] = starts[q - 1] + int(children[q - 1].count);
        int places[4] = {starts[0], starts[1], starts[2], starts[3]};
        // Reads from the copy because the run itself is being overwritten.
        for (int k = 0; k < n; ++k)
            items[places[quadrants[k]]++] = copy[k];
        // Empty quadrants are pushed too, so each child gets its leaf fields set when its run is
        // taken.
        for (int q = 3; q >= 0; --q)
            stack[top++] = {first + q, run.begin + starts[q], run.begin + starts[q] + int(children[q].count)};
    }
}

void ForceQuadTree::treeOrder(std::vector<int> &items) const
{
    // The caller's list is replaced, and comes back empty for a tree that was never reset. Items
    // that fell outside the bounds do not appear in it.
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
