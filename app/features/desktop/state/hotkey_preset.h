#pragma once
// The global-shortcut choices of the scratch pad and of quick add; the stored preference is an
// index into the list.

#include <QList>
#include <QString>

#include <optional>

namespace desktop {

struct HotkeyPreset {
    // Modifier names as the hotkey plug-in takes them ("control", "shift", "alt").
    QList<QString> modifiers;
    // The physical key ("space", "period", "keyA").
    QString key;
    QString label;
    friend bool operator==(const HotkeyPreset &, const HotkeyPreset &) = default;
};

// Ctrl+Shift+Space, Ctrl+Alt+Space, Ctrl+Shift+".".
[[nodiscard]] const QList<HotkeyPreset> &scratchPadHotkeyPresets();
// Ctrl+Shift+A, Ctrl+Alt+A, Ctrl+Shift+T.
[[nodiscard]] const QList<HotkeyPreset> &createTaskHotkeyPresets();

// The preset at a stored index; the first one when the index is absent or out of range.
[[nodiscard]] HotkeyPreset hotkeyPresetAt(std::optional<qint64> index,
                                          const QList<HotkeyPreset> &presets);

// The caps of a binding: its modifiers in the binding's order ("Alt", "CapsLock", "Ctrl", "Fn",
// "Win", "Shift"; with `useSymbols` "⌥", "⇪", "⌃", "fn", "⌘", "⇧"), then its key's label
// ("Space", ".", "A").
[[nodiscard]] QList<QString> keyCapLabels(const HotkeyPreset &binding, bool useSymbols = false);
// The worded caps joined with "+": "Ctrl+Shift+Space".
[[nodiscard]] QString shortcutLabel(const HotkeyPreset &binding);
[[nodiscard]] QString hotkeyKeyLabel(const QString &key);

} // namespace desktop
