#pragma once
// The celebration of a completed goal, over the whole window above the toasts: the backdrop, the
// gold badge with its check, "GOAL ACHIEVED" and the title, the dates, the XP once the server
// has awarded it. Escape, Back, the backdrop and "Nice." each dismiss it once; it fades, then the
// pending celebration is cleared. One painted widget; it takes no space while nothing is pending.

#include "app/models/view_state.h"
#include "toolkit/state/state.h"

#include <QWidget>

class QVariantAnimation;

namespace goals {

// "Goal achieved: <title>", with the XP and the level-up when there are.
[[nodiscard]] QString celebrationSummary(const models::GoalCelebration &celebration);

class GoalCelebrationOverlay final : public QWidget {
public:
    GoalCelebrationOverlay(QWidget *window, toolkit::state::Container &container);

    [[nodiscard]] const std::optional<models::GoalCelebration> &shown() const { return m_shown; }
    [[nodiscard]] qreal progress() const { return m_progress; }
    [[nodiscard]] bool isDismissing() const { return m_dismissing; }
    [[nodiscard]] QRect niceRect() const;
    [[nodiscard]] QRect cardRect() const;
    // Shows the state at a share of the entrance (0 … 1), for tests and renders.
    void showAt(qreal progress);
    void dismiss();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void present(const std::optional<models::GoalCelebration> &celebration);

    toolkit::state::Container &m_container;
    std::optional<models::GoalCelebration> m_shown;
    QVariantAnimation *m_enter;
    QVariantAnimation *m_leave;
    qreal m_progress = 0;
    qreal m_opacity = 1;
    bool m_dismissing = false;
    toolkit::state::Watch m_watch; // last
};

} // namespace goals
