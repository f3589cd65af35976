/*
 * Computes the whole panel layout as a pure function of the window width, the stored widths and
 * three flags. The order matters: the assistant's width is settled first, the content width
 * follows from it, and the detail panel is measured against that. The predicates at the end answer
 * "what if" questions on a finished layout.
 */
#include "app/features/panels/state/panel_layout.h"

#include <algorithm>

namespace panels {

namespace {

double sidebarWidthFor(bool collapsed)
{
    return collapsed ? 0 : kSidebarWidth;
}

} // namespace

double clampWidth(double value, double low, double high)
{
    return std::max(low, std::min(value, high));
}

bool assistantPanelFits(bool sidebarCollapsed, double windowWidth)
{
    // With the sidebar open the window needs 261 + 360 + 340 = 961, with it collapsed 700.
    return windowWidth - sidebarWidthFor(sidebarCollapsed) - kAssistantMinWidth >= kAssistantContentRoom;
}

double assistantPanelMaxWidth(bool sidebarCollapsed, double windowWidth)
{
    // The second term protects the content's room: at 1000 with the sidebar open, min(500, 399)
    // gives 399. Below 961 it would drop under the panel's minimum, hence the fit test before the
    // call.
    return std::min(clampWidth(windowWidth * 0.5, kAssistantMinWidth, kAssistantMaxWidth),
                    windowWidth - sidebarWidthFor(sidebarCollapsed) - kAssistantContentRoom);
}

double detailPanelMaxWidth(double contentWidth)
{
    return clampWidth(contentWidth * 0.5, kDetailMinWidth, kDetailMaxWidth);
}

PanelLayout computePanelLayout(bool detailRequested, bool assistantOpen, bool sidebarCollapsed,
                               double storedDetailWidth, double storedAssistantWidth, double windowWidth)
{
    PanelLayout l;
    l.windowWidth = windowWidth;
    l.sidebarCollapsed = sidebarCollapsed;
    l.assistantOpen = assistantOpen;
    l.detailRequested = detailRequested;
    l.assistantFits = assistantPanelFits(sidebarCollapsed, windowWidth);
    l.assistantMaxWidth = l.assistantFits ? assistantPanelMaxWidth(sidebarCollapsed, windowWidth) : 0;
    l.assistantWidth = l.assistantFits ? clampWidth(storedAssistantWidth, kAssistantMinWidth, l.assistantMaxWidth)
                                       : 0;
    l.assistantShown = assistantOpen && l.assistantFits;
    // Only a shown assistant takes room. At 1600 with the sidebar open and a 420 assistant, 919
    // remains and the detail panel does not fit; with the assistant closed, 1339 remains and it
    // does.
    l.contentWidth = std::max(0.0, windowWidth - sidebarWidthFor(sidebarCollapsed)
                                       - (l.assistantShown ? l.assistantWidth : 0));
    l.detailFits = l.contentWidth >= kDetailContentNeed;
    l.detailMaxWidth = detailPanelMaxWidth(l.contentWidth);
    l.detailWidth = clampWidth(storedDetailWidth, kDetailMinWidth, l.detailMaxWidth);
    l.detailShown = detailRequested && l.detailFits;
    return l;
}

double sidebarWidth(const PanelLayout &layout)
{
    return sidebarWidthFor(layout.sidebarCollapsed);
}

bool detailFitsBesideAssistant(const PanelLayout &layout)
{
    // Subtracts the assistant's width even while it is closed, which contentWidth does not: at 420
    // with the sidebar open, both fit from 1781 on.
    return layout.assistantFits
        && layout.windowWidth - sidebarWidth(layout) - layout.assistantWidth >= kDetailContentNeed;
}

bool canReopenAssistant(const PanelLayout &layout)
{
    return layout.assistantFits && (detailFitsBesideAssistant(layout) || !layout.detailRequested);
}

bool panelEvictionNeeded(const PanelLayout &layout)
{
    // Also true when both panels already fit, so showDetailPanel tests detailFits first.
    return layout.assistantShown && layout.windowWidth - sidebarWidth(layout) >= kDetailContentNeed;
}

} // namespace panels
