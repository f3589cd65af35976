#include "server/graph/graph_routes.h"

#include "server/graph/workspace_graph.h"
#include "server/http/ownership.h"
#include "server/http/route_table.h"
#include "server/http/uuid_text.h"
#include "server/links/item_kinds.h"

#include <httplib.h>

namespace server {

namespace {

constexpr std::size_t kMostClicks = 50;
constexpr double kClickBoost = 0.02;
constexpr double kMostClickBoost = 0.2;

// The query's context: none for the workspace. 400 for a kind or scope the server does not
// know; 404 for an id that names nothing of the caller's (ids are UUIDs here, nothing else).
std::optional<GraphContext> contextOf(const Call &call)
{
    const bool hasType = call.request.has_param("context_type");
    const bool hasId = call.request.has_param("context_id");
    const bool hasScope = call.request.has_param("scope");
    if (hasScope && call.request.get_param_value("scope") != "nearby")
        throw RouteError{400, "scope must be nearby."};
    if (!hasType && !hasId) {
        if (hasScope)
            throw RouteError{400, "scope needs context_type and context_id."};
        return std::nullopt;
    }
    if (!hasType || !hasId)
        throw RouteError{400, "context_type and context_id go together."};
    GraphContext context{call.request.get_param_value("context_type"), call.request.get_param_value("context_id"),
                         hasScope};
    if (!itemKindNamed(context.kind))
        throw RouteError{400, "context_type must be one of task, note, person, organization, project, area, goal, habit."};
    if (!isUuid(context.id))
        throw RouteError{404, "Not found"};
    return context;
}

void graphEdges(const Call &call)
{
    const std::optional<GraphContext> context = contextOf(call);
    std::string text = call.transaction([&](Database &database) {
        if (context) {
            const WriteScope read(database, call.userId, nowMilliseconds());
            requireOwned(read, context->kind, context->id, RouteError{404, "Not found"});
        }
        std::optional<std::string> graph = workspaceGraphText(database, call.userId, context);
        if (!graph)
            throw RouteError{404, "Not found"};
        return std::move(*graph);
    });
    call.response.status = 200;
    call.response.set_content(std::move(text), "application/json");
}

// {"clicks": [{"link_id"}, ...]}: 1 to 50 clicks; each of the caller's links is raised, at most
// to its cap. Ids of other users' links, or of none, are not counted.
void clickBatch(const Call &call)
{
    const RequestBody body = call.body();
    const Json *clicks = body.find("clicks");
    if (!clicks || !clicks->is_array() || clicks->empty() || clicks->size() > kMostClicks)
        throw RouteError{400, "clicks must be a list of 1 to 50 clicks."};
    std::vector<std::string> ids;
    for (const Json &click : *clicks) {
        const Json *id = click.is_object() ? toolkit::json::member(click, "link_id") : nullptr;
        if (!id || !id->is_string() || id->get_ref<const std::string &>().empty())
            throw RouteError{400, "every click needs a link_id."};
        ids.push_back(id->get<std::string>());
    }
    const std::int64_t accepted = call.write([&](WriteScope &write) {
        std::int64_t count = 0;
        Statement raise(write.database(), "UPDATE links SET click_boost = MIN(click_boost + ?, ?) "
                                          "WHERE user_id = ? AND id = ?");
        for (const std::string &id : ids) {
            if (!isUuid(id))
                continue;
            raise.bind(1, kClickBoost).bind(2, kMostClickBoost).bind(3, write.userId()).bind(4, id).run();
            count += write.database().changes();
            raise.reset();
        }
        return count;
    });
    call.reply(Json{{"accepted", accepted}});
}

} // namespace

void registerGraphRoutes(RouteTable &routes)
{
    routes.get("/graph/edges", graphEdges);
    routes.post("/graph/clicks/batch", clickBatch);
}

} // namespace server
