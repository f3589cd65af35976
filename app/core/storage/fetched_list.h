#pragma once
// A whole list as a fetch brought it: the reply it came in, read into rows only when a reader
// asks for rows. A source of records reads them from the reply's text instead, and the cache
// keeps that text.

#include "toolkit/json/json.h"
#include "toolkit/json/json_text.h"

#include <QList>

#include <functional>
#include <optional>
#include <string>

namespace storage {

using toolkit::json::Json;
using toolkit::json::JsonText;

struct FetchedList {
    // The one reply the whole list lies in, unchanged: the list is the array under `member`, or
    // the reply itself when `member` is empty.
    struct Reply {
        JsonText body;
        std::string member;
        // The reply object is the list's one row, kept under "null" as a row without an id is.
        bool whole = false;
    };

    FetchedList() : rows([] { return QList<Json>(); }) {}
    // A list fetched as rows.
    FetchedList(QList<Json> given) // NOLINT(google-explicit-constructor): rows are a list
        : rows([given = std::move(given)] { return given; })
    {
    }

    // The rows, read from the reply's tree where there is one; throws what the list's reader
    // throws for a reply of the wrong shape.
    std::function<QList<Json>()> rows;
    // None when only rows can be had (several pages, rows the fetch changed, a reply made here).
    std::optional<Reply> reply;
};

} // namespace storage
