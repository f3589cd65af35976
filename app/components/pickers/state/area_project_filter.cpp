/*
 * Builds plain value lists from the areas and standalone projects: chips for ids already chosen,
 * and checklist rows for a query and a set of unfolded areas. Both functions keep no state, so the
 * lists have to be built again when an input changes.
 */
#include "app/components/pickers/state/area_project_filter.h"

#include "app/components/pickers/state/search_match.h"

namespace pickers {

QList<FilterChip> filterChips(const QList<models::AreaWithProjects> &areas,
                              const QList<models::Project> &standalone, const QStringList &areaIds,
                              const QStringList &projectIds)
{
    QList<FilterChip> chips;
    for (const QString &id : areaIds)
        for (const models::AreaWithProjects &area : areas)
            if (area.id == id) {
                chips.append({true, id, area.name});
                break;
            }
    for (const QString &id : projectIds) {
        // The optional tells "not found" from a project with an empty name, which still gets its
        // chip. Once set, it also keeps the first match when an id occurs again.
        std::optional<QString> name;
        for (const models::AreaWithProjects &area : areas)
            for (const models::ProjectWithSubprojects &project : area.projects)
                if (!name && project.id == id)
                    name = project.name;
        for (const models::Project &project : standalone)
            if (!name && project.id == id)
                name = project.name;
        if (name)
            chips.append({false, id, *name});
    }
    return chips;
}

QList<ChecklistRow> areaProjectChecklistRows(const QList<models::AreaWithProjects> &areas,
                                            const QList<models::Project> &standalone,
                                            const QString &query, const QSet<QString> &unfolded)
{
    // A query of blanks alone does not count as searching, so it does not unfold the areas.
    const bool searching = !query.trimmed().isEmpty();
    QList<ChecklistRow> rows;
    for (const models::AreaWithProjects &area : areas) {
        QList<const models::ProjectWithSubprojects *> shown;
        for (const models::ProjectWithSubprojects &project : area.projects)
            if (matchesSearchQuery(project.name, query))
                shown.append(&project);
        // An area stays when its own name matches, even with no matching project. It then shows as
        // a single row with projectsListed false, whether or not it is unfolded.
        if (!matchesSearchQuery(area.name, query) && shown.isEmpty())
            continue;
        const bool listed = (unfolded.contains(area.id) || searching) && !shown.isEmpty();
        // The toggle depends on the area having projects at all, not on how many match the query.
        rows.append({ChecklistRow::Kind::area, area.id, area.name, !area.projects.isEmpty(), listed});
        if (listed)
            for (const auto *project : shown)
                rows.append({ChecklistRow::Kind::project, project->id, project->name, false, false});
    }
    // Gathered apart so that the header is added only when at least one standalone project follows
    // it.
    QList<ChecklistRow> loose;
    for (const models::Project &project : standalone)
        if (matchesSearchQuery(project.name, query))
            loose.append({ChecklistRow::Kind::project, project.id, project.name, false, false});
    if (!loose.isEmpty()) {
        rows.append({ChecklistRow::Kind::noAreaHeader, QString(), QStringLiteral("No area"), false, false});
        rows.append(loose);
    }
    return rows;
}

} // namespace pickers
