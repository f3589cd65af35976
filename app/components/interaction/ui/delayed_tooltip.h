#pragma once
// A tooltip with its own delay. Qt shows every tooltip after one application-wide delay; the
// views here ask for different ones (400 ms on a due chip, 500 ms on icon buttons), so an event
// filter swallows Qt's tooltip event and shows the text from the toolkit timer instead.

#include <QString>

#include <chrono>

class QWidget;

namespace interaction {

inline constexpr std::chrono::milliseconds kDefaultTooltipDelay{500};

// Replaces any tooltip set before; an empty text removes it.
void setDelayedToolTip(QWidget *widget, const QString &text,
                       std::chrono::milliseconds delay = kDefaultTooltipDelay);

// The text set on the widget, or empty.
[[nodiscard]] QString delayedToolTipOf(const QWidget *widget);

} // namespace interaction
