#pragma once
// Which of light and dark the desktop prefers, read from the desktop portal's "color-scheme"
// setting, which both the host window (for its frame) and the application (for its theme mode
// "system") follow.

#include "toolkit/async/stream.h"

#include <QVariant>

#include <memory>
#include <optional>

namespace toolkit::desktop {

// The portal's "color-scheme": 1 prefers dark, 2 prefers light, 0 says nothing.
[[nodiscard]] std::optional<bool> darkFromColorScheme(const QVariant &value);

// What the desktop says: true for dark, false for light, none when it has no preference (or
// nobody answers).
class ColorSchemeSource {
public:
    virtual ~ColorSchemeSource() = default;
    [[nodiscard]] virtual std::optional<bool> prefersDark() = 0;
    // Each new answer.
    [[nodiscard]] virtual async::Stream<std::optional<bool>> changes() = 0;
};

// The desktop portal over the session bus; without a bus or a portal it says nothing.
[[nodiscard]] std::unique_ptr<ColorSchemeSource> portalColorScheme();

} // namespace toolkit::desktop
