/*
 * Moves a graph's nodes step by step from a seeded spiral toward a settled picture. seed() sizes
 * the per-node arrays that the other methods index by slot, so it has to come before any stepping.
 * Within step(), springs, centring and then repulsion add into shared force arrays; integrate()
 * turns the sums into motion and clears them, and resolveCollisions() then shifts overlapping
 * discs directly. The quadtree and the collision grid describe the positions at the start of the
 * step, while m_x and m_y change later in it. A cooling factor falls with the iteration count and
 * shrinks speeds and collision pushes to nothing.
 */
#include "app/features/graph/layout/graph_layout_engine.h"

#include "app/features/graph/layout/layout_random.h"
#include "app/features/graph/layout/layout_thread_pool.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <utility>

namespace graph::layout {

using namespace tuning;

// The most cells the collision grid takes per node.
constexpr int kGridCellsPerNode = 4;
// The quadtree's pool as first sized.
constexpr int kTreeCellsPerNode = 3;

namespace {

// Charges the time between two laps to a chosen counter. Without a times object it reads no clock
// and its calls do nothing.
class PhaseClock final {
public:
    explicit PhaseClock(LayoutPhaseTimes *times) : m_times(times)
    {
        // Making a clock counts one step. The part clocks in step() therefore count as well, but
        // step() carries over their times and not those counts.
        if (m_times) {
            ++m_times->steps;
            m_last = std::chrono::steady_clock::now();
        }
    }
    // Starts the next lap here, leaving out the time since the last one.
    void restart()
    {
        if (m_times)
            m_last = std::chrono::steady_clock::now();
    }
    // Each lap begins where the previous one ended, so a phase without its own lap() call is
    // charged to the next phase that has one.
    void lap(double LayoutPhaseTimes::*phase)
    {
        if (!m_times)
            return;
        const auto now = std::chrono::steady_clock::now();
        m_times->*phase += std::chrono::duration<double, std::milli>(now - m_last).count();
        m_last = now;
    }

private:
    LayoutPhaseTimes *m_times;
    std::chrono::steady_clock::time_point m_last;
};

} // namespace

GraphLayoutEngine::GraphLayoutEngine(LayoutThreadPool *pool) : m_pool(pool) {}

GraphLayoutEngine::~GraphLayoutEngine() = default;

// Starts a new run: velocities, forces, pins and the iteration count all return to zero. The
// generator's seed is fixed and each node draws exactly two numbers, so the same graph gets the
// same start positions every time.
void GraphLayoutEngine::seed(const LayoutGraph &graph)
{
    const int n = int(graph.nodes.size());
    QStringList keys;
    keys.reserve(n);
    for (const LayoutNodeSpec &node : graph.nodes)
        keys.push_back(node.key());
    // Each seeding makes a new index instead of changing the old one, because keys() and
    // snapshot() hand the shared pointer out.
    m_keys = std::make_shared<const LayoutKeyIndex>(std::move(keys));

    // Layout degree: edge ends that are not inferred, counted under the node's key.
    std::vector<std::int32_t> sourceSlot, targetSlot;
    // These two lists run parallel to graph.edges, with a negative slot for an end that is not a
    // node. The slots go in before the inferred test, so inferred edges still become springs below
    // although they add nothing to the degree.
    sourceSlot.reserve(std::size_t(graph.edges.size()));
    targetSlot.reserve(std::size_t(graph.edges.size()));
    std::vector<int> degree(std::size_t(n), 0);
    for (const LayoutEdgeSpec &edge : graph.edges) {
        const int s = m_keys->slotOf(edge.sourceKey());
        const int t = m_keys->slotOf(edge.targetKey());
        sourceSlot.push_back(s);
        targetSlot.push_back(t);
        if (edge.inferred)
            continue;
        if (s >= 0)
            ++degree[std::size_t(s)];
        if (t >= 0)
            ++degree[std::size_t(t)];
    }

    for (auto *column : {&m_x, &m_y, &m_vx, &m_vy, &m_fx, &m_fy, &m_startX, &m_startY, &m_mass,
                         &m_repulsionScale, &m_radius}) {
        column->assign(std::size_t(n), 0.0);
    }
    m_pinned.assign(std::size_t(n), 0);
    m_keyHash.assign(std::size_t(n), 0);
    m_treeOrder.clear();
    m_treeOrder.reserve(std::size_t(n));
    m_rank.assign(std::size_t(n), -1);
    m_gridNodes.assign(std::size_t(n), 0);
    m_gridStart.clear();
    // The grid takes at most 4n + 1 cells and its start table one entry more, hence 4n + 2: later
    // steps then fill the table without allocating.
    m_gridStart.reserve(std::size_t(kGridCellsPerNode * n + 2));
    m_candidates.clear();
    m_candidates.reserve(std::size_t(n));
    // Trees of spread-out nodes take about one cell per node; clusters take more.
    m_tree.reserve(kTreeCellsPerNode * n + 64);
    // No columns means no grid, so collisionCandidates() finds nothing until a step has built one.
    m_gridColumns = m_gridRows = 0;

    // The radius grows with the square root of the node count, which keeps the density even. 100
    // nodes give 10 × 180 × 0.6 = 1080; up to seven nodes would fall below 300 and take that
    // minimum.
    const double spiral = std::max(std::sqrt(double(n)) * kSpiralBase * kSpiralShare, kSmallestSpiralRadius);
    const double centre = kSpiralMargin + spiral;
    LayoutRandom random(kGeneratorSeed);
    m_largestRadius = 0;
    for (int j = 0; j < n; ++j) {
        const LayoutNodeSpec &node = graph.nodes[j];
        const double theta = j * kGoldenAngle;
        // The square root spreads the nodes evenly over the disc's area rather than its radius.
        // With 100 nodes, node 24 sits at half the radius, since 25 of the 100 lie within it.
        // Without nodes the loop does not run, so n is never a zero divisor here.
        const double r = spiral * std::sqrt((j + 1.0) / n);
        const double u1 = random.nextUnit();
        const double u2 = random.nextUnit();
        const std::size_t i = std::size_t(j);
        m_x[i] = centre + r * std::cos(theta) + kSeedJitter * (u1 - 0.5);
        m_y[i] = centre + r * std::sin(theta) + kSeedJitter * (u2 - 0.5);
        // Mass is at least 1, so a node without edges still repels and is still centred. Three
        // counted edge ends give mass 4 and a repulsion scale of 4 × 1500 = 6000. The degree is
        // read through the key, as it was counted, and not by j.
        m_mass[i] = 1 + degree[std::size_t(m_keys->slotOf(m_keys->keys()[j]))];
        m_repulsionScale[i] = m_mass[i] * kRepulsion;
        // The same radius the painter draws, from the degree as the mass holds it.
        const double drawn = graph.radius ? graph.radius(int(m_mass[i] - 1), n, node.groupWeight) : 0;
        // A node with a group weight claims 26 units more than its drawn disc. Without a radius
        // function the drawn part is 0.
        m_radius[i] = node.groupWeight ? drawn + kGroupExtraRadius : drawn;
        m_largestRadius = std::max(m_largestRadius, m_radius[i]);
        m_keyHash[i] = layoutKeyHash(m_keys->keys()[j]);
    }

    m_source.clear();
    m_target.clear();
    // An edge needs both ends among the nodes to act as a spring. One with a single known end has
    // still added to that node's degree, and so to its mass.
    for (std::size_t e = 0; e < sourceSlot.size(); ++e) {
        if (sourceSlot[e] < 0 || targetSlot[e] < 0)
            continue;
        m_source.push_back(sourceSlot[e]);
        m_target.push_back(targetSlot[e]);
    }

    m_treeBuilt = false;
    m_iteration = 0;
    // An empty graph has nothing to wait for. Otherwise the movement starts at infinity, so it
    // cannot pass for a run that has come to rest.
    m_settled = n == 0;
    m_lastMovement = n == 0 ? 0 : std::numeric_limits<double>::infinity();
}

// Carries over positions alone: velocities and pins start afresh and cooling begins again. Nodes
// that the previous layout does not know keep their place on the new spiral.
void GraphLayoutEngine::seedFrom(const LayoutGraph &graph, const LayoutPositions &previous)
{
    seed(graph);
    if (previous.isEmpty())
        return;
    const QStringList &keys = m_keys->keys();
    for (int j = 0; j < keys.size(); ++j) {
        if (const std::optional<QPointF> point = previous.positionOf(keys[j])) {
            m_x[std::size_t(j)] = point->x();
            m_y[std::size_t(j)] = point->y();
        }
    }
}

// Runs one iteration in a fixed order. Repulsion needs the finished tree, integration needs all
// the forces, and the collision pass works on the positions that integration has moved.
LayoutStep GraphLayoutEngine::step()
{
    const int n = nodeCount();
    if (n == 0)
        return {true, 0};
    ++m_iteration;
    PhaseClock clock(m_times);
    // The tree and the springs with the centring read only the step's start positions, so on the
    // pool they run side by side. The springs and the centring come first into the forces in
    // either case, so that the split changes no position.
    auto startPhase = [this](int part) {
        // Each part has its own times entry, so two threads never add to the same counter.
        PhaseClock own(m_times ? &m_partTimes[part] : nullptr);
        if (part == 0) {
            buildQuadTree();
            own.lap(&LayoutPhaseTimes::treeMs);
        } else {
            applySprings();
            applyCentering();
            own.lap(&LayoutPhaseTimes::motionMs);
        }
    };
    if (m_pool) {
        auto body = [&](int begin, int end) {
            for (int part = begin; part < end; ++part)
                startPhase(part);
        };
        m_pool->forChunks(2, 1, body);
    } else {
        startPhase(1);
        startPhase(0);
    }
    // The time of the two parts comes from their own clocks, so the step's clock must skip it or
    // it would be counted twice.
    clock.restart();
    if (m_times) {
        // Taking the value and leaving 0 keeps this step's time from being added again at the next
        // one. When the parts overlap, their sum can exceed the time that really passed.
        m_times->treeMs += std::exchange(m_partTimes[0].treeMs, 0);
        m_times->motionMs += std::exchange(m_partTimes[1].motionMs, 0);
    }
    // Falls in a straight line: about 0.99 at step 1, 0.5 at step 55 and 0 from step 110 on. Zero
    // stops both integration and collisions from moving anything.
    const double cooling = std::max(0.0, 1 - m_iteration / kCoolingHorizon);
    applyRepulsion(cooling > 0);
    clock.lap(&LayoutPhaseTimes::repulsionMs);
    // The start positions were kept when the tree was built.
    integrate(cooling);
    clock.lap(&LayoutPhaseTimes::motionMs);
    resolveCollisions(cooling);
    m_lastMovement = movement();
    clock.lap(&LayoutPhaseTimes::collisionsMs);
    // A small movement does not count before step 41, so a slow start cannot end the run. After
    // that the mean per node must drop below 0.1: 100 nodes settle under a total of 10. Step 301
    // ends the run whatever the movement, even one that is not a number and so fails the
    // comparison.
    m_settled = (m_iteration >= kSettleFrom && m_lastMovement / n < kSettledMeanMove) || m_iteration > kSettleAt;
    return {m_settled, m_lastMovement};
}

// Keeps the step's start positions and builds the tree from them. Needs at least one node, since
// it reads the first entry; step() returns before this when there are none. The margin of 200 on
// each side gives even a single node an area 400 wide and high.
void GraphLayoutEngine::buildQuadTree()
{
    const std::size_t n = m_x.size();
    double left = m_x[0], right = m_x[0], top = m_y[0], bottom = m_y[0];
    for (std::size_t i = 1; i < n; ++i) {
        left = std::min(left, m_x[i]);
        right = std::max(right, m_x[i]);
        top = std::min(top, m_y[i]);
        bottom = std::max(bottom, m_y[i]);
    }
    // The copies stay unchanged while integrate() and the collision pass move m_x and m_y. The
    // grid, the candidate test and movement() all rely on that.
    std::copy(m_x.begin(), m_x.end(), m_startX.begin());
    std::copy(m_y.begin(), m_y.end(), m_startY.begin());
    // Every node inserted in node order.
    m_tree.build({left - kQuadTreeMargin, top - kQuadTreeMargin, right + kQuadTreeMargin, bottom + kQuadTreeMargin},
                 int(n), m_startX.data(), m_startY.data());
    m_tree.treeOrder(m_treeOrder);
    // Headroom, so that the trees of later steps fit the pool as it is.
    if (m_tree.capacity() < m_tree.cellCount() + m_tree.cellCount() / 4)
        m_tree.reserve(2 * m_tree.cellCount());
    m_treeBuilt = true;
}

// Adds the repulsion for the nodes at places begin to end of the tree order. It writes just the
// forces of those nodes and reads positions that no one changes meanwhile, so separate ranges can
// run at the same time.
void GraphLayoutEngine::repelRange(int begin, int end)
{
    using Cell = ForceQuadTree::WalkCell;
    constexpr double kOpening2 = ForceQuadTree::kOpeningRatio * ForceQuadTree::kOpeningRatio;
    constexpr double kShortest2 = kShortestRepulsion * kShortestRepulsion;
    const Cell *cells = m_tree.walkCells();
    for (int k = begin; k < end; ++k) {
        const std::size_t i = std::size_t(m_treeOrder[std::size_t(k)]);
        if (m_pinned[i])
            continue;
        const double x = m_x[i];
        const double y = m_y[i];
        const double scale = m_repulsionScale[i];
        double ax = 0;
        double ay = 0;
        // The bodies of visitBodies()'s walk, each cell's four children judged together when it
        // is opened. Bodies closer than 1 push nothing, which also leaves out the node itself
        // (the walk's 0.01). Only the order of the sums differs from the one-cell walk.
        auto judge = [&](const Cell &w, std::int32_t *&top) {
            if (w.count == 0)
                return;
            const double dx = x - w.centreX;
            const double dy = y - w.centreY;
            const double d2 = dx * dx + dy * dy;
            // A cell without children, or one that looks small from here, acts as a single body at
            // its centre. Width and distance are compared as squares, which saves a root for cells
            // that are opened.
            if (w.firstChild < 0 || (d2 > 0 && w.width * w.width < kOpening2 * d2)) {
                if (d2 >= kShortest2) {
                    const double inverse = 1 / std::sqrt(d2);
                    // The push falls with the square of the distance and grows with the number of
                    // bodies, not their mass. A scale of 6000 against 5 bodies at distance 100
                    // gives 6000 × 5 / 10000 = 3, split over the axes by the unit vector.
                    const double g = scale * w.count * inverse * inverse;
                    ax += dx * inverse * g;
                    ay += dy * inverse * g;
                }
                return;
            }
            *top++ = w.firstChild;
        };
        // Opening a cell takes one entry off and puts back at most four, so the stack can grow by
        // three per level. kQuadTreeStackSize has to cover that for the deepest tree.
        std::int32_t stack[kQuadTreeStackSize];
        std::int32_t *top = stack;
        judge(cells[0], top);
        while (top != stack) {
            const Cell *children = cells + *--top;
            // Last to first, so that the first child to open is walked first.
            judge(children[3], top);
            judge(children[2], top);
            judge(children[1], top);
            judge(children[0], top);
        }
        m_fx[i] += ax;
        m_fy[i] += ay;
    }
}

// Spreads repelRange() over the pool, or runs it here without one. collisionsFollow says whether a
// grid will be needed this step; if not, none is built.
void GraphLayoutEngine::applyRepulsion(bool collisionsFollow)
{
    constexpr int kGrain = 64;
    const int count = int(m_treeOrder.size());
    m_gridBuilt = false;
    if (m_pool) {
        // The collision grid reads only the tree and the start positions: on the pool it is the
        // pass's first chunk.
        const int grid = collisionsFollow ? kGrain : 0;
        // The grid build takes the first 64 places of the range and the nodes are shifted up by as
        // many. With 100 nodes the range is 164, and the chunk 64 to 128 handles nodes 0 to 64.
        // Chunks must start at multiples of kGrain, or more than one could begin inside the grid's
        // part.
        auto body = [this, grid](int begin, int end) {
            // A pool without helpers runs the whole range at once.
            if (begin < grid) {
                buildCollisionGrid();
                m_gridBuilt = true;
                begin = grid;
            }
            if (begin < end)
                repelRange(begin - grid, end - grid);
        };
        m_pool->forChunks(count + grid, kGrain, body);
    } else {
        repelRange(0, count);
    }
}

// Pulls the two ends of each edge together with equal and opposite forces. A pinned end takes
// none, but the other end is still drawn to it.
void GraphLayoutEngine::applySprings()
{
    const std::size_t edges = m_source.size();
    for (std::size_t e = 0; e < edges; ++e) {
        const std::size_t s = std::size_t(m_source[e]);
        const std::size_t t = std::size_t(m_target[e]);
        const double dx = m_x[t] - m_x[s];
        const double dy = m_y[t] - m_y[s];
        const double d = std::sqrt(dx * dx + dy * dy);
        // Skips ends that nearly coincide, which includes an edge from a node to itself, so the
        // division by d below cannot meet a zero.
        if (d < kShortestSpring)
            continue;
        // The pull grows with the logarithm of the length and is divided by the source's mass, so
        // a source with many edges does not gather everything tightly. Length 100 from a source of
        // mass 4 gives ln(101) / 4, about 1.15, for both ends.
        const double f = std::log(1 + d) / std::max(1.0, m_mass[s]);
        const double ux = dx / d * f;
        const double uy = dy / d * f;
        if (!m_pinned[s]) {
            m_fx[s] += ux;
            m_fy[s] += uy;
        }
        if (!m_pinned[t]) {
            m_fx[t] -= ux;
            m_fy[t] -= uy;
        }
    }
}

// Draws nodes to the mean position, in which pinned nodes count too. The pull does not depend on
// the distance: mass 4 gives 4 × 0.15 = 0.6 however far out the node is.
void GraphLayoutEngine::applyCentering()
{
    const std::size_t n = m_x.size();
    double sumX = 0;
    double sumY = 0;
    for (std::size_t i = 0; i < n; ++i) {
        sumX += m_x[i];
        sumY += m_y[i];
    }
    const double cx = sumX / double(n);
    const double cy = sumY / double(n);
    const double *x = m_x.data();
    const double *y = m_y.data();
    const double *mass = m_mass.data();
    const std::uint8_t *pinned = m_pinned.data();
    double *fx = m_fx.data();
    double *fy = m_fy.data();
    for (std::size_t i = 0; i < n; ++i) {
        const double dx = cx - x[i];
        const double dy = cy - y[i];
        const double e = std::sqrt(dx * dx + dy * dy);
        const bool pulls = e > 1 && !pinned[i];
        // Both sums are written without branches, so a node that is not pulled needs a divisor
        // other than zero. Within 1 of the centroid there is no pull, as the direction means
        // little there.
        const double safe = pulls ? e : 1;
        fx[i] += pulls ? dx / safe * kCentring * mass[i] : 0.0;
        fy[i] += pulls ? dy / safe * kCentring * mass[i] : 0.0;
    }
}

// Adds force to velocity, damps it, limits it and moves each free node by the result. At step 55
// cooling is 0.5: velocity 4 plus force 16 along x gives 20 × 0.85 × 0.5 = 8.5, cut to the limit
// of 4. The limit scales both axes alike, so the direction stays.
void GraphLayoutEngine::integrate(double cooling)
{
    const std::size_t n = m_x.size();
    const double top = kTopSpeed * cooling;
    double *x = m_x.data();
    double *y = m_y.data();
    double *vx = m_vx.data();
    double *vy = m_vy.data();
    double *fx = m_fx.data();
    double *fy = m_fy.data();
    const std::uint8_t *pinned = m_pinned.data();
    for (std::size_t i = 0; i < n; ++i) {
        const bool free = !pinned[i];
        double nx = (vx[i] + fx[i]) * kDamping * cooling;
        double ny = (vy[i] + fy[i]) * kDamping * cooling;
        const double speed = std::sqrt(nx * nx + ny * ny);
        const bool fast = speed > top;
        const double safe = fast ? speed : 1;
        nx = fast ? nx / safe * top : nx;
        ny = fast ? ny / safe * top : ny;
        vx[i] = free ? nx : vx[i];
        vy[i] = free ? ny : vy[i];
        x[i] = free ? x[i] + nx : x[i];
        y[i] = free ? y[i] + ny : y[i];
        // Cleared for pinned nodes too, because the next step adds to whatever is left here.
        fx[i] = 0;
        fy[i] = 0;
    }
}

// Sorts the nodes into square cells by their start positions. Needs this step's tree for the
// bounds and the order.
void GraphLayoutEngine::buildCollisionGrid()
{
    // Cells at least as wide as any node's square, so a square covers at most two by two; wider
    // when the nodes are spread thin, so that the cells stay within a few per node.
    const ForceQuadTree::Rect &area = m_tree.bounds(0);
    const double width = area.right - area.left;
    const double height = area.bottom - area.top;
    const std::size_t n = m_x.size();
    m_gridColumns = m_gridRows = 0;
    // Cell counts cannot be worked out from bounds that are not finite. The grid then stays
    // without columns and the collision pass finds no candidates.
    if (!std::isfinite(width) || !std::isfinite(height))
        return;
    // With a largest radius of 30 the cell starts at 2 × (60 + 20) = 160. For 100 nodes over 8000
    // by 8000 that would be 51 × 51 cells, above the cap of 401, so it doubles to 320 and then
    // 640, which gives 13 × 13 = 169.
    double cell = 2 * (2 * m_largestRadius + kCollisionGap);
    const double cap = double(kGridCellsPerNode) * double(n) + 1;
    while ((std::floor(width / cell) + 1) * (std::floor(height / cell) + 1) > cap)
        cell *= 2;
    m_gridCell = cell;
    m_gridLeft = area.left;
    m_gridTop = area.top;
    m_gridColumns = int(width / cell) + 1;
    m_gridRows = int(height / cell) + 1;
    const std::size_t cells = std::size_t(m_gridColumns) * std::size_t(m_gridRows);

    std::fill(m_rank.begin(), m_rank.end(), -1);
    for (std::size_t k = 0; k < m_treeOrder.size(); ++k)
        m_rank[std::size_t(m_treeOrder[k])] = int(k);
    auto cellOf = [&](std::size_t i) {
        const int column = int(std::clamp((m_startX[i] - m_gridLeft) / cell, 0.0, double(m_gridColumns - 1)));
        const int row = int(std::clamp((m_startY[i] - m_gridTop) / cell, 0.0, double(m_gridRows - 1)));
        return std::size_t(row) * std::size_t(m_gridColumns) + std::size_t(column);
    };
    // A counting sort in tree order keeps each cell's nodes in tree order.
    m_gridStart.assign(cells + 1, 0);
    for (const int node : m_treeOrder)
        ++m_gridStart[cellOf(std::size_t(node)) + 1];
    for (std::size_t c = 0; c < cells; ++c)
        m_gridStart[c + 1] += m_gridStart[c];
    for (const int node : m_treeOrder)
        m_gridNodes[std::size_t(m_gridStart[cellOf(std::size_t(node))]++)] = node;
    // Each start moved on to the next cell's: put them back.
    for (std::size_t c = cells; c > 0; --c)
        m_gridStart[c] = m_gridStart[c - 1];
    m_gridStart[0] = 0;
}

// Looks through the cells under the square and tests each node's start position exactly. Squares
// reaching past the grid are clamped to its edge cells.
void GraphLayoutEngine::collisionCandidates(double x, double y, double h, std::vector<int> &found) const
{
    found.clear();
    if (m_gridColumns == 0)
        return;
    const ForceQuadTree::Rect square{x - h, y - h, x + h, y + h};
    auto column = [&](double at) {
        return int(std::clamp((at - m_gridLeft) / m_gridCell, 0.0, double(m_gridColumns - 1)));
    };
    auto row = [&](double at) { return int(std::clamp((at - m_gridTop) / m_gridCell, 0.0, double(m_gridRows - 1))); };
    // Written as a negation so that a coordinate that is not a number also ends here, before the
    // casts to int. A half-size of zero or less finds nothing.
    if (!(square.left < square.right && square.top < square.bottom))
        return;
    const int c0 = column(square.left), c1 = column(square.right);
    const int r0 = row(square.top), r1 = row(square.bottom);
    for (int r = r0; r <= r1; ++r) {
        for (int c = c0; c <= c1; ++c) {
            const std::size_t cell = std::size_t(r) * std::size_t(m_gridColumns) + std::size_t(c);
            for (int k = m_gridStart[cell]; k < m_gridStart[cell + 1]; ++k) {
                const std::size_t j = std::size_t(m_gridNodes[std::size_t(k)]);
                const double px = m_startX[j];
                const double py = m_startY[j];
                // Left and top edges belong to the square, right and bottom edges do not.
                if (square.left <= px && px < square.right && square.top <= py && py < square.bottom)
                    found.push_back(int(j));
            }
        }
    }
    // The tree's order: by rank, from cells that are each in order already.
    for (std::size_t a = 1; a < found.size(); ++a) {
        const int node = found[a];
        const int rank = m_rank[std::size_t(node)];
        std::size_t b = a;
        for (; b > 0 && m_rank[std::size_t(found[b - 1])] > rank; --b)
            found[b] = found[b - 1];
        found[b] = node;
    }
}

// Pushes overlapping discs apart by moving positions, without touching velocities. Only i moves in
// its turn; j answers when its own turn comes, unless it is pinned.
void GraphLayoutEngine::resolveCollisions(double cooling)
{
    if (cooling <= 0 || !m_treeBuilt)
        return;
    if (!m_gridBuilt)
        buildCollisionGrid();
    const std::size_t n = m_x.size();
    std::vector<int> &found = m_candidates;
    for (std::size_t i = 0; i < n; ++i) {
        if (m_pinned[i])
            continue;
        const double ri = m_radius[i];
        // Reaches as far as the largest disc could touch this one, since the radius of each
        // neighbour is not known before the search.
        const double h = m_largestRadius + ri + kCollisionGap;
        // Candidates as the step's tree finds them; i moves at once, so later ones see it moved.
        collisionCandidates(m_x[i], m_y[i], h, found);
        for (const int candidate : found) {
            const std::size_t j = std::size_t(candidate);
            if (j == i)
                continue;
            const double gap = ri + m_radius[j] + kCollisionGap;
            double dx = m_x[j] - m_x[i];
            double dy = m_y[j] - m_y[i];
            double d = std::sqrt(dx * dx + dy * dy);
            if (d >= gap)
                continue;
            if (d < kCoincidence) {
                // Two nodes on the same spot have no direction to part in, so one is drawn from
                // both key hashes and the iteration. That keeps runs repeatable and lets the
                // direction change from step to step. The drawn length also replaces d in the
                // push.
                LayoutRandom random((m_keyHash[j] + std::uint64_t(m_iteration)) ^ m_keyHash[i]);
                const double u1 = random.nextUnit();
                const double u2 = random.nextUnit();
                dx = (u1 - 0.5) * 2;
                dy = (u2 - 0.5) * 2;
                d = std::sqrt(dx * dx + dy * dy);
            }
            // Closes part of the overlap at a time. Radii 20 and 30 need a gap of 70; at distance
            // 50 and cooling 0.5 the push is 20 × 0.15 × 0.5 = 1.5, directed away from j.
            const double push = (gap - d) * kCollisionPush * cooling;
            m_x[i] -= dx / d * push;
            m_y[i] -= dy / d * push;
        }
    }
}

// Sums how far each node ended from its start, collision pushes included, so it has to run after
// them. A pinned node adds nothing, even if pinNode() moved it before the step.
double GraphLayoutEngine::movement() const
{
    double total = 0;
    for (std::size_t i = 0; i < m_x.size(); ++i) {
        const double dx = m_x[i] - m_startX[i];
        const double dy = m_y[i] - m_startY[i];
        total += std::sqrt(dx * dx + dy * dy);
    }
    return total;
}

// Puts the node at the given place and holds it there; calling again moves it, as in a drag. The
// iteration count stays, so once cooling has reached zero the other nodes do not react until
// reheat().
void GraphLayoutEngine::pinNode(const QString &key, double x, double y)
{
    const int slot = m_keys ? m_keys->slotOf(key) : -1;
    if (slot < 0)
        return;
    const std::size_t i = std::size_t(slot);
    m_pinned[i] = 1;
    m_x[i] = x;
    m_y[i] = y;
    // The node is at rest while pinned, so after releaseNode() it does not fly off with an old
    // velocity.
    m_vx[i] = m_vy[i] = 0;
    m_fx[i] = m_fy[i] = 0;
    m_settled = false;
}

void GraphLayoutEngine::releaseNode(const QString &key)
{
    const int slot = m_keys ? m_keys->slotOf(key) : -1;
    if (slot < 0)
        return;
    m_pinned[std::size_t(slot)] = 0;
    m_settled = false;
}

void GraphLayoutEngine::reheat()
{
    // The next step counts as step 1 again, with almost full cooling factor, and a small movement
    // cannot settle the run before step 41.
    m_iteration = 0;
    m_settled = false;
}

QList<QPointF> GraphLayoutEngine::points() const
{
    QList<QPointF> points;
    points.reserve(qsizetype(m_x.size()));
    for (std::size_t i = 0; i < m_x.size(); ++i)
        points.push_back(QPointF(m_x[i], m_y[i]));
    return points;
}

GraphLayoutSnapshot GraphLayoutEngine::snapshot() const
{
    // Also covers an engine that was never seeded, where m_keys is still null.
    if (m_x.empty())
        return GraphLayoutSnapshot::emptySettled();
    return {LayoutPositions(m_keys, points()), m_settled, m_lastMovement};
}

GraphLayoutEngine::Motion GraphLayoutEngine::motion() const
{
    return {m_x, m_y, m_vx, m_vy, m_pinned, m_iteration, m_settled, m_lastMovement};
}

// Replaces the moving state and leaves masses, radii, edges and keys as seeded. A size mismatch
// changes nothing. Keys are not compared, so the caller must bring a state with the same node
// order. The tree and start positions remain those of the last step until the next one.
void GraphLayoutEngine::setMotion(const Motion &motion)
{
    const std::size_t n = m_x.size();
    if (motion.x.size() != n || motion.y.size() != n || motion.vx.size() != n || motion.vy.size() != n
        || motion.pinned.size() != n)
        return;
    m_x = motion.x;
    m_y = motion.y;
    m_vx = motion.vx;
    m_vy = motion.vy;
    m_pinned = motion.pinned;
    std::fill(m_fx.begin(), m_fx.end(), 0.0);
    std::fill(m_fy.begin(), m_fy.end(), 0.0);
    m_iteration = motion.iteration;
    m_settled = motion.settled;
    m_lastMovement = motion.lastMovement;
}

} // namespace graph::layout
