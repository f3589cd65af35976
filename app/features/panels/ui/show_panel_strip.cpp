/*
 * Puts a single button into a slot of constant width, so that only visibility and the click
 * callback come from the owner. A click calls onShow and changes nothing here; the strip stays as
 * it is until the owner answers through setInputs().
 */
#include "app/features/panels/ui/show_panel_strip.h"

#include "app/components/feedback/ui/glyph_view.h"
#include "app/components/interaction/ui/pressable.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/features/panels/state/detail_panel_content.h"

#include <QHBoxLayout>

namespace panels {

ShowPanelStrip::ShowPanelStrip(Inputs inputs, QWidget *parent) : QWidget(parent), m_inputs(std::move(inputs))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    auto build = [this]() -> QWidget * {
        auto *glyph = new feedback::GlyphView(kShowPanelGlyph, 18, [](const QWidget *w) {
            return theme::appColorsOf(w).textMuted;
        });
        auto *button = new interaction::Pressable(glyph);
        button->setObjectName(QStringLiteral("showPanelStrip"));
        button->setMinimumTarget(0);
        button->setLabel(QStringLiteral("Show detail panel"));
        button->setTooltipText(QStringLiteral("Show panel (") + kDetailPanelShortcutLabel + QLatin1Char(')'),
                               kShowPanelTooltipDelay);
        // Reads m_inputs when tapped, so the button need not be rebuilt for a new callback;
        // without one the tap does nothing.
        button->setOnTap([this] {
            if (m_inputs.onShow)
                m_inputs.onShow();
        });
        return button;
    };
    m_slot = new frame::SidePanelSlot(std::move(build),
                                      {double(kShowPanelStripWidth), m_inputs.visible,
                                       frame::PanelAlignment::trailing, false, false},
                                      this);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_slot);
}

// The inputs are stored first, as the slot's visibility is read from them.
void ShowPanelStrip::setInputs(Inputs inputs)
{
    m_inputs = std::move(inputs);
    m_slot->setInputs({double(kShowPanelStripWidth), m_inputs.visible, frame::PanelAlignment::trailing, false,
                       false});
}

// Null while the slot holds no panel, so callers have to check the result.
interaction::Pressable *ShowPanelStrip::button() const
{
    return qobject_cast<interaction::Pressable *>(m_slot->panel());
}

} // namespace panels
