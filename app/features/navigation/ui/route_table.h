#pragma once
// The application's route table: every row in its order with its frame and page kind. A row's
// page is a placeholder until a feature module registers a route for the same pattern; then
// that route's page is used, in the row's place, frame and kind.

#include "toolkit/router/router.h"

#include <QList>
#include <QString>

#include <optional>

namespace toolkit::state {
class Container;
}

namespace navigation {

inline const QString kSignInFrame = QStringLiteral("signIn");
inline const QString kShellFrame = QStringLiteral("shell");

struct RouteRow {
    QString pattern;
    QString frame;
    toolkit::router::PageKind kind = toolkit::router::PageKind::instant;
    QString title;                  // the placeholder's heading
    std::optional<QString> redirectTo; // a fixed redirect row
};

[[nodiscard]] const QList<RouteRow> &routeRows();
// ":id" an id token (UUIDs included), ":date" a real date, ":slug" [a-z0-9-].
[[nodiscard]] toolkit::router::RoutePattern patternOf(const QString &pattern);

// The table over `registered` (the modules' routes); pages watch `container`.
[[nodiscard]] QList<toolkit::router::Route> buildRouteTable(toolkit::state::Container &container,
                                                            const QList<toolkit::router::Route> &registered);

} // namespace navigation
