#pragma once
// The test server's stored version history edited directly, for what only time would do.

#include "server/store/version_history.h"
#include "tests/support/server_store.h"

#include <QString>

namespace task_detail_test {

using testing_support::runInStore;

// Every stored version moves back past the merge window, as if its editing session had ended
// that long ago: the next save makes a version of its own.
inline bool endEditingSession(const testing_support::TestServer &server)
{
    const QString age = QString::number(server::versionMergeWindowMs);
    return runInStore(server, QStringLiteral("UPDATE task_versions SET created_at = created_at - ") + age
                                  + QStringLiteral("; UPDATE note_versions SET created_at = created_at - ") + age);
}

} // namespace task_detail_test
