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
    template<typename Self = Favorite>
    static constexpr auto fields()
    {
        return FieldTable{
            field("id", &Self::id),
            field("entityId", &Self::entityId, kRequired),
            keyedField("type", "entity_type", &Self::type, kRequired),
            field("sortOrder", &Self::sortOrder),
            field("createdAt", &Self::createdAt, kRequired),
        };
    }
    friend bool operator==(const Favorite &, const Favorite &) = default;
};

} // namespace models

MODELS_DECLARE_RECORD(models::Favorite);
