#include "server/search/search_routes.h"

#include "server/http/query_count.h"
#include "server/http/route_table.h"
#include "server/search/search_engine.h"
#include "server/search/search_text.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <map>

namespace server {

namespace {

constexpr std::int64_t kMaximumLimit = 50;
// Past this the meaning side's list is dropped and the reply says so.
constexpr auto kMeaningBudget = std::chrono::milliseconds(3);
// Reciprocal rank fusion's constant.
constexpr double kFusionK = 60.0;

std::int64_t limitOf(const httplib::Request &request, std::int64_t fallback)
{
    return std::min(queryCount(request, "limit", fallback, 1), kMaximumLimit);
}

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
    scope.includeDone = status == "all";
    scope.includeArchived = flagOf(call.request, "include_archived");
    return scope;
}

// The query as sent, untrimmed; broken UTF-8 (a lone surrogate) is echoed as U+FFFD.
std::string echoedQuery(const Call &call)
{
    return validUtf8(call.request.get_param_value("q"));
}

Json resultList(std::vector<SearchHit> &hits)
{
    Json results = Json::array();
    for (SearchHit &hit : hits)
        results.push_back(std::move(hit.result));
    return results;
}

void search(const Call &call)
{
    const SearchScope scope = scopeOf(call, 20);
    const std::string query = echoedQuery(call);
    call.replyRead([&](Database &database, const std::string &) {
        RankedList list = keywordSearch(database, scope, query);
        return Json{{"results", resultList(list.hits)}, {"query", query}, {"degraded", false}};
    });
}

void hybridSearch(const Call &call)
{
    const SearchScope scope = scopeOf(call, 20);
    const std::string query = echoedQuery(call);
    if (call.request.has_param("strategy") && call.request.get_param_value("strategy") != "balanced")
        throw RouteError{400, "strategy must be \"balanced\"."};
    const bool debug = flagOf(call.request, "debug");
    call.replyRead([&](Database &database, const std::string &) {
        SearchScope wide = scope;
        wide.limit = kProbeSize;
        const RankedList keyword = keywordSearch(database, wide, query);
        RankedList meaning;
        bool degraded = false;
        const auto started = std::chrono::steady_clock::now();
        try {
            meaning = meaningSearch(database, wide, query);
        } catch (const std::exception &) {
            degraded = true;
        }
        if (std::chrono::steady_clock::now() - started > kMeaningBudget)
            degraded = true;
        if (degraded)
            meaning = {};

        struct Fused final {
            const SearchHit *hit = nullptr;
            int keywordRank = 0; // 1-based; 0 when absent
            int meaningRank = 0;
            double score = 0;
        };
        std::map<std::int64_t, Fused> fused;
        for (std::size_t i = 0; i < keyword.hits.size(); ++i) {
            Fused &entry = fused[keyword.hits[i].item];
            entry.hit = &keyword.hits[i];
            entry.keywordRank = int(i) + 1;
            entry.score += 1.0 / (kFusionK + double(i + 1));
        }
        for (std::size_t i = 0; i < meaning.hits.size(); ++i) {
            Fused &entry = fused[meaning.hits[i].item];
            if (!entry.hit)
                entry.hit = &meaning.hits[i];
            entry.meaningRank = int(i) + 1;
            entry.score += 1.0 / (kFusionK + double(i + 1));
        }
        std::vector<Fused> order;
        for (auto &[item, entry] : fused)
            order.push_back(entry);
        std::sort(order.begin(), order.end(), [](const Fused &a, const Fused &b) {
            if (a.score != b.score)
                return a.score > b.score;
            // Equal fused scores: the keyword list's order, then the scorer's.
            const int left = a.keywordRank ? a.keywordRank : 1 << 20;
            const int right = b.keywordRank ? b.keywordRank : 1 << 20;
            if (left != right)
                return left < right;
            return ranksBefore(a.hit->facts, b.hit->facts);
        });
        if (std::int64_t(order.size()) > scope.limit)
            order.resize(std::size_t(scope.limit));
        Json results = Json::array();
        for (const Fused &entry : order) {
            Json result;
            for (auto &[key, value] : entry.hit->result.items()) {
                if (key == "matched_alias")
                    continue;
                result[key == "name" ? std::string("title") : key] = value;
            }
            if (debug)
                result["debug"] = Json{{"keyword_rank", entry.keywordRank},
                                       {"semantic_rank", entry.meaningRank},
                                       {"tier", entry.hit->facts.tier},
                                       {"score", debugScore(entry.hit->facts)},
                                       {"fused_score", entry.score}};
            results.push_back(std::move(result));
        }
        return Json{{"results", std::move(results)},
                    {"query", query},
                    {"strategy", "balanced"},
                    {"total_keyword_matches", keyword.candidates},
                    {"total_semantic_matches", meaning.candidates},
                    {"degraded", degraded}};
    });
}

void mentionSearch(const Call &call)
{
    SearchScope scope;
    scope.userId = call.userId;
    scope.limit = limitOf(call.request, 8);
    scope.includeDone = false;
    scope.includeArchived = false;
    const std::string query = echoedQuery(call);
    call.replyRead([&](Database &database, const std::string &userId) {
        if (query.empty()) {
            std::vector<SearchHit> recent = recentItems(database, userId, scope.limit);
            return Json{{"results", resultList(recent)}, {"query", query}};
        }
        RankedList list = keywordSearch(database, scope, query);
        return Json{{"results", resultList(list.hits)}, {"query", query}};
    });
}

} // namespace

void registerSearchRoutes(RouteTable &routes)
{
    routes.get("/search", search);
    routes.get("/search/hybrid", hybridSearch);
    routes.get("/search/mentions", mentionSearch);
}

} // namespace server
