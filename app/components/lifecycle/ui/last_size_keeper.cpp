/*
 * Holds the screen tree at its last non-empty size while the widget itself is empty, and lets
 * descendants ask for that size through windowSizeOf.
 */
#include "app/components/lifecycle/ui/last_size_keeper.h"

#include <QResizeEvent>

namespace lifecycle {

LastSizeKeeper::LastSizeKeeper(QWidget *tree, QWidget *parent) : QWidget(parent), m_tree(tree)
{
    if (m_tree)
        m_tree->setParent(this);
}

QSize LastSizeKeeper::reportedSize() const
{
    if (size().isEmpty() && m_remembered)
        return *m_remembered;
    return size();
}

void LastSizeKeeper::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layOut();
}

void LastSizeKeeper::layOut()
{
    // Remembered before the layout below reads it: after 800x600, a resize to 800x0 leaves the
    // tree at 800x600.
    if (!size().isEmpty())
        m_remembered = size();
    if (m_tree)
        m_tree->setGeometry(QRect(QPoint(0, 0), reportedSize()));
}

QSize windowSizeOf(const QWidget *widget)
{
    if (!widget)
        return {};
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (const auto *keeper = dynamic_cast<const LastSizeKeeper *>(w))
            return keeper->reportedSize();
    }
    return widget->window()->size();
}

} // namespace lifecycle
