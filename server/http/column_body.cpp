/*
 * Turns a JSON body into checked column values, then into one UPDATE. columnWrites walks the
 * column table and picks the keys to write, columnValue checks each value, and applyColumnWrites
 * binds them in the same order. A bad value throws while the list is being built, before any SQL
 * runs. The writes point into the column table, which must outlive them.
 */
#include "server/http/column_body.h"

#include "server/store/database.h"

#include <cmath>

namespace server {

namespace {

// The cases have no break: each relies on refuseValue throwing.
[[noreturn]] void refuse(const BodyColumn &column)
{
    switch (column.kind) {
    case BodyColumn::Title:
        refuseValue(column.key, "must not be empty.");
    case BodyColumn::Choice:
        refuseValue(column.key, "must be one of " + joinedChoices(column.choices) + ".");
    default:
        refuseValue(column.key, column.refusal);
    }
}

ColumnValue columnValue(const BodyColumn &column, const Json &value)
{
    const std::string_view key = column.key;
    // Null is settled first, so the checks below, custom readers included, never see one.
    if (value.is_null()) {
        if (!column.nullable || column.kind == BodyColumn::Title || column.kind == BodyColumn::Choice)
            refuse(column);
        return nullptr;
    }
    switch (column.kind) {
    case BodyColumn::Number:
        if (!value.is_number() || !std::isfinite(value.get<double>())
            || value.get<double>() < column.least)
            refuse(column);
        return value.get<double>();
    case BodyColumn::Integer:
        // Compared as doubles because the bounds are doubles, infinite by default.
        if (!value.is_number_integer() || double(value.get<std::int64_t>()) < column.least
            || double(value.get<std::int64_t>()) > column.most)
            refuse(column);
        return value.get<std::int64_t>();
    case BodyColumn::Flag:
        if (!value.is_boolean())
            refuse(column);
        return std::int64_t(value.get<bool>() ? 1 : 0);
    case BodyColumn::Custom:
        return column.read(key, value);
    default:
        break;
    }
    if (!value.is_string())
        refuseValue(key, "must be text.");
    const std::string text = value.get<std::string>();
    switch (column.kind) {
    case BodyColumn::Title:
        // The limit is cast to an integer, so a title column must set a finite `most`.
        return checkedTitle(key, text, std::int64_t(column.most));
    case BodyColumn::Choice:
        return checkedChoice(key, text, column.choices);
    case BodyColumn::Uuid:
        return *uuidValue(value, key);
    default:
        return text;
    }
}

} // namespace

std::vector<ColumnWrite> columnWrites(const RequestBody &body, std::span<const BodyColumn> columns,
                                      bool create)
{
    std::vector<ColumnWrite> writes;
    for (const BodyColumn &column : columns) {
        const Json *value = body.find(column.key);
        if (!value && !create)
            continue;
        // On a create, a missing key with KeepsDefault is skipped, but an explicit null goes on to
        // columnValue and is stored or refused. With ReadsNull a missing key goes the same way as
        // null, so a column that is not nullable becomes required.
        if (create && column.absent != BodyColumn::ReadsNull
            && (!value || (value->is_null() && column.absent == BodyColumn::NullKeepsDefault)))
            continue;
        writes.push_back({&column, columnValue(column, value ? *value : Json(nullptr))});
    }
    return writes;
}

void applyColumnWrites(Database &database, std::string_view table, const std::string &userId,
                       const std::string &id, const std::vector<ColumnWrite> &writes)
{
    if (writes.empty())
        return;
    std::string sql = "UPDATE " + std::string(table) + " SET ";
    for (std::size_t i = 0; i < writes.size(); ++i)
        sql += (i ? ", " : "") + std::string(writes[i].column->key) + " = ?";
    sql += " WHERE user_id = ? AND id = ?";
    Statement update(database, sql);
    // Placeholders count from 1 in the order the SQL was built: with two writes the values take 1
    // and 2, the user 3 and the id 4.
    int at = 1;
    for (const ColumnWrite &write : writes)
        std::visit([&](const auto &value) { update.bind(at++, value); }, write.value);
    update.bind(at, userId).bind(at + 1, id).run();
}

bool writesColumn(const std::vector<ColumnWrite> &writes, std::string_view key)
{
    for (const ColumnWrite &write : writes)
        if (write.column->key == key)
            return true;
    return false;
}

} // namespace server
