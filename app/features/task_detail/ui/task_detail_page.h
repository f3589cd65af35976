#pragma once
// The page of one task at "/tasks/:id": a bar with Back, the favourite and "More options"; the
// main column (title, description, save status, the subtasks or the parent, the attachments) and the column of
// property tiles (place, schedule, deadline, priority, tags, goal, the repeat rule's box, when it
// was made and done), side by side when the page is 600 px wide or more and one above the other
// below; the sections come in one after the other over 280 ms when the task first shows.

#include "app/features/task_detail/state/task_detail_editors.h"
#include "app/features/task_detail/ui/task_detail_actions.h"
#include "app/components/mention_text/state/mention_painting.h"
#include "toolkit/state/watch.h"

#include <QHash>
#include <QPointer>

class QBoxLayout;
class QScrollArea;
class QVariantAnimation;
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
namespace attachments {
class AttachmentsSection;
}

namespace task_detail {

class DetailCheckbox;
class PropertyTile;
class SubtaskSection;
enum class DetailShown;

class TaskDetailPage final : public QWidget {
public:
    TaskDetailPage(toolkit::state::Container &container, QString taskId, QWidget *parent = nullptr);
    ~TaskDetailPage() override;

    [[nodiscard]] DetailShown shown() const { return m_shown; }
    [[nodiscard]] TaskDetailEditors &editors() { return *m_editors; }
    [[nodiscard]] std::optional<Task> task() const { return m_task; }
    [[nodiscard]] bool isCompactLayout() const { return m_compact; }
    [[nodiscard]] QWidget *mainColumn() const { return m_main; }
    [[nodiscard]] QWidget *propertyColumn() const { return m_properties; }
    // "Location", "Schedule", "Deadline", "Priority", "Tags", "Goal".
    [[nodiscard]] PropertyTile *tile(const QString &label) const;
    [[nodiscard]] QWidget *recurrenceBox() const { return m_recurrence; }
    [[nodiscard]] quick_add_ui::MentionTextField *titleField() const { return m_title; }
    [[nodiscard]] DetailCheckbox *checkbox() const { return m_checkbox; }
    [[nodiscard]] SubtaskSection *subtasks() const { return m_subtasks; }
    [[nodiscard]] attachments::AttachmentsSection *attachmentsSection() const { return m_attachments; }
    [[nodiscard]] interaction::Pressable *moreButton() const { return m_more; }
    // 0 … 1 of the 280 ms entrance; how often it started.
    [[nodiscard]] double entranceProgress() const { return m_entranceValue; }
    [[nodiscard]] int entranceStarts() const { return m_entranceStarts; }
    // The opacity and the downward shift of an entrance step (0, 1 or 2) now.
    [[nodiscard]] std::pair<double, double> entranceStep(int step) const;
    [[nodiscard]] theme::TextLabel *line(const QString &name) const;

    void deleteTask();
    void openMoreMenu();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void onValue(const toolkit::state::AsyncValue<std::optional<Task>> &value);
    void decide();
    void setCurrent(QWidget *widget, DetailShown shown);
    QWidget *barWith(bool full);
    void buildBody();
    [[nodiscard]] bool compactWidth() const;
    void placeColumns();
    void fillBody();
    void fillLocation();
    void fillTags();
    void fillGoal();
    void rebuildDescription();
    void refreshStatus();
    // A tap on a link of the title opens the linked item.
    void linkTitle(const QList<mention_text::MentionSpan> &spans);
    void applyEntrance();
    void leave();
    [[nodiscard]] DetailScreen screen();

    toolkit::state::Container &m_container;
    QString m_taskId;
    std::unique_ptr<TaskDetailEditors> m_editors;
    std::optional<Task> m_task;
    toolkit::state::AsyncValue<std::optional<Task>> m_value;
    bool m_pending = false;
    DetailShown m_shown;
    QVBoxLayout *m_stack = nullptr;
    QWidget *m_current = nullptr;
    QWidget *m_page = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_content = nullptr;
    QBoxLayout *m_columns = nullptr;
    QWidget *m_main = nullptr;
    QWidget *m_divider = nullptr;
    QWidget *m_properties = nullptr;
    QWidget *m_footer = nullptr;
    QVBoxLayout *m_mainLayout = nullptr;
    DetailCheckbox *m_checkbox = nullptr;
    quick_add_ui::MentionTextField *m_title = nullptr;
    interaction::Pressable *m_more = nullptr;
    QWidget *m_descriptionSlot = nullptr;
    task_elements::TaskDescriptionBox *m_descriptionBox = nullptr;
    editor::BlockEditorView *m_description = nullptr;
    editor::SaveStatusLabel *m_status = nullptr;
    SubtaskSection *m_subtasks = nullptr;
    interaction::Pressable *m_parent = nullptr;
    theme::TextLabel *m_parentLabel = nullptr;
    QVBoxLayout *m_attachmentsSlot = nullptr;
    // Changes are allowed only while the task is open: a section made for the other state is
    // replaced.
    attachments::AttachmentsSection *m_attachments = nullptr;
    bool m_attachmentsEditable = false;
    QHash<QString, PropertyTile *> m_tiles;
    QHash<QString, theme::TextLabel *> m_lines;
    QWidget *m_recurrence = nullptr;
    bool m_compact = false;
    bool m_settingTitle = false;
    QVariantAnimation *m_entrance = nullptr;
    double m_entranceValue = 0;
    int m_entranceStarts = 0;
    bool m_entranceStarted = false;
    toolkit::state::Watch m_watch; // last
};

// "/tasks/:id".
void registerTaskDetailRoute();

} // namespace task_detail
