/*
 * Builds the picker's rows in two passes over one query: the destinations that organize returns
 * for the areas, each paired with a count, then the matching standalone projects.
 */
#include "app/features/task_actions/state/move_targets.h"

#include "app/components/theme/state/color_hex.h"
#include "app/features/organize/organize_module.h"

namespace task_actions {

QList<MoveEntry> buildMoveOptions(const QString &query, const QList<models::AreaWithProjects> &areas,
                                  const QList<models::Project> &standalone, int inboxCount,
                                  const models::CountsByKey &projectCounts)
{
    QList<MoveEntry> out;
    for (const organize::DestinationOption &option : organize::buildDestinationOptions(areas, query)) {
        int count = 0;
        // The project is tested first, so a project inside an area gets its own count. An area
        // alone keeps 0, and a destination with neither id takes the Inbox's count.
        if (option.destination.projectId)
            count = int(projectCounts.counts.value(*option.destination.projectId));
        else if (!option.destination.areaId)
            count = inboxCount;
        out.push_back({{}, option, count});
    }
    bool headed = false;
    for (const models::Project &project : standalone) {
        if (!organize::matchesSearchQuery(project.name, query))
            continue;
        // Added at the first match, so a query that matches no standalone project leaves no bare
        // heading behind.
        if (!headed) {
            out.push_back({QStringLiteral("Other"), {}, 0});
            headed = true;
        }
        organize::DestinationOption option{project.name,
                                           models::MoveDestination{std::nullopt, project.id},
                                           organize::kFolderIcon,
                                           theme::parseHexColorOrNone(project.color), 0};
        out.push_back({{}, option, int(projectCounts.counts.value(project.id))});
    }
    return out;
}

} // namespace task_actions
