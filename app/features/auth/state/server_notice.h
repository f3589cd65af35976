#pragma once
// The sign-in screens' notice for a server other than the built-in one and its reset.

#include "toolkit/state/state.h"

#include <QString>
#include <QUrl>

namespace auth {

struct ServerNotice final {
    bool shown = false;   // isCustomServer()
    QString host;         // serverHostLabel()
    bool canReset = false; // the build locks no server URL

    friend bool operator==(const ServerNotice &, const ServerNotice &) = default;
};

// Read from the API configuration; resetToDefaultServer builds it again.
extern const toolkit::state::ComputedUnit<ServerNotice> serverNoticeProvider;

// Back to the built-in server: the configuration, the stored "server_url" and the shared client
// (built again for the default server); the notices hide at once. Throws std::logic_error when
// the build locks the server URL.
void resetToDefaultServer(toolkit::state::Container &container);

// Hands the server address to the out-of-process session store; this platform has none.
void shareServerUrl(const QString &url);

} // namespace auth
