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
    static constexpr auto fields()
    {
        using R = Project;
        return std::tuple{
            field("id", &R::id, kRequired),
            field("name", &R::name, kRequired),
            field("color", &R::color),
            field("areaId", &R::areaId),
            field("parentProjectId", &R::parentProjectId),
            field("viewMode", &R::viewMode),
            field("sortOrder", &R::sortOrder),
            field("defaultTab", &R::defaultTab),
            field("archivedAt", &R::archivedAt),
            field("createdAt", &R::createdAt, kRequired),
            field("updatedAt", &R::updatedAt, kRequired),
            field("version", &R::version),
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
    static constexpr auto fields()
    {
        using R = ProjectWithSubprojects;
        return std::tuple{
            field("id", &R::id, kRequired),
            field("name", &R::name, kRequired),
            field("color", &R::color),
            field("areaId", &R::areaId),
            field("parentProjectId", &R::parentProjectId),
            field("sortOrder", &R::sortOrder),
            field("defaultTab", &R::defaultTab),
            // One unreadable sub-project must not hide its parent and the whole area row.
            field("subprojects", &R::subprojects, kSkipBadElements),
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
    static constexpr auto fields()
    {
        using R = CreateProjectRequest;
        return std::tuple{
            field("id", &R::id),
            field("name", &R::name, kRequired),
            field("color", &R::color),
            field("areaId", &R::areaId),
            field("parentProjectId", &R::parentProjectId),
            field("importSource", &R::importSource, kNotWritten),
            field("importExternalId", &R::importExternalId, kNotWritten),
        };
    }
    friend bool operator==(const CreateProjectRequest &, const CreateProjectRequest &) = default;
};

// Only the set fields travel; nothing here can be cleared.
struct UpdateProjectRequest {
    std::optional<QString> name;
    std::optional<QString> color;
    std::optional<QString> areaId;
    std::optional<QString> parentProjectId;
    std::optional<QString> viewMode;
    std::optional<qint64> sortOrder;
    std::optional<QString> defaultTab;
    std::optional<bool> archived; // true archives, false restores
    std::optional<qint64> expectedVersion;

    static constexpr std::string_view kRecordName = "UpdateProjectRequest";
    static constexpr auto fields()
    {
        using R = UpdateProjectRequest;
        return std::tuple{
            field("name", &R::name, kWhenSet),
            field("color", &R::color, kWhenSet),
            // No operation sets these three; they are never sent.
            field("areaId", &R::areaId, kNotWritten),
            field("parentProjectId", &R::parentProjectId, kNotWritten),
            field("viewMode", &R::viewMode, kWhenSet),
            field("sortOrder", &R::sortOrder, kNotWritten),
            field("defaultTab", &R::defaultTab, kWhenSet),
            field("archived", &R::archived, kWhenSet),
            field("expectedVersion", &R::expectedVersion, kWhenSet),
        };
    }
    friend bool operator==(const UpdateProjectRequest &, const UpdateProjectRequest &) = default;
};

} // namespace models

MODELS_DECLARE_RECORD(models::Project);
MODELS_DECLARE_RECORD(models::ProjectWithSubprojects);
MODELS_DECLARE_RECORD(models::CreateProjectRequest);
MODELS_DECLARE_RECORD(models::UpdateProjectRequest);
