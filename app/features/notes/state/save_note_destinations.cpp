/*
 * Flattens the areas and projects into one ordered list of places for a note, and turns the typed
 * title plus the chosen place into a result. The provider runs saveNoteSourceOf again when either
 * watched unit changes; saveNoteOptions and saveNoteResultOf work only on what they are given, and
 * no state is kept between calls.
 */
#include "app/features/notes/state/save_note_destinations.h"

#include "app/components/entities/state/entity_kinds.h"
#include "app/core/repositories/repository_units.h"
#include "app/core/storage/list_units.h"

#include <algorithm>

namespace notes {

using toolkit::state::Life;
using toolkit::state::Ref;

QList<SaveNoteDestination> saveNoteSourceOf(const QList<models::AreaWithProjects> &areas,
                                            const QList<models::Project> &projects)
{
    const char32_t areaIcon = entities::entityKindIcon(u"area");
    const char32_t projectIcon = entities::entityKindIcon(u"project");
    QList<SaveNoteDestination> out;
    for (const models::AreaWithProjects &area : areas) {
        if (area.isSystem)
            continue;
        out.append({area.name, areaIcon, 0, area.id, std::nullopt});
        for (const models::ProjectWithSubprojects &project : area.projects)
            out.append({project.name, projectIcon, 1, std::nullopt, project.id});
    }
    // Collected in a list of their own because only these are sorted; the projects under an area
    // keep the order they arrived in. A subproject is skipped here, since its parentProjectId is
    // set.
    QList<models::Project> unfiled;
    for (const models::Project &project : projects)
        if (!project.areaId && !project.parentProjectId && !project.archivedAt)
            unfiled.append(project);
    // Stable, so equal sort orders keep their incoming order: A 2, B 1, C 1 gives B, C, A.
    std::stable_sort(unfiled.begin(), unfiled.end(),
                     [](const models::Project &a, const models::Project &b) { return a.sortOrder < b.sortOrder; });
    for (const models::Project &project : unfiled)
        out.append({project.name, projectIcon, 0, std::nullopt, project.id});
    return out;
}

QList<SaveNoteDestination> saveNoteOptions(const QList<SaveNoteDestination> &source)
{
    QList<SaveNoteDestination> out;
    out.reserve(source.size() + 1);
    out.append({QStringLiteral("Inbox"), kInboxIcon, 0, std::nullopt, std::nullopt});
    out.append(source);
    return out;
}

std::optional<SaveNoteResult> saveNoteResultOf(const QString &fieldText, const SaveNoteDestination &chosen)
{
    const QString title = fieldText.trimmed();
    if (title.isEmpty())
        return std::nullopt;
    SaveNoteResult result{title, chosen.areaId, chosen.projectId, std::nullopt};
    // The Inbox has neither id, so its label is not passed on.
    if (chosen.areaId || chosen.projectId)
        result.destinationLabel = chosen.label;
    return result;
}

const toolkit::state::ComputedUnit<QList<SaveNoteDestination>> saveNoteSourceProvider(
    QStringLiteral("saveNoteSourceProvider"), Life::Dropped, [](Ref ref) {
        // Both units are watched before either is checked, so a change in the second counts even
        // while the first is still loading.
        const auto areas = ref.watch(storage::areasWithProjectsProvider);
        const auto projects = ref.watch(repositories::projectsProvider);
        const QList<models::AreaWithProjects> *areaList = areas.valueOrNull();
        const QList<models::Project> *projectList = projects.valueOrNull();
        if (!areaList || !projectList)
            return QList<SaveNoteDestination>();
        return saveNoteSourceOf(*areaList, *projectList);
    });

} // namespace notes
