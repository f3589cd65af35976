/*
 * Keeps a process-wide list of live receivers: construction appends to it, destruction removes
 * from it, and all() gives read access. Destruction also tells the drag layer, so that it drops
 * its pointer to the receiver.
 */
#include "app/components/dragdrop/ui/drop_receiver.h"

#include "app/components/dragdrop/ui/drag_layer.h"

#include <QApplication>

namespace dragdrop {
namespace {

// Being a local static, the list is built on first use, whatever the order in which other static
// objects are set up.
QList<DropReceiver *> &registry()
{
    static QList<DropReceiver *> receivers;
    return receivers;
}

} // namespace

DropReceiver::DropReceiver(QWidget *area) : m_area(area)
{
    registry().push_back(this);
}

DropReceiver::~DropReceiver()
{
    registry().removeOne(this);
    // A layer still hovering this receiver must not call it again.
    if (QWidget *area = m_area.data()) {
        // The derived part is already destroyed at this point, so hoverChanged can no longer be
        // called on this object.
        if (QWidget *window = area->window())
            if (auto *layer = window->findChild<DragLayer *>(QString(), Qt::FindDirectChildrenOnly))
                layer->receiverGone(this);
    } else {
        // With the area gone there is no window to ask for, so the direct children of every
        // top-level widget are searched.
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *layer = top->findChild<DragLayer *>(QString(), Qt::FindDirectChildrenOnly))
                layer->receiverGone(this);
    }
}

const QList<DropReceiver *> &DropReceiver::all()
{
    return registry();
}

} // namespace dragdrop
