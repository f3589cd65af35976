/*
 * Wraps a child widget and settles in the constructor whether it can be tapped: with a task it
 * gets a hover fill and a tap that starts the repeat editor, without one just a margin. The item
 * keeps its own copy of the task, so the editor starts from the values given at construction. The
 * container is held by reference and must outlive the item.
 */
#include "app/features/tasks/ui/clickable_property_item.h"

#include "app/components/interaction/state/haptics.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/features/tasks/ui/task_schedule_picker.h"
#include "toolkit/async/detached.h"

#include <QLayout>
#include <QPainter>

namespace tasks {

ClickablePropertyItem::ClickablePropertyItem(QWidget *child, toolkit::state::Container &container,
                                             std::optional<models::Task> task, QWidget *parent)
    : Pressable(child, parent), m_container(container), m_task(std::move(task))
{
    setObjectName(QStringLiteral("clickablePropertyItem"));
    setMinimumTarget(0);
    setCornerRadius(4);
    if (!m_task) {
        // Only the child and the room after it: no tap target.
        setFocusPolicy(Qt::NoFocus);
        layout()->setContentsMargins(0, 0, 8, 0);
        return;
    }
    // The lambda is called on the spot, so the fill is the text colour at 6 % opacity as it was at
    // construction.
    setHoverColor([this] {
        QColor fill = theme::appColorsOf(this).text;
        fill.setAlphaF(0.06);
        return fill;
    }());
    setOnTap([this] {
        interaction::haptics::selectionClick();
        // Runs detached because a tap handler cannot wait for the editor. The dereference holds
        // since the handler is set only when there is a task.
        toolkit::async::runDetached(editTaskRecurrence(this, schedule::anchorOf(this), m_container, *m_task),
                                    QStringLiteral("[ClickablePropertyItem]"));
    });
}

void ClickablePropertyItem::paintEvent(QPaintEvent *)
{
    if (!m_task)
        return;
    QPainter p(this);
    paintBackground(p);
}

} // namespace tasks
