/*
 * Holds an editor and fixes its own height from the text the hooks report. Changed content and a
 * changed width both end in the same rebuild, which reads the blocks afresh and sets the height.
 */
#include "app/components/task_elements/ui/task_description_box.h"

#include <QVBoxLayout>

namespace task_elements {

TaskDescriptionBox::TaskDescriptionBox(QWidget *editor, DescriptionEditorHooks hooks, std::function<void()> onChange,
                                       QWidget *parent)
    : QWidget(parent), m_hooks(std::move(hooks)), m_onChange(std::move(onChange))
{
    setObjectName(QStringLiteral("taskDescriptionBox"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (editor)
        layout->addWidget(editor);
    // Stored before the first rebuild, so a later change report with the same measure does no
    // work. Without a hook the text counts as having no blocks.
    m_measure = measureDescription(m_hooks.blocks ? m_hooks.blocks() : QStringList());
    rebuild();
}

void TaskDescriptionBox::setCompleted(bool completed)
{
    if (m_hooks.setReadOnly)
        m_hooks.setReadOnly(completed);
}

void TaskDescriptionBox::contentChanged()
{
    // The caller hears of each change, even one that leaves the measure as it was.
    if (m_onChange)
        m_onChange();
    const DescriptionMeasure next = measureDescription(m_hooks.blocks ? m_hooks.blocks() : QStringList());
    if (next == m_measure)
        return;
    m_measure = next;
    rebuild();
}

void TaskDescriptionBox::resizeEvent(QResizeEvent *)
{
    // The rebuild sets the height, which can itself cause a resize; comparing widths alone keeps
    // that from looping.
    if (width() != m_lastWidth)
        rebuild();
}

void TaskDescriptionBox::rebuild()
{
    ++m_rebuilds;
    m_lastWidth = width();
    QList<qsizetype> lengths;
    for (const QString &block : m_hooks.blocks ? m_hooks.blocks() : QStringList())
        lengths << block.size();
    const QWidget *top = window();
    const double windowHeight = top && top != this ? top->height() : 700;
    m_height = descriptionBoxHeight(lengths, width() > 0 ? width() : 400, windowHeight);
    setFixedHeight(m_height);
}

} // namespace task_elements
