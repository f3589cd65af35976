#pragma once
// The edits the writes make on whole lists: each builds a new list, records are never changed in
// place.

#include <QList>
#include <QString>

#include <algorithm>
#include <optional>

namespace edits {

template<typename T>
[[nodiscard]] std::optional<T> findById(const QList<T> &list, const QString &id)
{
    for (const T &item : list)
        if (item.id == id)
            return item;
    return std::nullopt;
}

template<typename T>
[[nodiscard]] QList<T> replacedById(QList<T> list, const T &record)
{
    for (T &item : list)
        if (item.id == record.id)
            item = record;
    return list;
}

template<typename T>
[[nodiscard]] QList<T> removedById(QList<T> list, const QString &id)
{
    list.removeIf([&id](const T &item) { return item.id == id; });
    return list;
}

template<typename T>
[[nodiscard]] QList<T> appended(QList<T> list, T record)
{
    list.append(std::move(record));
    return list;
}

// Replaces the record of its id, or appends it when the list has none.
template<typename T>
[[nodiscard]] QList<T> upserted(QList<T> list, T record)
{
    for (T &item : list)
        if (item.id == record.id) {
            item = std::move(record);
            return list;
        }
    list.append(std::move(record));
    return list;
}

template<typename T>
[[nodiscard]] qsizetype indexById(const QList<T> &list, const QString &id)
{
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list[i].id == id)
            return i;
    return -1;
}

// Puts a removed record back where it was (at most at the end), unless it is there again.
template<typename T>
[[nodiscard]] QList<T> restored(QList<T> list, const T &record, qsizetype index)
{
    if (!findById(list, record.id))
        list.insert(std::clamp<qsizetype>(index, 0, list.size()), record);
    return list;
}

} // namespace edits
