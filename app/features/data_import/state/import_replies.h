#pragma once
// The server's two import replies read strictly: the outside ids it already holds for the
// source, and one result per item of a batch. A reply that does not hold what it must fails as
// api::ApiRequestError::unreadable with the detail of what was wrong.

#include "app/models/enums/import_entity_type.h"
#include "app/models/enums/import_item_outcome.h"
#include "app/models/enums/import_item_reason.h"
#include "toolkit/json/json.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace data_import {

struct ImportKnownIds {
    QSet<QString> areas;
    QSet<QString> projects;
    QSet<QString> sections;
    QSet<QString> notes;
    QSet<QString> tasks;

    // The set of a batch kind (tags have none: empty).
    [[nodiscard]] const QSet<QString> &of(models::ImportEntityType type) const;
};

struct ImportItemResult {
    QString externalId;
    models::ImportItemOutcome outcome = models::ImportItemOutcome::failed;
    models::ImportItemReason reason = models::ImportItemReason::invalid;
    std::optional<QString> message;
    bool operator==(const ImportItemResult &) const = default;
};

// GET "/imports/external-ids": each list's elements in their printed form; a missing list is empty.
[[nodiscard]] ImportKnownIds decodeKnownIds(const toolkit::json::Json &reply);
// POST "/imports/batch": the results in the reply's order.
[[nodiscard]] QList<ImportItemResult> decodeBatchResults(const toolkit::json::Json &reply);

} // namespace data_import
