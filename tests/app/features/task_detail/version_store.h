#pragma once
// The test server's stored version history edited directly, for what only time would do.

#include "server/store/version_history.h"
#include "tests/support/server_fixture.h"

#include <sqlite3.h>

#include <QString>

namespace task_detail_test {

// Runs `sql` on the server's store; false when it could not.
inline bool runInStore(const testing_support::TestServer &server, const QString &sql)
{
    sqlite3 *db = nullptr;
    const QByteArray path = (server.dataDir() + QStringLiteral("/varnoset.db")).toUtf8();
    bool done = sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
    if (done) {
        sqlite3_busy_timeout(db, 2000);
        done = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    sqlite3_close(db);
    return done;
}

// Every stored version moves back past the merge window, as if its editing session had ended
// that long ago: the next save makes a version of its own.
inline bool endEditingSession(const testing_support::TestServer &server)
{
    const QString age = QString::number(server::versionMergeWindowMs);
    return runInStore(server, QStringLiteral("UPDATE task_versions SET created_at = created_at - ") + age
                                  + QStringLiteral("; UPDATE note_versions SET created_at = created_at - ") + age);
}

} // namespace task_detail_test
