#pragma once
// The 24 px strip at the right edge of the content area that brings back a hidden detail panel:
// it slides in while the panel is hidden and out once it shows, and drops its button once it
// has slid away.

#include "app/components/frame/ui/side_panel_slot.h"

#include <QWidget>

#include <chrono>
#include <functional>

namespace interaction {
class Pressable;
}

namespace panels {

inline constexpr int kShowPanelStripWidth = 24;
inline constexpr char32_t kShowPanelGlyph = 0xF0347;
inline constexpr std::chrono::milliseconds kShowPanelTooltipDelay{300};

class ShowPanelStrip final : public QWidget {
public:
    struct Inputs {
        bool visible = false;
        std::function<void()> onShow;
    };

    explicit ShowPanelStrip(Inputs inputs, QWidget *parent = nullptr);

    void setInputs(Inputs inputs);
    [[nodiscard]] frame::SidePanelSlot *slot() const { return m_slot; }
    // The button inside; null once the strip has slid away.
    [[nodiscard]] interaction::Pressable *button() const;

private:
    Inputs m_inputs;
    frame::SidePanelSlot *m_slot;
};

} // namespace panels
