#pragma once
// The slash menu's groups filtered by the typed query, with the running index of every shown
// item (the highlight counts shown items only), and the rows the panel lists.

#include <QList>
#include <QString>
#include <QStringList>

namespace editor_overlays {

struct SlashMenuItem {
    QString id;
    QString name;
    QStringList keywords;
    char32_t icon = 0; // none: no icon
    QString hint;      // a short description, may be empty

    friend bool operator==(const SlashMenuItem &, const SlashMenuItem &) = default;
};

struct SlashMenuGroup {
    QString title;
    QList<SlashMenuItem> items;

    friend bool operator==(const SlashMenuGroup &, const SlashMenuGroup &) = default;
};

struct ShownSlashGroup {
    QString title;
    QList<SlashMenuItem> items;
    int firstIndex = 0; // shown items before this group

    friend bool operator==(const ShownSlashGroup &, const ShownSlashGroup &) = default;
};

// The trimmed, lower-cased query is empty, or the name or a keyword contains it (any case).
[[nodiscard]] bool slashItemMatches(const SlashMenuItem &item, const QString &query);
// Groups in order with their matching items; a group left with none is dropped.
[[nodiscard]] QList<ShownSlashGroup> filterSlashGroups(const QList<SlashMenuGroup> &groups, const QString &query);
[[nodiscard]] int shownItemCount(const QList<ShownSlashGroup> &groups);

struct SlashPanelRow {
    enum class Kind { title, item };
    Kind kind = Kind::item;
    QString title;      // a title row's text
    SlashMenuItem item; // an item row's item
    int index = -1;     // an item row's running index

    friend bool operator==(const SlashPanelRow &, const SlashPanelRow &) = default;
};

// Each group's title row, then its items.
[[nodiscard]] QList<SlashPanelRow> slashPanelRows(const QList<ShownSlashGroup> &groups);

} // namespace editor_overlays
