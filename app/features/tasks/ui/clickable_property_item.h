#pragma once
// A property of the task detail panel that opens the task's repeat editor when tapped; without
// a task it is the child with 8 px after it and no tap.

#include "app/components/interaction/ui/pressable.h"
#include "app/models/task.h"

#include <optional>

class QVariantAnimation;

namespace toolkit::state {
class Container;
}

namespace tasks {

class ClickablePropertyItem final : public interaction::Pressable {
public:
    ClickablePropertyItem(QWidget *child, toolkit::state::Container &container, std::optional<models::Task> task,
                          QWidget *parent = nullptr);

    [[nodiscard]] bool isClickable() const { return m_task.has_value(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    toolkit::state::Container &m_container;
    std::optional<models::Task> m_task;
};

} // namespace tasks
