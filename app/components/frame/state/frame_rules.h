#pragma once
// The numbers and rules of the window frame's pieces: the orb's badge text, the assistant
// sheet's height and closing fling, and where a side panel's content sits inside its slot.

#include <QString>

namespace frame {

// The assistant sheet closes on a downward fling faster than this, in px/s.
inline constexpr double kSheetCloseVelocity = 300;
// The chat's message list is never wider than this.
inline constexpr int kChatColumnMaxWidth = 640;
inline constexpr int kSidebarWidth = 260;

// Digits below 10, "9+" from 10 on.
[[nodiscard]] QString orbBadgeText(int count);

// 90 % of the window's height less the bottom inset (an on-screen keyboard); never below 0.
[[nodiscard]] int assistantSheetHeight(int windowHeight, int bottomInset);

// Only a downward release (positive y velocity) above the threshold closes the sheet.
[[nodiscard]] bool flingClosesSheet(double downwardVelocity);

enum class PanelAlignment { leading, trailing };

// The x of content `fullWidth` wide in a slot that is `slotWidth` wide now: leading content
// keeps its left edge at the slot's, trailing content its right edge.
[[nodiscard]] int panelContentX(PanelAlignment alignment, int slotWidth, int fullWidth);

} // namespace frame
