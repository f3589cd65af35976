/*
 * Wraps a row in a highlight and makes the wrapper a drop target. The target's hover callback
 * drives the highlight directly, so no hover state is kept here.
 */
#include "app/components/dragdrop/ui/sidebar_drop_row.h"

#include "app/components/dragdrop/ui/drop_highlight.h"

#include <QVBoxLayout>

namespace dragdrop {

SidebarDropRow::SidebarDropRow(QWidget *row, Resolve resolve, ApplyDrop drop, QWidget *parent)
    : QWidget(parent), m_row(row)
{
    // Radius 8 with no padding or margin, so the row fills the highlight's box.
    m_highlight = new DropHighlight(row, DropHighlightStyle{8, 0, 0, {}, {}, {}});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_highlight);
    m_target = new DropTargetArea(this, std::move(resolve), std::move(drop),
                                  [this](bool hovering) { m_highlight->setActive(hovering); });
}

} // namespace dragdrop
