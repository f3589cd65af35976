#pragma once
// The words of a note card: where the note is filed, in which colour, and the name a screen
// reader gives the card.

#include "app/models/area.h"
#include "app/models/note.h"

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

namespace task_lists {

// "Inbox" when filed nowhere; the area's name ("Area" when none loaded matches); the project's
// or sub-project's name, found under the areas or else among `projects` (a project in no area),
// "Project" when none matches.
[[nodiscard]] QString noteLocationLabel(const std::optional<QString> &areaId,
                                        const QList<models::AreaWithProjects> &areas,
                                        const std::optional<QString> &projectId,
                                        const QList<models::Project> &projects = {});
// A sub-project's own colour, else its project's, else its area's; a project's, else its
// area's; a project in no area's own; an area's; else the fallback.
[[nodiscard]] QColor noteLocationColor(const std::optional<QString> &areaId,
                                       const QList<models::AreaWithProjects> &areas,
                                       const QColor &fallback, const std::optional<QString> &projectId,
                                       const QList<models::Project> &projects = {});
// "Note: <title>, Updated <when>", mention links read as their text.
[[nodiscard]] QString noteCardLabel(const models::Note &note, const toolkit::time::Timestamp &now);

} // namespace task_lists
