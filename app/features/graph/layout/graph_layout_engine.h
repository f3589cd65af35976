#pragma once
// The step-wise force layout of one run: nodes start on a golden-angle spiral, and each step
// applies Barnes-Hut repulsion through a quadtree, springs along the edges, a pull toward the
// centroid, damped and cooled integration and a pass that keeps the discs apart. It knows
// nothing of threads or timers beyond the pool it may be given for the repulsion; whoever owns
// it (the runner on the UI thread, or the background worker) is the one thread that calls it.
//
// Nodes are kept as arrays indexed in the graph's node order; keys live only in the index made at
// seeding. A step allocates nothing once the first step has sized the quadtree.

#include "app/features/graph/layout/force_quad_tree.h"
#include "app/features/graph/layout/layout_graph.h"
#include "app/features/graph/layout/layout_positions.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace graph::layout {

class LayoutThreadPool;

// The tuning values, fixed.
namespace tuning {
// Spiral spacing: 180 × 0.6 scene units per square root of the node count.
inline constexpr double kSpiralBase = 180;
inline constexpr double kSpiralShare = 0.6;
inline constexpr double kSmallestSpiralRadius = 300;
inline constexpr double kSpiralMargin = 200;
inline constexpr double kGoldenAngle = 2.399963229728653;
inline constexpr double kSeedJitter = 15;
inline constexpr std::uint64_t kGeneratorSeed = 42;
inline constexpr double kRepulsion = 1500;
inline constexpr double kShortestRepulsion = 1;
inline constexpr double kShortestSpring = 0.1;
inline constexpr double kCentring = 0.15;
inline constexpr double kDamping = 0.85;
inline constexpr double kCoolingHorizon = 110;
inline constexpr double kTopSpeed = 8;
inline constexpr double kCollisionGap = 20;
inline constexpr double kCollisionPush = 0.15;
inline constexpr double kGroupExtraRadius = 26;
inline constexpr double kCoincidence = 0.1;
inline constexpr double kQuadTreeMargin = 200;
inline constexpr int kSettleFrom = 41;
inline constexpr double kSettledMeanMove = 0.1;
inline constexpr int kSettleAt = 300;
} // namespace tuning

// What one step reports; the positions themselves are taken with snapshot().
struct LayoutStep {
    bool settled = false;
    double totalMovement = 0;
};

// Where a step's time goes, summed over the steps while the engine is given one (the benchmark).
struct LayoutPhaseTimes {
    double treeMs = 0;
    double repulsionMs = 0;
    // Springs, centring and integration.
    double motionMs = 0;
    double collisionsMs = 0;
    int steps = 0;
};

class GraphLayoutEngine final {
public:
    // The pool, when given, shares the repulsion; it must outlive the engine.
    explicit GraphLayoutEngine(LayoutThreadPool *pool = nullptr);
    ~GraphLayoutEngine();
    GraphLayoutEngine(const GraphLayoutEngine &) = delete;
    GraphLayoutEngine &operator=(const GraphLayoutEngine &) = delete;

    // Places every node fresh; a graph without nodes leaves the engine settled.
    void seed(const LayoutGraph &graph);
    // Seeds, then puts every node that has a previous position there.
    void seedFrom(const LayoutGraph &graph, const LayoutPositions &previous);
    // One iteration. Without nodes: settled, and nothing changes.
    LayoutStep step();
    // Keys that are not nodes are ignored. Both clear the settled flag.
    void pinNode(const QString &key, double x, double y);
    void releaseNode(const QString &key);
    // Cools down again from the start; positions, velocities and pins stay.
    void reheat();

    // Every node's position, the settled flag and the last movement.
    [[nodiscard]] GraphLayoutSnapshot snapshot() const;
    // Positions in node order, for a message to another thread.
    [[nodiscard]] QList<QPointF> points() const;

    [[nodiscard]] int nodeCount() const { return int(m_x.size()); }
    [[nodiscard]] int iteration() const { return m_iteration; }
    [[nodiscard]] bool settled() const { return m_settled; }
    // +infinity before the first step after seeding.
    [[nodiscard]] double lastMovement() const { return m_lastMovement; }
    [[nodiscard]] double largestCollisionRadius() const { return m_largestRadius; }
    [[nodiscard]] const std::shared_ptr<const LayoutKeyIndex> &keys() const { return m_keys; }
    // The tree of the latest step, or none before the first.
    [[nodiscard]] const ForceQuadTree *quadTree() const { return m_treeBuilt ? &m_tree : nullptr; }

    [[nodiscard]] const std::vector<double> &x() const { return m_x; }
    [[nodiscard]] const std::vector<double> &y() const { return m_y; }
    [[nodiscard]] const std::vector<double> &mass() const { return m_mass; }
    [[nodiscard]] const std::vector<double> &collisionRadius() const { return m_radius; }
    [[nodiscard]] const std::vector<std::int32_t> &edgeSources() const { return m_source; }
    [[nodiscard]] const std::vector<std::int32_t> &edgeTargets() const { return m_target; }

    // The collision candidates of a square of half-size h round (x, y) in the latest step with a
    // collision pass: the nodes whose start positions lie inside, in the step's tree order.
    void collisionCandidates(double x, double y, double h, std::vector<int> &found) const;

    // Adds each later step's phases to `times` (none: no clock is read).
    void setPhaseTimes(LayoutPhaseTimes *times) { m_times = times; }

    // The moving part of the state, to carry a run over or compare it with another engine.
    struct Motion {
        std::vector<double> x, y, vx, vy;
        std::vector<std::uint8_t> pinned;
        int iteration = 0;
        bool settled = false;
        double lastMovement = 0;
    };
    [[nodiscard]] Motion motion() const;
    // The sizes must match the node count.
    void setMotion(const Motion &motion);

private:
    void buildQuadTree();
    void applyRepulsion(bool collisionsFollow);
    void repelRange(int begin, int end);
    void applySprings();
    void applyCentering();
    void integrate(double cooling);
    void buildCollisionGrid();
    void resolveCollisions(double cooling);
    [[nodiscard]] double movement() const;

    LayoutThreadPool *m_pool;
    LayoutPhaseTimes *m_times = nullptr;
    // The phases that may run side by side each time themselves here.
    LayoutPhaseTimes m_partTimes[2];
    std::shared_ptr<const LayoutKeyIndex> m_keys;
    std::vector<double> m_x, m_y, m_vx, m_vy, m_fx, m_fy;
    std::vector<double> m_startX, m_startY;
    std::vector<double> m_mass, m_repulsionScale, m_radius;
    std::vector<std::uint8_t> m_pinned;
    std::vector<std::uint64_t> m_keyHash;
    std::vector<std::int32_t> m_source, m_target;
    std::vector<int> m_treeOrder;
    // The collision pass's grid over the start positions: each cell's nodes in tree order.
    std::vector<int> m_rank;
    std::vector<int> m_gridStart;
    std::vector<int> m_gridNodes;
    mutable std::vector<int> m_candidates;
    double m_gridLeft = 0;
    double m_gridTop = 0;
    double m_gridCell = 1;
    int m_gridColumns = 0;
    int m_gridRows = 0;
    bool m_gridBuilt = false;
    ForceQuadTree m_tree;
    bool m_treeBuilt = false;
    int m_iteration = 0;
    double m_largestRadius = 0;
    bool m_settled = true;
    double m_lastMovement = 0;
};

} // namespace graph::layout
