#pragma once
// What the saved-filter editor's area and project field shows: the chips of the chosen ids and
// the rows of its searchable checklist.

#include "app/models/area.h"
#include "app/models/project.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace pickers {

struct FilterChip {
    bool isArea = true;
    QString id;
    QString label;
    friend bool operator==(const FilterChip &, const FilterChip &) = default;
};

// One chip per chosen area, then per chosen project (looked up in the areas' projects, then
// among the standalone ones), in the order of the ids; an id that names nothing gets none.
[[nodiscard]] QList<FilterChip> filterChips(const QList<models::AreaWithProjects> &areas,
                                            const QList<models::Project> &standalone,
                                            const QStringList &areaIds, const QStringList &projectIds);

struct ChecklistRow {
    enum class Kind { area, project, noAreaHeader };
    Kind kind = Kind::area;
    QString id;
    QString name;
    bool hasProjects = false; // areas: an unfold toggle instead of an indent
    bool projectsListed = false; // areas: the toggle points down
    friend bool operator==(const ChecklistRow &, const ChecklistRow &) = default;
};

// The areas whose name matches the query or that have a matching project; under each, its
// projects (every one for an empty query, else the matching ones) when it is unfolded or the
// query is not empty. Then the matching standalone projects under a "No area" header.
[[nodiscard]] QList<ChecklistRow> areaProjectChecklistRows(const QList<models::AreaWithProjects> &areas,
                                                          const QList<models::Project> &standalone,
                                                          const QString &query,
                                                          const QSet<QString> &unfolded);

} // namespace pickers
