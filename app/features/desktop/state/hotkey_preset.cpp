#include "app/features/desktop/state/hotkey_preset.h"

#include <QHash>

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

QString hotkeyKeyLabel(const QString &key)
{
    static const QHash<QString, QString> named{
        {QStringLiteral("space"), QStringLiteral("Space")},
        {QStringLiteral("period"), QStringLiteral(".")},
        {QStringLiteral("comma"), QStringLiteral(",")},
        {QStringLiteral("slash"), QStringLiteral("/")},
        {QStringLiteral("enter"), QStringLiteral("Enter")},
        {QStringLiteral("escape"), QStringLiteral("Esc")},
        {QStringLiteral("tab"), QStringLiteral("Tab")},
    };
    if (const auto it = named.find(key); it != named.end())
        return *it;
    // "keyA", "digit1": the letter or digit itself.
    for (const QLatin1StringView prefix : {QLatin1StringView("key"), QLatin1StringView("digit")})
        if (key.size() == prefix.size() + 1 && key.startsWith(prefix))
            return key.right(1).toUpper();
    return key.isEmpty() ? key : key.left(1).toUpper() + key.mid(1);
}

QList<QString> keyCapLabels(const HotkeyPreset &binding, bool useSymbols)
{
    struct Cap {
        QString word;
        QString symbol;
    };
    static const QHash<QString, Cap> caps{
        {QStringLiteral("alt"), {QStringLiteral("Alt"), QStringLiteral("\u2325")}},
        {QStringLiteral("capsLock"), {QStringLiteral("CapsLock"), QStringLiteral("\u21EA")}},
        {QStringLiteral("control"), {QStringLiteral("Ctrl"), QStringLiteral("\u2303")}},
        {QStringLiteral("fn"), {QStringLiteral("Fn"), QStringLiteral("fn")}},
        {QStringLiteral("meta"), {QStringLiteral("Win"), QStringLiteral("\u2318")}},
        {QStringLiteral("shift"), {QStringLiteral("Shift"), QStringLiteral("\u21E7")}},
    };
    QList<QString> out;
    for (const QString &modifier : binding.modifiers) {
        const auto it = caps.find(modifier);
        out.append(it == caps.end() ? modifier : (useSymbols ? it->symbol : it->word));
    }
    out.append(hotkeyKeyLabel(binding.key));
    return out;
}

QString shortcutLabel(const HotkeyPreset &binding)
{
    return keyCapLabels(binding).join(QLatin1Char('+'));
}

} // namespace desktop
