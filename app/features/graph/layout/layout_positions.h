#pragma once
// Positions by node key without a hash map per step: a run's key table is made once (keys in
// node order and their slots), and each set of positions is an immutable array of points in that
// order beside a shared pointer to the table. Copies share both.

#include <QHash>
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace graph::layout {

class LayoutKeyIndex final {
public:
    explicit LayoutKeyIndex(QStringList keys);

    // In node order; a key given twice names its last node.
    [[nodiscard]] const QStringList &keys() const { return m_keys; }
    [[nodiscard]] int size() const { return int(m_keys.size()); }
    // -1 when the key is not here.
    [[nodiscard]] int slotOf(const QString &key) const { return m_slots.value(key, -1); }
    [[nodiscard]] int distinctCount() const { return int(m_slots.size()); }
    // Whether slot i is the one its key names (false for an earlier copy of a repeated key).
    [[nodiscard]] bool isKeySlot(int i) const { return m_allDistinct || slotOf(m_keys[i]) == i; }

private:
    QStringList m_keys;
    QHash<QString, int> m_slots;
    bool m_allDistinct = true;
};

class LayoutPositions final {
public:
    // No positions.
    LayoutPositions() = default;
    // One point per key of the table, in its order.
    LayoutPositions(std::shared_ptr<const LayoutKeyIndex> keys, QList<QPointF> points);
    [[nodiscard]] static LayoutPositions fromHash(const QHash<QString, QPointF> &positions);

    [[nodiscard]] bool isEmpty() const { return size() == 0; }
    // The number of keys with a position.
    [[nodiscard]] int size() const { return m_keys ? m_keys->distinctCount() : 0; }
    [[nodiscard]] std::optional<QPointF> positionOf(const QString &key) const;
    [[nodiscard]] bool contains(const QString &key) const { return m_keys && m_keys->slotOf(key) >= 0; }

    // Calls f(key, point) once per key, in node order.
    template<typename F>
    void forEach(F &&f) const
    {
        if (!m_keys)
            return;
        for (int i = 0; i < m_keys->size(); ++i)
            if (m_keys->isKeySlot(i))
                f(m_keys->keys()[i], m_points[i]);
    }

    // A copy with the key at the point, added when it has no position yet.
    [[nodiscard]] LayoutPositions with(const QString &key, QPointF point) const;
    // A copy with every entry of `overrides` written over its key.
    [[nodiscard]] LayoutPositions overlaid(const QHash<QString, QPointF> &overrides) const;
    // Only the positions of the table's keys, in the table's order.
    [[nodiscard]] LayoutPositions keptFor(const LayoutKeyIndex &keys) const;
    [[nodiscard]] QHash<QString, QPointF> toHash() const;

    // Empty table and list when there are no positions.
    [[nodiscard]] const std::shared_ptr<const LayoutKeyIndex> &keyIndex() const { return m_keys; }
    [[nodiscard]] const QList<QPointF> &points() const { return m_points; }

    friend bool operator==(const LayoutPositions &a, const LayoutPositions &b);

private:
    std::shared_ptr<const LayoutKeyIndex> m_keys;
    QList<QPointF> m_points;
};

// What the layout publishes: where every node is, whether the run has come to rest, and how far
// all nodes moved in the step that made it.
struct GraphLayoutSnapshot {
    LayoutPositions positions;
    bool settled = false;
    double totalMovement = 0;

    // No positions, settled.
    [[nodiscard]] static GraphLayoutSnapshot emptySettled() { return {LayoutPositions(), true, 0}; }
    friend bool operator==(const GraphLayoutSnapshot &, const GraphLayoutSnapshot &) = default;
};

} // namespace graph::layout
