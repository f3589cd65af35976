#pragma once
// The application's route table: the routes the feature modules registered, in their order.

#include "toolkit/router/router.h"

#include <QList>

namespace shell {

[[nodiscard]] QList<toolkit::router::Route> routeTable();

} // namespace shell
