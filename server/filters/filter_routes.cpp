#include "server/filters/filter_routes.h"

#include "server/http/route_table.h"
#include "server/store/record_values.h"

#include <httplib.h>

#include <array>

namespace server {

namespace {

Json filterJson(const Statement &row)
{
    Json criteria = toolkit::json::tryParse(std::string_view(row.text(4))).value_or(Json::object());
    if (!criteria.is_object())
        criteria = Json::object();
    return Json{{"id", row.text(0)},
                {"name", row.text(1)},
                {"color", textOrNull(row.optionalText(2))},
                {"is_default", row.int64(3) != 0},
                {"criteria", std::move(criteria)},
                {"sort_order", row.int64(5)},
                {"created_at", isoTimestamp(row.int64(6))},
                {"updated_at", isoTimestamp(row.int64(7))}};
}

Json listFilters(Database &database, const std::string &userId)
{
    Statement query(database, "SELECT id, name, color, is_default, criteria, sort_order, created_at, "
                              "updated_at FROM filters WHERE user_id = ? ORDER BY sort_order, created_at, id");
    query.bind(1, userId);
    Json list = Json::array();
    while (query.step())
        list.push_back(filterJson(query));
    return list;
}

struct DefaultFilter {
    const char *name;
    const char *color;
    const char *criteria;
};

// What a new account starts with: open work by urgency.
constexpr std::array<DefaultFilter, 3> kDefaults{{
    {"High priority", "#B0432A", R"({"priorities":["high"],"completion_status":"active"})"},
    {"Due this week", "#3E5766", R"({"due_date_preset":"this_week","completion_status":"active"})"},
    {"Overdue", "#895E1B", R"({"due_date_preset":"overdue","completion_status":"active"})"},
}};

void getFilters(const Call &call)
{
    call.replyRead(listFilters);
}

// Seeds once per user: a user who deleted every filter does not get the defaults back.
void seedDefaults(const Call &call)
{
    call.reply(call.write([&](WriteScope &write) {
        Database &database = write.database();
        Statement seeded(database, "SELECT 1 FROM filter_seeds WHERE user_id = ?");
        seeded.bind(1, call.userId);
        Statement count(database, "SELECT COUNT(*) FROM filters WHERE user_id = ?");
        count.bind(1, call.userId);
        count.step();
        if (!seeded.step() && count.int64(0) == 0) {
            Statement insert(database, "INSERT INTO filters (user_id, id, name, color, is_default, criteria, "
                                       "sort_order, created_at, updated_at) VALUES (?, ?, ?, ?, 1, ?, ?, ?, ?)");
            std::int64_t order = 0;
            for (const DefaultFilter &filter : kDefaults) {
                const std::string id = newId();
                insert.reset();
                insert.bind(1, call.userId).bind(2, id).bind(3, std::string(filter.name))
                    .bind(4, std::string(filter.color)).bind(5, std::string(filter.criteria)).bind(6, order)
                    .bind(7, write.now()).bind(8, write.now()).run();
                order += 1000;
                write.changed("filters", id);
            }
        }
        Statement mark(database, "INSERT OR IGNORE INTO filter_seeds (user_id, seeded_at) VALUES (?, ?)");
        mark.bind(1, call.userId).bind(2, write.now()).run();
        return listFilters(database, call.userId);
    }));
}

void deleteFilter(const Call &call)
{
    const std::string id = call.pathUuid("Filter not found");
    call.write([&](WriteScope &write) {
        Statement remove(write.database(), "DELETE FROM filters WHERE user_id = ? AND id = ?");
        remove.bind(1, call.userId).bind(2, id).run();
        if (write.database().changes() == 0)
            throw RouteError{404, "Filter not found"};
        // A favourite of the filter goes with it.
        Statement favorite(write.database(),
                           "SELECT id FROM favorites WHERE user_id = ? AND entity_type = 'filter' AND entity_id = ?");
        favorite.bind(1, call.userId).bind(2, id);
        if (favorite.step()) {
            const std::string favoriteId = favorite.text(0);
            Statement drop(write.database(), "DELETE FROM favorites WHERE user_id = ? AND id = ?");
            drop.bind(1, call.userId).bind(2, favoriteId).run();
            write.removed("favorites", favoriteId);
        }
        write.removed("filters", id);
    });
    call.replyEmpty();
}

} // namespace

void registerFilterRoutes(RouteTable &routes)
{
    routes.get("/filters", getFilters);
    routes.post("/filters/defaults", seedDefaults);
    routes.remove(R"(/filters/([^/]+))", deleteFilter);
}

} // namespace server
