#pragma once
// What the saved histories of tasks and notes share: when a save folds into the newest version,
// and how their lists are paged. Callers hold a transaction.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace server {

class Database;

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

// The id of the version a save at `nowMs` replaces, if any. `table` and `itemColumn` are this
// program's own names, never input.
[[nodiscard]] std::optional<std::string>
versionToReplace(Database &database, const char *table, const char *itemColumn,
                 const std::string &userId, const std::string &itemId,
                 const std::string &changeSource, std::int64_t nowMs, VersionSave save);

} // namespace server
