#pragma once
// Reading a list reply row by row: a row that fails to read is logged and dropped, so one bad
// row does not hide the others.

#include "app/models/record.h"

namespace models {

namespace detail {
[[noreturn]] void failNotList(const QString &source, const Json &value);
void logSkippedRow(const QString &source, const QString &error);
} // namespace detail

// `source` names the reply in the log line and in the error of a reply that is not a list
// ("ChatRepository.getMessages").
template<Record R>
QList<R> readRows(const Json &rows, const QString &source)
{
    if (!rows.is_array())
        detail::failNotList(source, rows);
    QList<R> records;
    records.reserve(qsizetype(rows.size()));
    for (const Json &row : rows) {
        QString error;
        if (auto record = tryFromJson<R>(row, &error))
            records.push_back(std::move(*record));
        else
            detail::logSkippedRow(source, error);
    }
    return records;
}

} // namespace models
