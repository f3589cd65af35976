/*
 * Keeps one shared offset in step with whichever bar published last. A bar publishes after its
 * first frame, and its departure step schedules the withdrawal. Both carry the bar's id, which
 * decides whether a withdrawal still counts.
 */
#include "app/components/lifecycle/ui/bottom_bar_height.h"

#include "app/components/lifecycle/ui/after_frame.h"
#include "app/components/lifecycle/ui/deferred_write.h"
#include "app/components/lifecycle/ui/first_show.h"

namespace lifecycle {

void BottomOverlayOffset::publish(std::uint64_t publisher, double height)
{
    // Recorded even when the height is unchanged: if bar 1 and then bar 2 publish 56, the state
    // stays put, but a late withdraw(1) no longer matches and the 56 survives.
    m_publisher = publisher;
    if (state() != height)
        setState(height);
}

void BottomOverlayOffset::withdraw(std::uint64_t publisher)
{
    // Id 0 means no publisher; real ids start at 1.
    if (publisher == 0 || m_publisher != publisher)
        return;
    m_publisher = 0;
    if (state() != 0.0)
        setState(0.0);
}

std::uint64_t BottomOverlayOffset::newPublisherId()
{
    static std::uint64_t next = 1;
    return next++;
}

const toolkit::state::NotifierUnit<BottomOverlayOffset> &bottomOverlayOffsetProvider()
{
    static const toolkit::state::NotifierUnit<BottomOverlayOffset> unit(
        QStringLiteral("bottomOverlayOffsetProvider"), toolkit::state::Life::Kept);
    return unit;
}

BottomBarHeightPublisher::BottomBarHeightPublisher(toolkit::state::Container &container,
                                                   QObject *guard, QWidget *parent)
    : QWidget(parent), m_container(container), m_guard(guard),
      m_id(BottomOverlayOffset::newPublisherId())
{
    // Withdrawn after the next frame, and only while this bar is still the publisher.
    m_departure.onStop(QStringLiteral("bottom-bar height"), [this] {
        if (!m_published)
            return false;
        // The write runs after this widget is gone, so it captures a copy of the id and not
        // `this`.
        const std::uint64_t id = m_id;
        deferUnitWrite(DeferTo::AfterFrame, m_container, m_guard.data(), bottomOverlayOffsetProvider(),
                       [id](BottomOverlayOffset &offset) { offset.withdraw(id); });
        return true;
    });
    onFirstShow(this, [this] {
        afterFrame(this, [this] {
            if (!m_guard)
                return;
            m_container.notifier(bottomOverlayOffsetProvider()).publish(m_id, kBottomBarHeight);
            m_published = true;
        });
    });
}

BottomBarHeightPublisher::~BottomBarHeightPublisher() = default;

} // namespace lifecycle
