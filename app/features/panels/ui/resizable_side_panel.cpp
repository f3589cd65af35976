/*
 * Joins the owner's content and a resize handle in one slot. A proposed width goes from the handle
 * through m_inputs.onWidthChanged to the owner and takes effect only when it returns by
 * setInputs(), whose sync() updates handle and slot together. Starting or ending a drag just flips
 * m_dragging and syncs, which tells the slot about it.
 */
#include "app/features/panels/ui/resizable_side_panel.h"

#include "app/features/panels/ui/panel_resize_handle.h"

#include <QHBoxLayout>

namespace panels {

ResizableSidePanel::ResizableSidePanel(Inputs inputs, Builder content, QWidget *parent)
    : QWidget(parent), m_inputs(std::move(inputs))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    auto edge = [this]() -> QWidget * {
        PanelResizeHandle::Inputs handle;
        handle.label = m_inputs.label;
        handle.width = m_inputs.width;
        // Looks up the callback at call time, so one replaced through setInputs() is used without
        // rebuilding the handle.
        handle.onWidthChanged = [this](double proposed) {
            if (m_inputs.onWidthChanged)
                m_inputs.onWidthChanged(proposed);
        };
        handle.onDragStart = [this] {
            m_dragging = true;
            sync();
        };
        handle.onDragEnd = [this] {
            m_dragging = false;
            sync();
        };
        m_handle = new PanelResizeHandle(std::move(handle));
        return m_handle;
    };
    m_slot = new frame::SidePanelSlot(std::move(content), std::move(edge),
                                      {m_inputs.width, m_inputs.visible, frame::PanelAlignment::leading,
                                       false, true},
                                      this);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_slot);
}

void ResizableSidePanel::setInputs(Inputs inputs)
{
    m_inputs = std::move(inputs);
    sync();
}

void ResizableSidePanel::sync()
{
    // The handle is null until the edge builder has run; it then takes label and width from
    // m_inputs itself.
    if (m_handle) {
        m_handle->setPanelWidth(m_inputs.width);
        m_handle->setAccessibleName(m_inputs.label);
    }
    m_slot->setInputs({m_inputs.width, m_inputs.visible, frame::PanelAlignment::leading, m_dragging, true});
}

QWidget *ResizableSidePanel::content() const
{
    return m_slot->panel();
}

int ResizableSidePanel::currentWidth() const
{
    return m_slot->currentWidth();
}

} // namespace panels
