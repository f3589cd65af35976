#pragma once
// Enums with their printed names and, where records write them through a table, their wire names.
// Each enum specialises EnumTraits:
//
//     template<> struct EnumTraits<TaskPriority> {
//         static constexpr std::string_view kName = "TaskPriority";
//         static constexpr std::array entries = {EnumEntry{TaskPriority::none, "none", "none"}, ...};
//     };
//
// An empty wire name means the value is never written through a table.

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <string_view>

namespace models {

template<typename E>
struct EnumEntry {
    E value;
    std::string_view name;
    std::string_view wire;
};
template<typename E>
EnumEntry(E, const char *, const char *) -> EnumEntry<E>;

template<typename E>
struct EnumTraits;

template<typename E>
[[nodiscard]] constexpr const EnumEntry<E> &enumEntry(E value)
{
    for (const auto &entry : EnumTraits<E>::entries)
        if (entry.value == value)
            return entry;
    return EnumTraits<E>::entries[0]; // not reached for a declared value
}

// Position in the listed order, which is the declaration order.
template<typename E>
[[nodiscard]] constexpr std::size_t enumPosition(E value)
{
    for (std::size_t i = 0; i < EnumTraits<E>::entries.size(); ++i)
        if (EnumTraits<E>::entries[i].value == value)
            return i;
    return 0; // not reached for a declared value
}

// The value at a position of the listed order; none past its end.
template<typename E>
[[nodiscard]] constexpr std::optional<E> enumAt(std::size_t position)
{
    if (position >= EnumTraits<E>::entries.size())
        return std::nullopt;
    return EnumTraits<E>::entries[position].value;
}

// What lookups by name, by wire name and by position rely on: the entries list the values in
// declaration order, value names are unique and not empty, and wire names are given for every
// value or for none, and are unique.
template<typename E>
[[nodiscard]] constexpr bool enumTableIsSound()
{
    const auto &entries = EnumTraits<E>::entries;
    const bool wired = !entries[0].wire.empty();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].value != E(i) || entries[i].name.empty() || entries[i].wire.empty() == wired)
            return false;
        for (std::size_t j = 0; j < i; ++j)
            if (entries[j].name == entries[i].name || (wired && entries[j].wire == entries[i].wire))
                return false;
    }
    return true;
}

template<typename E>
[[nodiscard]] constexpr std::string_view enumWire(E value)
{
    return enumEntry(value).wire;
}

template<typename E>
[[nodiscard]] constexpr std::string_view enumName(E value)
{
    return enumEntry(value).name;
}

// "TaskPriority.high".
template<typename E>
[[nodiscard]] QString enumPrinted(E value)
{
    const std::string_view type = EnumTraits<E>::kName;
    const std::string_view name = enumName(value);
    return QString::fromLatin1(type.data(), qsizetype(type.size())) + QLatin1Char('.')
           + QString::fromLatin1(name.data(), qsizetype(name.size()));
}

// The table searched in its order for the wire name.
template<typename E>
[[nodiscard]] constexpr std::optional<E> enumFromWire(std::string_view wire)
{
    for (const auto &entry : EnumTraits<E>::entries)
        if (!entry.wire.empty() && entry.wire == wire)
            return entry.value;
    return std::nullopt;
}

// For enums stored as the value's own name (preferences, stored documents).
template<typename E>
[[nodiscard]] constexpr std::optional<E> enumFromName(std::string_view name)
{
    for (const auto &entry : EnumTraits<E>::entries)
        if (entry.name == name)
            return entry.value;
    return std::nullopt;
}

// A literal would match both the view and the QString form.
template<typename E>
[[nodiscard]] constexpr std::optional<E> enumFromName(const char *name)
{
    return enumFromName<E>(std::string_view(name));
}

template<typename E>
[[nodiscard]] std::optional<E> enumFromName(const QString &name)
{
    return enumFromName<E>(std::string_view(name.toStdString()));
}

template<typename E>
[[nodiscard]] QString enumNameText(E value)
{
    const std::string_view name = enumName(value);
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

template<typename E>
[[nodiscard]] QString enumWireText(E value)
{
    const std::string_view wire = enumWire(value);
    return QString::fromLatin1(wire.data(), qsizetype(wire.size()));
}

template<typename E>
[[nodiscard]] QStringList enumWireNames()
{
    QStringList names;
    for (const auto &entry : EnumTraits<E>::entries)
        if (!entry.wire.empty())
            names << QString::fromLatin1(entry.wire.data(), qsizetype(entry.wire.size()));
    return names;
}

// "`text` is not one of the supported values: a, b, c".
template<typename E>
[[nodiscard]] QString unsupportedEnumMessage(const QString &text)
{
    return QLatin1Char('`') + text + QStringLiteral("` is not one of the supported values: ")
           + enumWireNames<E>().join(QStringLiteral(", "));
}

} // namespace models
