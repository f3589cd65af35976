#pragma once
// A signed-in window against a real varnoset-server with the tag list and the tag mutations;
// tags and their associations as the server holds them.

#include "app/features/tags/state/entity_tags_cache.h"
#include "app/features/tags/state/tag_mutations.h"
#include "app/features/tags/state/tag_units.h"
#include "tests/app/features/tasks/task_test_support.h"

#include <QCoreApplication>

namespace tags_test {

using models::Tag;
using tasks_test::newId;
using tasks_test::runTask;
using tasks_test::text;
using tasks_test::waitUntil;
using toolkit::json::Json;

class TagsOnServer : public tasks_test::TasksOnServer {
protected:
    tags::TagMutations &tagMutations() { return window().notifier(tags::tagMutationsProvider); }
    // The tag list once loaded.
    QList<Tag> tagList()
    {
        (void)window().notifier(tags::tagsProvider);
        EXPECT_TRUE(waitUntil([&] { return window().read(tags::tagsProvider).isData(); }));
        return window().notifier(tags::tagsProvider).current();
    }
    tags::EntityTagsCache &entityTags() { return window().notifier(tags::entityTagsCacheProvider); }
    // The cache built, and the refresh its build starts over: a refresh that a test starts
    // later is the only one in flight.
    void settleEntityTags()
    {
        (void)entityTags();
        QCoreApplication::processEvents();
        EXPECT_TRUE(runTask(entityTags().refreshSilently()));
    }
    // The cache's ids for one task, as a screen reads them.
    QStringList cachedTagsOf(const QString &taskId)
    {
        return window().read(tags::cachedEntityTagIdsProvider({models::TaggableEntityType::task, taskId}));
    }
    // Another device sets an item's tags.
    void tagOnServer(const QString &taskId, const QStringList &tagIds)
    {
        Json ids = Json::array();
        for (const QString &id : tagIds)
            ids.push_back(text(id));
        (void)send("PUT", "/tags/task/" + taskId, Json{{"tag_ids", ids}});
    }
    QString makeServerTag(const QString &name)
    {
        return QString::fromStdString(
            send("POST", "/tags", Json{{"name", text(name)}})["id"].get<std::string>());
    }
    QStringList serverTagNames()
    {
        QStringList names;
        for (const Json &tag : send("GET", "/tags"))
            names.append(QString::fromStdString(tag["name"].get<std::string>()));
        return names;
    }
    // The tag ids the server holds for one item, in order.
    QStringList serverTagsOf(const QString &kind, const QString &id)
    {
        QStringList ids;
        // Held: a member of a temporary would die before the loop reads it.
        const Json reply = send("GET", "/tags/associations");
        for (const Json &row : reply["associations"])
            if (row["entity_type"] == text(kind) && row["entity_id"] == text(id))
                ids.append(QString::fromStdString(row["tag_id"].get<std::string>()));
        return ids;
    }
    static std::optional<int> statusOf(const std::exception_ptr &failure)
    {
        try {
            std::rethrow_exception(failure);
        } catch (const api::ApiRequestError &error) {
            return error.statusCode();
        } catch (...) {
        }
        return std::nullopt;
    }
};

inline models::CreateTagRequest tagNamed(const QString &name,
                                         std::optional<QString> color = std::nullopt)
{
    models::CreateTagRequest request;
    request.name = name;
    request.color = std::move(color);
    return request;
}

} // namespace tags_test
