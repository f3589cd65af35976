#pragma once
// The page of one task at "/tasks/:id": a bar with Back, the favourite and "More options"; the
// main column (title, description, save status, the subtasks or the parent, the attachments) and the column of
// property tiles (place, schedule, deadline, priority, tags, goal, the repeat rule's box, when it
// was made and done), side by side when the page is 600 px wide or more and one above the other
// below; the sections come in one after the other over 280 ms when the task first shows.

#include "app/features/task_detail/ui/task_detail_body.h"

#include <QHash>

class QBoxLayout;
class QScrollArea;
class QVariantAnimation;
class QVBoxLayout;

namespace attachments {
class AttachmentsSection;
}

namespace task_detail {

class PropertyTile;
class SubtaskSection;

class TaskDetailPage final : public QWidget, private TaskDetailFrame {
public:
    TaskDetailPage(toolkit::state::Container &container, QString taskId, QWidget *parent = nullptr);
    ~TaskDetailPage() override;

    [[nodiscard]] DetailShown shown() const { return m_body->shown(); }
    [[nodiscard]] TaskDetailEditors &editors() { return m_body->editors(); }
    [[nodiscard]] std::optional<Task> task() const { return m_body->task(); }
    [[nodiscard]] bool isCompactLayout() const { return m_compact; }
    [[nodiscard]] QWidget *mainColumn() const { return m_main; }
    [[nodiscard]] QWidget *propertyColumn() const { return m_properties; }
    // "Location", "Schedule", "Deadline", "Priority", "Tags", "Goal".
    [[nodiscard]] PropertyTile *tile(const QString &label) const;
    [[nodiscard]] QWidget *recurrenceBox() const { return m_recurrence; }
    [[nodiscard]] quick_add_ui::MentionTextField *titleField() const { return m_body->titleField(); }
    [[nodiscard]] DetailCheckbox *checkbox() const { return m_body->checkbox(); }
    [[nodiscard]] SubtaskSection *subtasks() const { return m_subtasks; }
    [[nodiscard]] attachments::AttachmentsSection *attachmentsSection() const { return m_attachments; }
    [[nodiscard]] interaction::Pressable *moreButton() const override { return m_more; }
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
    QWidget *goneView() override;
    QWidget *failedView(std::exception_ptr error, std::function<void()> retry) override;
    QWidget *loadingView() override;
    QWidget *taskView() override;
    void taskShown() override;
    void fill(const Task &task) override;
    void fillLocation(const Task &task) override;
    void fillTags(const Task &task) override;
    void fillGoal(const Task &task) override;
    QWidget *barWith(bool full);
    [[nodiscard]] bool compactWidth() const;
    void placeColumns();
    void applyEntrance();
    void leave();

    toolkit::state::Container &m_container;
    QWidget *m_page = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_content = nullptr;
    QBoxLayout *m_columns = nullptr;
    QWidget *m_main = nullptr;
    QWidget *m_divider = nullptr;
    QWidget *m_properties = nullptr;
    QVBoxLayout *m_mainLayout = nullptr;
    interaction::Pressable *m_more = nullptr;
    SubtaskSection *m_subtasks = nullptr;
    QVBoxLayout *m_attachmentsSlot = nullptr;
    // Changes are allowed only while the task is open: a section made for the other state is
    // replaced.
    attachments::AttachmentsSection *m_attachments = nullptr;
    bool m_attachmentsEditable = false;
    QHash<QString, PropertyTile *> m_tiles;
    QHash<QString, theme::TextLabel *> m_lines;
    QWidget *m_recurrence = nullptr;
    bool m_compact = false;
    QVariantAnimation *m_entrance = nullptr;
    double m_entranceValue = 0;
    int m_entranceStarts = 0;
    bool m_entranceStarted = false;
    std::unique_ptr<TaskDetailBody> m_body; // last: its watches reach the widgets above
};

// "/tasks/:id".
void registerTaskDetailRoute();

} // namespace task_detail
