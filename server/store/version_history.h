#pragma once
// The saved histories of tasks and notes: when a save folds into the newest version, how their
// lists are paged and read, and what every version answers with. Callers hold a transaction.

#include "server/store/database.h"
#include "server/store/record_values.h"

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

// What every saved version holds, whatever it saved.
struct SavedVersion {
    std::string id;
    std::string itemId;
    std::int64_t version = 0;
    std::string title;
    std::string changeSource;
    std::int64_t createdAt = 0;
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

// {"id","version","title","change_source","created_at"}: a version in its item's list.
[[nodiscard]] Json versionSummaryJson(const SavedVersion &version);

// The saved columns of a version row, in the order savedVersionColumns names them.
void readSavedVersion(const Statement &row, SavedVersion &version);

// "id, <itemColumn>, version, title, change_source, created_at".
[[nodiscard]] std::string savedVersionColumns(const char *itemColumn);

// One kind's history: its table, the column naming the item, and the kind's own columns, which
// follow the saved ones. Names are this program's own, never input.
template<typename Version> // a SavedVersion with the kind's own fields
struct VersionHistory final {
    const char *table;
    const char *itemColumn;
    const char *ownColumns;
    // The own columns of a row, from column `first` on.
    void (*readOwn)(const Statement &row, int first, Version &version);
    // The detail's own keys, between the title and "change_source".
    void (*addOwnJson)(const Version &version, Json &detail);

    [[nodiscard]] std::optional<std::string> toReplace(Database &database, const std::string &userId,
                                                       const std::string &itemId,
                                                       const std::string &changeSource,
                                                       std::int64_t nowMs, VersionSave save) const
    {
        return versionToReplace(database, table, itemColumn, userId, itemId, changeSource, nowMs,
                                save);
    }

    // After a write refused for a stale expected version: the item's newest version takes no
    // later save into it, so the other device's text it holds stays in the history when this
    // one overwrites it. In a transaction of its own (the refused write's rolled back).
    void closeNewest(Database &database, const std::string &userId, const std::string &itemId) const
    {
        Statement close(database, std::string("UPDATE ") + table
                                      + " SET merge_closed = 1 WHERE rowid = (SELECT rowid FROM "
                                      + table + " WHERE user_id = ? AND " + itemColumn
                                      + " = ? ORDER BY version DESC, created_at DESC, rowid DESC "
                                        "LIMIT 1)");
        close.bind(1, userId).bind(2, itemId).run();
    }

    // `limit` from `offset`, newest first.
    [[nodiscard]] VersionPage<Version> page(Database &database, const std::string &userId,
                                            const std::string &itemId, std::int64_t limit,
                                            std::int64_t offset) const
    {
        // One row past the page tells whether another page follows.
        Statement query(database, select() + " WHERE user_id = ? AND " + itemColumn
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

    [[nodiscard]] std::optional<Version> find(Database &database, const std::string &userId,
                                              const std::string &itemId,
                                              const std::string &versionId) const
    {
        Statement query(database, select() + " WHERE user_id = ? AND " + itemColumn
                                      + " = ? AND id = ?");
        query.bind(1, userId).bind(2, itemId).bind(3, versionId);
        if (!query.step())
            return std::nullopt;
        return read(query);
    }

    void removeAll(Database &database, const std::string &userId, const std::string &itemId) const
    {
        Statement remove(database, std::string("DELETE FROM ") + table + " WHERE user_id = ? AND "
                                       + itemColumn + " = ?");
        remove.bind(1, userId).bind(2, itemId).run();
    }

    // The summary's keys with what a restore brings back.
    [[nodiscard]] Json detailJson(const Version &version) const
    {
        Json detail{{"id", version.id}, {"version", version.version}, {"title", version.title}};
        addOwnJson(version, detail);
        detail["change_source"] = version.changeSource;
        detail["created_at"] = isoTimestamp(version.createdAt);
        return detail;
    }

private:
    [[nodiscard]] std::string select() const
    {
        return "SELECT " + savedVersionColumns(itemColumn) + ", " + ownColumns + " FROM " + table;
    }

    [[nodiscard]] Version read(const Statement &row) const
    {
        Version version;
        readSavedVersion(row, version);
        readOwn(row, 6, version);
        return version;
    }
};

// {"versions": [summaries], "has_more"}.
template<typename Version>
[[nodiscard]] Json versionListJson(const VersionPage<Version> &page)
{
    Json list = Json::array();
    for (const Version &version : page.versions)
        list.push_back(versionSummaryJson(version));
    return Json{{"versions", std::move(list)}, {"has_more", page.hasMore}};
}

} // namespace server
