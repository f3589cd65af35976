/*
 * Seeding fills the node records, the edges as index pairs and the map from key to index; every
 * step then rebuilds the quadtree and moves the nodes. Within a step, repulsion, springs and
 * centring add up forces, cooling and a speed cap turn them into movement, and collisions push
 * overlapping nodes apart. The tree keeps the positions from the start of the step, even while
 * collisions are resolved against nodes that have since moved. Seed first: the later calls work on
 * the nodes it creates.
 */
#pragma once
// The force layout written the plain way, step by step as it is described: nodes as records, a
// map from key to index, a quadtree of cells that own their children and recurse, one node at a
// time. Slow and obvious, it is what the engine's arrays, flat tree and threads are held against.
// It shares only the generator and the key hash with the engine.

#include "app/features/graph/layout/layout_graph.h"
#include "app/features/graph/layout/layout_random.h"

#include <QMap>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace reference {

// The node radius rule of the painter.
inline double nodeRadius(int degree, int nodeCount, std::optional<double> groupWeight)
{
    // A group's size depends on its weight alone: 0 gives 12, 0.25 gives 38 and 1 gives 64.
    // Weights outside 0 to 1 are clamped, which also keeps the root real.
    if (groupWeight)
        return 12 + 52 * std::sqrt(std::clamp(*groupWeight, 0.0, 1.0));
    double base = 36;
    if (degree <= 2)
        base = 14;
    else if (degree <= 5)
        base = 20;
    else if (degree <= 10)
        base = 28;
    // Larger graphs get smaller nodes: degree 4 among 300 nodes gives 20 * 0.75 = 15.
    double factor = 0.6;
    if (nodeCount <= 200)
        factor = 1.0;
    else if (nodeCount <= 500)
        factor = 0.75;
    return base * factor;
}

// A cell is either a leaf with entries or divided into four children. Its count and centre cover
// the whole subtree in both cases, so a distant cell can stand in for all its points.
struct Cell {
    double left, top, right, bottom;
    int depth = 0;
    std::vector<std::pair<QString, QPointF>> entries;
    bool divided = false;
    std::unique_ptr<Cell> children[4]; // north-west, north-east, south-west, south-east
    double count = 0;
    QPointF centre;

    Cell(double l, double t, double r, double b, int d) : left(l), top(t), right(r), bottom(b), depth(d) {}

    // Half-open, so a point on the line between two cells belongs to exactly one of them.
    bool contains(QPointF p) const
    {
        return left <= p.x() && p.x() < right && top <= p.y() && p.y() < bottom;
    }

    void insert(const QString &key, QPointF point)
    {
        if (!contains(point))
            return;
        // Updates the running mean before the point is passed down. Inserting x = 10, 20 and 30
        // gives centres 10, (10 * 1 + 20) / 2 = 15 and (15 * 2 + 30) / 3 = 20.
        count += 1;
        if (count == 1)
            centre = point;
        else
            centre = QPointF((centre.x() * (count - 1) + point.x()) / count,
                             (centre.y() * (count - 1) + point.y()) / count);
        if (!divided) {
            // The fifth point splits a leaf. Points that coincide would never be separated by
            // splitting, so at depth 32 a leaf takes any number of them.
            if (entries.size() < 4 || depth >= 32) {
                entries.push_back({key, point});
                return;
            }
            subdivide();
        }
        childFor(point)->insert(key, point);
    }

    // Uses the same midpoints as subdivide(), with ties going east and south, so the chosen
    // child's contains() agrees. The children must exist already.
    Cell *childFor(QPointF point) const
    {
        const double midX = (left + right) / 2;
        const double midY = (top + bottom) / 2;
        const bool east = point.x() >= midX;
        const bool south = point.y() >= midY;
        return children[(south ? 2 : 0) + (east ? 1 : 0)].get();
    }

    void subdivide()
    {
        const double midX = (left + right) / 2;
        const double midY = (top + bottom) / 2;
        children[0] = std::make_unique<Cell>(left, top, midX, midY, depth + 1);
        children[1] = std::make_unique<Cell>(midX, top, right, midY, depth + 1);
        children[2] = std::make_unique<Cell>(left, midY, midX, bottom, depth + 1);
        children[3] = std::make_unique<Cell>(midX, midY, right, bottom, depth + 1);
        // Inserting through the children builds their counts and centres; this cell's own already
        // include these points.
        for (const auto &[key, point] : entries)
            childFor(point)->insert(key, point);
        // Emptied so that query() does not report the points here and again from the children.
        entries.clear();
        divided = true;
    }

    // Appends the keys inside the half-open rectangle, depth first and in child order. Callers
    // rely on that order, since collision pushes are applied in it.
    void query(double l, double t, double r, double b, QStringList &found) const
    {
        if (!(right > l && r > left && bottom > t && b > top))
            return;
        for (const auto &[key, point] : entries)
            if (l <= point.x() && point.x() < r && t <= point.y() && point.y() < b)
                found.push_back(key);
        if (divided)
            for (const auto &child : children)
                child->query(l, t, r, b, found);
    }

    // Approximates the repulsion on p by treating far cells as single bodies. A divided cell is
    // taken whole when its width is under 0.8 of the distance: one 400 wide needs to be more than
    // 500 away. Nearer ones are opened.
    void visit(QPointF p, const std::function<void(QPointF centre, double count, double d)> &report) const
    {
        if (count == 0)
            return;
        const double d = std::sqrt((p.x() - centre.x()) * (p.x() - centre.x())
                                   + (p.y() - centre.y()) * (p.y() - centre.y()));
        // A lone point this close is p itself or one on top of it, and gives no direction to push
        // in.
        if (count == 1 && d < 0.01)
            return;
        // A leaf is never opened further: its entries are reported together at their centre, p's
        // own among them if p lies there. The test for d > 0 avoids dividing by zero and makes a
        // divided cell centred on p open up.
        if (!divided || (d > 0 && (right - left) / d < 0.8)) {
            if (d > 0.01)
                report(centre, count, d);
            return;
        }
        for (const auto &child : children)
            child->visit(p, report);
    }

    void nearest(QPointF p, double radius, double &best, std::optional<QString> &bestKey) const
    {
        const double cx = std::clamp(p.x(), left, right);
        const double cy = std::clamp(p.y(), top, bottom);
        if ((p.x() - cx) * (p.x() - cx) + (p.y() - cy) * (p.y() - cy) > radius * radius)
            return;
        for (const auto &[key, point] : entries) {
            const double d = std::sqrt((point.x() - p.x()) * (point.x() - p.x()) + (point.y() - p.y()) * (point.y() - p.y()));
            if (d < best) {
                best = d;
                bestKey = key;
            }
        }
        if (divided)
            for (const auto &child : children)
                child->nearest(p, radius, best, bestKey);
    }
};

// The mass is 1 plus the degree. Forces gather in fx and fy during a step and are back at zero
// when it ends.
struct Node {
    QString key;
    std::optional<double> groupWeight;
    double x = 0, y = 0, vx = 0, vy = 0;
    double mass = 1;
    bool pinned = false;
    double fx = 0, fy = 0;
};

struct Edge {
    int source;
    int target;
};

class Layout {
public:
    std::vector<Node> nodes;
    std::vector<Edge> edges;
    std::map<QString, int> index;
    // Built at the start of a step and kept afterwards, so candidates can still be asked for once
    // the step is done.
    std::unique_ptr<Cell> quadtree;
    int iteration = 0;
    double largestCollisionRadius = 0;
    bool settled = false;
    // Infinite until a step has measured something, so an unstepped layout never looks still.
    double lastMovement = std::numeric_limits<double>::infinity();

    // Takes the degree back out of the mass. The size factor depends on nodes.size(), so the
    // result is final only once all nodes are in.
    double collisionRadius(const Node &node) const
    {
        const double radius = nodeRadius(int(node.mass - 1), int(nodes.size()), node.groupWeight);
        return node.groupWeight ? radius + 26 : radius;
    }

    void seed(const graph::layout::LayoutGraph &graph)
    {
        nodes.clear();
        edges.clear();
        index.clear();
        quadtree.reset();
        const int n = int(graph.nodes.size());
        // Degrees are counted from the edges here; the spec's own number is not read. Inferred
        // edges add no mass but still become springs below.
        std::map<QString, int> degree;
        for (const auto &edge : graph.edges) {
            if (edge.inferred)
                continue;
            degree[edge.sourceType + QStringLiteral(":") + edge.sourceId] += 1;
            degree[edge.targetType + QStringLiteral(":") + edge.targetId] += 1;
        }
        iteration = 0;
        lastMovement = std::numeric_limits<double>::infinity();
        if (n == 0) {
            settled = true;
            return;
        }
        // The disc grows with the root of the node count, with 300 as the floor up to seven nodes.
        // For n = 300, R is about 1871. Adding 200 to the centre keeps the disc's left and top
        // edges at 200, before the jitter.
        const double R = std::max(std::sqrt(double(n)) * 180 * 0.6, 300.0);
        const double C = 200 + R;
        // A fixed seed makes the same graph start from the same positions each time.
        graph::layout::LayoutRandom random(42);
        for (int j = 0; j < n; ++j) {
            const auto &spec = graph.nodes[j];
            const double theta = j * 2.399963229728653;
            // The root spreads the nodes evenly over the disc's area; the last one lies at radius
            // R.
            const double r = R * std::sqrt((j + 1.0) / n);
            // Two draws per node in separate statements, which fixes which of them goes to x and
            // which to y.
            const double u1 = random.nextUnit();
            const double u2 = random.nextUnit();
            Node node;
            node.key = spec.type + QStringLiteral(":") + spec.id;
            node.x = C + r * std::cos(theta) + 15 * (u1 - 0.5);
            node.y = C + r * std::sin(theta) + 15 * (u2 - 0.5);
            node.mass = 1 + degree[node.key];
            node.groupWeight = spec.groupWeight;
            // A repeated key ends up naming its last node.
            index[node.key] = j;
            nodes.push_back(node);
        }
        largestCollisionRadius = 0;
        // A second pass, because the radii depend on the final number of nodes.
        for (const Node &node : nodes)
            largestCollisionRadius = std::max(largestCollisionRadius, collisionRadius(node));
        for (const auto &edge : graph.edges) {
            const auto s = index.find(edge.sourceType + QStringLiteral(":") + edge.sourceId);
            const auto t = index.find(edge.targetType + QStringLiteral(":") + edge.targetId);
            if (s != index.end() && t != index.end())
                edges.push_back({s->second, t->second});
        }
        settled = false;
    }

    // Seeds in full first, so the random draws do not depend on which nodes have a previous point
    // and new nodes get a place as well.
    void seedFrom(const graph::layout::LayoutGraph &graph, const QMap<QString, QPointF> &previous)
    {
        seed(graph);
        for (Node &node : nodes)
            if (previous.contains(node.key)) {
                node.x = previous[node.key].x();
                node.y = previous[node.key].y();
            }
    }

    // An unknown key is ignored. Velocity and force are cleared, and since steps skip pinned
    // nodes, a released node starts from rest.
    void pinNode(const QString &key, double x, double y)
    {
        if (!index.count(key))
            return;
        Node &node = nodes[index[key]];
        node.pinned = true;
        node.x = x;
        node.y = y;
        node.vx = node.vy = 0;
        node.fx = node.fy = 0;
        settled = false;
    }

    void releaseNode(const QString &key)
    {
        if (!index.count(key))
            return;
        nodes[index[key]].pinned = false;
        settled = false;
    }

    // Brings back the full cooling factor while positions, velocities and pins stay.
    void reheat()
    {
        iteration = 0;
        settled = false;
    }

    // Needs at least one node. The margin of 200 keeps the outermost points strictly inside the
    // half-open root and gives it a size even when all nodes coincide.
    void buildQuadTree()
    {
        double minX = nodes[0].x, maxX = nodes[0].x, minY = nodes[0].y, maxY = nodes[0].y;
        for (const Node &node : nodes) {
            minX = std::min(minX, node.x);
            maxX = std::max(maxX, node.x);
            minY = std::min(minY, node.y);
            maxY = std::max(maxY, node.y);
        }
        quadtree = std::make_unique<Cell>(minX - 200, minY - 200, maxX + 200, maxY + 200, 0);
        for (const Node &node : nodes)
            quadtree->insert(node.key, QPointF(node.x, node.y));
    }

    void step()
    {
        if (nodes.empty())
            return;
        // Counted up first, so the first step already cools with 1 - 1 / 110.
        iteration += 1;
        buildQuadTree();
        // Repulsion.
        for (Node &p : nodes) {
            // A pinned node takes no force but stays in the tree and repels the others.
            if (p.pinned)
                continue;
            quadtree->visit(QPointF(p.x, p.y), [&](QPointF centre, double count, double d) {
                if (d < 1)
                    return;
                // Falls with the square of the distance: mass 3 against two points at distance 100
                // gives 3 * 1500 * 2 / 10000 = 0.9.
                const double g = p.mass * 1500 * count / (d * d);
                p.fx += (p.x - centre.x()) / d * g;
                p.fy += (p.y - centre.y()) / d * g;
            });
        }
        // Springs.
        for (const Edge &edge : edges) {
            Node &s = nodes[edge.source];
            Node &t = nodes[edge.target];
            const double dx = t.x - s.x;
            const double dy = t.y - s.y;
            const double d = std::sqrt(dx * dx + dy * dy);
            if (d < 0.1)
                continue;
            // Grows with the logarithm of the length and is divided by the source's mass only, so
            // an edge's direction affects its strength. At d = 100 and mass 3 the pull is about
            // 4.62 / 3 = 1.54 on both ends.
            const double f = std::log(1 + d) / std::max(1.0, s.mass);
            if (!s.pinned) {
                s.fx += dx / d * f;
                s.fy += dy / d * f;
            }
            if (!t.pinned) {
                t.fx -= dx / d * f;
                t.fy -= dy / d * f;
            }
        }
        // Centring.
        double sumX = 0, sumY = 0;
        for (const Node &node : nodes) {
            sumX += node.x;
            sumY += node.y;
        }
        // A plain mean, not weighted by mass, with pinned nodes included.
        const double cx = sumX / double(nodes.size());
        const double cy = sumY / double(nodes.size());
        for (Node &node : nodes) {
            if (node.pinned)
                continue;
            const double dx = cx - node.x;
            const double dy = cy - node.y;
            const double e = std::sqrt(dx * dx + dy * dy);
            if (e > 1) {
                node.fx += dx / e * 0.15 * node.mass;
                node.fy += dy / e * 0.15 * node.mass;
            }
        }
        // Taken before anything moves, so the measured movement covers both the velocities and the
        // collision pushes.
        std::vector<QPointF> before;
        for (const Node &node : nodes)
            before.push_back(QPointF(node.x, node.y));
        // Falls from 1 towards 0: 0.9 at iteration 11, 0.5 at 55, and 0 from 110 on, when nothing
        // moves any more.
        const double c = std::max(0.0, 1 - iteration / 110.0);
        for (Node &node : nodes) {
            if (node.pinned)
                continue;
            node.vx = (node.vx + node.fx) * 0.85 * c;
            node.vy = (node.vy + node.fy) * 0.85 * c;
            const double speed = std::sqrt(node.vx * node.vx + node.vy * node.vy);
            // The cap cools as well, from just under 8 to 4 at iteration 55. With c at 0 the speed
            // is 0 too, so there is no division by zero.
            if (speed > 8 * c) {
                node.vx = node.vx / speed * (8 * c);
                node.vy = node.vy / speed * (8 * c);
            }
            node.x += node.vx;
            node.y += node.vy;
            node.fx = 0;
            node.fy = 0;
        }
        resolveCollisions(c);
        lastMovement = 0;
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            const double dx = nodes[i].x - before[i].x();
            const double dy = nodes[i].y - before[i].y();
            lastMovement += std::sqrt(dx * dx + dy * dy);
        }
        // The mean movement counts only from iteration 41; for 300 nodes the total must be below
        // 30.
        settled = (iteration >= 41 && lastMovement / double(nodes.size()) < 0.1) || iteration > 300;
    }

    // The candidates of node i's collision square, as the step's tree gives them.
    QStringList collisionCandidates(const Node &node) const
    {
        // Built from the largest radius, the square reaches at least as far as the collision
        // distance to any other node.
        const double h = largestCollisionRadius + collisionRadius(node) + 20;
        QStringList found;
        quadtree->query(node.x - h, node.y - h, node.x + h, node.y + h, found);
        return found;
    }

    // Works in place: each push changes the node at once, so the next candidate and later nodes
    // see the new position. Only node moves; the other one is pushed in its own turn unless it is
    // pinned.
    void resolveCollisions(double c)
    {
        if (c <= 0 || !quadtree)
            return;
        for (Node &node : nodes) {
            if (node.pinned)
                continue;
            const double ri = collisionRadius(node);
            const QStringList found = collisionCandidates(node);
            for (const QString &key : found) {
                if (key == node.key)
                    continue;
                const Node &other = nodes[index.at(key)];
                const double gap = ri + collisionRadius(other) + 20;
                double dx = other.x - node.x;
                double dy = other.y - node.y;
                double D = std::sqrt(dx * dx + dy * dy);
                if (D >= gap)
                    continue;
                // The direction comes from both keys and the iteration, which makes it repeatable
                // and independent of any other draws. D is then the length of the drawn vector, so
                // dx / D and dy / D form a unit direction.
                if (D < 0.1) {
                    graph::layout::LayoutRandom random(
                        (graph::layout::layoutKeyHash(other.key) + std::uint64_t(iteration))
                        ^ graph::layout::layoutKeyHash(node.key));
                    const double u1 = random.nextUnit();
                    const double u2 = random.nextUnit();
                    dx = (u1 - 0.5) * 2;
                    dy = (u2 - 0.5) * 2;
                    D = std::sqrt(dx * dx + dy * dy);
                }
                // Closes part of the overlap per step: radii 15 and 20 give a gap of 55, and at D
                // = 35 the push is 20 * 0.15 * c = 3c.
                const double push = (gap - D) * 0.15 * c;
                node.x -= dx / D * push;
                node.y -= dy / D * push;
            }
        }
    }
};

} // namespace reference
