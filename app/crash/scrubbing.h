#pragma once
// The scrubbing rules: after them nothing sent carries a URL's query or fragment, and a UUID
// segment of a URL path reads ":id". Pure functions; each changes only what it is given.

#include "app/crash/crash_items.h"

#include <QString>

#include <optional>
#include <string_view>

namespace crash {

// Cut at the first "?" or "#"; every path segment that is a UUID (any case) becomes ":id".
[[nodiscard]] QString scrubUrl(const QString &url);
// "get /tasks/<id>?x" gives "GET /tasks/:id"; a path or a text with "://" goes through
// scrubUrl; anything else stays.
[[nodiscard]] std::optional<QString> scrubOperationName(const std::optional<QString> &name);
// Drops the query and fragment keys and scrubs the text values of the URL keys. Anything but a
// map is left alone.
void scrubAttributes(Json &map);
// Every URL in free text (a scheme followed by "://", or a path that begins a word with "/")
// through scrubUrl; the rest of the text stays.
[[nodiscard]] QString scrubText(const QString &text);

[[nodiscard]] bool isUiBreadcrumb(const Breadcrumb &breadcrumb);
// No message; of the data only "view.class" and the "element" of each "path" entry.
void reduceUiBreadcrumb(Breadcrumb &breadcrumb);
// A UI breadcrumb is reduced; any other has its data and its message scrubbed.
void scrubBreadcrumb(Breadcrumb &breadcrumb);
// Request, transaction name, trace context, breadcrumbs and the exception's text.
void scrubEventDetails(CrashEvent &event);

// The two key sets of the rules.
[[nodiscard]] bool isQueryOrFragmentKey(std::string_view key);
[[nodiscard]] bool isUrlKey(std::string_view key);

} // namespace crash
