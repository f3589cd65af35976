#pragma once
// One process-wide listener told of every request that reached the network, when it ends (the
// crash reporter's HTTP breadcrumbs), so that the client needs no knowledge of who listens.

#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace api {

struct FinishedRequest final {
    QString method;
    QUrl url;
    // None when no reply came (time-out, connection error, cancel).
    std::optional<int> statusCode;
};

using RequestObserver = std::function<void(const FinishedRequest &request)>;

// Returns the observer it replaces; an empty one stops the calls.
RequestObserver setRequestObserver(RequestObserver observer);
void notifyRequestFinished(const FinishedRequest &request);

} // namespace api
