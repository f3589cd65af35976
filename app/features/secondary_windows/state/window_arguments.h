#pragma once
// What a secondary window is for, given at its creation as its argument string and readable by
// every window through the plug-in's window list.

#include "toolkit/json/json.h"

#include <QString>

#include <optional>

namespace secondary_windows {

enum class SecondaryWindowKind { scratchPad };

[[nodiscard]] QString wireName(SecondaryWindowKind kind);
// "scratch_pad" gives scratchPad; anything else none.
[[nodiscard]] std::optional<SecondaryWindowKind> kindFromWire(const QString &wire);

struct WindowArguments {
    SecondaryWindowKind kind = SecondaryWindowKind::scratchPad;
    bool alwaysOnTop = false;
    // Kind-specific data: always a JSON object (empty for the scratch pad).
    toolkit::json::Json payload = toolkit::json::Json::object();

    // {"kind", "alwaysOnTop", "payload"}, in that order.
    [[nodiscard]] toolkit::json::Json toMap() const;
    // The argument string: the compact JSON text of toMap().
    [[nodiscard]] QString toJson() const;

    // None for an empty string, text that is not a JSON object, or a kind that is not known.
    // "alwaysOnTop" counts only as the boolean true; a payload that is not an object is empty.
    [[nodiscard]] static std::optional<WindowArguments> parse(const QString &argument);

    friend bool operator==(const WindowArguments &, const WindowArguments &) = default;
};

} // namespace secondary_windows
