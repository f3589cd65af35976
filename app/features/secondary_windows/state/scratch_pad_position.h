#pragma once
// Where the floating scratch pad sits in the main window: its size from the window's, and its
// top-left offset, kept between runs as two doubles and saved 300 ms after the last drag.

#include "toolkit/state/state.h"

#include <QPointF>
#include <QRect>
#include <QSize>
#include <QTimer>

#include <optional>

namespace secondary_windows {

inline constexpr char kScratchPadOffsetDxKey[] = "scratch_pad_offset_dx";
inline constexpr char kScratchPadOffsetDyKey[] = "scratch_pad_offset_dy";

// 85 % of the window, at most 900 wide, and 200..800 tall over the room above `bottomInset`.
[[nodiscard]] QSize scratchPadPanelSize(QSize window, int bottomInset);
// At least 100 px of the panel stay inside horizontally, and its top edge stays reachable.
[[nodiscard]] QPointF clampScratchPadOffset(QPointF offset, QSize panel, QSize window);
// The first placement: the stored offset clamped, else centred; lifted clear of `bottomInset`.
[[nodiscard]] QRect scratchPadPanelRect(QSize window, int bottomInset, std::optional<QPointF> stored);

class ScratchPadPositionNotifier final : public toolkit::state::Notifier<std::optional<QPointF>> {
public:
    // Ignored when equal; otherwise shown at once and saved 300 ms later unless another comes first.
    void move(QPointF offset);
    void save(QPointF offset);

protected:
    std::optional<QPointF> build() override;

private:
    QTimer m_pending;
    QPointF m_toSave;
};

extern const toolkit::state::NotifierUnit<ScratchPadPositionNotifier> scratchPadPositionProvider;

} // namespace secondary_windows
