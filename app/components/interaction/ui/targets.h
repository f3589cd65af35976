#pragma once
// Sizes and fills every tap target shares: bigger targets in compact windows, the faint hover
// fill, and the keyboard focus outline.

#include <QColor>
#include <QRectF>

#include <optional>

class QPainter;
class QWidget;

namespace interaction {

inline constexpr int kCompactTouchTarget = 44;
inline constexpr int kRegularTouchTarget = 28;

// 44 px in a compact window (narrower than 600 px), else 28.
[[nodiscard]] int touchTargetSize(const QWidget *context);

// The palette's primary text at 4 %: hover and pressed fill of pressables.
[[nodiscard]] QColor hoverFillColor(const QWidget *context);

struct OutlineDecoration {
    QColor color;
    qreal width = 2;
    qreal radius = 0;
};

// A 2 px accent outline while focused and the focus is visible (theme::isFocusVisible); nothing
// otherwise.
[[nodiscard]] std::optional<OutlineDecoration> focusOutlineDecoration(const QWidget *context, bool focused,
                                                                      qreal radius = 0);

// Draws the outline inside `rect`, so it is not clipped by the widget's edge.
void paintOutline(QPainter &painter, const QRectF &rect, const OutlineDecoration &outline);

} // namespace interaction
