#include "app/features/desktop/state/hotkey_preset.h"

namespace desktop {

namespace {

HotkeyPreset preset(QList<QString> modifiers, const char *key, const char *label)
{
    return HotkeyPreset{std::move(modifiers), QString::fromLatin1(key), QString::fromUtf8(label)};
}

} // namespace

const QList<HotkeyPreset> &scratchPadHotkeyPresets()
{
    static const QList<HotkeyPreset> presets{
        preset({QStringLiteral("control"), QStringLiteral("shift")}, "space", "Ctrl+Shift+Space"),
        preset({QStringLiteral("control"), QStringLiteral("alt")}, "space", "Ctrl+Alt+Space"),
        preset({QStringLiteral("control"), QStringLiteral("shift")}, "period", "Ctrl+Shift+."),
    };
    return presets;
}

const QList<HotkeyPreset> &createTaskHotkeyPresets()
{
    static const QList<HotkeyPreset> presets{
        preset({QStringLiteral("control"), QStringLiteral("shift")}, "keyA", "Ctrl+Shift+A"),
        preset({QStringLiteral("control"), QStringLiteral("alt")}, "keyA", "Ctrl+Alt+A"),
        preset({QStringLiteral("control"), QStringLiteral("shift")}, "keyT", "Ctrl+Shift+T"),
    };
    return presets;
}

HotkeyPreset hotkeyPresetAt(std::optional<qint64> index, const QList<HotkeyPreset> &presets)
{
    if (index && *index >= 0 && *index < presets.size())
        return presets.at(qsizetype(*index));
    return presets.first();
}

} // namespace desktop
