/*
 * Turns each project operation into one WriteCall, sends it through the shared client and mirrors
 * the server's answer in the entity cache. Create, read and update share sendForProject, which
 * decodes the reply before caching it; delete drops the entry once the server has answered, and
 * reorder leaves the cache alone. The public methods only build the call and pass client and cache
 * by value to free coroutines, so a request under way does not lean on the repository object.
 */
#include "app/core/repositories/project_repository.h"

#include "app/core/api/api_error.h"
#include "app/core/repositories/write_call.h"

namespace repositories {

namespace {

using models::Project;

const QString kProjectKind = QStringLiteral("project");

QString projectPath(const QString &id)
{
    return QStringLiteral("/projects/") + id;
}

Json projectIdList(const QStringList &ids)
{
    // An explicit array, so that an empty list travels as [] and not as null.
    Json list = Json::array();
    for (const QString &id : ids)
        list.push_back(id.toStdString());
    return list;
}

// A decoder of the shared readers: a reply of the wrong shape is "could not be read" under the
// operation's name. `checked` false reads with the record reader alone.
Project readProject(const JsonText &reply, const QString &operation, bool checked)
{
    if (!checked)
        return api::decodeReply<Project>(reply);
    return api::decodeReply<Project>(reply, operation);
}

QCoro::Task<Project> sendForProject(std::shared_ptr<api::HttpClient> client,
                                    std::shared_ptr<storage::EntityCache> cache, WriteCall call,
                                    QString operation, bool checked)
{
    // Read before the first suspension: the session can change while the request is out, and the
    // reply belongs to the one it was sent in.
    const std::optional<session::SessionScope> scope = scopeBefore(cache);
    QCoro::Task<JsonText> sending = sendWrite(std::move(client), std::move(call));
    const JsonText reply = co_await std::move(sending);
    // Decoding comes before caching, so a reply that cannot be read throws here and leaves the
    // cache as it was.
    Project project = readProject(reply, operation, checked);
    // The reply's own tree is stored, not a re-encoded Project, so fields the model does not read
    // are kept; the key is the id the server answered.
    QCoro::Task<> caching = cacheUpsert(cache, scope, kProjectKind, project.id, reply.tree());
    co_await std::move(caching);
    co_return project;
}

QCoro::Task<> sendProjectDelete(std::shared_ptr<api::HttpClient> client,
                         std::shared_ptr<storage::EntityCache> cache, QString id)
{
    const std::optional<session::SessionScope> scope = scopeBefore(cache);
    QCoro::Task<JsonText> sending =
        sendWrite(std::move(client), WriteCall{QStringLiteral("DELETE"), projectPath(id), {}});
    (void)co_await std::move(sending);
    // Reached only when the delete did not throw; after a refusal the project stays cached.
    QCoro::Task<> removing = cacheRemove(cache, scope, kProjectKind, id);
    co_await std::move(removing);
}

QCoro::Task<> sendProjectReorder(std::shared_ptr<api::HttpClient> client, WriteCall call)
{
    QCoro::Task<JsonText> sending = sendWrite(std::move(client), std::move(call));
    (void)co_await std::move(sending);
}

} // namespace

Json projectReorderBody(const QStringList &projectIds, const std::optional<QString> &areaId,
                        const std::optional<QString> &parentProjectId)
{
    Json body = Json::object();
    // An area or parent that is not given leaves its key out instead of sending null. Ids a, b
    // with area x and no parent give {"area_id":"x","project_ids":["a","b"]}.
    if (areaId)
        body["area_id"] = areaId->toStdString();
    if (parentProjectId)
        body["parent_project_id"] = parentProjectId->toStdString();
    body["project_ids"] = projectIdList(projectIds);
    return body;
}

QCoro::Task<Project> ProjectRepository::createProject(models::CreateProjectRequest request) const
{
    WriteCall call{QStringLiteral("POST"), QStringLiteral("/projects"), models::toJson(request)};
    return sendForProject(client(), cache(), std::move(call),
                          QStringLiteral("ProjectRepository.createProject"), true);
}

QCoro::Task<Project> ProjectRepository::getProject(QString id) const
{
    // A read takes the same route as the writes, with an empty body, and so refreshes the cached
    // project too.
    WriteCall call{QStringLiteral("GET"), projectPath(id), {}};
    return sendForProject(client(), cache(), std::move(call),
                          QStringLiteral("ProjectRepository.getProject"), false);
}

QCoro::Task<Project> ProjectRepository::updateProject(QString id,
                                                      models::UpdateProjectRequest request,
                                                      bool neverQueue) const
{
    WriteCall call{QStringLiteral("PUT"), projectPath(id), models::toJson(request), neverQueue};
    return sendForProject(client(), cache(), std::move(call),
                          QStringLiteral("ProjectRepository.updateProject"), true);
}

QCoro::Task<> ProjectRepository::deleteProject(QString id) const
{
    return sendProjectDelete(client(), cache(), std::move(id));
}

QCoro::Task<> ProjectRepository::reorderProjects(QStringList projectIds,
                                                 std::optional<QString> areaId,
                                                 std::optional<QString> parentProjectId) const
{
    WriteCall call{QStringLiteral("POST"), QStringLiteral("/projects/reorder"),
                   projectReorderBody(projectIds, areaId, parentProjectId)};
    return sendProjectReorder(client(), std::move(call));
}

} // namespace repositories
