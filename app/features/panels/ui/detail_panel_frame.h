#pragma once
// The content area of the wide layout: the routed screen, and at its right the detail panel and
// the strip that brings a hidden panel back, arranged from the panel layout:
// - the detail panel fits: screen, panel (Escape inside hides it for now), strip while hidden;
// - it fits only if the assistant panel made room: screen, then the strip, whose click does that;
// - otherwise the screen alone.
// When the route changes while the panel shows a task or a note, the panel goes back to today's
// note after the frame (never at the first build).

#include "app/features/panels/state/panel_units.h"
#include "app/features/panels/ui/resizable_side_panel.h"
#include "app/features/panels/ui/show_panel_strip.h"
#include "toolkit/state/state.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QHBoxLayout;

namespace structure {
class EscapeToClose;
}

namespace panels {

class DetailPanelView;

class DetailPanelFrame final : public QWidget {
public:
    // Takes the routed screen as its child.
    DetailPanelFrame(toolkit::state::Container &container, QWidget *child, QWidget *parent = nullptr);
    ~DetailPanelFrame() override;

    enum class Arrangement { screenAlone, withPanel, withStrip };
    [[nodiscard]] Arrangement arrangement() const { return m_arrangement; }
    [[nodiscard]] QWidget *child() const { return m_child; }
    [[nodiscard]] ResizableSidePanel *panel() const { return m_panel; }
    [[nodiscard]] ShowPanelStrip *strip() const { return m_strip; }
    // The panel's content; null while the panel is not built.
    [[nodiscard]] DetailPanelView *panelView() const;

private:
    void apply(const PanelLayout &layout);
    void onLocation(const QString &location);
    void showPanel(ResizableSidePanel::Inputs inputs);
    void showStrip(bool visible);

    toolkit::state::Container &m_container;
    QWidget *m_child;
    QHBoxLayout *m_row;
    PanelLayout m_layout;
    Arrangement m_arrangement = Arrangement::screenAlone;
    QPointer<structure::EscapeToClose> m_escape;
    QPointer<ResizableSidePanel> m_panel;
    QPointer<ShowPanelStrip> m_strip;
    std::optional<QString> m_lastLocation;
    toolkit::state::Watch m_watch; // last: stops first
};

} // namespace panels
