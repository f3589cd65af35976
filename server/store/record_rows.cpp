#include "server/store/record_rows.h"

#include "server/store/database.h"
#include "server/store/record_values.h"

#include <charconv>
#include <vector>

namespace server {

namespace {

// As the tree's dump writes a string: quotes, backslashes and control characters escaped, the
// rest as it is (every stored text came in through the JSON reader, so it is UTF-8 already).
void appendQuoted(std::string &text, std::string_view value)
{
    static constexpr char kHex[] = "0123456789abcdef";
    text += '"';
    std::size_t plain = 0;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const auto c = static_cast<unsigned char>(value[i]);
        if (c >= 0x20 && c != '"' && c != '\\')
            continue;
        text.append(value.data() + plain, i - plain);
        plain = i + 1;
        switch (c) {
        case '"':
            text += "\\\"";
            break;
        case '\\':
            text += "\\\\";
            break;
        case '\b':
            text += "\\b";
            break;
        case '\f':
            text += "\\f";
            break;
        case '\n':
            text += "\\n";
            break;
        case '\r':
            text += "\\r";
            break;
        case '\t':
            text += "\\t";
            break;
        default:
            text += "\\u00";
            text += kHex[c >> 4];
            text += kHex[c & 0xF];
        }
    }
    text.append(value.data() + plain, value.size() - plain);
    text += '"';
}

} // namespace

Json recordJson(const Statement &row, std::span<const RecordColumn> columns)
{
    Json record = Json::object();
    for (const RecordColumn &column : columns) {
        const std::string key(column.key);
        switch (column.kind) {
        case RecordColumn::Text:
            record[key] = textOrNull(row.optionalText(column.column));
            break;
        case RecordColumn::RequiredText:
            record[key] = row.text(column.column);
            break;
        case RecordColumn::Time:
            record[key] = isoTimestampOrNull(row.optionalInt64(column.column));
            break;
        case RecordColumn::Integer:
            record[key] = row.int64(column.column);
            break;
        }
    }
    return record;
}

namespace {

// `"key":` of each column, and `,"key":` after the first.
std::vector<std::string> keyTexts(std::span<const RecordColumn> columns)
{
    std::vector<std::string> keys;
    keys.reserve(columns.size());
    for (const RecordColumn &column : columns) {
        std::string key(keys.empty() ? "" : ",");
        appendQuoted(key, column.key);
        key += ':';
        keys.push_back(std::move(key));
    }
    return keys;
}

void appendRow(std::string &text, const Statement &row, std::span<const RecordColumn> columns,
               const std::vector<std::string> &keys)
{
    text += '{';
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const RecordColumn &column = columns[i];
        text += keys[i];
        const bool null = row.isNull(column.column);
        switch (column.kind) {
        case RecordColumn::Text:
            if (null)
                text += "null";
            else
                appendQuoted(text, row.textView(column.column));
            break;
        case RecordColumn::RequiredText:
            appendQuoted(text, row.textView(column.column));
            break;
        case RecordColumn::Time:
            if (null) {
                text += "null";
            } else {
                char stamp[kIsoTimestampSize];
                const std::int64_t ms = row.int64(column.column);
                if (writeIsoTimestamp(stamp, ms))
                    appendQuoted(text, std::string_view(stamp, kIsoTimestampSize));
                else
                    appendQuoted(text, isoTimestamp(ms));
            }
            break;
        case RecordColumn::Integer: {
            char digits[24];
            const auto written = std::to_chars(std::begin(digits), std::end(digits), row.int64(column.column));
            text.append(digits, written.ptr);
            break;
        }
        }
    }
    text += '}';
}

} // namespace

void appendRecordText(std::string &text, const Statement &row, std::span<const RecordColumn> columns)
{
    appendRow(text, row, columns, keyTexts(columns));
}

std::string listText(std::string_view key, Statement &rows, std::span<const RecordColumn> columns)
{
    const std::vector<std::string> keys = keyTexts(columns);
    std::string text;
    text.reserve(64 * 1024);
    text += '{';
    appendQuoted(text, key);
    text += ":[";
    bool first = true;
    while (rows.step()) {
        if (!first)
            text += ',';
        first = false;
        appendRow(text, rows, columns, keys);
    }
    text += "]}";
    return text;
}

} // namespace server
