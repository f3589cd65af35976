#pragma once
// How many of a set are done: "3 of 5" and a short bar, centred in one row. The count keeps
// the width of its widest figures so it does not jump while it changes. The step into
// completion plays the completion burst around the bar once, after the frame.

#include "app/components/motion/state/progress_pill_rules.h"

#include <QWidget>

namespace motion {

class CompletionBurst;

class ProgressPill final : public QWidget {
public:
    ProgressPill(int done, int total, QWidget *parent = nullptr);
    ~ProgressPill() override;

    void setInputs(int done, int total);
    [[nodiscard]] int done() const { return m_done; }
    [[nodiscard]] int total() const { return m_total; }
    [[nodiscard]] QString text() const;
    [[nodiscard]] qreal fraction() const;
    // The pill's key to its burst.
    [[nodiscard]] CompletionBurst *burst() const { return m_burst; }

private:
    class Count;
    class Bar;

    int m_done;
    int m_total;
    PillCelebration m_celebration;
    Count *m_count;
    Bar *m_bar;
    CompletionBurst *m_burst;
};

} // namespace motion
