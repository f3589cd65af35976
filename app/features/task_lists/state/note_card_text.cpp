/*
 * Turns a note's project and area ids into the name and colour of its place, and builds the label
 * of its card. Name and colour use the same search, with the project before the area, so given the
 * same lists they describe the same place. An id that matches nothing gives a general word as the
 * name and the caller's fallback as the colour. Nothing is kept between calls.
 */
#include "app/features/task_lists/state/note_card_text.h"

#include "app/components/dates/state/day_labels.h"
#include "app/components/theme/state/color_hex.h"
#include "app/core/services/mention_text.h"

namespace task_lists {

namespace {

// The colour text read with or without its alpha digits.
std::optional<QColor> colorOf(const std::optional<QString> &text)
{
    return theme::parseHexColorOrNone(text);
}

// The colour is already resolved through the parents; it is none when no level has one that can be
// read.
struct ProjectMatch {
    QString name;
    std::optional<QColor> color;
};

// The first match wins, and a project is tested before its own sub-projects. Parent colours are
// read on the way down so that a match can inherit them.
std::optional<ProjectMatch> findProject(const QList<models::AreaWithProjects> &areas, const QString &id)
{
    for (const models::AreaWithProjects &area : areas) {
        const std::optional<QColor> areaColor = colorOf(area.color);
        for (const models::ProjectWithSubprojects &project : area.projects) {
            const std::optional<QColor> projectColor = colorOf(project.color);
            if (project.id == id)
                return ProjectMatch{project.name, projectColor ? projectColor : areaColor};
            for (const models::Project &sub : project.subprojects) {
                if (sub.id != id)
                    continue;
                // A sub-project without a readable colour takes its project's, and the area's only
                // if the project has none either.
                std::optional<QColor> color = colorOf(sub.color);
                if (!color)
                    color = projectColor ? projectColor : areaColor;
                return ProjectMatch{sub.name, color};
            }
        }
    }
    return std::nullopt;
}

// Under the areas, else the flat list (a project in no area is under none of them).
std::optional<ProjectMatch> findProject(const QList<models::AreaWithProjects> &areas,
                                        const QList<models::Project> &projects, const QString &id)
{
    if (std::optional<ProjectMatch> match = findProject(areas, id))
        return match;
    // A match here has no area to inherit from, so its colour may be none even though the project
    // was found.
    for (const models::Project &project : projects)
        if (project.id == id)
            return ProjectMatch{project.name, colorOf(project.color)};
    return std::nullopt;
}

// The result points into `areas` and is valid only while that list lives unchanged; null when no
// area matches.
const models::AreaWithProjects *findArea(const QList<models::AreaWithProjects> &areas, const QString &id)
{
    for (const models::AreaWithProjects &area : areas)
        if (area.id == id)
            return &area;
    return nullptr;
}

// An empty id counts as no id, so a project id of "" lets the area decide.
bool isSet(const std::optional<QString> &id)
{
    return id && !id->isEmpty();
}

} // namespace

QString noteLocationLabel(const std::optional<QString> &areaId, const QList<models::AreaWithProjects> &areas,
                          const std::optional<QString> &projectId, const QList<models::Project> &projects)
{
    // A set project id settles the name alone: if it matches nothing, the area is not tried, even
    // when one is given.
    if (isSet(projectId)) {
        const std::optional<ProjectMatch> match = findProject(areas, projects, *projectId);
        return match ? match->name : QStringLiteral("Project");
    }
    if (isSet(areaId)) {
        const models::AreaWithProjects *area = findArea(areas, *areaId);
        return area ? area->name : QStringLiteral("Area");
    }
    return QStringLiteral("Inbox");
}

QColor noteLocationColor(const std::optional<QString> &areaId, const QList<models::AreaWithProjects> &areas,
                         const QColor &fallback, const std::optional<QString> &projectId,
                         const QList<models::Project> &projects)
{
    if (isSet(projectId)) {
        const std::optional<ProjectMatch> match = findProject(areas, projects, *projectId);
        // The fallback serves both an unknown project and one without a colour at any level;
        // `areaId` is not consulted in either case.
        return match && match->color ? *match->color : fallback;
    }
    if (isSet(areaId))
        if (const models::AreaWithProjects *area = findArea(areas, *areaId))
            return colorOf(area->color).value_or(fallback);
    return fallback;
}

QString noteCardLabel(const models::Note &note, const toolkit::time::Timestamp &now)
{
    // The age is worked out against `now`, so a label that is kept goes stale as time passes.
    return QStringLiteral("Note: ") + services::mentionPlainText(models::noteDisplayTitle(note))
         + QStringLiteral(", Updated ") + dates::relativeEditTime(note.updatedAt, now);
}

} // namespace task_lists
