#pragma once
// The offset of a swiped row as the finger or pen moves: it only moves towards a side that has an
// action, gives like a rubber band beyond 120 px, and arms its action from the trigger distance.
// Pure rules, so a painted list can swipe its rows the way the row widget does.

#include <QtGlobal>

namespace swipe {

enum class SwipeSide { none, start, end };

class SwipeTrack final {
public:
    static constexpr qreal kTriggerDistance = 80;
    static constexpr qreal kRubberBandFrom = 120;
    static constexpr qreal kRubberBandFactor = 0.2;
    // The panel's content grows once the row is pulled halfway to the trigger distance.
    static constexpr qreal kArmedFrom = 40;
    static constexpr qreal kArmedScale = 1.2;

    // What the row offers: a start action (pull right) and an end action (pull left).
    SwipeTrack(bool hasStart, bool hasEnd, qreal triggerDistance = kTriggerDistance);

    void setActions(bool hasStart, bool hasEnd);

    // A drag starts from rest, whatever the row showed before.
    void start();
    // Adds the pointer's horizontal delta; true when this update crossed the trigger distance
    // outwards (the moment for one haptic impact).
    bool update(qreal delta);
    // The side whose action the release runs (none short of the trigger distance); the track is
    // back at rest afterwards.
    SwipeSide end();

    [[nodiscard]] qreal offset() const { return m_offset; }
    [[nodiscard]] bool isPastThreshold() const { return m_pastThreshold; }

private:
    qreal m_trigger;
    qreal m_offset = 0;
    bool m_hasStart;
    bool m_hasEnd;
    bool m_pastThreshold = false;
};

// The target scale of a side's panel content at this offset.
[[nodiscard]] qreal armedScale(SwipeSide side, qreal offset);

} // namespace swipe
