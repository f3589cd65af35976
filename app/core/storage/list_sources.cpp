#include "app/core/storage/list_sources.h"

namespace storage {
namespace {

Json query(std::initializer_list<std::pair<const char *, Json>> members)
{
    Json q = Json::object();
    for (const auto &[key, value] : members)
        q[key] = value;
    return q;
}

ListSourceSpec spec(const char *kind, const char *label, const char *path, Json q,
                    ReplyShape shape, const char *member = "",
                    std::chrono::seconds maxAge = kDefaultMaxAge)
{
    return ListSourceSpec{QString::fromLatin1(kind), QString::fromLatin1(label),
                          QString::fromLatin1(path), std::move(q), shape, member, maxAge};
}

[[noreturn]] void fail(const ListSourceSpec &spec, const Json &reply)
{
    const QString what = spec.member.empty() ? spec.kind + QStringLiteral("s")
                                             : QString::fromStdString(spec.member);
    throw ListReplyError(QStringLiteral("Invalid response format: expected list of ") + what,
                         reply);
}

QList<Json> rowsOf(const ListSourceSpec &spec, const Json &list, const Json &reply)
{
    QList<Json> rows;
    rows.reserve(qsizetype(list.size()));
    for (const Json &row : list) {
        if (!row.is_object())
            throw ListReplyError(QStringLiteral("Invalid response format: a row of ") + spec.kind
                                     + QStringLiteral(" is ") + toolkit::json::typeName(row),
                                 reply);
        rows.push_back(row);
    }
    return rows;
}

QString textOf(const Json *value)
{
    if (!value)
        return QStringLiteral("null");
    if (value->is_string())
        return toolkit::json::toQString(value->get_ref<const std::string &>());
    return toolkit::json::toQString(toolkit::json::dump(*value));
}

QCoro::Task<QList<Json>> fetchAll(ListSourceSpec spec, ServerCall call)
{
    if (spec.shape != ReplyShape::PagedNotes) {
        QCoro::Task<Json> asking = call(ServerRequest{QStringLiteral("GET"), spec.path, spec.query, {}});
        const Json reply = co_await std::move(asking);
        QList<Json> rows = readListReply(spec, reply);
        if (spec.kind == QLatin1String("entity_tag_association")) {
            for (Json &row : rows)
                row["id"] = (textOf(toolkit::json::member(row, "entity_type")) + QLatin1Char(':')
                             + textOf(toolkit::json::member(row, "entity_id")) + QLatin1Char(':')
                             + textOf(toolkit::json::member(row, "tag_id")))
                                .toStdString();
        }
        co_return rows;
    }
    QList<Json> all;
    std::int64_t offset = 0;
    for (;;) {
        Json q = spec.query;
        q["offset"] = offset;
        QCoro::Task<Json> asking = call(ServerRequest{QStringLiteral("GET"), spec.path, q, {}});
        const Json reply = co_await std::move(asking);
        const QList<Json> page = readListReply(spec, reply);
        all.append(page);
        const Json *more = reply.is_object() ? toolkit::json::member(reply, "has_more") : nullptr;
        if (page.isEmpty() || !more || !more->is_boolean() || !more->get<bool>())
            break;
        offset += page.size();
    }
    co_return all;
}

} // namespace

const QList<ListSourceSpec> &listSourceSpecs()
{
    static const QList<ListSourceSpec> specs = {
        spec("task", "TaskRepository.activeTasks", "/tasks",
             query({{"status", "active"}, {"limit", "10000"}}), ReplyShape::MemberOrList, "tasks"),
        spec("goal", "GoalRepository.goals", "/goals",
             query({{"status", "all"}, {"include_archived", true}, {"limit", 10000}}),
             ReplyShape::MemberOrList, "goals"),
        spec("habit", "HabitRepository.habits", "/habits",
             query({{"include_archived", true}, {"limit", 10000}}), ReplyShape::MemberOrList,
             "habits"),
        spec("organization", "OrganizationRepository.organizations", "/organizations",
             query({{"include_archived", true}}), ReplyShape::MemberOrList, "organizations"),
        spec("person", "PersonRepository.people", "/people", query({{"include_archived", true}}),
             ReplyShape::MemberOrList, "people"),
        spec("project", "ProjectRepository.projects", "/projects",
             query({{"include_archived", true}}), ReplyShape::MemberOrList, "projects"),
        spec("tag", "TagRepository.tags", "/tags", Json::object(), ReplyShape::MemberOrList,
             "tags"),
        spec("chat_session", "ChatRepository.sessions", "/chat/sessions", Json::object(),
             ReplyShape::MemberOrList, "sessions"),
        spec("section", "SectionRepository.sections", "/sections", Json::object(),
             ReplyShape::BareList),
        spec("area_with_projects", "AreaRepository.areasWithProjects", "/areas/with-projects",
             Json::object(), ReplyShape::BareList),
        spec("note", "NoteRepository.notes", "/notes", query({{"limit", 10000}}),
             ReplyShape::PagedNotes, "notes"),
        spec("note_archived", "NoteRepository.archivedNotes", "/notes",
             query({{"archived", true}, {"limit", 10000}}), ReplyShape::MemberOrEmpty, "notes"),
        spec("entity_tag_association", "TagRepository.entityTagAssociations",
             "/tags/associations", Json::object(), ReplyShape::MemberOrEmpty, "associations"),
        spec("filter", "FilterRepository.filters", "/filters", Json::object(),
             ReplyShape::Filters, "filters"),
        spec("graph_workspace", "LinkRepository.workspaceGraph", "/graph/edges", Json::object(),
             ReplyShape::WholeObject, "", std::chrono::seconds(30)),
    };
    return specs;
}

const ListSourceSpec &listSourceSpec(const QString &kind)
{
    for (const ListSourceSpec &s : listSourceSpecs())
        if (s.kind == kind)
            return s;
    throw std::logic_error("no list source for kind " + kind.toStdString());
}

QList<Json> readListReply(const ListSourceSpec &spec, const Json &reply)
{
    switch (spec.shape) {
    case ReplyShape::MemberOrList:
        if (reply.is_array())
            return rowsOf(spec, reply, reply);
        if (reply.is_object()) {
            const auto it = reply.find(spec.member);
            if (it != reply.end() && it->is_array())
                return rowsOf(spec, *it, reply);
        }
        fail(spec, reply);
    case ReplyShape::BareList:
        if (reply.is_array())
            return rowsOf(spec, reply, reply);
        fail(spec, reply);
    case ReplyShape::MemberOrEmpty:
    case ReplyShape::PagedNotes: {
        if (!reply.is_object())
            fail(spec, reply);
        const Json *list = toolkit::json::member(reply, spec.member);
        if (!list)
            return {};
        if (!list->is_array())
            fail(spec, reply);
        return rowsOf(spec, *list, reply);
    }
    case ReplyShape::Filters:
        if (reply.is_null())
            return {};
        if (reply.is_array())
            return rowsOf(spec, reply, reply);
        if (reply.is_object()) {
            const auto it = reply.find(spec.member);
            if (it != reply.end() && it->is_array())
                return rowsOf(spec, *it, reply);
        }
        fail(spec, reply);
    case ReplyShape::WholeObject:
        if (reply.is_object())
            return {reply};
        throw ListReplyError(QStringLiteral("Invalid response format: expected an object"), reply);
    }
    fail(spec, reply);
}

std::function<QCoro::Task<QList<Json>>()> makeListFetch(ListSourceSpec spec, ServerCall call)
{
    return [spec = std::move(spec), call = std::move(call)]() { return fetchAll(spec, call); };
}

} // namespace storage
