#pragma once
// The messages between the layout runner and its background worker. Each is a value copied into
// the queued call that carries it; neither side keeps a pointer into the other's data.

#include "app/features/graph/layout/layout_graph.h"

#include <QList>
#include <QMetaType>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace graph::layout {

// The worker's first message: where the runner's messages now reach it.
struct LayoutWorkerPortMessage {
    std::uint64_t worker = 0;
};

struct LayoutStartMessage {
    LayoutGraph graph;
    // The positions to start from, by key; none when both are empty.
    QStringList previousKeys;
    QList<QPointF> previousPoints;
    bool publishEachBatch = true;
};

struct LayoutPinMessage {
    QString key;
    double x = 0;
    double y = 0;
};

struct LayoutReleaseMessage {
    QString key;
};

struct LayoutReheatMessage {};

struct LayoutStopMessage {};

// Positions in the node order of the start message's graph; the runner holds the keys.
struct LayoutSnapshotMessage {
    std::uint64_t worker = 0;
    QList<QPointF> positions;
    bool settled = false;
    double totalMovement = 0;
};

} // namespace graph::layout

Q_DECLARE_METATYPE(graph::layout::LayoutWorkerPortMessage)
Q_DECLARE_METATYPE(graph::layout::LayoutStartMessage)
Q_DECLARE_METATYPE(graph::layout::LayoutPinMessage)
Q_DECLARE_METATYPE(graph::layout::LayoutReleaseMessage)
Q_DECLARE_METATYPE(graph::layout::LayoutReheatMessage)
Q_DECLARE_METATYPE(graph::layout::LayoutStopMessage)
Q_DECLARE_METATYPE(graph::layout::LayoutSnapshotMessage)
