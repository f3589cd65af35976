#pragma once
// A task's priority as a coloured dot (8 px) or flag (14 px) with the tooltip "Priority: High";
// nothing without a priority.

#include "app/models/enums/task_priority.h"

#include <QWidget>

namespace quick_add_ui {

// "None", "Low", "Medium", "High".
[[nodiscard]] QString priorityLabel(models::TaskPriority priority);

class PriorityMark final : public QWidget {
    Q_OBJECT
public:
    enum class Shape { dot, flag };
    PriorityMark(Shape shape, models::TaskPriority priority, QWidget *parent = nullptr);

    void setPriority(models::TaskPriority priority);
    [[nodiscard]] models::TaskPriority priority() const { return m_priority; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Shape m_shape;
    models::TaskPriority m_priority;
};

} // namespace quick_add_ui
