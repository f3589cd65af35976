/*
 * Turns timestamped pointer positions into a single decision per press: only a pending press can
 * become a drag or be rejected.
 */
#include "app/components/dragdrop/state/drag_recognizer.h"

#include <QLineF>

namespace dragdrop {

void DragRecognizer::press(PointerKind kind, QPointF pos, std::int64_t micros)
{
    m_phase = Phase::pending;
    m_kind = kind;
    m_down = pos;
    m_downMicros = micros;
}

bool DragRecognizer::held(std::int64_t micros) const
{
    return micros - m_downMicros
           >= std::chrono::duration_cast<std::chrono::microseconds>(holdDuration()).count();
}

bool DragRecognizer::move(QPointF pos, std::int64_t micros)
{
    if (m_phase != Phase::pending)
        return false;
    const bool beyond = QLineF(m_down, pos).length() > kSlop;
    if (!isDelayed())
        return beyond ? (m_phase = Phase::dragging, true) : false;
    // Time is checked before distance, so a touch whose first move comes after 200 ms starts the
    // drag even 30 px away.
    if (held(micros))
        return holdElapsed(micros);
    // Rejection lasts until the next press() or reset().
    if (beyond)
        m_phase = Phase::rejected;
    return false;
}

bool DragRecognizer::holdElapsed(std::int64_t micros)
{
    if (m_phase != Phase::pending || !isDelayed() || !held(micros))
        return false;
    m_phase = Phase::dragging;
    return true;
}

} // namespace dragdrop
