/*
 * Builds the two fixed shortcut lists, converts between a preset and its stored index, and turns a
 * binding into text for the plug-in or the screen. The lists are built on first use and do not
 * change afterwards, so references to them stay valid while the program runs.
 */
#include "app/features/desktop/state/hotkey_preset.h"

namespace desktop {

namespace {

using M = HotkeyModifier;

constexpr quint32 kSpace = 0x2C;
constexpr quint32 kPeriod = 0x37;
constexpr quint32 kKeyA = 0x04;
constexpr quint32 kKeyT = 0x17;

// The first key with control+shift, the first with control+alt, the second with control+shift.
QList<HotkeyPreset> presetsOf(quint32 first, const char *firstLabel, quint32 second, const char *secondLabel)
{
    // The order is part of the stored preference: a saved 1 means the control+alt entry, so moving
    // or inserting entries changes what a saved index selects.
    return {
        HotkeyPreset{{M::control, M::shift}, first, QString::fromLatin1(firstLabel)},
        HotkeyPreset{{M::control, M::alt}, first, QString::fromLatin1(firstLabel)},
        HotkeyPreset{{M::control, M::shift}, second, QString::fromLatin1(secondLabel)},
    };
}

} // namespace

const QList<HotkeyPreset> &scratchPadHotkeyPresets()
{
    static const QList<HotkeyPreset> presets = presetsOf(kSpace, "Space", kPeriod, ".");
    return presets;
}

const QList<HotkeyPreset> &createTaskHotkeyPresets()
{
    static const QList<HotkeyPreset> presets = presetsOf(kKeyA, "A", kKeyT, "T");
    return presets;
}

HotkeyPreset hotkeyPresetAt(std::optional<qint64> index, const QList<HotkeyPreset> &presets)
{
    // The range is checked in 64 bits before the cast. With three presets, 2 gives the last one,
    // while 3, -1 and no index all give the first; the list must not be empty.
    if (index && *index >= 0 && *index < presets.size())
        return presets.at(qsizetype(*index));
    return presets.first();
}

std::optional<qsizetype> hotkeyPresetIndex(const HotkeyPreset &preset, const QList<HotkeyPreset> &presets)
{
    const qsizetype index = presets.indexOf(preset);
    return index < 0 ? std::nullopt : std::optional<qsizetype>(index);
}

QString hotkeyModifierName(HotkeyModifier modifier)
{
    switch (modifier) {
    case M::control: return QStringLiteral("control");
    case M::shift: return QStringLiteral("shift");
    case M::alt: return QStringLiteral("alt");
    case M::meta: return QStringLiteral("meta");
    case M::fn: return QStringLiteral("fn");
    case M::capsLock: return QStringLiteral("capsLock");
    }
    // Reached only by a value outside the enumeration, which gives an empty name.
    return {};
}

QList<QString> keyCapLabels(const HotkeyPreset &binding, bool useSymbols)
{
    QList<QString> out;
    for (const HotkeyModifier modifier : binding.modifiers) {
        // The lambda runs at once, so a single switch supplies both texts of a modifier as a pair.
        const auto [word, symbol] = [modifier]() -> std::pair<const char *, const char *> {
            switch (modifier) {
            case M::control: return {"Ctrl", "\u2303"};
            case M::shift: return {"Shift", "\u21E7"};
            case M::alt: return {"Alt", "\u2325"};
            case M::meta: return {"Win", "\u2318"};
            case M::fn: return {"Fn", "fn"};
            case M::capsLock: return {"CapsLock", "\u21EA"};
            }
            return {"", ""};
        }();
        out.append(QString::fromUtf8(useSymbols ? symbol : word));
    }
    out.append(binding.label);
    return out;
}

QString shortcutLabel(const HotkeyPreset &binding)
{
    return keyCapLabels(binding).join(QLatin1Char('+'));
}

} // namespace desktop
