#include "server/store/version_history.h"

#include "server/store/database.h"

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
    if (!newest.step() || newest.text(1) != changeSource
        || nowMs - newest.int64(2) >= versionMergeWindowMs || newest.int64(3) != 0)
        return std::nullopt;
    return newest.text(0);
}

void closeNewestVersion(Database &database, const char *table, const char *itemColumn,
                        const std::string &userId, const std::string &itemId)
{
    Statement close(database, std::string("UPDATE ") + table + " SET merge_closed = 1 WHERE rowid = "
                                  "(SELECT rowid FROM " + table + " WHERE user_id = ? AND " + itemColumn
                                  + " = ? ORDER BY version DESC, created_at DESC, rowid DESC LIMIT 1)");
    close.bind(1, userId).bind(2, itemId).run();
}

} // namespace server
