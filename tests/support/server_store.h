#pragma once
// The test server's store edited directly, for what no route would do (a loop of parents, say)
// or what only time would.

#include "tests/support/server_fixture.h"

#include <sqlite3.h>

#include <QString>

namespace testing_support {

// Runs `sql` on the server's store; false when it could not.
inline bool runInStore(const TestServer &server, const QString &sql)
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

} // namespace testing_support
