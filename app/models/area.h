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
    template<typename Self = Area>
    static constexpr auto fields()
    {
        return FieldTable{
            field("id", &Self::id, kRequired),
            field("name", &Self::name, kRequired),
            field("color", &Self::color),
            field("icon", &Self::icon),
            field("sortOrder", &Self::sortOrder),
            field("defaultTab", &Self::defaultTab),
            field("archivedAt", &Self::archivedAt),
            field("isSystem", &Self::isSystem),
            field("createdAt", &Self::createdAt, kRequired),
            field("updatedAt", &Self::updatedAt, kRequired),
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
    template<typename Self = AreaWithProjects>
    static constexpr auto fields()
    {
        return FieldTable{
            field("id", &Self::id, kRequired),
            field("name", &Self::name, kRequired),
            field("color", &Self::color),
            field("icon", &Self::icon),
            field("sortOrder", &Self::sortOrder),
            field("defaultTab", &Self::defaultTab),
            field("isSystem", &Self::isSystem),
            // One unreadable project must not hide the area and all its other projects.
            field("projects", &Self::projects, kSkipBadElements),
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
    template<typename Self = CreateAreaRequest>
    static constexpr auto fields()
    {
        return FieldTable{
            field("id", &Self::id),
            field("name", &Self::name, kRequired),
            field("color", &Self::color),
            field("icon", &Self::icon),
            field("importSource", &Self::importSource, kNotWritten),
            field("importExternalId", &Self::importExternalId, kNotWritten),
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
    template<typename Self = UpdateAreaRequest>
    static constexpr auto fields()
    {
        return FieldTable{
            field("name", &Self::name, kWhenSet),
            field("color", &Self::color, kWhenSet),
            field("icon", &Self::icon, kWhenSet),
            // No operation sets these two; they are never sent.
            field("sortOrder", &Self::sortOrder, kNotWritten),
            field("defaultTab", &Self::defaultTab, kWhenSet),
            field("archived", &Self::archived, kNotWritten),
        };
    }
    friend bool operator==(const UpdateAreaRequest &, const UpdateAreaRequest &) = default;
};

} // namespace models

MODELS_DECLARE_RECORD(models::Area);
MODELS_DECLARE_RECORD(models::AreaWithProjects);
MODELS_DECLARE_RECORD(models::CreateAreaRequest);
MODELS_DECLARE_RECORD(models::UpdateAreaRequest);
