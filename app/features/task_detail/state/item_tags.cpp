#include "app/features/task_detail/state/item_tags.h"

#include "app/core/api/api_error.h"

namespace task_detail {

using toolkit::json::Json;

QCoro::Task<QStringList> fetchTaskTagIds(std::shared_ptr<api::HttpClient> client, QString taskId)
{
    auto call = api::guardApi(client->get(QStringLiteral("/tags/associations")));
    const api::ApiResponse reply = co_await std::move(call);
    QStringList ids;
    const Json &body = reply.body();
    const Json *list = body.is_object() ? toolkit::json::member(body, "associations") : nullptr;
    if (!list || !list->is_array())
        co_return ids;
    const std::string wanted = taskId.toStdString();
    for (const Json &row : *list) {
        if (!row.is_object())
            continue;
        const Json *type = toolkit::json::member(row, "entity_type");
        const Json *entity = toolkit::json::member(row, "entity_id");
        const Json *tag = toolkit::json::member(row, "tag_id");
        if (type && type->is_string() && type->get<std::string>() == "task" && entity && entity->is_string()
            && entity->get<std::string>() == wanted && tag && tag->is_string())
            ids << QString::fromStdString(tag->get<std::string>());
    }
    co_return ids;
}

} // namespace task_detail
