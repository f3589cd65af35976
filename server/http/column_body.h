#pragma once
// Bodies that set a record's columns from a table of their keys: each key read and checked as its
// column says, a create reading every key and an update only those it has. Column names come
// from the table, never from the request.

#include "server/http/request_body.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace server {

class Database;

// A column's value as the body gives it, checked; null clears.
using ColumnValue = std::variant<std::nullptr_t, std::string, double, std::int64_t>;

struct BodyColumn final {
    enum Kind {
        Title,   // text, trimmed, never empty, at most `most` characters
        Text,
        Choice,  // text, one of `choices`
        Number,  // a finite number of at least `least`
        Integer, // a whole number from `least` to `most`
        Flag,    // true or false, stored as 1 or 0
        Uuid,
        Custom,  // `read` checks it
    };
    // What a create without the key does.
    enum Absent {
        ReadsNull,          // takes it as null
        KeepsDefault,       // leaves the column's default
        NullKeepsDefault,   // leaves the default for a null too
    };

    std::string_view key; // the body's key and the column's name
    Kind kind;
    // False: a null is refused (a title and a choice never take one).
    bool nullable = true;
    Absent absent = ReadsNull;
    std::span<const std::string_view> choices = {};
    double least = -std::numeric_limits<double>::infinity();
    double most = std::numeric_limits<double>::infinity();
    // The 422 text after the key for a value the column cannot take (Number, Integer, Flag, and
    // a null where it is refused).
    std::string_view refusal = {};
    // Custom: the value when it is good (never null), else throws.
    ColumnValue (*read)(std::string_view key, const Json &value) = nullptr;
};

struct ColumnWrite final {
    const BodyColumn *column;
    ColumnValue value;
};

// The body's keys in table order, each read and checked; a create reads every key, an update
// only those present.
[[nodiscard]] std::vector<ColumnWrite> columnWrites(const RequestBody &body,
                                                    std::span<const BodyColumn> columns,
                                                    bool create);

// One UPDATE of the columns written on the user's row `id` of `table` (this program's own name).
void applyColumnWrites(Database &database, std::string_view table, const std::string &userId,
                       const std::string &id, const std::vector<ColumnWrite> &writes);

// Whether the writes set the column.
[[nodiscard]] bool writesColumn(const std::vector<ColumnWrite> &writes, std::string_view key);

} // namespace server
