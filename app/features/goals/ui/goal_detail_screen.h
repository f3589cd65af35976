#pragma once
// The page of one goal: a bar with Back and the goal menu, the section column (cover, title,
// chips, parent, progress card and log, target date, tags, description, sub-goals, tasks, dates)
// beside the connections slot, and the completion bar. Every write goes through the goal
// mutations with the goal the page shows, so a goal the list lacks is edited all the same.

#include "app/components/controls/state/followed_text.h"
#include "app/features/goals/state/goal_page_rules.h"
#include "app/models/goal.h"
#include "toolkit/async/lifetime.h"
#include "toolkit/state/watch.h"

#include <QCoroTask>
#include <QWidget>

class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace controls {
class InlineRenameField;
}
namespace interaction {
class Pressable;
}
namespace structure {
class DetailPageLayout;
}

namespace goals {

class GoalPropertyChip;
class GoalTypeStatusChips;
class GoalCompletionBar;
class GoalCountBar;
class GoalCoverBanner;
class GoalDatesSection;
class GoalDescriptionField;
class GoalItemRows;
class GoalSubgoalsSection;
class GoalTasksSection;
class GoalProgressCard;
class GoalProgressLog;
class GoalTapRow;

class GoalDetailScreen final : public QWidget {
public:
    GoalDetailScreen(toolkit::state::Container &container, models::Goal goal, QWidget *parent = nullptr);
    ~GoalDetailScreen() override;

    // The newest record of the goal; fields not being edited follow it.
    void setGoal(const models::Goal &goal);
    [[nodiscard]] const models::Goal &goal() const { return m_goal; }

    // The steps of the page; each may be awaited.
    QCoro::Task<> saveTitle();
    QCoro::Task<> saveDescription();
    QCoro::Task<> changeType(QString type);
    QCoro::Task<> changeStatus(QString status);
    QCoro::Task<> reopen();
    QCoro::Task<> clearDate();
    QCoro::Task<> setDate();
    QCoro::Task<> editTarget();
    QCoro::Task<> editCover();
    QCoro::Task<> toggleArchive();
    QCoro::Task<> deleteGoal();
    QCoro::Task<> recordProgress();
    QCoro::Task<> addSubgoal();
    QCoro::Task<> openMenu();
    // Runs the menu's choice.
    QCoro::Task<> runMenuAction(QString id);
    // Back: saves a changed description first.
    void leave();

    [[nodiscard]] QList<GoalMenuItem> menuItems() const { return goalMenuItems(m_goal); }
    [[nodiscard]] controls::InlineRenameField *titleField() const { return m_title; }
    [[nodiscard]] GoalDescriptionField *descriptionField() const { return m_description; }
    [[nodiscard]] GoalCoverBanner *cover() const { return m_cover; }
    [[nodiscard]] GoalPropertyChip *statusChip() const;
    [[nodiscard]] GoalPropertyChip *typeChip() const;
    [[nodiscard]] GoalTapRow *parentRow() const { return m_parent; }
    [[nodiscard]] GoalProgressCard *progressCard() const { return m_progress; }
    [[nodiscard]] GoalProgressLog *progressLog() const { return m_log; }
    [[nodiscard]] GoalTapRow *targetDateRow() const { return m_targetDate; }
    [[nodiscard]] QWidget *tagsRow() const { return m_tags; }
    [[nodiscard]] GoalItemRows *subgoalRows() const;
    [[nodiscard]] GoalCountBar *subgoalSummary() const;
    [[nodiscard]] QWidget *tasksSection() const;
    [[nodiscard]] GoalDatesSection *dates() const { return m_dates; }
    [[nodiscard]] GoalCompletionBar *completionBar() const { return m_completion; }
    [[nodiscard]] interaction::Pressable *menuButton() const { return m_menu; }
    [[nodiscard]] structure::DetailPageLayout *body() const { return m_layout; }

protected:
    void hideEvent(QHideEvent *event) override;

private:
    void build();
    void fill();
    void fillParent();
    void fillSubgoals(const QList<models::Goal> &subgoals);
    void fillTasks();
    void fillLog();
    void fetchCover();
    // Ends the description's edit and sends it when it changed; not awaited, so it also serves
    // a page that is going.
    void flushDescription();
    // The description's update when its edit changed it; ends the edit.
    [[nodiscard]] std::optional<models::UpdateGoalRequest> descriptionSave();
    void close();
    void open(const QString &location);
    // One update of the goal, reported while the page is shown.
    QCoro::Task<> update(models::UpdateGoalRequest request);
    [[nodiscard]] QRectF anchorOf(const QWidget *widget) const;

    toolkit::state::Container &m_container;
    models::Goal m_goal;
    controls::FollowedText m_titleText;
    controls::FollowedText m_descriptionText;
    bool m_filling = false;
    QString m_coverShown;
    QScrollArea *m_scroll = nullptr;
    structure::DetailPageLayout *m_layout = nullptr;
    interaction::Pressable *m_menu = nullptr;
    GoalCoverBanner *m_cover = nullptr;
    controls::InlineRenameField *m_title = nullptr;
    GoalTypeStatusChips *m_chips = nullptr;
    GoalTapRow *m_parent = nullptr;
    GoalProgressCard *m_progress = nullptr;
    GoalProgressLog *m_log = nullptr;
    GoalTapRow *m_targetDate = nullptr;
    QWidget *m_tags = nullptr;
    GoalDescriptionField *m_description = nullptr;
    GoalSubgoalsSection *m_subgoals = nullptr;
    GoalTasksSection *m_tasks = nullptr;
    GoalDatesSection *m_dates = nullptr;
    GoalCompletionBar *m_completion = nullptr;
    toolkit::async::Lifetime m_coverFetch;
    toolkit::async::Lifetime m_lifetime;
    toolkit::state::Watch m_watch; // last
};

} // namespace goals
