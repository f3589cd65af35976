#pragma once
// The task in the detail side panel: nothing while its delete runs, a placeholder that shows
// after 150 ms while it loads, the compact failure with Retry, "This task is gone" with Close,
// and otherwise the task: its title row, description, save status, properties, parent, subtasks
// and details. Title and description edits save themselves; the panel's next content releases
// the editors after their last save.

#include "app/features/panels/panels_module.h"
#include "app/features/task_detail/ui/task_detail_body.h"

#include <QHash>

class QScrollArea;
class QVBoxLayout;

namespace task_detail {

class PanelSubtasksBlock;
class PropertyRow;

class DetailPanelTask final : public panels::DetailContentView, private TaskDetailFrame {
public:
    DetailPanelTask(toolkit::state::Container &container, QString taskId, QWidget *parent = nullptr);
    ~DetailPanelTask() override;

    // The panel is about to show something else: the editors' last save goes out first.
    void flushPendingEdits() override;

    [[nodiscard]] const QString &taskId() const { return m_body->taskId(); }
    [[nodiscard]] DetailShown shown() const { return m_body->shown(); }
    [[nodiscard]] TaskDetailEditors &editors() { return m_body->editors(); }
    [[nodiscard]] std::optional<Task> task() const { return m_body->task(); }
    [[nodiscard]] quick_add_ui::MentionTextField *titleField() const { return m_body->titleField(); }
    [[nodiscard]] editor::BlockEditorView *descriptionEditor() const { return m_body->descriptionEditor(); }
    [[nodiscard]] editor::SaveStatusLabel *saveStatus() const { return m_body->saveStatus(); }
    [[nodiscard]] DetailCheckbox *checkbox() const { return m_body->checkbox(); }
    [[nodiscard]] interaction::Pressable *moreButton() const override { return m_more; }
    [[nodiscard]] PanelSubtasksBlock *subtasks() const { return m_subtasks; }
    // "Location", "Schedule", "Deadline", "Priority", "Tags", "Goal", "Repeats".
    [[nodiscard]] PropertyRow *row(const QString &label) const;
    [[nodiscard]] theme::TextLabel *deadlineWarning() const { return m_deadlineWarning; }
    [[nodiscard]] interaction::Pressable *parentRow() const { return m_body->parentRow(); }
    [[nodiscard]] QWidget *current() const { return m_body->current(); }

    void toggleComplete();
    void openMoreMenu();

private:
    QWidget *goneView() override;
    QWidget *failedView(std::exception_ptr error, std::function<void()> retry) override;
    QWidget *loadingView() override;
    QWidget *taskView() override;
    void fill(const Task &task) override;
    void fillLocation(const Task &task) override;
    void fillTags(const Task &task) override;
    void fillGoal(const Task &task) override;

    toolkit::state::Container &m_container;
    QScrollArea *m_scroll = nullptr;
    QVBoxLayout *m_column = nullptr;
    interaction::Pressable *m_more = nullptr;
    QHash<QString, PropertyRow *> m_rows;
    theme::TextLabel *m_deadlineWarning = nullptr;
    PanelSubtasksBlock *m_subtasks = nullptr;
    theme::TextLabel *m_created = nullptr;
    theme::TextLabel *m_completed = nullptr;
    std::unique_ptr<TaskDetailBody> m_body; // last: its watches reach the widgets above
};

// What the detail panel shows for a task.
void registerDetailPanelTask();

} // namespace task_detail
