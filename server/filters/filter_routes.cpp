/*
 * Serves saved filters, which are named and optionally coloured search criteria kept as JSON text
 * in one column. Criteria from a client are checked and rebuilt with a fixed set of keys on the
 * way in, and parsed again by filterJson on the way out. Writes run inside call.write, touch only
 * the caller's rows and log the id of what they change or remove. Deleting a filter also reaches
 * into the favorites table, and filter_seeds remembers which users have been through the seeding
 * of defaults.
 */
#include "server/filters/filter_routes.h"

#include "server/http/ownership.h"
#include "server/http/request_body.h"
#include "server/http/route_table.h"
#include "server/http/uuid_text.h"
#include "server/store/record_values.h"

#include <QDateTime>
#include <QString>

#include <httplib.h>

#include <algorithm>
#include <array>
#include <span>

namespace server {

namespace {

// Reads the columns by position, so the SELECTs in listFilters and findFilterJson must keep the
// same column order.
Json filterJson(const Statement &row)
{
    // Stored text that does not parse, or parses to something other than an object, is answered as
    // an empty object, so one such row does not fail the whole list.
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
    // Stored as written, without passing through checkedCriteria, so it must keep to the keys and
    // values accepted there. Keys left out here are also absent from the reply.
    const char *criteria;
};

// What a new account starts with: open work by urgency.
constexpr std::array<DefaultFilter, 3> kDefaults{{
    {"High priority", "#B0432A", R"({"priorities":["high"],"completion_status":"active"})"},
    {"Due this week", "#3E5766", R"({"due_date_preset":"this_week","completion_status":"active"})"},
    {"Overdue", "#895E1B", R"({"due_date_preset":"overdue","completion_status":"active"})"},
}};

constexpr std::int64_t maximumFilterNameLength = 100;
constexpr std::array<std::string_view, 4> kEntityTypes{"task", "note", "person", "organization"};
constexpr std::array<std::string_view, 4> kPriorities{"none", "low", "medium", "high"};
constexpr std::array<std::string_view, 6> kPresets{"today", "tomorrow", "this_week", "next_week", "overdue", "no_date"};
constexpr std::array<std::string_view, 3> kStatuses{"active", "completed", "all"};

const RouteError filterNotFound{404, "Filter not found"};

// Does not return, which the callers count on: after their check they use the value as a known
// one.
[[noreturn]] void refuseChoice(std::string_view key, const std::string &value, std::span<const std::string_view> known)
{
    refuseField(key, "has the unknown value \"" + value + "\"; supported: " + joinedChoices(known) + ".");
}

// A list of texts; null or absent reads as empty; `known` (when given) limits the values.
Json textList(const Json &criteria, std::string_view key, std::span<const std::string_view> known = {})
{
    const auto it = criteria.find(key);
    Json out = Json::array();
    if (it == criteria.end() || it->is_null())
        return out;
    if (!it->is_array())
        refuseField(key, "must be a list of strings.");
    // One bad entry refuses the whole list. Accepted entries keep their order and repeats.
    for (const Json &item : *it) {
        if (!item.is_string())
            refuseField(key, "must be a list of strings.");
        const std::string &text = item.get_ref<const std::string &>();
        // An empty known lets every text pass, as for area_ids, project_ids and tag_ids.
        if (!known.empty() && std::find(known.begin(), known.end(), text) == known.end())
            refuseChoice(key, text, known);
        out.push_back(text);
    }
    return out;
}

// An absent key and an explicit null are the same here: both give null, and it is left to the
// caller whether that stands for a default.
Json choiceOrNull(const Json &criteria, std::string_view key, std::span<const std::string_view> known)
{
    const auto it = criteria.find(key);
    if (it == criteria.end() || it->is_null())
        return nullptr;
    // Null has been answered above, so the text is read below without testing the optional.
    const std::optional<std::string> text = textValue(*it, key);
    if (std::find(known.begin(), known.end(), *text) == known.end())
        refuseChoice(key, *text, known);
    return *text;
}

// A range needs both ends: one with only "start" is refused, and the message names
// due_date_range.end.
Json rangeOrNull(const Json &criteria)
{
    const auto it = criteria.find("due_date_range");
    if (it == criteria.end() || it->is_null())
        return nullptr;
    if (!it->is_object())
        refuseField("due_date_range", "must be an object with \"start\" and \"end\".");
    Json range = Json::object();
    for (const char *end : {"start", "end"}) {
        const auto value = it->find(end);
        // The order of the tests matters: the iterator may be read only once the key is found, and
        // the text taken only once it is known to be a string.
        const bool readable = value != it->end() && value->is_string()
                              && QDateTime::fromString(QString::fromStdString(value->get<std::string>()), Qt::ISODateWithMs)
                                     .isValid();
        if (!readable)
            refuseField(std::string("due_date_range.") + end, "must be an ISO 8601 date-time.");
        // Kept as the client wrote it; the parsed date-time serves only as the check.
        range[end] = *value;
    }
    return range;
}

// The criteria as stored: the nine keys the client reads, checked; other keys are dropped.
Json checkedCriteria(const RequestBody &body)
{
    const Json &criteria = body.value("criteria");
    if (!criteria.is_object())
        refuseField("criteria", "must be an object.");
    // Built up from an empty object instead of copied from the input, which is what drops unknown
    // keys and gives each checked filter the same set of keys.
    Json out = Json::object();
    out["entity_types"] = textList(criteria, "entity_types", kEntityTypes);
    out["area_ids"] = textList(criteria, "area_ids");
    out["project_ids"] = textList(criteria, "project_ids");
    out["tag_ids"] = textList(criteria, "tag_ids");
    out["priorities"] = textList(criteria, "priorities", kPriorities);
    out["due_date_preset"] = choiceOrNull(criteria, "due_date_preset", kPresets);
    out["due_date_range"] = rangeOrNull(criteria);
    // Unlike the preset, the status is not stored as null: an absent or null one becomes "active".
    const Json status = choiceOrNull(criteria, "completion_status", kStatuses);
    out["completion_status"] = status.is_null() ? Json("active") : status;
    const auto title = criteria.find("title_contains");
    // The key may be absent, so the iterator is compared with the end before it is read.
    out["title_contains"] = title == criteria.end() ? Json(nullptr) : textOrNull(textValue(*title, "title_contains"));
    return out;
}

std::string filterNameOf(const RequestBody &body)
{
    // Trimmed first, so a name of blanks counts as empty and the limit applies to the text that is
    // stored. The length is in UTF-16 units, so an emoji usually counts as two or more.
    const QString name = QString::fromStdString(body.requiredText("name")).trimmed();
    if (name.isEmpty())
        refuseField("name", "must not be empty.");
    if (name.size() > maximumFilterNameLength)
        refuseField("name", "is too long.");
    return name.toStdString();
}

// No colour passes, since it is optional on create and null clears it on update.
void refuseBadColor(const std::optional<std::string> &color)
{
    if (color && !isHexColor(*color))
        refuseField("color", "must look like \"#RRGGBB\".");
}

std::optional<Json> findFilterJson(Database &database, const std::string &userId, const std::string &id)
{
    Statement query(database, "SELECT id, name, color, is_default, criteria, sort_order, created_at, "
                              "updated_at FROM filters WHERE user_id = ? AND id = ?");
    query.bind(1, userId).bind(2, id);
    if (!query.step())
        return std::nullopt;
    return filterJson(query);
}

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
        // Seeding needs both no mark and no filter, so a user who made a filter of their own first
        // gets no defaults.
        if (!seeded.step() && count.int64(0) == 0) {
            Statement insert(database, "INSERT INTO filters (user_id, id, name, color, is_default, criteria, "
                                       "sort_order, created_at, updated_at) VALUES (?, ?, ?, ?, 1, ?, ?, ?, ?)");
            std::int64_t order = 0;
            for (const DefaultFilter &filter : kDefaults) {
                const std::string id = newId();
                // One prepared statement serves all the defaults, and SQLite needs a statement
                // that has run to be reset before it is bound again.
                insert.reset();
                insert.bind(1, call.userId).bind(2, id).bind(3, std::string(filter.name))
                    .bind(4, std::string(filter.color)).bind(5, std::string(filter.criteria)).bind(6, order)
                    .bind(7, write.now()).bind(8, write.now()).run();
                // The defaults end up at 0, 1000 and 2000, in the order of the table.
                order += 1000;
                write.changed("filters", id);
            }
        }
        // Marked even when nothing was inserted, so a user who later deletes filters of their own
        // does not get the defaults then. OR IGNORE lets a mark that is already there stand.
        Statement mark(database, "INSERT OR IGNORE INTO filter_seeds (user_id, seeded_at) VALUES (?, ?)");
        mark.bind(1, call.userId).bind(2, write.now()).run();
        return listFilters(database, call.userId);
    }));
}

// The client makes the id, so a replay of a create queued offline answers 200 with the stored
// filter and adds nothing. A new filter comes last.
void createFilter(const Call &call)
{
    const RequestBody body = call.body();
    // Without an id in the body a new one is made, so such a request sent twice adds two filters.
    const std::string id = body.uuid("id").value_or(newId());
    const std::string name = filterNameOf(body);
    const std::optional<std::string> color = body.text("color");
    refuseBadColor(color);
    // Checked and turned into text before the write starts, so a refused body never opens one.
    const std::string criteria = checkedCriteria(body).dump();
    int status = 201;
    const Json reply = call.write([&](WriteScope &write) {
        Database &database = write.database();
        // Answered as stored: the name, colour and criteria of the repeated request are not
        // applied.
        if (std::optional<Json> existing = findFilterJson(database, call.userId, id)) {
            status = 200;
            return std::move(*existing);
        }
        // Numbered parameters let the user id and the time be bound once and used twice. The inner
        // SELECT gives 0 to a first filter and 3000 to one added after defaults at 0, 1000 and
        // 2000.
        Statement insert(database,
                         "INSERT INTO filters (user_id, id, name, color, is_default, criteria, sort_order, "
                         "created_at, updated_at) VALUES (?1, ?2, ?3, ?4, 0, ?5, "
                         "(SELECT COALESCE(MAX(sort_order) + 1000, 0) FROM filters WHERE user_id = ?1), ?6, ?6)");
        insert.bind(1, call.userId).bind(2, id).bind(3, name).bind(4, color).bind(5, criteria)
            .bind(6, write.now()).run();
        write.changed("filters", id);
        return *findFilterJson(database, call.userId, id);
    });
    call.reply(reply, status);
}

// "color": null clears the colour, an absent "color" keeps it.
void updateFilter(const Call &call)
{
    const std::string id = call.pathUuid("Filter not found");
    const RequestBody body = call.body();
    const std::string name = filterNameOf(body);
    const TextUpdate color = body.textUpdate("color");
    refuseBadColor(color.value);
    const std::string criteria = checkedCriteria(body).dump();
    const Json reply = call.write([&](WriteScope &write) {
        Database &database = write.database();
        // Comes before the update, which would otherwise change no row for an unknown id and leave
        // nothing to read back for the reply.
        requireOwned(write, "filter", id, filterNotFound);
        // Both texts use ?1 to ?5 alike, so one chain of binds serves either. ?6 exists only when
        // a colour is given, which is why it is bound apart.
        Statement update(database, color.given
                                       ? "UPDATE filters SET name = ?1, criteria = ?2, updated_at = ?3, color = ?6 "
                                         "WHERE user_id = ?4 AND id = ?5"
                                       : "UPDATE filters SET name = ?1, criteria = ?2, updated_at = ?3 "
                                         "WHERE user_id = ?4 AND id = ?5");
        update.bind(1, name).bind(2, criteria).bind(3, write.now()).bind(4, call.userId).bind(5, id);
        if (color.given)
            update.bind(6, color.value);
        update.run();
        write.changed("filters", id);
        return *findFilterJson(database, call.userId, id);
    });
    call.reply(reply);
}

void deleteFilter(const Call &call)
{
    const std::string id = call.pathUuid("Filter not found");
    call.write([&](WriteScope &write) {
        Statement remove(write.database(), "DELETE FROM filters WHERE user_id = ? AND id = ?");
        remove.bind(1, call.userId).bind(2, id).run();
        // changes() speaks of the latest statement, so it has to be read before the favourite is
        // dropped.
        if (write.database().changes() == 0)
            throw RouteError{404, "Filter not found"};
        // A favourite of the filter goes with it.
        Statement favorite(write.database(),
                           "SELECT id FROM favorites WHERE user_id = ? AND entity_type = 'filter' AND entity_id = ?");
        favorite.bind(1, call.userId).bind(2, id);
        // One row is enough to look for, since adding a favourite answers the existing one instead
        // of inserting a second.
        if (favorite.step()) {
            // The log needs the favourite's own id, which differs from the filter's.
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
    routes.post("/filters", createFilter);
    // The pattern takes any single path segment; the handler's pathUuid reads it as the filter's
    // id.
    routes.put(R"(/filters/([^/]+))", updateFilter);
    routes.remove(R"(/filters/([^/]+))", deleteFilter);
}

} // namespace server
