/*
 * Wraps a placeholder widget that stays hidden until a delay timer fires, then shows it and lets
 * it shimmer. The timer leads to reveal, and from then on show, style, palette and parent changes
 * go through controlShimmer, which compares the wanted state with the current one. Shimmering
 * means being registered with the ticker of the current window; stopShimmer undoes that and may be
 * called at any time.
 */
#include "app/components/loading/ui/delayed_skeleton.h"

#include "app/components/loading/state/shimmer.h"
#include "app/components/loading/ui/loading_accessible.h"
#include "app/components/loading/ui/shimmer_ticker.h"
#include "app/components/loading/ui/skeleton_view.h"

#include "toolkit/router/motion.h"

#include <QAccessible>
#include <QEvent>
#include <QVBoxLayout>

namespace loading {

DelayedSkeleton::DelayedSkeleton(QWidget *placeholder, QString label, QWidget *parent)
    : QWidget(parent), m_placeholder(placeholder), m_skeleton(qobject_cast<SkeletonView *>(placeholder)),
      m_label(std::move(label))
{
    installLoadingAccessibility();
    setObjectName(QStringLiteral("delayedSkeleton"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(placeholder);
    // Hidden but laid out: the space is there from the start.
    QSizePolicy policy = placeholder->sizePolicy();
    // Without this the layout would give a hidden placeholder no space, and the content around it
    // would jump on reveal.
    policy.setRetainSizeWhenHidden(true);
    placeholder->setSizePolicy(policy);
    placeholder->hide();
    // The wrapper takes over the placeholder's policy, so outer layouts size it as they would the
    // placeholder itself.
    setSizePolicy(placeholder->sizePolicy());
    m_departure.stop(QStringLiteral("delay timer"), m_delay);
    m_departure.onRelease(QStringLiteral("shimmer"), [this] {
        // Read first, because stopShimmer clears the flag and the step reports whether there was
        // anything to release.
        const bool shimmering = m_shimmering;
        stopShimmer();
        return shimmering;
    });
    m_delay.start(kSkeletonDelay, [this] { reveal(); });
}

DelayedSkeleton::~DelayedSkeleton() = default;

bool DelayedSkeleton::hasHeightForWidth() const
{
    return m_placeholder->hasHeightForWidth();
}

int DelayedSkeleton::heightForWidth(int width) const
{
    return m_placeholder->hasHeightForWidth() ? m_placeholder->heightForWidth(width)
                                              : m_placeholder->sizeHint().height();
}

void DelayedSkeleton::reveal()
{
    m_revealed = true;
    m_placeholder->show();
    // Named only now, so that the name does not exist during the delay.
    setAccessibleName(QStringLiteral("Loading ") + m_label);
    QAccessible::State changed;
    // In a state change event the set flag names what changed, not the new value: here, the
    // visibility.
    changed.invisible = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
    controlShimmer();
}

void DelayedSkeleton::controlShimmer()
{
    // A reveal inside a hidden parent starts nothing yet; showEvent asks again. m_skeleton is null
    // for placeholders of other types, which therefore never shimmer.
    const bool wanted = m_revealed && m_skeleton && isVisible() && !toolkit::motion::reducedMotion();
    if (!wanted) {
        stopShimmer();
        return;
    }
    QWidget *host = window();
    // After a move to another window the hosts differ, so the skeleton leaves the old ticker and
    // joins the new one.
    if (m_shimmering && host == m_tickerWindow)
        return;
    stopShimmer();
    m_ticker = &ShimmerTicker::of(host);
    m_ticker->add(m_skeleton);
    m_tickerWindow = host;
    m_shimmering = true;
}

void DelayedSkeleton::stopShimmer()
{
    if (!m_shimmering)
        return;
    // The ticker is held weakly and may have been destroyed already.
    if (m_ticker)
        m_ticker->remove(m_skeleton);
    m_ticker.clear();
    // Needs no null check: m_shimmering is set only when there is a skeleton.
    m_skeleton->setShimmerPhase(std::nullopt);
    m_shimmering = false;
    m_tickerWindow = nullptr;
}

void DelayedSkeleton::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    controlShimmer();
}

void DelayedSkeleton::hideEvent(QHideEvent *event)
{
    // A hidden skeleton does not keep its window's ticker running.
    stopShimmer();
    QWidget::hideEvent(event);
}

void DelayedSkeleton::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::PaletteChange
        || event->type() == QEvent::ParentChange)
        controlShimmer();
    QWidget::changeEvent(event);
}

} // namespace loading
