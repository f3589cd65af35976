#pragma once
// What the celebration of a goal shows: its figure tiles (the value reached, tasks, milestones,
// days early, the days it took), the accessible summary, and the confetti pieces drawn from a
// random source the caller gives, so a seeded source draws the same pieces every time.

#include "app/models/goal.h"
#include "app/models/view_state.h"

#include <QColor>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace goals {

// Whole local calendar days from the start to the completion, 0 when negative.
[[nodiscard]] qint64 celebrationDays(const models::GoalCelebration &c);
// Whole local calendar days from the completion to the target date; none without one.
[[nodiscard]] std::optional<qint64> celebrationDaysEarly(const models::GoalCelebration &c);
// The value reached: a percentage clamped to 0..100 (100 when missing); otherwise the current
// value when above 0, else the target. A goal marked achieved early shows what it reached.
[[nodiscard]] double celebrationValue(const models::GoalCelebration &c);
[[nodiscard]] QString celebrationValueText(const models::GoalCelebration &c, double value);
[[nodiscard]] QString celebrationValueCaption(const models::GoalCelebration &c);

struct CelebrationTile {
    enum class Kind { headline, tasks, milestones, early, duration };
    Kind kind = Kind::duration;
    double value = 0;
    QString caption;

    friend bool operator==(const CelebrationTile &, const CelebrationTile &) = default;
};

// The tiles in their order. `tasks` is the linked tasks' progress when known; `milestones` the
// completed and all sub-goals.
[[nodiscard]] QList<CelebrationTile> celebrationTiles(const models::GoalCelebration &c,
                                                      const std::optional<models::GoalTaskProgress> &tasks,
                                                      std::pair<qsizetype, qsizetype> milestones);
// The number of a tile as written at `value` (a count-up frame or the end).
[[nodiscard]] QString celebrationTileText(const models::GoalCelebration &c, const CelebrationTile &tile, double value);

// "Goal achieved. <title>." before the figures show, then their sentence after it.
[[nodiscard]] QString celebrationSummary(const models::GoalCelebration &c, const QList<CelebrationTile> &tiles,
                                         bool revealed);

struct ConfettiPiece {
    double x = 0; // a share of the width
    QColor color;
    double width = 0;
    double height = 0;
    double delay = 0;
    double speed = 0;
    double drift = 0;
    double phase = 0;
    double spin = 0;
};

inline constexpr int kConfettiCount = 44;

// 44 pieces; `random` gives numbers in [0, 1).
[[nodiscard]] QList<ConfettiPiece> makeConfetti(const std::function<double()> &random);

} // namespace goals
