/*
 * Answers the three search requests and ties the index to the server's writes. Each handler first
 * turns the request's parameters into a SearchScope, throwing a 400 for a bad value, and only then
 * asks for a read in which the engine builds the reply. Registration also hooks the indexer into
 * every write and loads a user's terms in the background on their first call.
 */
#include "server/search/search_routes.h"

#include "server/http/query_count.h"
#include "server/http/route_table.h"
#include "server/search/search_engine.h"
#include "server/search/search_indexer.h"
#include "server/text/search_text.h"

#include <httplib.h>

#include <algorithm>

namespace server {

namespace {

constexpr std::int64_t kMaximumLimit = 50;

// A large limit is lowered, not refused: 200 becomes 50. The fallback passes through the same cap.
std::int64_t limitOf(const httplib::Request &request, std::int64_t fallback)
{
    return std::min(queryCount(request, "limit", fallback, 1), kMaximumLimit);
}

// An absent flag is false, but one that is present must be spelled exactly, so "1", "True" and an
// empty value give a 400.
bool flagOf(const httplib::Request &request, const char *name)
{
    if (!request.has_param(name))
        return false;
    const std::string value = request.get_param_value(name);
    if (value != "true" && value != "false")
        throw RouteError{400, std::string(name) + " must be true or false."};
    return value == "true";
}

SearchScope scopeOf(const Call &call, std::int64_t fallbackLimit)
{
    SearchScope scope;
    scope.userId = call.userId;
    scope.limit = limitOf(call.request, fallbackLimit);
    const std::string status =
        call.request.has_param("status") ? call.request.get_param_value("status") : "all";
    if (status != "all" && status != "active")
        throw RouteError{400, "status must be \"all\" or \"active\"."};
    // The two choices are independent: status=active leaves out done items, yet
    // include_archived=true still adds archived ones.
    scope.includeDone = status == "all";
    scope.includeArchived = flagOf(call.request, "include_archived");
    return scope;
}

// The query as sent, untrimmed; broken UTF-8 (a lone surrogate) is echoed as U+FFFD.
std::string echoedQuery(const Call &call)
{
    return validUtf8(call.request.get_param_value("q"));
}

void search(const Call &call)
{
    const SearchScope scope = scopeOf(call, 20);
    const std::string query = echoedQuery(call);
    call.replyRead([&](Database &database, const std::string &) {
        return keywordReply(database, scope, query);
    });
}

void hybridSearch(const Call &call)
{
    const SearchScope scope = scopeOf(call, 20);
    const std::string query = echoedQuery(call);
    // The value is only checked and goes no further, as there is one strategy.
    if (call.request.has_param("strategy") && call.request.get_param_value("strategy") != "balanced")
        throw RouteError{400, "strategy must be \"balanced\"."};
    const bool debug = flagOf(call.request, "debug");
    call.replyRead([&](Database &database, const std::string &) {
        return hybridReply(database, scope, query, debug);
    });
}

// Does not use scopeOf, so status and include_archived have no effect here: mentions cover open
// items only, eight unless a limit is sent.
void mentionSearch(const Call &call)
{
    SearchScope scope;
    scope.userId = call.userId;
    scope.limit = limitOf(call.request, 8);
    scope.includeDone = false;
    scope.includeArchived = false;
    const std::string query = echoedQuery(call);
    call.replyRead([&](Database &database, const std::string &) {
        return mentionReply(database, scope, query);
    });
}

} // namespace

void registerSearchRoutes(RouteTable &routes)
{
    // Every write keeps the findable rows of what it saved or removed.
    routes.afterEveryWrite(WriteEffect{
        [](WriteScope &write, std::string_view entityKey, std::string_view entityId) {
            // Uses the write's own database and user, so the index changes within the same
            // transaction as the item.
            searchIndexer().changed(write.database(), write.userId(), entityKey, entityId);
        },
        [](WriteScope &write, std::string_view entityKey, std::string_view entityId) {
            searchIndexer().removed(write.database(), write.userId(), entityKey, entityId);
        },
    });
    // The words a search's typos are matched against, read before the user's first search.
    routes.onFirstCallOf([](ServerContext &context, const std::string &userId) {
        // The user id is copied because the job may run after this callback has returned; the
        // context is held by reference and must outlive the queue.
        context.background.post([&context, userId] {
            // terms() has to be called inside a transaction. Its result is dropped, since the
            // point is to leave the list cached.
            context.database.transaction(
                [&] { (void)searchIndexer().terms(context.database, userId); });
        });
    });
    routes.get("/search", search);
    routes.get("/search/hybrid", hybridSearch);
    routes.get("/search/mentions", mentionSearch);
}

} // namespace server
