#pragma once
// The routes of areas and projects, and the moves between screens the actions make, through the
// navigator the shell publishes (nothing happens without one).

#include "toolkit/state/container.h"

#include <QString>

namespace projects {

[[nodiscard]] QString areaRoute(const QString &areaId);
[[nodiscard]] QString projectRoute(const QString &projectId);
inline const QString kTodayRoute = QStringLiteral("/tasks/today");

// On top of the current page: the "View" of a success notice.
void pushLocation(toolkit::state::Container &container, const QString &location);
// In place of the current page.
void goToLocation(toolkit::state::Container &container, const QString &location);
// Empty without a navigator.
[[nodiscard]] QString shownLocation(toolkit::state::Container &container);

} // namespace projects
