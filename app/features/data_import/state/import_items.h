#pragma once
// What the import sends: the record ids it makes (the same on every run for the same account,
// kind and outside id, so a second run creates nothing twice), the batch keys (the same for a
// retry of one batch in one run), and each planned item as the create request of its kind with
// its "external_id".

#include "app/features/data_import/state/import_plan.h"
#include "app/models/enums/import_entity_type.h"
#include "toolkit/json/json.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

namespace data_import {

inline constexpr char kImportSource[] = "ticktick-csv";

// "area", "project", "section", "note", "task"; tags are no batch kind (std::invalid_argument).
[[nodiscard]] QString importWireName(models::ImportEntityType type);
// The kind's own name, in ids and counts ("tag" included).
[[nodiscard]] QString importEntityName(models::ImportEntityType type);

// The account's namespace of import ids (a name-based UUID of the user id); an empty user id is
// refused with std::invalid_argument.
[[nodiscard]] QUuid resolveImportId(const QString &userId);
[[nodiscard]] QString mintImportId(const QUuid &accountNamespace, models::ImportEntityType type, const QString &externalId);

// The import ids of one run, each made once.
class ImportIds {
public:
    explicit ImportIds(const QString &userId) : m_namespace(resolveImportId(userId)) {}
    [[nodiscard]] QString idOf(models::ImportEntityType type, const QString &externalId);
    [[nodiscard]] std::optional<QString> idOf(models::ImportEntityType type, const std::optional<QString> &externalId)
    {
        return externalId ? std::optional<QString>(idOf(type, *externalId)) : std::nullopt;
    }

private:
    QUuid m_namespace;
    QHash<QString, QString> m_made;
};

// "imp-" + run key + "-" + the kind's wire name + "-" + a digest of the batch's external ids.
[[nodiscard]] QString importBatchIdempotencyKey(const QString &runKey, models::ImportEntityType type,
                                                const QStringList &externalIds);

struct BatchItem {
    QString externalId;
    toolkit::json::Json object;
};

[[nodiscard]] BatchItem areaBatchItem(const ImportAreaItem &area, ImportIds &ids);
[[nodiscard]] BatchItem projectBatchItem(const ImportProjectItem &project, ImportIds &ids);
[[nodiscard]] BatchItem sectionBatchItem(const ImportSectionItem &section, ImportIds &ids);
[[nodiscard]] BatchItem noteBatchItem(const ImportNoteItem &note, ImportIds &ids);
// The task, then each of its checklist items as a subtask of it.
[[nodiscard]] QList<BatchItem> taskBatchItems(const ImportTaskItem &task, ImportIds &ids);

} // namespace data_import
