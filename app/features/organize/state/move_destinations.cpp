/*
 * Builds the move-to rows from the area tree and a query, and supplies data for pickers. The areas
 * unit drops system areas while passing loading and error states through; the list inside it has
 * the shape the row builder takes. A second unit collects the projects outside any area, which the
 * row builder does not read.
 */
#include "app/features/organize/state/move_destinations.h"

#include "app/components/icons/state/selectable_icons.h"
#include "app/components/theme/state/color_hex.h"
#include "app/core/repositories/repository_units.h"
#include "app/core/storage/list_units.h"
#include "app/features/organize/state/search_match.h"

#include <algorithm>

namespace organize {

using models::AreaWithProjects;
using models::MoveDestination;
using toolkit::state::AsyncValue;

namespace {

// Stored colours may carry alpha here: the picker shows what the sidebar shows.
std::optional<QColor> colorOf(const std::optional<QString> &text)
{
    return theme::parseHexColorOrNone(text);
}

MoveDestination projectDestination(const QString &id)
{
    // No area is given with a project; isCurrentLocation compares such a row by its project id
    // alone.
    return MoveDestination{std::nullopt, id};
}

} // namespace

QList<DestinationOption> buildDestinationOptions(const QList<AreaWithProjects> &areas,
                                                 const QString &query)
{
    QList<DestinationOption> out;
    // At most every row: growing a list of these copies all of them each time.
    qsizetype most = 1;
    // One row for the Inbox and one per area, project and subproject: a single area with two
    // projects holding three subprojects between them gives 1 + 1 + 2 + 3 = 7.
    for (const AreaWithProjects &area : areas) {
        most += 1 + area.projects.size();
        for (const auto &project : area.projects)
            most += project.subprojects.size();
    }
    out.reserve(most);
    const QString normalised = query.trimmed().toLower();
    if (matchesSearchQuery(QStringLiteral("inbox"), query))
        out.push_back({QStringLiteral("Inbox"), MoveDestination{}, kInboxIcon, std::nullopt, 0});

    // The query is normalised once; every name is tested against it.
    const auto matches = [&normalised](const QString &name) {
        return normalised.isEmpty() || containsIgnoringCase(name, normalised);
    };
    for (const AreaWithProjects &area : areas) {
        const bool areaMatches = matches(area.name);
        // Matches reach both ways: a matching area keeps all its projects, and a matching
        // subproject keeps its project and area, so it is not listed without them. The pointers
        // refer into areas, which must stay unchanged while they are used.
        QList<const models::ProjectWithSubprojects *> kept;
        for (const auto &project : area.projects) {
            bool keep = areaMatches || matches(project.name);
            for (qsizetype i = 0; !keep && i < project.subprojects.size(); ++i)
                keep = matches(project.subprojects[i].name);
            if (keep)
                kept.push_back(&project);
        }
        // An empty query matches every name, so areas without projects are shown then.
        if (!areaMatches && kept.isEmpty())
            continue;

        const std::optional<QColor> areaColor = colorOf(area.color);
        out.push_back({area.name, MoveDestination{area.id, std::nullopt},
                       icons::iconForCodePoint(area.icon), areaColor, 0});
        for (const auto *project : kept) {
            const std::optional<QColor> own = colorOf(project->color);
            // A missing colour is inherited: a subproject takes its own, else its project's, else
            // the area's.
            const std::optional<QColor> projectColor = own ? own : areaColor;
            out.push_back({project->name, projectDestination(project->id), kFolderIcon,
                           projectColor, 1});
            // When the area or the project matches, all the project's subprojects are listed,
            // otherwise just the matching ones. If Tax alone matches in area Home, whose project
            // Money holds Tax and Rent, the rows are Home, Money, Tax.
            const bool allSubprojects = areaMatches || normalised.isEmpty()
                                        || containsIgnoringCase(project->name, normalised);
            for (const models::Project &sub : project->subprojects) {
                if (!allSubprojects && !matches(sub.name))
                    continue;
                const std::optional<QColor> subColor = colorOf(sub.color);
                out.push_back({sub.name, projectDestination(sub.id), kFolderIcon,
                               subColor ? subColor : projectColor, 2});
            }
        }
    }
    return out;
}

AsyncValue<QList<AreaWithProjects>> destinationAreasOf(const AsyncValue<QList<AreaWithProjects>> &all)
{
    QList<AreaWithProjects> visible;
    if (const QList<AreaWithProjects> *list = all.valueOrNull())
        for (const AreaWithProjects &area : *list)
            if (!area.isSystem)
                visible.push_back(area);
    using Value = AsyncValue<QList<AreaWithProjects>>;
    Value out = Value::data(std::move(visible));
    if (all.isData())
        return out;
    // Loading and error keep their state and carry the filtered list as the previous value if
    // there was one, so system areas do not appear during a reload.
    const Value state = all.hasError() ? Value::error(*all.error()) : Value::loading();
    return all.hasValue() ? state.withPrevious(out) : state;
}

const toolkit::state::ComputedUnit<AsyncValue<QList<AreaWithProjects>>> destinationAreasProvider{
    QStringLiteral("destinationAreasProvider"), toolkit::state::Life::Dropped,
    [](toolkit::state::Ref ref) {
        return destinationAreasOf(ref.watch(storage::areasWithProjectsProvider));
    }};

const toolkit::state::ComputedUnit<QList<models::Project>> standaloneProjectsProvider(
    QStringLiteral("standaloneProjectsProvider"), toolkit::state::Life::Dropped,
    [](toolkit::state::Ref ref) {
        const auto projects = ref.watch(repositories::projectsProvider);
        QList<models::Project> kept;
        // With no value to read the result is an empty list, so loading looks the same as having
        // no such projects.
        if (const QList<models::Project> *list = projects.valueOrNull())
            for (const models::Project &project : *list)
                if (!project.areaId && !project.parentProjectId && !project.archivedAt)
                    kept.append(project);
        // The sort is stable, so projects with equal sortOrder keep the order they came in.
        std::stable_sort(kept.begin(), kept.end(),
                         [](const models::Project &a, const models::Project &b) {
                             return a.sortOrder < b.sortOrder;
                         });
        return kept;
    });

} // namespace organize
