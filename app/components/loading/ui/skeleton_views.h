#pragma once
// The ready-made placeholders the screens use, each one painted SkeletonView (lists are never a
// widget per row); those that wait on their own come inside a DelayedSkeleton with their label.

#include "app/components/loading/state/skeleton_layout.h"

#include <QList>
#include <QMarginsF>
#include <QString>

#include <optional>

namespace loading {

class DelayedSkeleton;
class SkeletonView;

[[nodiscard]] SkeletonView *skeletonRowView(const SkeletonRow &row);
[[nodiscard]] DelayedSkeleton *skeletonListView(const QString &label, const SkeletonRow &row, int count,
                                                const QMarginsF &padding = {});
[[nodiscard]] DelayedSkeleton *skeletonLinesView(const QString &label, const QList<qreal> &widths,
                                                 const QMarginsF &padding = {});
[[nodiscard]] SkeletonView *skeletonParagraphView(int lines);
[[nodiscard]] SkeletonView *skeletonStatCardView(qreal height);
// Labelled "your statistics".
[[nodiscard]] DelayedSkeleton *statisticsSkeletonView(int cards);
[[nodiscard]] SkeletonView *skeletonChipsView();
[[nodiscard]] SkeletonView *skeletonBoxView(qreal height, std::optional<qreal> width = std::nullopt);

} // namespace loading
