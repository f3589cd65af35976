/*
 * Asks a caller-supplied ServerCall for one page of a version list and decodes the JSON reply into
 * a VersionPage, throwing under the caller's context when the reply is not an object holding
 * "versions".
 */
#include "app/core/repositories/version_page.h"

#include "app/core/api/api_error.h"

namespace repositories {

QCoro::Task<VersionPage> fetchVersionPage(storage::ServerCall call, QString path, qint64 offset,
                                          QString context)
{
    storage::ServerRequest sent;
    sent.path = std::move(path);
    sent.query = toolkit::json::Json{{"limit", kVersionPageSize}, {"offset", offset}};
    QCoro::Task<toolkit::json::JsonText> sending = call(std::move(sent));
    // Held in a named local for the rest of the coroutine, since reply, versions and hasMore below
    // all refer to its tree.
    const toolkit::json::JsonText body = co_await std::move(sending);
    const toolkit::json::Json &reply = body.tree();
    const toolkit::json::Json *versions =
        reply.is_object() ? toolkit::json::member(reply, "versions") : nullptr;
    if (!versions)
        api::throwUnreadable(context, QStringLiteral("expected an object with \"versions\""));
    VersionPage page;
    page.versions = api::decodeJsonList<models::EntityVersion>(
        context, *versions,
        [](const toolkit::json::Json &object) { return models::fromJson<models::EntityVersion>(object); });
    const toolkit::json::Json *hasMore = toolkit::json::member(reply, "has_more");
    // A missing or non-boolean "has_more" counts as false, so paging ends there instead of failing
    // the page; the type check must come before get, which throws on another type.
    page.hasMore = hasMore && hasMore->is_boolean() && hasMore->get<bool>();
    co_return page;
}

} // namespace repositories
