#pragma once
// Which side panels fit beside the content, from the window width alone: the assistant panel is
// placed first at the far right, the detail panel gets what remains of the content area.

#include "app/models/view_state_values.h"

namespace panels {

using models::PanelLayout;

// Logical pixels.
inline constexpr double kSidebarWidth = 261;
inline constexpr double kAssistantMinWidth = 360;
inline constexpr double kAssistantMaxWidth = 720;
// The room the assistant panel leaves for the content.
inline constexpr double kAssistantContentRoom = 340;
inline constexpr double kDefaultAssistantWidth = 420;
inline constexpr double kDetailMinWidth = 280;
inline constexpr double kDetailMaxWidth = 900;
// The content width the detail panel needs beside the routed screen.
inline constexpr double kDetailContentNeed = 1100;
inline constexpr double kDefaultDetailWidth = 320;

// Parts of computePanelLayout.
[[nodiscard]] bool assistantPanelFits(bool sidebarCollapsed, double windowWidth);
[[nodiscard]] double assistantPanelMaxWidth(bool sidebarCollapsed, double windowWidth);
[[nodiscard]] double detailPanelMaxWidth(double contentWidth);

[[nodiscard]] PanelLayout computePanelLayout(bool detailRequested, bool assistantOpen,
                                             bool sidebarCollapsed, double storedDetailWidth,
                                             double storedAssistantWidth, double windowWidth);

// 0 while collapsed, else 261.
[[nodiscard]] double sidebarWidth(const PanelLayout &layout);
[[nodiscard]] bool detailFitsBesideAssistant(const PanelLayout &layout);
[[nodiscard]] bool canReopenAssistant(const PanelLayout &layout);
// The assistant panel is shown and the detail panel would fit if it made room.
[[nodiscard]] bool panelEvictionNeeded(const PanelLayout &layout);

// `value` within [low, high]; `low` wins when the range is empty.
[[nodiscard]] double clampWidth(double value, double low, double high);

} // namespace panels
