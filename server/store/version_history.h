#pragma once
// What the saved histories of tasks and notes share: when a save folds into the newest version,
// and how their lists are paged. Callers hold a transaction.

#include "server/store/database.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace server {

// Saves of one item by the same source less than this apart fold into its newest version:
// autosave writes every few seconds while someone types, and a pause this long ends a session.
inline constexpr std::int64_t versionMergeWindowMs = 5 * 60 * 1000;

inline constexpr std::int64_t defaultVersionPageSize = 50;
inline constexpr std::int64_t maximumVersionPageSize = 200;

enum class VersionSave {
    // Replaces the newest version when it is the same source's and within the window.
    mergeRecent,
    // Always a version of its own: a restore keeps the content it replaced one version below.
    separate,
};

template<typename Version>
struct VersionPage final {
    std::vector<Version> versions; // newest first
    bool hasMore = false;
};

// The id of the version a save at `nowMs` replaces, if any: never one closed by a conflict.
// `table` and `itemColumn` are this program's own names, never input.
[[nodiscard]] std::optional<std::string>
versionToReplace(Database &database, const char *table, const char *itemColumn,
                 const std::string &userId, const std::string &itemId,
                 const std::string &changeSource, std::int64_t nowMs, VersionSave save);

// After a write refused for a stale expected version: the item's newest version takes no later
// save into it, so the other device's text it holds stays in the history when this one
// overwrites it. In a transaction of its own (the refused write's rolled back).
void closeNewestVersion(Database &database, const char *table, const char *itemColumn,
                        const std::string &userId, const std::string &itemId);

// One page of an item's versions, newest first, each read from its row by `read`. `table`,
// `itemColumn` and `columns` are this program's own names, never input.
template<typename Version>
[[nodiscard]] VersionPage<Version>
versionPage(Database &database, const char *table, const char *itemColumn, const char *columns,
            const std::string &userId, const std::string &itemId, std::int64_t limit,
            std::int64_t offset, Version (*read)(Statement &))
{
    // One row past the page tells whether another page follows.
    Statement query(database, std::string("SELECT ") + columns + " FROM " + table
                                  + " WHERE user_id = ? AND " + itemColumn
                                  + " = ? ORDER BY version DESC, created_at DESC, rowid DESC "
                                    "LIMIT ? OFFSET ?");
    query.bind(1, userId).bind(2, itemId).bind(3, limit + 1).bind(4, offset);
    VersionPage<Version> page;
    while (query.step()) {
        if (std::int64_t(page.versions.size()) == limit) {
            page.hasMore = true;
            break;
        }
        page.versions.push_back(read(query));
    }
    return page;
}

} // namespace server
