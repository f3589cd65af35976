#pragma once
// The icon picker's fixed catalogue of 178 icons in 12 groups, the keyword table that suggests
// icons from an item's name, and the browse panel's search. An icon is stored by its id; each
// id is drawn by its Material icon name.

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace pickers {

struct IconCatalogueEntry {
    QString id;    // lower case, "_" between words; what is stored
    QString label; // tooltip and accessibility label
    QString group; // empty for a stored code point shown as "Current icon"
    QString iconName;       // the Material icon drawn for it
    char32_t codePoint = 0; // a stored Material code point instead (older data)

    friend bool operator==(const IconCatalogueEntry &, const IconCatalogueEntry &) = default;
};

inline constexpr const char *kAllIconGroups = "All";

[[nodiscard]] const QList<IconCatalogueEntry> &iconCatalogue();
// The 12 group names in catalogue order.
[[nodiscard]] const QStringList &iconGroups();

// The catalogue entry with that id; none for none, empty or an unknown id.
[[nodiscard]] std::optional<IconCatalogueEntry> habitIconByName(const std::optional<QString> &id);
// The entry a stored value shows as: its catalogue entry, else for a whole decimal number the
// made-up "Current icon" entry with that Material code point, else none.
[[nodiscard]] std::optional<IconCatalogueEntry> iconEntryForStoredValue(const std::optional<QString> &value);

// Up to six suggestions from a name's words (longer than two letters) through the keyword
// table, filled up from the first suggestion's group.
[[nodiscard]] QList<IconCatalogueEntry> iconSuggestionsFor(const QString &name);

// The suggestions of the last name asked for; asked again only when the name changes.
class IconSuggestionCache final {
public:
    [[nodiscard]] const QList<IconCatalogueEntry> &suggestionsFor(const QString &name);

private:
    std::optional<QString> m_name;
    QList<IconCatalogueEntry> m_suggestions;
};

// The suggestion row: the value's entry first unless it is already suggested, then the
// suggestions (at most seven).
[[nodiscard]] QList<IconCatalogueEntry> shownIconSuggestions(const std::optional<QString> &value,
                                                             const QList<IconCatalogueEntry> &suggestions);

// The grid of the browse panel: a search matches labels and id parts across all groups;
// without one, the group filter ("All" for every entry).
[[nodiscard]] QList<IconCatalogueEntry> browseIconEntries(const QString &search,
                                                          const QString &groupFilter);

// Grid columns for a width: width / (target + 8), held to 1 … 10.
[[nodiscard]] int iconGridColumns(double width, int touchTarget);

} // namespace pickers
