#pragma once
// The goals list's fixed "Add a goal" row: it opens the goal editor for a new goal and, when one
// was made and the row is still shown, opens that goal's page. The editor is the goals
// screens'; it comes in through a seam so the row can stand before them.

#include "toolkit/async/lifetime.h"
#include "toolkit/state/container.h"

#include <QCoroTask>
#include <QWidget>

#include <functional>
#include <optional>

class QVariantAnimation;

namespace pickers {

// Opens the goal editor for a new goal; the saved goal's id, or none when it was cancelled.
using GoalEditor =
    std::function<QCoro::Task<std::optional<QString>>(QWidget *context, toolkit::state::Container &container)>;
// Replaces the editor for as long as it lives (none by default: nothing opens).
class ScopedGoalEditor final {
public:
    explicit ScopedGoalEditor(GoalEditor editor);
    ~ScopedGoalEditor();
    ScopedGoalEditor(const ScopedGoalEditor &) = delete;
    ScopedGoalEditor &operator=(const ScopedGoalEditor &) = delete;

private:
    GoalEditor m_previous;
};
QCoro::Task<std::optional<QString>> showGoalEditor(QWidget *context, toolkit::state::Container &container);

class AddGoalRow final : public QWidget {
    Q_OBJECT
public:
    explicit AddGoalRow(toolkit::state::Container &container, QWidget *parent = nullptr);

    [[nodiscard]] bool isHovered() const { return m_hovered; }
    // The click: the editor, then "/goals/<id>" pushed while the row is still there.
    void createGoal();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    toolkit::state::Container &m_container;
    bool m_hovered = false;
    qreal m_hover = 0; // 0 … 1, animated
    QVariantAnimation *m_animation = nullptr;
    toolkit::async::Lifetime m_lifetime;
};

} // namespace pickers
