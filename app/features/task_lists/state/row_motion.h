#pragma once
// The motions of one row of the painted list, as values of the time: its entrance, the strike
// through its title and the tint while it completes, its exit collapse, its checkbox's fill,
// check and pop, the burst of dots, and a reorder gap growing under a hovering row. Each is a
// tween of a linear progress along a curve; the list reads them at every frame, so a frame
// costs a few multiplications per moving row. Times are microseconds of the stopwatch.

#include <QtGlobal>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace task_lists {

using Micros = std::int64_t;

inline constexpr std::chrono::milliseconds kEntranceDuration{250};
inline constexpr std::chrono::milliseconds kEntranceStep{25};
inline constexpr int kEntranceMaxSteps = 10;
inline constexpr std::chrono::milliseconds kStrikeDuration{120};
inline constexpr std::chrono::milliseconds kFlashDuration{300};
inline constexpr std::chrono::milliseconds kCompletionPause{320};
inline constexpr std::chrono::milliseconds kExitDuration{180};
inline constexpr std::chrono::milliseconds kFillDuration{120};
inline constexpr std::chrono::milliseconds kCheckDuration{140};
inline constexpr std::chrono::milliseconds kPopDuration{150};
inline constexpr std::chrono::milliseconds kCheckDelay{40};
inline constexpr std::chrono::milliseconds kUncheckFillDelay{50};
inline constexpr std::chrono::milliseconds kBurstDuration{450};
inline constexpr std::chrono::milliseconds kGapDuration{150};

// A progress from 0 to 1 that runs forward or backward from where it stands, after an optional
// delay, at the rate of its duration.
class Tween final {
public:
    // Where the progress stands at `now`.
    [[nodiscard]] qreal progress(Micros now) const;
    [[nodiscard]] bool isMoving(Micros now) const;
    // Runs towards 1 (forward) or 0 from the progress it has when the delay ends. A zero duration
    // jumps there when the delay ends.
    void run(Micros now, bool forward, std::chrono::milliseconds duration,
             std::chrono::milliseconds delay = std::chrono::milliseconds(0));
    void setAt(qreal progress);

private:
    Micros m_start = 0;
    Micros m_duration = 0;
    qreal m_from = 0;
    int m_direction = 0; // 0 still, +1 forward, -1 backward
};

// The staged pop of the checkbox: 1 to 1.1 in the first 40 %, down to 0.95 in the next 30 %,
// back to 1 in the last 30 %.
[[nodiscard]] qreal popScale(qreal t);
// The completion tint: up over the first half of the flash, down over the second.
[[nodiscard]] qreal flashTint(qreal t);

// What the painter needs of a row at one moment.
struct RowFrame {
    qreal opacity = 1;
    qreal dy = 0;           // px below its place
    qreal heightFactor = 1; // the exit collapse
    qreal fill = 0;         // checkbox disc and ring colour
    qreal check = 0;        // check mark length (overshoots past 1)
    qreal pop = 1;          // checkbox scale
    qreal strike = 0;       // strike line through the title
    qreal tint = 0;         // completion tint
    qreal burst = 0;        // 0 or 1: no burst
    qreal reveal = 0;       // what shows only while hovered (a note card's handle and "More options")
};

struct RowMotion {
    Tween entrance; // the row's own: 8 % of its height, cubic (0.215, 0.61, 0.355, 1)
    Tween stagger;  // the list's: 10 px on the entrance spring
    Tween fill;
    Tween check;
    Tween pop;
    Tween strike;
    Tween flash;
    Tween exit;
    Tween burst;
    Tween reveal; // in while the pointer is over the row, out after it left
    std::shared_ptr<const std::vector<qreal>> burstDirections;
    bool completing = false;
    bool checked = false; // what the checkbox shows now

    // Entered at `now`, the list's place `position` deciding the delay; at once without motion.
    // A given delay stands for the place's (and the list's stagger is left out).
    void enter(Micros now, int position, bool animate,
               std::optional<std::chrono::milliseconds> delay = std::nullopt);
    // The checkbox follows a new shown state (a change of the state, not the tap, animates).
    void setChecked(Micros now, bool checked, bool animate);
    // The start of a completion: strike and tint; the burst and the exit come later.
    void startCompleting(Micros now, bool animate);
    void startBurst(Micros now, std::shared_ptr<const std::vector<qreal>> directions);
    void startExit(Micros now, bool animate);

    [[nodiscard]] RowFrame frame(Micros now, qreal rowHeight) const;
    // The frame's height factor alone: what laying out the list needs of each row.
    [[nodiscard]] qreal heightFactor(Micros now) const;
    [[nodiscard]] bool isMoving(Micros now) const;
};

} // namespace task_lists
