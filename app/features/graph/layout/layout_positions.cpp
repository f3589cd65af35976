/*
 * Keeps node positions as a list of points beside a shared key table, and derives new sets from
 * old ones without changing them. A changed set reuses the table as long as no key is added, which
 * also lets two sets of one run be compared by index. The constructor sets the rule the rest
 * relies on: either there is no table and no points, or there is exactly one point per table slot.
 */
#include "app/features/graph/layout/layout_positions.h"

#include <utility>

namespace graph::layout {

LayoutKeyIndex::LayoutKeyIndex(QStringList keys) : m_keys(std::move(keys))
{
    m_slots.reserve(m_keys.size());
    // A repeated key overwrites its earlier slot: a, b, a gives a slot 2 and b slot 1. Two slots
    // for three keys then clears m_allDistinct, and isKeySlot(0) is false.
    for (int i = 0; i < m_keys.size(); ++i)
        m_slots.insert(m_keys[i], i);
    m_allDistinct = m_slots.size() == m_keys.size();
}

LayoutPositions::LayoutPositions(std::shared_ptr<const LayoutKeyIndex> keys, QList<QPointF> points)
    : m_keys(std::move(keys)), m_points(std::move(points))
{
    // An empty table becomes none, so that having no positions has a single form.
    if (m_keys && m_keys->size() == 0)
        m_keys.reset();
    // Makes every slot a valid index into the points: surplus points are cut, and missing ones
    // become (0, 0).
    if (!m_keys)
        m_points.clear();
    else
        m_points.resize(m_keys->size());
}

LayoutPositions LayoutPositions::fromHash(const QHash<QString, QPointF> &positions)
{
    // Keys and points are filled in one pass so that they pair up; their order is the hash's, not
    // a node order.
    QStringList keys;
    QList<QPointF> points;
    keys.reserve(positions.size());
    points.reserve(positions.size());
    for (auto it = positions.constBegin(); it != positions.constEnd(); ++it) {
        keys.push_back(it.key());
        points.push_back(it.value());
    }
    return LayoutPositions(std::make_shared<const LayoutKeyIndex>(std::move(keys)), std::move(points));
}

std::optional<QPointF> LayoutPositions::positionOf(const QString &key) const
{
    if (!m_keys)
        return std::nullopt;
    const int slot = m_keys->slotOf(key);
    if (slot < 0)
        return std::nullopt;
    return m_points[slot];
}

LayoutPositions LayoutPositions::with(const QString &key, QPointF point) const
{
    return overlaid(QHash<QString, QPointF>{{key, point}});
}

LayoutPositions LayoutPositions::overlaid(const QHash<QString, QPointF> &overrides) const
{
    if (overrides.isEmpty())
        return *this;
    QList<QPointF> points = m_points;
    QStringList added;
    for (auto it = overrides.constBegin(); it != overrides.constEnd(); ++it) {
        const int slot = m_keys ? m_keys->slotOf(it.key()) : -1;
        if (slot >= 0) {
            points[slot] = it.value();
        } else {
            // Both lists grow together, so the new keys line up with the new points. With a table
            // of a, b and overrides for b and c, b is replaced in slot 1 and c lands in slot 2.
            added.push_back(it.key());
            points.push_back(it.value());
        }
    }
    if (added.isEmpty())
        return LayoutPositions(m_keys, std::move(points));
    // A key the table lacks (a drag that outran a new run): a table of its own, rarely made.
    QStringList keys = m_keys ? m_keys->keys() : QStringList();
    keys.append(added);
    return LayoutPositions(std::make_shared<const LayoutKeyIndex>(std::move(keys)), std::move(points));
}

LayoutPositions LayoutPositions::keptFor(const LayoutKeyIndex &keys) const
{
    if (!m_keys)
        return {};
    QStringList kept;
    QList<QPointF> points;
    for (int i = 0; i < keys.size(); ++i) {
        // An earlier copy of a repeated key is passed over, so the new table holds each key once.
        if (!keys.isKeySlot(i))
            continue;
        const int slot = m_keys->slotOf(keys.keys()[i]);
        if (slot < 0)
            continue;
        kept.push_back(keys.keys()[i]);
        points.push_back(m_points[slot]);
    }
    if (kept.isEmpty())
        return {};
    return LayoutPositions(std::make_shared<const LayoutKeyIndex>(std::move(kept)), std::move(points));
}

QHash<QString, QPointF> LayoutPositions::toHash() const
{
    QHash<QString, QPointF> hash;
    hash.reserve(size());
    forEach([&hash](const QString &key, QPointF point) { hash.insert(key, point); });
    return hash;
}

bool operator==(const LayoutPositions &a, const LayoutPositions &b)
{
    if (a.m_keys == b.m_keys) {
        // Exactly: QPointF's own comparison is fuzzy.
        if (a.m_points.constData() == b.m_points.constData())
            return true;
        for (qsizetype i = 0; i < a.m_points.size(); ++i)
            if (a.m_points[i].x() != b.m_points[i].x() || a.m_points[i].y() != b.m_points[i].y())
                return false;
        return true;
    }
    // Equal counts of distinct keys, with every key of a found in b, mean the key sets are the
    // same; b need not be walked too.
    if (a.size() != b.size())
        return false;
    // forEach cannot be left early, so after a mismatch the flag skips the remaining lookups.
    bool same = true;
    a.forEach([&](const QString &key, QPointF point) {
        if (same) {
            const std::optional<QPointF> other = b.positionOf(key);
            same = other && other->x() == point.x() && other->y() == point.y();
        }
    });
    return same;
}

} // namespace graph::layout
