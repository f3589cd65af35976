#pragma once
// The task in the detail side panel: nothing while its delete runs, a placeholder that shows
// after 150 ms while it loads, the compact failure with Retry, "This task is gone" with Close,
// and otherwise the task: its title row, description, save status, properties, parent, subtasks
// and details. Title and description edits save themselves; the panel's next content releases
// the editors after their last save.

#include "app/components/mention_text/state/mention_painting.h"
#include "app/features/panels/panels_module.h"
#include "app/features/task_detail/state/task_detail_editors.h"
#include "app/features/task_detail/ui/task_detail_actions.h"
#include "toolkit/state/watch.h"

#include <QPointer>

class QScrollArea;
class QVBoxLayout;

namespace editor {
class BlockEditorView;
class SaveStatusLabel;
}
namespace quick_add_ui {
class MentionTextField;
}
namespace interaction {
class Pressable;
}
namespace theme {
class TextLabel;
}
namespace task_elements {
class TaskDescriptionBox;
}

namespace task_detail {

class DetailCheckbox;
class PanelSubtasksBlock;
class PropertyRow;

enum class DetailShown { blank, loading, failed, gone, task };

class DetailPanelTask final : public panels::DetailContentView {
public:
    DetailPanelTask(toolkit::state::Container &container, QString taskId, QWidget *parent = nullptr);
    ~DetailPanelTask() override;

    // The panel is about to show something else: the editors' last save goes out first.
    void flushPendingEdits() override;

    [[nodiscard]] const QString &taskId() const { return m_taskId; }
    [[nodiscard]] DetailShown shown() const { return m_shown; }
    [[nodiscard]] TaskDetailEditors &editors() { return *m_editors; }
    [[nodiscard]] std::optional<Task> task() const { return m_task; }
    [[nodiscard]] quick_add_ui::MentionTextField *titleField() const { return m_title; }
    [[nodiscard]] editor::BlockEditorView *descriptionEditor() const { return m_description; }
    [[nodiscard]] editor::SaveStatusLabel *saveStatus() const { return m_status; }
    [[nodiscard]] DetailCheckbox *checkbox() const { return m_checkbox; }
    [[nodiscard]] interaction::Pressable *moreButton() const { return m_more; }
    [[nodiscard]] PanelSubtasksBlock *subtasks() const { return m_subtasks; }
    // "Location", "Schedule", "Deadline", "Priority", "Tags", "Goal", "Repeats".
    [[nodiscard]] PropertyRow *row(const QString &label) const;
    [[nodiscard]] theme::TextLabel *deadlineWarning() const { return m_deadlineWarning; }
    [[nodiscard]] interaction::Pressable *parentRow() const { return m_parent; }
    [[nodiscard]] QWidget *current() const { return m_current; }

    void toggleComplete();
    void openMoreMenu();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void onValue(const toolkit::state::AsyncValue<std::optional<Task>> &value);
    void decide();
    void setCurrent(QWidget *widget, DetailShown shown);
    void buildBody();
    void fillBody();
    void fillLocation();
    void fillTags();
    void fillGoal();
    void fillParent();
    void rebuildDescription();
    void refreshStatus();
    // A tap on a link of the title opens the linked item.
    void linkTitle(const QList<mention_text::MentionSpan> &spans);
    [[nodiscard]] DetailScreen screen();

    toolkit::state::Container &m_container;
    QString m_taskId;
    std::unique_ptr<TaskDetailEditors> m_editors;
    std::optional<Task> m_task;
    toolkit::state::AsyncValue<std::optional<Task>> m_value;
    bool m_pending = false;
    DetailShown m_shown = DetailShown::blank;
    QVBoxLayout *m_stack = nullptr;
    QWidget *m_current = nullptr;
    QScrollArea *m_body = nullptr;
    QVBoxLayout *m_column = nullptr;
    DetailCheckbox *m_checkbox = nullptr;
    quick_add_ui::MentionTextField *m_title = nullptr;
    interaction::Pressable *m_more = nullptr;
    QWidget *m_descriptionSlot = nullptr;
    task_elements::TaskDescriptionBox *m_descriptionBox = nullptr;
    editor::BlockEditorView *m_description = nullptr;
    editor::SaveStatusLabel *m_status = nullptr;
    QHash<QString, PropertyRow *> m_rows;
    theme::TextLabel *m_deadlineWarning = nullptr;
    interaction::Pressable *m_parent = nullptr;
    theme::TextLabel *m_parentLabel = nullptr;
    PanelSubtasksBlock *m_subtasks = nullptr;
    theme::TextLabel *m_created = nullptr;
    theme::TextLabel *m_completed = nullptr;
    bool m_settingTitle = false;
    toolkit::state::Watch m_watch; // last
};

// What the detail panel shows for a task.
void registerDetailPanelTask();

} // namespace task_detail
