#include "server/search/search_routes.h"

#include "server/http/query_count.h"
#include "server/http/route_table.h"
#include "server/store/database.h"
#include "server/store/record_values.h"

#include <QString>

#include <httplib.h>

#include <algorithm>
#include <vector>

namespace server {

namespace {

constexpr std::int64_t kMaximumLimit = 50;

struct Candidate {
    int rank = 0;          // 0 the name starts with the text, 1 a word does, 2 it holds it
    bool settled = false;  // a completed task or an archived item comes after the open ones
    std::int64_t updatedAt = 0;
    Json result;
};

// -1 when the name does not hold the text.
int matchRank(const QString &name, const QString &query)
{
    if (query.isEmpty())
        return 2;
    const qsizetype at = name.indexOf(query, 0, Qt::CaseInsensitive);
    if (at < 0)
        return -1;
    if (at == 0)
        return 0;
    for (qsizetype from = at; from >= 0; from = name.indexOf(query, from + 1, Qt::CaseInsensitive))
        if (!name[from - 1].isLetterOrNumber())
            return 1;
    return 2;
}

// Reads one kind's rows: id, name, updated_at, a settled time and the kind's own columns.
template<typename Extra>
void collect(Database &database, const std::string &userId, const QString &query, const char *sql,
             const char *kind, std::vector<Candidate> &out, Extra &&extra)
{
    Statement rows(database, sql);
    rows.bind(1, userId);
    while (rows.step()) {
        const std::string name = rows.text(1);
        const int rank = matchRank(QString::fromStdString(name), query);
        if (rank < 0)
            continue;
        Candidate c;
        c.rank = rank;
        c.updatedAt = rows.int64(2);
        c.settled = !rows.isNull(3);
        c.result = Json{{"id", rows.text(0)}, {"entity_type", kind}, {"name", name}};
        extra(rows, c.result);
        out.push_back(std::move(c));
    }
}

void mentionSearch(const Call &call)
{
    const std::string q = call.request.get_param_value("q");
    const std::int64_t limit = std::min(queryCount(call.request, "limit", 8, 1), kMaximumLimit);
    const QString query = QString::fromStdString(q).trimmed();
    call.replyRead([&](Database &database, const std::string &userId) {
        std::vector<Candidate> found;
        collect(database, userId, query,
                "SELECT t.id, t.title, t.updated_at, t.completed_at, t.due_date, t.has_due_time, "
                "t.priority, p.name FROM tasks t LEFT JOIN projects p "
                "ON p.user_id = t.user_id AND p.id = t.project_id WHERE t.user_id = ?",
                "task", found, [](const Statement &row, Json &result) {
                    if (!row.isNull(7))
                        result["subtitle"] = row.text(7);
                    result["due_date"] = isoTimestampOrNull(row.optionalInt64(4));
                    result["has_due_time"] = row.boolean(5);
                    result["priority"] = row.text(6);
                    result["completed_at"] = isoTimestampOrNull(row.optionalInt64(3));
                });
        collect(database, userId, query,
                "SELECT id, title, updated_at, archived_at FROM notes WHERE user_id = ? AND title <> '' "
                "AND deleted_at IS NULL",
                "note", found, [](const Statement &row, Json &result) {
                    result["archived"] = !row.isNull(3);
                });
        collect(database, userId, query,
                "SELECT p.id, p.name, p.updated_at, p.archived_at, a.name FROM projects p LEFT JOIN "
                "areas a ON a.user_id = p.user_id AND a.id = p.area_id WHERE p.user_id = ?",
                "project", found, [](const Statement &row, Json &result) {
                    if (!row.isNull(4))
                        result["subtitle"] = row.text(4);
                    result["archived"] = !row.isNull(3);
                });
        collect(database, userId, query,
                "SELECT id, name, updated_at, archived_at FROM areas WHERE user_id = ?", "area", found,
                [](const Statement &row, Json &result) { result["archived"] = !row.isNull(3); });
        std::stable_sort(found.begin(), found.end(), [](const Candidate &a, const Candidate &b) {
            if (a.settled != b.settled)
                return !a.settled;
            if (a.rank != b.rank)
                return a.rank < b.rank;
            return a.updatedAt > b.updatedAt;
        });
        Json results = Json::array();
        for (std::size_t i = 0; i < found.size() && std::int64_t(i) < limit; ++i)
            results.push_back(std::move(found[i].result));
        return Json{{"results", std::move(results)}, {"query", q}};
    });
}

} // namespace

void registerSearchRoutes(RouteTable &routes)
{
    routes.get("/search/mentions", mentionSearch);
}

} // namespace server
