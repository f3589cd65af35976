#pragma once
// A panel at the right end of its row, exactly as wide as its owner says: it slides open and
// closed over 200 ms, and its left edge (a PanelResizeHandle) proposes other widths. While a
// drag runs the panel follows every width at once; keyboard steps, new layouts, opening and
// closing animate. Closed, the content stays built at its full width (with its state), cut off
// by the slot, and takes no focus or pointer input.

#include "app/components/frame/ui/side_panel_slot.h"
#include "app/features/panels/ui/panel_resize_handle.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace panels {

class ResizableSidePanel final : public QWidget {
public:
    struct Inputs {
        double width = 0;
        bool visible = false;
        QString label;
        // Absent: the handle changes nothing.
        std::function<void(double proposed)> onWidthChanged;
    };
    using Builder = frame::SidePanelSlot::Builder;

    ResizableSidePanel(Inputs inputs, Builder content, QWidget *parent = nullptr);

    void setInputs(Inputs inputs);
    [[nodiscard]] const Inputs &inputs() const { return m_inputs; }
    [[nodiscard]] bool isDragging() const { return m_dragging; }

    [[nodiscard]] frame::SidePanelSlot *slot() const { return m_slot; }
    [[nodiscard]] PanelResizeHandle *handle() const { return m_handle; }
    // The content view; null until the panel first had room.
    [[nodiscard]] QWidget *content() const;
    [[nodiscard]] int currentWidth() const;

private:
    void sync();

    Inputs m_inputs;
    bool m_dragging = false;
    frame::SidePanelSlot *m_slot = nullptr;
    QPointer<PanelResizeHandle> m_handle;
};

} // namespace panels
