#pragma once
// The global-shortcut choices of the scratch pad and of quick add; the stored preference is an
// index into the list. Keys are physical keys by their HID keyboard usage.

#include "app/models/view_state_values.h"

#include <QList>
#include <QString>

#include <optional>

namespace desktop {

using HotkeyPreset = models::HotkeyPreset;
using HotkeyModifier = models::HotkeyModifier;

// Which global hotkeys the system accepted, for the settings page.
struct HotkeyRegistrationState {
    bool createTaskRegistered = false;
    bool scratchPadRegistered = false;
    friend bool operator==(const HotkeyRegistrationState &, const HotkeyRegistrationState &) = default;
};

// Ctrl+Shift+Space, Ctrl+Alt+Space, Ctrl+Shift+".".
[[nodiscard]] const QList<HotkeyPreset> &scratchPadHotkeyPresets();
// Ctrl+Shift+A, Ctrl+Alt+A, Ctrl+Shift+T.
[[nodiscard]] const QList<HotkeyPreset> &createTaskHotkeyPresets();

// The preset at a stored index; the first one when the index is absent or out of range.
[[nodiscard]] HotkeyPreset hotkeyPresetAt(std::optional<qint64> index,
                                          const QList<HotkeyPreset> &presets);
// Where the preset sits in the list (the label does not count); none when it is not one of them.
[[nodiscard]] std::optional<qsizetype> hotkeyPresetIndex(const HotkeyPreset &preset,
                                                         const QList<HotkeyPreset> &presets);

// The modifier's name as the hotkey plug-in takes it ("control", "shift", "alt", "meta", ...).
[[nodiscard]] QString hotkeyModifierName(HotkeyModifier modifier);

// The caps of a binding: its modifiers in the binding's order ("Ctrl", "Shift", "Alt", "Win",
// "Fn", "CapsLock"; with `useSymbols` "⌃", "⇧", "⌥", "⌘", "fn", "⇪"), then its key's label
// ("Space", ".", "A").
[[nodiscard]] QList<QString> keyCapLabels(const HotkeyPreset &binding, bool useSymbols = false);
// The worded caps joined with "+": "Ctrl+Shift+Space".
[[nodiscard]] QString shortcutLabel(const HotkeyPreset &binding);

} // namespace desktop
