/*
 * Turns a table of list endpoints into callables that fetch a whole list and deliver it as rows,
 * as reply text, or both. A definition says where the list lies in a reply. The fetch coroutine
 * sends the request through the given call, then either wraps the single reply for later reading
 * or gathers rows page by page. Both ways of getting rows go through the same shape check, which
 * throws an error carrying the reply. Nothing is shared between fetches except the table, which is
 * constant once built.
 */
#include "app/core/storage/list_sources.h"

#include "app/core/repositories/note_repository.h"
#include "app/core/repositories/project_repository.h"
#include "app/core/repositories/task_repository.h"
#include "app/models/record_text.h"

namespace storage {
namespace {

// An empty list gives an empty object rather than null, and a key given twice keeps its last
// value.
Json query(std::initializer_list<std::pair<const char *, Json>> members)
{
    Json q = Json::object();
    for (const auto &[key, value] : members)
        q[key] = value;
    return q;
}

ListSourceDefinition defineSource(const char *kind, const char *label, const char *path, Json q,
                                  ReplyShape shape, const char *member = "",
                    std::chrono::seconds maxAge = kDefaultMaxAge)
{
    // Filled by position, so this must follow the field order of ListSourceDefinition; kind, label
    // and path are all strings, and swapping them would still compile. The paged flag keeps its
    // default of false.
    return ListSourceDefinition{QString::fromLatin1(kind), QString::fromLatin1(label),
                          QString::fromLatin1(path), std::move(q), shape, member, maxAge};
}

ListSourceDefinition pagedSource(ListSourceDefinition source)
{
    source.paged = true;
    return source;
}

[[noreturn]] void fail(const ListSourceDefinition &source, const Json &reply)
{
    // Bare lists have no member to name, so the kind with an "s" stands in: "section" gives
    // "expected list of sections".
    const QString what = source.member.empty() ? source.kind + QStringLiteral("s")
                                             : QString::fromStdString(source.member);
    throw ListReplyError(QStringLiteral("Invalid response format: expected list of ") + what,
                         reply);
}

// One row that is not an object rejects the whole list, so callers can rely on every row being an
// object. The error carries the entire reply, not just the bad row.
QList<Json> rowsOf(const ListSourceDefinition &source, const Json &list, const Json &reply)
{
    QList<Json> rows;
    rows.reserve(qsizetype(list.size()));
    for (const Json &row : list) {
        if (!row.is_object())
            throw ListReplyError(QStringLiteral("Invalid response format: a row of ") + source.kind
                                     + QStringLiteral(" is ") + toolkit::json::typeName(row),
                                 reply);
        rows.push_back(row);
    }
    return rows;
}

// Gives one part of a made-up id: a string without quotes, another value as its JSON text. A
// missing value and a JSON null both come out as "null".
QString textOf(const Json *value)
{
    if (!value)
        return QStringLiteral("null");
    if (value->is_string())
        return toolkit::json::toQString(value->get_ref<const std::string &>());
    return toolkit::json::toQString(toolkit::json::dump(*value));
}

// Where the whole list lies in a reply's text, for a shape that leaves it there unchanged.
std::optional<std::string> listMember(const ListSourceDefinition &source, const JsonText &reply)
{
    // A reply that is not held as text has no text to point into, so only its rows can be offered.
    if (!reply.isText())
        return std::nullopt;
    const bool bare = reply.opensArray();
    switch (source.shape) {
    case ReplyShape::MemberOrList:
    case ReplyShape::Filters:
        // An empty string and no value differ here: empty means the reply itself is the list, none
        // means its text cannot be used as a list. The member is only named, not looked up; a
        // missing one shows when the rows are read.
        return bare ? std::string() : source.member;
    case ReplyShape::BareList:
        return std::string();
    case ReplyShape::MemberOrEmpty:
        return source.member;
    case ReplyShape::WholeObject:
        return std::nullopt;
    }
    return std::nullopt;
}

// A list whose rows are read from the reply only when asked for; with `member`, the cache keeps
// the reply's text as it came.
FetchedList fetchedFrom(const ListSourceDefinition &source, const JsonText &reply,
                        std::optional<std::string> member)
{
    FetchedList fetched;
    // The lambda holds its own copies, since it may run long after the fetch has ended. A reply of
    // the wrong shape therefore throws when rows are asked for, not while fetching.
    fetched.rows = [source, reply] { return readListReply(source, reply.tree()); };
    // An empty member would otherwise read as a bare list, so a whole-object reply sets the third
    // field to tell the two apart.
    if (member)
        fetched.reply = FetchedList::Reply{reply, std::move(*member)};
    else if (source.shape == ReplyShape::WholeObject && reply.isText())
        fetched.reply = FetchedList::Reply{reply, std::string(), true};
    return fetched;
}

QCoro::Task<FetchedList> fetchAll(ListSourceDefinition source, ServerCall call)
{
    if (!source.paged) {
        QCoro::Task<JsonText> asking = call(ServerRequest{QStringLiteral("GET"), source.path, source.query, {}});
        const JsonText reply = co_await std::move(asking);
        if (source.kind == QLatin1String("entity_tag_association")) {
            // These rows get their id from three fields, overwriting any they came with: type
            // "task", entity 7 and tag 3 give "task:7:3". The same triple always gives the same
            // id. The rows then differ from the reply's text, so they are returned without it.
            QList<Json> rows = readListReply(source, reply.tree());
            for (Json &row : rows)
                row["id"] = (textOf(toolkit::json::member(row, "entity_type")) + QLatin1Char(':')
                             + textOf(toolkit::json::member(row, "entity_id")) + QLatin1Char(':')
                             + textOf(toolkit::json::member(row, "tag_id")))
                                .toStdString();
            co_return FetchedList(std::move(rows));
        }
        co_return fetchedFrom(source, reply, listMember(source, reply));
    }
    QList<Json> all;
    std::int64_t offset = 0;
    for (;;) {
        Json q = source.query;
        // The first request keeps the source's query untouched, including an offset it already
        // has; later ones overwrite that offset.
        if (offset > 0)
            q["offset"] = offset;
        QCoro::Task<JsonText> asking = call(ServerRequest{QStringLiteral("GET"), source.path, q, {}});
        const JsonText body = co_await std::move(asking);
        // A first page that says no more follow holds the whole list: it is read from its text.
        if (offset == 0 && body.isText()) {
            // Only an explicit false takes this way out. If the flag is true or could not be read,
            // the page goes through the tree below, and the result has rows but no reply text.
            if (const std::optional<bool> more = models::readers::onDemandFlag(body.view(), "has_more");
                more && !*more) {
                co_return fetchedFrom(source, body, listMember(source, body));
            }
        }
        const Json &reply = body.tree();
        const QList<Json> page = readListReply(source, reply);
        all.append(page);
        const Json *more = reply.is_object() ? toolkit::json::member(reply, "has_more") : nullptr;
        // The loop goes on only for a boolean true; a bare array or a missing flag ends it. The
        // empty-page test is needed because the offset would not move and the same request would
        // repeat for as long as the server claimed more.
        if (page.isEmpty() || !more || !more->is_boolean() || !more->get<bool>())
            break;
        // Advances by the rows received, not by the limit asked for: pages of 10000 and 250 rows
        // are requested at offsets 0 and 10000, and give 10250 rows.
        offset += page.size();
    }
    co_return all;
}

} // namespace

const QList<ListSourceDefinition> &listSourceDefinitions()
{
    // Built on the first call and never changed, so references into it stay valid for the rest of
    // the program. The kind is the lookup key and must be unique; two kinds may share a path and
    // differ in query, as the two note lists do. A shape that looks under a member needs its name
    // here.
    static const QList<ListSourceDefinition> definitions = {
        pagedSource(defineSource("task", "TaskRepository.activeTasks", "/tasks",
             query({{"status", "active"}, {"limit", "10000"}}), ReplyShape::MemberOrList, "tasks")),
        defineSource("goal", "GoalRepository.goals", "/goals",
             query({{"status", "all"}, {"include_archived", true}, {"limit", 10000}}),
             ReplyShape::MemberOrList, "goals"),
        defineSource("habit", "HabitRepository.habits", "/habits",
             query({{"include_archived", true}, {"limit", 10000}}), ReplyShape::MemberOrList,
             "habits"),
        defineSource("organization", "OrganizationRepository.organizations", "/organizations",
             query({{"include_archived", true}}), ReplyShape::MemberOrList, "organizations"),
        defineSource("person", "PersonRepository.people", "/people", query({{"include_archived", true}}),
             ReplyShape::MemberOrList, "people"),
        defineSource("project", "ProjectRepository.projects", "/projects",
             query({{"include_archived", true}}), ReplyShape::MemberOrList, "projects"),
        defineSource("tag", "TagRepository.tags", "/tags", Json::object(), ReplyShape::MemberOrList,
             "tags"),
        defineSource("chat_session", "ChatRepository.sessions", "/chat/sessions", Json::object(),
             ReplyShape::MemberOrList, "sessions"),
        defineSource("section", "SectionRepository.sections", "/sections", Json::object(),
             ReplyShape::BareList),
        defineSource("area_with_projects", "AreaRepository.areasWithProjects", "/areas/with-projects",
             Json::object(), ReplyShape::BareList),
        pagedSource(defineSource("note", "NoteRepository.notes", "/notes",
             query({{"limit", 10000}, {"offset", 0}}), ReplyShape::MemberOrEmpty, "notes")),
        defineSource("note_archived", "NoteRepository.archivedNotes", "/notes",
             query({{"archived", true}, {"limit", 10000}}), ReplyShape::MemberOrEmpty, "notes"),
        defineSource("entity_tag_association", "TagRepository.entityTagAssociations",
             "/tags/associations", Json::object(), ReplyShape::MemberOrEmpty, "associations"),
        defineSource("filter", "FilterRepository.filters", "/filters", Json::object(),
             ReplyShape::Filters, "filters"),
        defineSource("graph_workspace", "LinkRepository.workspaceGraph", "/graph/edges", Json::object(),
             ReplyShape::WholeObject, "", std::chrono::seconds(30)),
    };
    return definitions;
}

const ListSourceDefinition &listSourceDefinition(const QString &kind)
{
    // The first match wins, so a second entry with the same kind would never be found.
    for (const ListSourceDefinition &s : listSourceDefinitions())
        if (s.kind == kind)
            return s;
    throw std::logic_error("no list source for kind " + kind.toStdString());
}

QList<Json> readListReply(const ListSourceDefinition &source, const Json &reply)
{
    switch (source.shape) {
    case ReplyShape::Filters:
        // A null reply is an empty list; otherwise read as a member or a bare list.
        if (reply.is_null())
            return {};
        [[fallthrough]];
    case ReplyShape::MemberOrList:
        if (reply.is_array())
            return rowsOf(source, reply, reply);
        if (reply.is_object()) {
            // A member that is present but null fails here, unlike in the MemberOrEmpty shape:
            // {"tasks": null} throws, while {"notes": null} gives an empty list.
            const auto it = reply.find(source.member);
            if (it != reply.end() && it->is_array())
                return rowsOf(source, *it, reply);
        }
        fail(source, reply);
    case ReplyShape::BareList:
        if (reply.is_array())
            return rowsOf(source, reply, reply);
        fail(source, reply);
    case ReplyShape::MemberOrEmpty: {
        if (!reply.is_object())
            fail(source, reply);
        // Only a missing or null member counts as empty; one holding another type, such as a
        // string, still fails, so a malformed reply is not mistaken for an empty list.
        const Json *list = toolkit::json::member(reply, source.member);
        if (!list)
            return {};
        if (!list->is_array())
            fail(source, reply);
        return rowsOf(source, *list, reply);
    }
    case ReplyShape::WholeObject:
        if (reply.is_object())
            return {reply};
        throw ListReplyError(QStringLiteral("Invalid response format: expected an object"), reply);
    }
    // Reached only if the shape holds a value outside the enumeration, as each case above returns
    // or throws.
    fail(source, reply);
}

std::function<QCoro::Task<FetchedList>()> makeListFetch(ListSourceDefinition source, ServerCall call)
{
    // Each call passes copies into the coroutine's by-value parameters, so a running fetch does
    // not depend on this function object staying alive, and calling it again starts afresh from
    // the first page.
    return [source = std::move(source), call = std::move(call)]() { return fetchAll(source, call); };
}

} // namespace storage
