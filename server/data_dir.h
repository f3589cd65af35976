#pragma once

#include <QString>

namespace server {

// Creates the data folder when missing and checks that the server can write in it, so a bad
// folder stops the server at start rather than at its first write. On failure returns false
// and the reason.
[[nodiscard]] bool prepareDataDir(const QString &path, QString *error);

} // namespace server
