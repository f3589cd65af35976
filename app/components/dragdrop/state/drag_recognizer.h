#pragma once
// When a press becomes a drag. A mouse, pen or trackpad drags as soon as it has moved more than
// 4 px from where it went down. A touch (or a pointer of unknown kind) must be held 150 ms
// first: moving further than 4 px before then gives the pointer up (it was a scroll or a swipe),
// and once held that long the drag starts where the finger is. A recognizer given a hold of its
// own makes every pointer kind wait that long, the same way (rows a click opens and a press
// lifts).

#include <QPointF>

#include <chrono>
#include <cstdint>
#include <optional>

namespace dragdrop {

enum class PointerKind { mouse, pen, trackpad, touch, unknown };

class DragRecognizer final {
public:
    static constexpr qreal kSlop = 4;
    static constexpr std::chrono::milliseconds kTouchHold{150};

    enum class Phase { idle, pending, dragging, rejected };

    [[nodiscard]] static bool isDelayed(PointerKind kind)
    {
        return kind == PointerKind::touch || kind == PointerKind::unknown;
    }

    // None: the touch rule above.
    void setHold(std::optional<std::chrono::milliseconds> hold) { m_hold = hold; }
    // How long a delayed press must be held.
    [[nodiscard]] std::chrono::milliseconds holdDuration() const { return m_hold.value_or(kTouchHold); }

    // A new press; `micros` is the stopwatch reading (toolkit::time::monotonicMicros).
    void press(PointerKind kind, QPointF pos, std::int64_t micros);
    // True when this move starts the drag.
    bool move(QPointF pos, std::int64_t micros);
    // True when the hold ends now and the drag starts (delayed pointers only).
    bool holdElapsed(std::int64_t micros);
    void reset() { m_phase = Phase::idle; }

    [[nodiscard]] Phase phase() const { return m_phase; }
    [[nodiscard]] bool isDelayed() const { return m_hold.has_value() || isDelayed(m_kind); }
    [[nodiscard]] QPointF pressPosition() const { return m_down; }

private:
    [[nodiscard]] bool held(std::int64_t micros) const;

    Phase m_phase = Phase::idle;
    PointerKind m_kind = PointerKind::mouse;
    QPointF m_down;
    std::int64_t m_downMicros = 0;
    std::optional<std::chrono::milliseconds> m_hold;
};

} // namespace dragdrop
