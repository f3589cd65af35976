#pragma once
// Areas, the area tree of the sidebar and the requests that change areas.

#include "app/models/project.h"

namespace models {

struct Area {
    QString id;
    QString name;
    std::optional<QString> color;
    std::optional<QString> icon;
    qint64 sortOrder = 0;
    QString defaultTab = QStringLiteral("tasks"); // a ContentTab name, kept as text
    std::optional<Timestamp> archivedAt;
    bool isSystem = false; // as the server marks it
    Timestamp createdAt;
    Timestamp updatedAt;

    static constexpr std::string_view kRecordName = "Area";
    static constexpr auto fields()
    {
        using R = Area;
        return std::tuple{
            field("id", &R::id, kRequired),
            field("name", &R::name, kRequired),
            field("color", &R::color),
            field("icon", &R::icon),
            field("sortOrder", &R::sortOrder),
            field("defaultTab", &R::defaultTab),
            field("archivedAt", &R::archivedAt),
            field("isSystem", &R::isSystem),
            field("createdAt", &R::createdAt, kRequired),
            field("updatedAt", &R::updatedAt, kRequired),
        };
    }
    friend bool operator==(const Area &, const Area &) = default;
};

// One row of the area tree: the area with its projects, each with its sub-projects.
struct AreaWithProjects {
    QString id;
    QString name;
    std::optional<QString> color;
    std::optional<QString> icon;
    qint64 sortOrder = 0;
    QString defaultTab = QStringLiteral("tasks");
    bool isSystem = false;
    QList<ProjectWithSubprojects> projects;

    static constexpr std::string_view kRecordName = "AreaWithProjects";
    static constexpr auto fields()
    {
        using R = AreaWithProjects;
        return std::tuple{
            field("id", &R::id, kRequired),
            field("name", &R::name, kRequired),
            field("color", &R::color),
            field("icon", &R::icon),
            field("sortOrder", &R::sortOrder),
            field("defaultTab", &R::defaultTab),
            field("isSystem", &R::isSystem),
            // One unreadable project must not hide the area and all its other projects.
            field("projects", &R::projects, kSkipBadElements),
        };
    }
    friend bool operator==(const AreaWithProjects &, const AreaWithProjects &) = default;
};

struct CreateAreaRequest {
    std::optional<QString> id; // the client-made id, set before sending
    QString name;
    std::optional<QString> color;
    std::optional<QString> icon;
    std::optional<QString> importSource;
    std::optional<QString> importExternalId;

    static constexpr std::string_view kRecordName = "CreateAreaRequest";
    static constexpr auto fields()
    {
        using R = CreateAreaRequest;
        return std::tuple{
            field("id", &R::id),
            field("name", &R::name, kRequired),
            field("color", &R::color),
            field("icon", &R::icon),
            field("importSource", &R::importSource, kNotWritten),
            field("importExternalId", &R::importExternalId, kNotWritten),
        };
    }
    friend bool operator==(const CreateAreaRequest &, const CreateAreaRequest &) = default;
};

// Only the set fields travel; nothing here can be cleared.
struct UpdateAreaRequest {
    std::optional<QString> name;
    std::optional<QString> color;
    std::optional<QString> icon;
    std::optional<qint64> sortOrder;
    std::optional<QString> defaultTab;
    std::optional<bool> archived;

    static constexpr std::string_view kRecordName = "UpdateAreaRequest";
    static constexpr auto fields()
    {
        using R = UpdateAreaRequest;
        return std::tuple{
            field("name", &R::name, kWhenSet),
            field("color", &R::color, kWhenSet),
            field("icon", &R::icon, kWhenSet),
            // No operation sets these two; they are never sent.
            field("sortOrder", &R::sortOrder, kNotWritten),
            field("defaultTab", &R::defaultTab, kWhenSet),
            field("archived", &R::archived, kNotWritten),
        };
    }
    friend bool operator==(const UpdateAreaRequest &, const UpdateAreaRequest &) = default;
};

} // namespace models

MODELS_DECLARE_RECORD(models::Area);
MODELS_DECLARE_RECORD(models::AreaWithProjects);
MODELS_DECLARE_RECORD(models::CreateAreaRequest);
MODELS_DECLARE_RECORD(models::UpdateAreaRequest);
