#pragma once
// A record's JSON shape as one table of its columns: written as a tree for one record, or straight
// to text for a list of thousands, where building and dumping the tree would cost several times
// the query. Keys are this program's own; texts are escaped as the tree's dump escapes them.

#include "toolkit/json/json.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace server {

class Statement;

using toolkit::json::Json;

struct RecordColumn final {
    std::string_view key;
    enum Kind {
        Text,         // text, or null for NULL
        RequiredText, // text ("" for NULL)
        Time,         // milliseconds since the epoch as ISO 8601 text, or null for NULL
        Integer,
    } kind;
    int column; // of the statement's row
};

[[nodiscard]] Json recordJson(const Statement &row, std::span<const RecordColumn> columns);

// Appends the row as one JSON object.
void appendRecordText(std::string &text, const Statement &row, std::span<const RecordColumn> columns);

// `{"<key>": [` and every row of the statement still to step, then `]}`.
[[nodiscard]] std::string listText(std::string_view key, Statement &rows, std::span<const RecordColumn> columns);

} // namespace server
