/*
 * Switches one box layout between two arrangements of the same widgets. The constructor takes the
 * widgets over and places them once; after that each resize calls place(), which rebuilds the
 * layout only when the width crosses the point where both columns fit.
 */
#include "app/components/structure/ui/detail_page_layout.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QResizeEvent>

namespace structure {

DetailPageLayout::DetailPageLayout(DetailPageLayoutInputs inputs, QWidget *parent)
    : QWidget(parent), m_inputs(inputs)
{
    setObjectName(QStringLiteral("detailPageLayout"));
    m_layout = new QBoxLayout(QBoxLayout::TopToBottom, this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(m_inputs.spacing);
    if (m_inputs.main) {
        m_inputs.main->setParent(this);
        m_inputs.main->setMaximumWidth(m_inputs.width);
        m_inputs.main->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    }
    if (m_inputs.secondary) {
        m_inputs.secondary->setParent(this);
        m_inputs.secondary->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    }
    place();
}

void DetailPageLayout::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

void DetailPageLayout::place()
{
    // With the default inputs the limit is 720 + 24 + 280 = 1024: the panel stands beside the
    // column from 1024 px and below it at 1023.
    const bool side = m_inputs.secondary
                      && width() >= m_inputs.width + m_inputs.spacing + m_inputs.secondaryMinWidth;
    // m_sideBySide starts out false, which also means stacked, so m_placed is needed to let the
    // first call through.
    if (m_placed && side == m_sideBySide)
        return;
    m_placed = true;
    m_sideBySide = side;
    // Deleting the items, including the nested rows of the stacked form, leaves the widgets alive
    // as children of this page.
    while (m_layout->count() > 0)
        delete m_layout->takeAt(0);
    if (side) {
        m_layout->setDirection(QBoxLayout::LeftToRight);
        m_layout->addWidget(m_inputs.main, 0, Qt::AlignTop);
        m_layout->addWidget(m_inputs.secondary, 1, Qt::AlignTop);
        m_inputs.secondary->setMinimumWidth(m_inputs.secondaryMinWidth);
        return;
    }
    // Stacked: the column centred by stretches on both sides (an alignment would hold it at
    // its size hint instead of its maximum width).
    m_layout->setDirection(QBoxLayout::TopToBottom);
    for (QWidget *part : {m_inputs.main, m_inputs.secondary}) {
        if (!part)
            continue;
        // Lifts the minimum set for standing side by side, which would keep a narrow page from
        // shrinking the panel.
        part->setMinimumWidth(0);
        part->setMaximumWidth(m_inputs.width);
        auto *row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->addStretch(1);
        // The large factor gives the part nearly all the width until it reaches its maximum; the
        // stretches share the rest. In 900 px, a 720 px column has 90 px on each side.
        row->addWidget(part, 1000);
        row->addStretch(1);
        m_layout->addLayout(row);
    }
    m_layout->addStretch(1);
}

} // namespace structure
