/*
 * Keeps the skeletons of one window on a single looping animation. Views join with add and leave
 * with remove, and are held by weak pointers because the ticker does not own them. A step hands
 * its value to the living views, which repaint themselves; taking the value away turns them back
 * into still blocks.
 */
#include "app/components/loading/ui/shimmer_ticker.h"

#include "app/components/lifecycle/ui/motion_rules.h"
#include "app/components/loading/state/shimmer.h"
#include "app/components/loading/ui/skeleton_view.h"

#include "toolkit/router/motion.h"

#include <QWidget>

namespace loading {

namespace {
const QString kTickerName = QStringLiteral("shimmerTicker");
}

ShimmerTicker::ShimmerTicker(QWidget *window) : QObject(window)
{
    setObjectName(kTickerName);
    m_animation.setStartValue(0.0);
    m_animation.setEndValue(1.0);
    m_animation.setDuration(int(kShimmerPeriod.count()));
    m_animation.setLoopCount(-1);
    connect(&m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { tick(value.toReal()); });
}

ShimmerTicker &ShimmerTicker::of(QWidget *window)
{
    if (ShimmerTicker *found = find(window))
        return *found;
    return *new ShimmerTicker(window);
}

ShimmerTicker *ShimmerTicker::find(const QWidget *window)
{
    // Direct children only, so a ticker deeper in the widget tree is not mistaken for this
    // window's.
    return window ? window->findChild<ShimmerTicker *>(kTickerName, Qt::FindDirectChildrenOnly) : nullptr;
}

void ShimmerTicker::add(SkeletonView *view)
{
    m_views.removeAll(nullptr);
    // Adding a view twice keeps one entry.
    if (!m_views.contains(view))
        m_views.append(view);
    if (toolkit::motion::reducedMotion()) {
        settle();
        return;
    }
    // A view that joins midway takes the current value at once: at 0.4 it starts at 0.4, in step
    // with the others.
    view->setShimmerPhase(value());
    if (!isRunning())
        lifecycle::playOrSettle(m_animation);
}

void ShimmerTicker::remove(SkeletonView *view)
{
    m_views.removeAll(view);
    // Entries of destroyed views go too, or the empty check below would keep the animation running
    // for them.
    m_views.removeAll(nullptr);
    // Later steps no longer reach this view, so its phase has to be cleared here.
    view->setShimmerPhase(std::nullopt);
    if (m_views.isEmpty())
        m_animation.stop();
}

qsizetype ShimmerTicker::viewCount() const
{
    return std::count_if(m_views.begin(), m_views.end(), [](const auto &v) { return !v.isNull(); });
}

qreal ShimmerTicker::value() const
{
    return m_animation.currentValue().isValid() ? m_animation.currentValue().toReal() : 0.0;
}

void ShimmerTicker::tick(qreal t)
{
    // The switch has no signal: the first frame after it turns on ends the sweep.
    if (toolkit::motion::reducedMotion()) {
        settle();
        return;
    }
    for (const QPointer<SkeletonView> &view : std::as_const(m_views))
        if (view)
            view->setShimmerPhase(t);
}

void ShimmerTicker::settle()
{
    // The views stay registered; only their phase is taken away.
    if (m_animation.state() != QAbstractAnimation::Stopped)
        m_animation.stop();
    for (const QPointer<SkeletonView> &view : std::as_const(m_views))
        if (view)
            view->setShimmerPhase(std::nullopt);
}

} // namespace loading
