/*
 * Picks the stored version that a new save may replace, and holds the column list, row reader and
 * summary JSON common to the kinds of history. VersionHistory in the header builds its queries and
 * replies on these.
 */
#include "server/store/version_history.h"

namespace server {

std::optional<std::string> versionToReplace(Database &database, const char *table,
                                            const char *itemColumn, const std::string &userId,
                                            const std::string &itemId,
                                            const std::string &changeSource, std::int64_t nowMs,
                                            VersionSave save)
{
    if (save == VersionSave::separate)
        return std::nullopt;
    Statement newest(database, std::string("SELECT id, change_source, created_at, merge_closed FROM ") + table
                                   + " WHERE user_id = ? AND " + itemColumn
                                   + " = ? ORDER BY version DESC, created_at DESC, rowid DESC "
                                     "LIMIT 1");
    newest.bind(1, userId).bind(2, itemId);
    // The step comes first because the columns can be read only when there is a row. The window
    // excludes its end: at 300000 ms, a version 299999 ms old is replaced and one 300000 ms old is
    // not.
    if (!newest.step() || newest.text(1) != changeSource
        || nowMs - newest.int64(2) >= versionMergeWindowMs || newest.int64(3) != 0)
        return std::nullopt;
    return newest.text(0);
}

Json versionSummaryJson(const SavedVersion &version)
{
    return Json{
        {"id", version.id},
        {"version", version.version},
        {"title", version.title},
        {"change_source", version.changeSource},
        {"created_at", isoTimestamp(version.createdAt)},
    };
}

// Reads by position, so a change of order here must be made in savedVersionColumns too. A seventh
// shared column would also move the 6 from which VersionHistory::read starts the kind's own
// columns.
void readSavedVersion(const Statement &row, SavedVersion &version)
{
    version.id = row.text(0);
    version.itemId = row.text(1);
    version.version = row.int64(2);
    version.title = row.text(3);
    version.changeSource = row.text(4);
    version.createdAt = row.int64(5);
}

std::string savedVersionColumns(const char *itemColumn)
{
    return std::string("id, ") + itemColumn + ", version, title, change_source, created_at";
}

} // namespace server
