#pragma once
// Projects (with their sub-projects, as the area tree carries them) and the requests that
// change them.

#include "app/models/record.h"

namespace models {

struct Project {
    QString id;
    QString name;
    std::optional<QString> color;
    std::optional<QString> areaId;
    std::optional<QString> parentProjectId; // set for a sub-project
    // Names of a TaskViewMode and a ContentTab; kept as text so that a name this client does not
    // know reaches the screens unchanged.
    QString viewMode = QStringLiteral("list");
    qint64 sortOrder = 0;
    QString defaultTab = QStringLiteral("tasks");
    std::optional<Timestamp> archivedAt;
    Timestamp createdAt;
    Timestamp updatedAt;
    qint64 version = 1;

    static constexpr std::string_view kRecordName = "Project";
    template<typename Self = Project>
    static constexpr auto fields()
    {
        return FieldTable{
            field("id", &Self::id, kRequired),
            field("name", &Self::name, kRequired),
            field("color", &Self::color),
            field("areaId", &Self::areaId),
            field("parentProjectId", &Self::parentProjectId),
            field("viewMode", &Self::viewMode),
            field("sortOrder", &Self::sortOrder),
            field("defaultTab", &Self::defaultTab),
            field("archivedAt", &Self::archivedAt),
            field("createdAt", &Self::createdAt, kRequired),
            field("updatedAt", &Self::updatedAt, kRequired),
            field("version", &Self::version),
        };
    }
    friend bool operator==(const Project &, const Project &) = default;
};

// A project as the area tree carries it.
struct ProjectWithSubprojects {
    QString id;
    QString name;
    std::optional<QString> color;
    std::optional<QString> areaId;
    std::optional<QString> parentProjectId;
    qint64 sortOrder = 0;
    QString defaultTab = QStringLiteral("tasks");
    QList<Project> subprojects;

    static constexpr std::string_view kRecordName = "ProjectWithSubprojects";
    template<typename Self = ProjectWithSubprojects>
    static constexpr auto fields()
    {
        return FieldTable{
            field("id", &Self::id, kRequired),
            field("name", &Self::name, kRequired),
            field("color", &Self::color),
            field("areaId", &Self::areaId),
            field("parentProjectId", &Self::parentProjectId),
            field("sortOrder", &Self::sortOrder),
            field("defaultTab", &Self::defaultTab),
            // One unreadable sub-project must not hide its parent and the whole area row.
            field("subprojects", &Self::subprojects, kSkipBadElements),
        };
    }
    friend bool
    operator==(const ProjectWithSubprojects &, const ProjectWithSubprojects &) = default;
};

struct CreateProjectRequest {
    std::optional<QString> id; // the client-made id, set before sending
    QString name;
    std::optional<QString> color;
    std::optional<QString> areaId;
    std::optional<QString> parentProjectId;
    std::optional<QString> importSource;
    std::optional<QString> importExternalId;

    static constexpr std::string_view kRecordName = "CreateProjectRequest";
    template<typename Self = CreateProjectRequest>
    static constexpr auto fields()
    {
        return FieldTable{
            field("id", &Self::id),
            field("name", &Self::name, kRequired),
            field("color", &Self::color),
            field("areaId", &Self::areaId),
            field("parentProjectId", &Self::parentProjectId),
            field("importSource", &Self::importSource, kNotWritten),
            field("importExternalId", &Self::importExternalId, kNotWritten),
        };
    }
    friend bool operator==(const CreateProjectRequest &, const CreateProjectRequest &) = default;
};

// Only the set fields travel; of them only the area can be cleared (to "No area").
struct UpdateProjectRequest {
    std::optional<QString> name;
    std::optional<QString> color;
    Patch<QString> areaId;
    std::optional<QString> parentProjectId;
    std::optional<QString> viewMode;
    std::optional<qint64> sortOrder;
    std::optional<QString> defaultTab;
    std::optional<bool> archived; // true archives, false restores
    std::optional<qint64> expectedVersion;

    static constexpr std::string_view kRecordName = "UpdateProjectRequest";
    template<typename Self = UpdateProjectRequest>
    static constexpr auto fields()
    {
        return FieldTable{
            field("name", &Self::name, kWhenSet),
            field("color", &Self::color, kWhenSet),
            field("areaId", &Self::areaId),
            // No operation sets these two; they are never sent.
            field("parentProjectId", &Self::parentProjectId, kNotWritten),
            field("viewMode", &Self::viewMode, kWhenSet),
            field("sortOrder", &Self::sortOrder, kNotWritten),
            field("defaultTab", &Self::defaultTab, kWhenSet),
            field("archived", &Self::archived, kWhenSet),
            field("expectedVersion", &Self::expectedVersion, kWhenSet),
        };
    }
    friend bool operator==(const UpdateProjectRequest &, const UpdateProjectRequest &) = default;
};

} // namespace models

MODELS_DECLARE_RECORD(models::Project);
MODELS_DECLARE_RECORD(models::ProjectWithSubprojects);
MODELS_DECLARE_RECORD(models::CreateProjectRequest);
MODELS_DECLARE_RECORD(models::UpdateProjectRequest);
