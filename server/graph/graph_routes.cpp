#include "server/graph/graph_routes.h"

#include "server/graph/workspace_graph.h"
#include "server/http/ownership.h"
#include "server/http/route_table.h"
#include "server/http/uuid_text.h"
#include "server/links/item_kinds.h"
#include "server/store/record_values.h"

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

// {"verdict"} on one of the caller's links: "confirmed" makes a suggestion an established link
// found by the system, "rejected" takes it out of the suggestions and the inferred edges for
// good (the suggestion pass skips a rejected pair), "neutral" clears the verdict, which offers a
// rejected suggestion again.
void relationshipFeedback(const Call &call)
{
    const std::string id = call.pathUuid("Not found", 1);
    const RequestBody body = call.body();
    const std::string verdict = body.requiredText("verdict");
    if (verdict != "confirmed" && verdict != "rejected" && verdict != "neutral")
        refuseField("verdict", "must be one of confirmed, rejected, neutral.");
    const Json reply = call.write([&](WriteScope &write) {
        requireOwned(write, "link", id, RouteError{404, "Not found"});
        Database &database = write.database();
        if (verdict == "confirmed") {
            Statement confirm(database, "UPDATE links SET feedback_verdict = 'confirmed', source_kind = CASE WHEN "
                                        "relationship_state = 'inferred' THEN 'system' ELSE source_kind END, "
                                        "relationship_state = 'established' WHERE user_id = ? AND id = ?");
            confirm.bind(1, write.userId()).bind(2, id).run();
        } else {
            Statement set(database, "UPDATE links SET feedback_verdict = ? WHERE user_id = ? AND id = ?");
            set.bind(1, verdict == "rejected" ? std::optional<std::string>(verdict) : std::nullopt)
                .bind(2, write.userId())
                .bind(3, id)
                .run();
        }
        write.changed("links", id);
        Statement stored(database, "SELECT relationship_state, feedback_verdict FROM links WHERE user_id = ? AND id = ?");
        stored.bind(1, write.userId()).bind(2, id);
        stored.step();
        return Json{{"relationship_state", stored.text(0)},
                    {"verdict", textOrNull(stored.optionalText(1))},
                    {"applied", true}};
    });
    call.reply(reply);
}

} // namespace

void registerGraphRoutes(RouteTable &routes)
{
    routes.get("/graph/edges", graphEdges);
    routes.post("/graph/clicks/batch", clickBatch);
    routes.post(R"(/graph/relationships/([^/]+)/feedback)", relationshipFeedback);
}

} // namespace server
