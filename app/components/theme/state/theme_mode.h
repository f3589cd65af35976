#pragma once
// Light or dark: the mode a person chose, the scheme the desktop prefers, and what they give.

#include <QPalette>

namespace theme {

enum class Brightness { light, dark };
enum class ThemeMode { system, light, dark };

[[nodiscard]] Brightness resolveBrightness(ThemeMode mode, Brightness system);
// A dark window colour means a dark system scheme.
[[nodiscard]] Brightness brightnessOfPalette(const QPalette &palette);

} // namespace theme
