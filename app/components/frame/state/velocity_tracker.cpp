#include "app/components/frame/state/velocity_tracker.h"

#include "toolkit/time/clock.h"

namespace frame {

namespace {

// Samples older than this at the release say nothing about its speed.
constexpr std::int64_t kWindowMicros = 100'000;
// A pointer that has not moved for this long before the release has stopped.
constexpr std::int64_t kRestMicros = 40'000;

} // namespace

void VelocityTracker::reset()
{
    m_samples.clear();
}

void VelocityTracker::add(double position)
{
    const std::int64_t now = toolkit::time::monotonicMicros();
    m_samples.append({now, position});
    while (m_samples.size() > 2 && now - m_samples.first().micros > kWindowMicros)
        m_samples.removeFirst();
}

double VelocityTracker::velocity() const
{
    if (m_samples.size() < 2)
        return 0;
    const std::int64_t now = toolkit::time::monotonicMicros();
    const Sample &last = m_samples.last();
    if (now - last.micros > kRestMicros)
        return 0;
    // The oldest sample still inside the window before the last one.
    const Sample *first = nullptr;
    for (const Sample &sample : m_samples)
        if (last.micros - sample.micros <= kWindowMicros && sample.micros < last.micros) {
            first = &sample;
            break;
        }
    if (!first)
        return 0;
    return (last.position - first->position) * 1e6 / double(last.micros - first->micros);
}

} // namespace frame
