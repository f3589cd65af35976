#pragma once
// The box that gives a task's description editor its height: measured from the editor's text
// blocks on every change, given a new height only when the measure differs, and read-only for a
// completed task.

#include "app/components/task_elements/state/description_box_height.h"

#include <QWidget>

#include <functional>

namespace task_elements {

struct DescriptionEditorHooks {
    // The text of each block of the editor's document, empty for a block without text.
    std::function<QStringList()> blocks;
    std::function<void(bool readOnly)> setReadOnly;
};

class TaskDescriptionBox final : public QWidget {
public:
    // Takes the editor into the box.
    TaskDescriptionBox(QWidget *editor, DescriptionEditorHooks hooks, std::function<void()> onChange,
                       QWidget *parent = nullptr);

    // A task with a completion time cannot be edited.
    void setCompleted(bool completed);
    // The editor's content changed: tells the caller, measures again.
    void contentChanged();
    [[nodiscard]] int boxHeight() const { return m_height; }
    // How often the height was worked out again (a new measure or width).
    [[nodiscard]] int rebuilds() const { return m_rebuilds; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();

    DescriptionEditorHooks m_hooks;
    std::function<void()> m_onChange;
    DescriptionMeasure m_measure;
    int m_height = 96;
    int m_rebuilds = 0;
    int m_lastWidth = -1;
};

} // namespace task_elements
