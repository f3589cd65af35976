#pragma once
// What one navigation resolved to: the location, the route that matched and its parameters.

#include "toolkit/router/route_pattern.h"

#include <QHash>
#include <QString>

namespace toolkit::router {

enum class PageKind {
    instant,  // no transition either way
    detail,   // fades in and slides up from below
    standard, // the plain fade between pages
};

struct RouteState {
    QString location;                     // path and query, as navigated to
    QString path;                         // without query or fragment
    PathParams pathParams;                // decoded
    QHash<QString, QString> queryParams;  // decoded; the last of repeated keys wins
    QString pattern;                      // of the matched route; empty when none matched
    QString name;                         // the page's name: its pattern, empty for the error page
    QString frame;                        // the group of routes that wraps this page
    QString pageKey;                      // same key, same page instance
    PageKind kind = PageKind::standard;
    bool matched = false;
    QString error;                        // why the error page is shown, when it is
    int routeIndex = -1;                  // position of the matched route in the table

    [[nodiscard]] QString param(const QString &key) const { return pathParams.value(key); }
    [[nodiscard]] QString query(const QString &key) const { return queryParams.value(key); }
};

} // namespace toolkit::router
