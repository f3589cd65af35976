#pragma once
// Where a task lives, as its location chips show it: the place's name, its kind (for the icon),
// its colour when the stored colour text reads, and the route a tap opens.

#include "app/models/area.h"
#include "app/models/project.h"
#include "app/models/task.h"

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

namespace task_actions {

enum class PlaceKind { inbox, area, project, archivedProject, unknownProject };

struct TaskPlace {
    QString name;
    PlaceKind kind = PlaceKind::inbox;
    std::optional<QColor> color; // none: the caller's fallback
    QString route;

    friend bool operator==(const TaskPlace &, const TaskPlace &) = default;
};

// The row's chip: the project when it is loaded, else the area when it is loaded, else the
// Inbox ("/tasks/inbox").
[[nodiscard]] TaskPlace rowChipPlace(const std::optional<QString> &projectId,
                                     const std::optional<QString> &areaId,
                                     const QList<models::Project> &projects,
                                     const QList<models::AreaWithProjects> &areas);

// The detail's location: a project that is not loaded is "Unknown project" whatever the area;
// an archived one is named with " (Archived)"; an area that is not loaded reads "Inbox".
[[nodiscard]] TaskPlace detailPlace(const models::Task &task,
                                    const QList<models::Project> &projects,
                                    const QList<models::AreaWithProjects> &areas);

// The row hides its chip in the place's own list.
struct PlaceScope {
    std::optional<QString> projectId;
    std::optional<QString> areaId;
    bool isInbox = false;
};
[[nodiscard]] bool isListsOwnPlace(const models::Task &task, const std::optional<PlaceScope> &scope);

} // namespace task_actions
