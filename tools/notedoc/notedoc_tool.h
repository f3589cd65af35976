#pragma once
// varnoset-notedoc --from stored|delta|markdown --to stored|markdown|plain: reads a note body on
// standard input and writes it in the other form. "stored" is the structured field as the reading
// rules take it (a block document, or an older delta list), "delta" a delta list alone.

#include <QString>
#include <QStringList>

#include <optional>

namespace notedoc_tool {

struct Conversion {
    QString from;
    QString to;
};

// None for arguments that name no conversion.
[[nodiscard]] std::optional<Conversion> parseArguments(const QStringList &arguments);
// The converted text; throws std::invalid_argument for input the chosen form cannot hold.
[[nodiscard]] QByteArray convert(const Conversion &conversion, const QByteArray &input);

inline constexpr const char *kUsage = "usage: varnoset-notedoc --from stored|delta|markdown --to stored|markdown|plain\n";

} // namespace notedoc_tool
