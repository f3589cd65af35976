/*
 * Lays out the screen with the detail panel or its show strip beside it, following the panel
 * layout and the route. apply() picks one of three arrangements and builds, updates or deletes the
 * side widgets to match. Their callbacks write to the state container instead of touching the
 * widgets, and the frame follows when a new layout arrives. onLocation() empties the panel's
 * content when the route changes.
 */
#include "app/features/panels/ui/detail_panel_frame.h"

#include "app/components/lifecycle/ui/after_frame.h"
#include "app/components/structure/ui/escape_to_close.h"
#include "app/features/navigation/navigation_module.h"
#include "app/features/panels/state/detail_panel_content.h"
#include "app/features/panels/ui/detail_panel_view.h"
#include "app/features/panels/ui/resizable_side_panel.h"
#include "app/features/panels/ui/show_panel_strip.h"

#include <QHBoxLayout>

namespace panels {

DetailPanelFrame::DetailPanelFrame(toolkit::state::Container &container, QWidget *child, QWidget *parent)
    : QWidget(parent), m_container(container), m_child(child), m_watch(container)
{
    setObjectName(QStringLiteral("detailPanelFrame"));
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(0);
    // The child has the row's only stretch, so it takes the width the side widgets leave.
    m_row->addWidget(m_child, 1);
    m_watch.on(navigation::currentRouteLocationProvider, [this](const QString &location) { onLocation(location); });
    m_watch.on(panelLayoutCoordinatorProvider, [this](const PanelLayout &layout) { apply(layout); });
}

DetailPanelFrame::~DetailPanelFrame()
{
    m_watch.clear();
}

DetailPanelView *DetailPanelFrame::panelView() const
{
    return m_panel ? dynamic_cast<DetailPanelView *>(m_panel->content()) : nullptr;
}

void DetailPanelFrame::onLocation(const QString &location)
{
    // The first location is only remembered, so content set before it is kept. Going from one
    // route to another clears the content; the same route again does not.
    if (m_lastLocation && *m_lastLocation != location
        && !m_container.read(detailPanelContentProvider).isEmpty()) {
        toolkit::state::Container *container = &m_container;
        // Handed to afterFrame instead of cleared inside this notification; the function holds the
        // container and not the frame.
        lifecycle::afterFrame(this, [container] { container->notifier(detailPanelContentProvider).clear(); });
    }
    // Comes last, since the test above needs the previous location.
    m_lastLocation = location;
}

void DetailPanelFrame::showPanel(ResizableSidePanel::Inputs inputs)
{
    if (m_panel) {
        m_panel->setInputs(std::move(inputs));
        return;
    }
    // Built with its first inputs: a panel there at start does not slide in.
    toolkit::state::Container *container = &m_container;
    m_panel = new ResizableSidePanel(std::move(inputs),
                                     [container]() -> QWidget * { return new DetailPanelView(*container); });
    m_panel->setObjectName(QStringLiteral("detailPanel"));
    m_escape = new structure::EscapeToClose(
        [container] { container->notifier(panelLayoutCoordinatorProvider).hideDetailPanel(false); }, m_panel, this);
    m_escape->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    // Index 1 is right after the child, so the panel lands before a strip that is already in the
    // row.
    m_row->insertWidget(1, m_escape);
}

void DetailPanelFrame::showStrip(bool visible)
{
    toolkit::state::Container *container = &m_container;
    ShowPanelStrip::Inputs inputs{visible, [container] { showDetailPanel(*container); }};
    if (m_strip) {
        m_strip->setInputs(std::move(inputs));
        return;
    }
    m_strip = new ShowPanelStrip(std::move(inputs), this);
    m_row->addWidget(m_strip);
}

void DetailPanelFrame::apply(const PanelLayout &layout)
{
    m_layout = layout;
    // The order decides: a panel that fits wins, then the strip if panelEvictionNeeded() says so,
    // else the screen has the whole row.
    if (layout.detailFits)
        m_arrangement = Arrangement::withPanel;
    else if (panelEvictionNeeded(layout))
        m_arrangement = Arrangement::withStrip;
    else
        m_arrangement = Arrangement::screenAlone;

    if (m_arrangement == Arrangement::withPanel) {
        ResizableSidePanel::Inputs inputs;
        inputs.label = QStringLiteral("Resize detail panel");
        inputs.width = layout.detailWidth;
        inputs.visible = layout.detailShown;
        toolkit::state::Container *container = &m_container;
        const double maxWidth = layout.detailMaxWidth;
        inputs.onWidthChanged = [container, maxWidth](double proposed) {
            container->notifier(detailPanelWidthProvider).setWidth(proposed, maxWidth);
        };
        showPanel(std::move(inputs));
    } else if (m_escape) {
        // The panel goes with its content when it does not fit at all.
        delete m_escape.data();
    }

    if (m_arrangement == Arrangement::screenAlone) {
        delete m_strip.data();
        return;
    }
    // With a panel that fits, the strip is still built but is visible only while the panel is
    // hidden, so there is a way to bring the panel back.
    showStrip(m_arrangement == Arrangement::withStrip || !layout.detailShown);
}

} // namespace panels
