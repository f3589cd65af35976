/*
 * Computes the toolbar's top from the selection's lines and keeps whether and where it shows;
 * setWanted must turn it visible before place accepts a position.
 */
#include "app/components/editor_overlays/state/toolbar_placement.h"

#include <algorithm>
#include <cmath>

namespace editor_overlays {

std::optional<qreal> toolbarTop(const QList<QRectF> &selectionLines, qreal editorBoxHeight)
{
    if (selectionLines.isEmpty())
        return std::nullopt;
    // A first line at 50 gives 50 - 44 - 8 = -2, under 4, so the toolbar goes below the last line.
    qreal top = selectionLines.first().top() - kToolbarHeight - kToolbarGap;
    if (top < kToolbarEdge)
        top = selectionLines.last().bottom() + kToolbarGap;
    // In a box under 52 px the raw limit falls below 4; std::clamp needs its bounds in order.
    const qreal upper = std::max(kToolbarEdge, editorBoxHeight - kToolbarHeight - kToolbarEdge);
    return std::clamp(top, kToolbarEdge, upper);
}

bool toolbarTopChanged(std::optional<qreal> stored, qreal next)
{
    return !stored || std::abs(*stored - next) > 0.5;
}

bool toolbarWanted(bool hasSelection, bool collapsed, bool focused, bool editorAllows)
{
    return hasSelection && !collapsed && focused && editorAllows;
}

bool ToolbarPlacement::setWanted(bool wanted)
{
    if (wanted == m_visible)
        return false;
    m_visible = wanted;
    if (!wanted)
        m_top.reset();
    return true;
}

bool ToolbarPlacement::place(std::optional<qreal> top)
{
    if (!m_visible || !top || !toolbarTopChanged(m_top, *top))
        return false;
    m_top = top;
    return true;
}

} // namespace editor_overlays
