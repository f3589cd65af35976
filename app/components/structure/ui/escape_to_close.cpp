#include "app/components/structure/ui/escape_to_close.h"

#include <QKeyEvent>
#include <QVBoxLayout>

namespace structure {

EscapeToClose::EscapeToClose(std::function<void()> onClose, QWidget *child, QWidget *parent)
    : QWidget(parent), m_onClose(std::move(onClose)), m_child(child)
{
    // A click on a part of the child that takes no focus itself still brings the focus here.
    setFocusPolicy(Qt::ClickFocus);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (child)
        layout->addWidget(child);
}

void EscapeToClose::keyPressEvent(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Escape || !m_onClose) {
        event->ignore();
        return;
    }
    event->accept();
    if (event->isAutoRepeat())
        return;
    // The action may delete this wrapper.
    auto onClose = m_onClose;
    onClose();
}

} // namespace structure
