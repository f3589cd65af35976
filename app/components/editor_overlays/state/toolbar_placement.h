#pragma once
// Where the formatting toolbar floats over a selection, and when it shows: pure rules over the
// selection's line rectangles (window coordinates) and the editor's box.

#include <QList>
#include <QRectF>

#include <optional>

namespace editor_overlays {

inline constexpr qreal kToolbarHeight = 44;
inline constexpr qreal kToolbarGap = 8;
inline constexpr qreal kToolbarEdge = 4;

// 8 px above the selection's first line; below its last line when that leaves less than 4 px
// at the top; kept within [4, box height − 44 − 4]. None without a line rectangle.
[[nodiscard]] std::optional<qreal> toolbarTop(const QList<QRectF> &selectionLines, qreal editorBoxHeight);

// A placement is stored when there was none or it moved by more than half a pixel.
[[nodiscard]] bool toolbarTopChanged(std::optional<qreal> stored, qreal next);

// Wanted for a selection that is not collapsed in a focused editor whose own rules allow it.
[[nodiscard]] bool toolbarWanted(bool hasSelection, bool collapsed, bool focused, bool editorAllows);

// The editor's toolbar state: shown or not, and where.
class ToolbarPlacement final {
public:
    [[nodiscard]] bool visible() const { return m_visible; }
    [[nodiscard]] std::optional<qreal> top() const { return m_top; }

    // After a change of text or selection. Hiding also forgets the position. Returns whether the
    // visibility changed.
    bool setWanted(bool wanted);
    // A position computed after the frame; kept only while visible and when it moved. Returns
    // whether the stored position changed.
    bool place(std::optional<qreal> top);

private:
    bool m_visible = false;
    std::optional<qreal> m_top;
};

} // namespace editor_overlays
