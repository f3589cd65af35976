#include "app/components/structure/ui/centred_page.h"

#include <QHBoxLayout>
#include <QWidget>

namespace structure {

// The room beside the content is empty space, not an alignment: an aligned widget gets no more
// than its size hint.
QWidget *centredPage(QWidget *content)
{
    auto *frame = new QWidget;
    auto *row = new QHBoxLayout(frame);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addStretch(0);
    row->addWidget(content, 1);
    row->addStretch(0);
    content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return frame;
}

} // namespace structure
