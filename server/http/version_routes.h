#pragma once
// The routes every saved history answers: "<item>/versions" (a page, newest first, by "limit"
// and "offset") and "<item>/versions/<id>" (one version with what a restore brings back).

#include "server/http/call.h"
#include "server/http/query_count.h"
#include "server/store/version_history.h"

#include <algorithm>
#include <string>

namespace server {

// Throws 404 unless the caller has the item.
using RequireItem = void (*)(Database &database, const std::string &userId, const std::string &itemId);

template<typename Version>
void replyVersionList(const Call &call, const VersionHistory<Version> &history,
                      RequireItem requireItem)
{
    const std::string itemId = call.pathUuid();
    const std::int64_t limit = std::min(
        queryCount(call.request, "limit", defaultVersionPageSize, 1), maximumVersionPageSize);
    const std::int64_t offset = queryCount(call.request, "offset", 0, 0);
    call.reply(call.transaction([&](Database &database) {
        requireItem(database, call.userId, itemId);
        return versionListJson(history.page(database, call.userId, itemId, limit, offset));
    }));
}

template<typename Version>
void replyVersion(const Call &call, const VersionHistory<Version> &history)
{
    const std::string itemId = call.pathUuid();
    const std::string versionId = call.pathUuid("Not found", 2);
    call.reply(call.transaction([&](Database &database) {
        const std::optional<Version> version = history.find(database, call.userId, itemId, versionId);
        if (!version)
            throw RouteError{404, "Not found"};
        return history.detailJson(*version);
    }));
}

} // namespace server
