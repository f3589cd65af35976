/*
 * Turns skeleton descriptions into widgets. Each function wraps a layout function in a closure and
 * hands it to a SkeletonView, which calls it with a width whenever it measures or paints.
 * Functions that take or set a label put the view inside a DelayedSkeleton; the others return it
 * bare. The results have no parent, so the caller must give them one or delete them.
 */
#include "app/components/loading/ui/skeleton_views.h"

#include "app/components/loading/ui/delayed_skeleton.h"
#include "app/components/loading/ui/skeleton_view.h"

namespace loading {

SkeletonView *skeletonRowView(const SkeletonRow &row)
{
    return new SkeletonView([row](qreal width) { return skeletonRowLayout(row, width); });
}

DelayedSkeleton *skeletonListView(const QString &label, const SkeletonRow &row, int count,
                                  const QMarginsF &padding)
{
    auto *view = new SkeletonView(
        [row, count, padding](qreal width) { return skeletonList(row, count, padding, width); });
    return new DelayedSkeleton(view, label);
}

DelayedSkeleton *skeletonLinesView(const QString &label, const QList<qreal> &widths, const QMarginsF &padding)
{
    auto *view = new SkeletonView([widths, padding](qreal width) { return skeletonLines(widths, padding, width); });
    return new DelayedSkeleton(view, label);
}

SkeletonView *skeletonParagraphView(int lines)
{
    return new SkeletonView([lines](qreal width) { return skeletonParagraph(lines, width); });
}

SkeletonView *skeletonStatCardView(qreal height)
{
    return new SkeletonView([height](qreal width) { return skeletonStatCard(height, width); });
}

DelayedSkeleton *statisticsSkeletonView(int cards)
{
    auto *view = new SkeletonView([cards](qreal width) { return statisticsSkeleton(cards, width); });
    return new DelayedSkeleton(view, QStringLiteral("your statistics"));
}

SkeletonView *skeletonChipsView()
{
    return new SkeletonView([](qreal width) { return skeletonChips(width); });
}

SkeletonView *skeletonBoxView(qreal height, std::optional<qreal> width)
{
    // `available` is the width of the view, `width` the one the caller wants, if any.
    return new SkeletonView([height, width](qreal available) { return skeletonBox(height, width, available); });
}

} // namespace loading
