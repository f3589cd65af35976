#pragma once
// Today's habit rows that a completing tap folds away, kept by habit id for the life of the
// application state rather than in the section: Today builds its habits section again whenever
// its slots change, and a section built mid-fold carries on from where the last one was.

#include "app/models/habit.h"
#include "toolkit/state/state.h"

#include <QCoroTask>

#include <QHash>
#include <QString>

#include <chrono>
#include <cstdint>

namespace habits {

inline constexpr std::chrono::milliseconds kTodayFoldDuration{180};
// A completed row waits this long (its burst plays) before it folds.
inline constexpr std::chrono::milliseconds kTodayFoldHold{320};

struct TodayHabitFold {
    // The row ignores its taps meanwhile.
    bool collapsing = true;
    // Towards gone (1), or back open (0).
    bool away = true;
    // The collapse when this run began.
    double from = 0;
    // When the run began (monotonic µs); 0 while the row is held before it folds.
    std::int64_t startedMicros = 0;

    // The collapse at `nowMicros`: 0 (shown) .. 1 (gone), linear over the fold's duration.
    [[nodiscard]] double valueAt(std::int64_t nowMicros) const;
    [[nodiscard]] double target() const { return away ? 1.0 : 0.0; }
    [[nodiscard]] bool isRunning(std::int64_t nowMicros) const;
    bool operator==(const TodayHabitFold &) const = default;
};

class TodayHabitFoldsNotifier final : public toolkit::state::Notifier<QHash<QString, TodayHabitFold>> {
public:
    // A completing tap: the row is collapsing, still open.
    void hold(const QString &id);
    // Folds away from where the row is now.
    void foldAway(const QString &id);
    // Opens again from where the row is now, taking its taps again.
    void foldBack(const QString &id);
    void forget(const QString &id);
    [[nodiscard]] bool isCollapsing(const QString &id) const;

    // A tap that completes the habit: it stays on today's list while its row holds and folds
    // away, then leaves with its check-in, or opens again when it is still expected (a refused
    // check-in came back).
    QCoro::Task<> complete(models::Habit habit);

protected:
    QHash<QString, TodayHabitFold> build() override { return {}; }

private:
    void run(const QString &id, bool away, bool collapsing);
};
extern const toolkit::state::NotifierUnit<TodayHabitFoldsNotifier> todayHabitFoldsProvider;

} // namespace habits
