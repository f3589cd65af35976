#pragma once
// The one task body the side panel and the page both host: what shows before the task does
// (nothing while its delete runs, loading, the failure, "This task is gone"), then the task with
// its checkbox, title field, description, save status and parent row; the editors behind them and
// the units that refill it. The frame around it lays these out and fills its own property rows or
// tiles.

#include "app/components/mention_text/state/mention_painting.h"
#include "app/components/theme/state/text_style.h"
#include "app/features/quick_add/quick_add_module.h"
#include "app/features/task_detail/state/task_detail_editors.h"
#include "app/features/task_detail/ui/task_detail_actions.h"
#include "toolkit/state/watch.h"

#include <QMargins>
#include <QPointer>

#include <exception>
#include <functional>
#include <memory>

class QVBoxLayout;

namespace editor {
class BlockEditorView;
class SaveStatusLabel;
}
namespace interaction {
class Pressable;
}
namespace quick_add_ui {
class MentionTextField;
}
namespace task_elements {
class TaskDescriptionBox;
}
namespace theme {
class TextLabel;
}

namespace task_detail {

class DetailCheckbox;

enum class DetailShown { blank, loading, failed, gone, task };

// The frame's half of the body.
class TaskDetailFrame {
public:
    virtual ~TaskDetailFrame() = default;

    // The views of the states before the task shows, each made anew.
    [[nodiscard]] virtual QWidget *goneView() = 0;
    [[nodiscard]] virtual QWidget *failedView(std::exception_ptr error, std::function<void()> retry) = 0;
    [[nodiscard]] virtual QWidget *loadingView() = 0;
    // Made once, at the first task: the frame's layout round the body's parts.
    [[nodiscard]] virtual QWidget *taskView() = 0;
    // The frame's rows or tiles for the task the body holds.
    virtual void fill(const Task &task) = 0;
    virtual void fillLocation(const Task &task) = 0;
    virtual void fillTags(const Task &task) = 0;
    virtual void fillGoal(const Task &task) = 0;
    // The task view shows again (each record).
    virtual void taskShown() {}
    [[nodiscard]] virtual interaction::Pressable *moreButton() const = 0;
};

class TaskDetailBody final {
public:
    struct Looks {
        theme::TextStyle titleStyle;
        // The title's triggers while the task is open ("@" is always on).
        mention_text::TriggerSwitches titleTriggers;
        int descriptionIndent = 0;
        // The parent row's margins and its text size.
        QMargins parentMargins;
        int parentTextSize = 12;
    };

    // `host` is the frame's widget; `stack` the layout the current view fills.
    TaskDetailBody(toolkit::state::Container &container, QString taskId, DetailForm form, Looks looks,
                   QWidget &host, QVBoxLayout &stack, TaskDetailFrame &frame);
    ~TaskDetailBody();
    TaskDetailBody(const TaskDetailBody &) = delete;
    TaskDetailBody &operator=(const TaskDetailBody &) = delete;

    // Starts watching: the first view is decided at once.
    void start();

    // Made once by the frame's taskView.
    [[nodiscard]] DetailCheckbox *makeCheckbox();
    [[nodiscard]] quick_add_ui::MentionTextField *makeTitleField();
    [[nodiscard]] QWidget *makeDescriptionSlot();
    [[nodiscard]] editor::SaveStatusLabel *makeSaveStatus();
    [[nodiscard]] interaction::Pressable *makeParentRow();

    // The title of the task's goal in the frame's goal list: the panel's holds the active goals,
    // the page's all goals (a goal no longer active reads by its title there). None for a task
    // without a goal or one the list lacks.
    [[nodiscard]] std::optional<QString> goalTitle(const Task &task) const;

    [[nodiscard]] DetailScreen screen();
    // Shows again what the units give (after the editors were discarded for a restored version).
    void decide();

    [[nodiscard]] const QString &taskId() const { return m_taskId; }
    [[nodiscard]] DetailShown shown() const { return m_shown; }
    [[nodiscard]] TaskDetailEditors &editors() { return *m_editors; }
    [[nodiscard]] const std::optional<Task> &task() const { return m_task; }
    [[nodiscard]] QWidget *current() const { return m_current; }
    [[nodiscard]] DetailCheckbox *checkbox() const { return m_checkbox; }
    [[nodiscard]] quick_add_ui::MentionTextField *titleField() const { return m_title; }
    [[nodiscard]] editor::BlockEditorView *descriptionEditor() const { return m_description; }
    [[nodiscard]] editor::SaveStatusLabel *saveStatus() const { return m_status; }
    [[nodiscard]] interaction::Pressable *parentRow() const { return m_parent; }

private:
    void onValue(const toolkit::state::AsyncValue<std::optional<Task>> &value);
    void setCurrent(QWidget *widget, DetailShown shown);
    void fill();
    // The checkbox, the title's strike, colour and editability, the description's completed look.
    void showCompletion(const Task &task);
    void fillParent();
    void rebuildDescription();
    void refreshStatus();
    // A tap on a link of the title opens the linked item.
    void linkTitle(const QList<mention_text::MentionSpan> &spans);
    // Runs `fill` of the frame once the task view is there.
    void whenShowing(const std::function<void(const Task &)> &fill);

    toolkit::state::Container &m_container;
    QString m_taskId;
    DetailForm m_form;
    Looks m_looks;
    QWidget &m_host;
    QVBoxLayout &m_stack;
    TaskDetailFrame &m_frame;
    std::unique_ptr<TaskDetailEditors> m_editors;
    std::optional<Task> m_task;
    toolkit::state::AsyncValue<std::optional<Task>> m_value;
    bool m_pending = false;
    DetailShown m_shown = DetailShown::blank;
    QWidget *m_current = nullptr;
    QWidget *m_view = nullptr;
    DetailCheckbox *m_checkbox = nullptr;
    quick_add_ui::MentionTextField *m_title = nullptr;
    bool m_settingTitle = false;
    QWidget *m_descriptionSlot = nullptr;
    task_elements::TaskDescriptionBox *m_descriptionBox = nullptr;
    editor::BlockEditorView *m_description = nullptr;
    editor::SaveStatusLabel *m_status = nullptr;
    interaction::Pressable *m_parent = nullptr;
    theme::TextLabel *m_parentLabel = nullptr;
    toolkit::state::Watch m_watch; // last
};

} // namespace task_detail
