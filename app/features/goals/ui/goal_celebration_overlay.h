#pragma once
// The celebration of a completed goal, over the whole window above the toasts: the backdrop, the
// gold badge landing with its ring, "GOAL ACHIEVED" and the title, the figure tiles counting up,
// the dates, the XP once the server has awarded it, and confetti. Both timelines (1.5 s for the
// entrance, 6 s for the confetti) run on one frame ticker that runs only while the overlay
// animates. Escape, Back, the backdrop and "Nice." each dismiss it once; it fades, then the
// pending celebration is cleared. One painted widget; it takes no space while nothing is pending.

#include "app/features/goals/state/celebration_figures.h"
#include "app/models/view_state.h"
#include "toolkit/state/state.h"

#include <QPainterPath>
#include <QPixmap>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>

class QVariantAnimation;

namespace goals {

// The medal of an achieved goal at a moment of its entrance (scale, opacity and halo 1: still).
struct GoalMedalLook {
    double scale = 1;
    double opacity = 1;
    double haloProgress = 1;
};
// The halo ring while the halo runs, then the shadow, the body, the rim and the check, in a
// layer faded as one while the opacity is below 1; centred in the box.
void paintGoalMedal(QPainter &painter, const QRectF &box, const GoalMedalLook &look);

class GoalCelebrationOverlay final : public QWidget {
public:
    GoalCelebrationOverlay(QWidget *window, toolkit::state::Container &container);
    ~GoalCelebrationOverlay() override;

    // Numbers in [0, 1) for the confetti; by default a freshly seeded generator.
    void setRandomSource(std::function<double()> random) { m_random = std::move(random); }
    // The goal sound, with or without the haptic; by default the desktop's feedback.
    void setSoundPlayer(std::function<void(bool haptic)> play) { m_playSound = std::move(play); }

    [[nodiscard]] const std::optional<models::GoalCelebration> &shown() const { return m_shown; }
    // The entrance timeline, 0 … 1.
    [[nodiscard]] qreal progress() const;
    [[nodiscard]] qreal confettiProgress() const;
    [[nodiscard]] bool isDismissing() const { return m_dismissing; }
    [[nodiscard]] bool isRevealed() const { return m_revealed; }
    [[nodiscard]] bool soundPlayed() const { return m_soundPlayed; }
    [[nodiscard]] bool isTicking() const;
    [[nodiscard]] bool drawsConfetti() const { return !m_still; }
    [[nodiscard]] const QList<CelebrationTile> &tiles() const { return m_tiles; }
    [[nodiscard]] const QList<ConfettiPiece> &confetti() const { return m_confetti; }
    // Each tile's number as it reads now.
    [[nodiscard]] QStringList tileTexts() const;
    [[nodiscard]] QRect niceRect() const;
    [[nodiscard]] QRect cardRect() const;

    // Stops the ticker and shows the moment `elapsed` after the start, as the ticker would
    // reach it (the sound and the reveal fire on the way), for tests, renders and benches.
    void advanceTo(std::chrono::milliseconds elapsed);
    // The same at a share of the entrance (0 … 1).
    void showAt(qreal progress);
    void dismiss();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Layout;
    void present(const std::optional<models::GoalCelebration> &celebration);
    void watchGoal(const QString &goalId);
    void tick(double elapsedMs);
    void refreshTiles();
    [[nodiscard]] Layout layout() const;
    [[nodiscard]] double countShare() const;
    void paintConfetti(QPainter &painter, qreal backdrop);
    void paintBadge(QPainter &painter, QPointF centre, qreal side);
    void paintFigures(QPainter &painter, const Layout &layout, qreal opacity, qreal offset);

    toolkit::state::Container &m_container;
    std::optional<models::GoalCelebration> m_shown;
    QVariantAnimation *m_ticker;
    QVariantAnimation *m_leave;
    std::function<double()> m_random;
    std::function<void(bool)> m_playSound;
    double m_elapsed = 0;
    double m_revealAt = 0;
    qreal m_opacity = 1;
    bool m_still = false; // animations off
    bool m_revealed = false;
    bool m_soundPlayed = false;
    bool m_dismissing = false;
    QList<ConfettiPiece> m_confetti;
    QList<QPainterPath> m_confettiShapes;
    QList<CelebrationTile> m_tiles;
    std::optional<models::GoalTaskProgress> m_tasks;
    std::pair<qsizetype, qsizetype> m_milestones{0, 0};
    std::unique_ptr<toolkit::state::Watch> m_goalWatch;
    toolkit::state::Watch m_watch; // last
};

} // namespace goals
