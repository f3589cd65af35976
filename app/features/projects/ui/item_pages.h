#pragma once
// The pages an area's or a project's screen shows in place of its content: the loading page
// (the item's name, or "Loading…", over five placeholder rows) and the not-found pages.

#include "toolkit/state/container.h"

#include <QString>

class QWidget;

namespace projects {

inline const QString kLoadingTitle = QStringLiteral("Loading…");

[[nodiscard]] QWidget *itemLoadingPage(const QString &title);
// "Project not found" with "Go back": back when the router can, else to "/tasks/today".
[[nodiscard]] QWidget *projectNotFoundPage(toolkit::state::Container &container);
[[nodiscard]] QWidget *areaNotFoundPage();

} // namespace projects
