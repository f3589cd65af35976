#pragma once
// One item pinned to the favorites.

#include "app/models/record.h"
#include "app/models/enums/favorite_type.h"

namespace models {

struct Favorite {
    std::optional<QString> id; // none for a favorite added locally and not yet saved
    QString entityId;
    FavoriteType type = FavoriteType::project;
    qint64 sortOrder = 0;
    Timestamp createdAt;

    static constexpr std::string_view kRecordName = "Favorite";
    static constexpr auto fields()
    {
        return std::tuple{
            field("id", &Favorite::id),
            field("entityId", &Favorite::entityId, kRequired),
            keyedField("type", "entity_type", &Favorite::type, kRequired),
            field("sortOrder", &Favorite::sortOrder),
            field("createdAt", &Favorite::createdAt, kRequired),
        };
    }
    friend bool operator==(const Favorite &, const Favorite &) = default;
};

} // namespace models

MODELS_DECLARE_RECORD(models::Favorite);
