#pragma once
// The comparison behind a version preview: the stored version's blocks against the item's
// current blocks, position by position, and whether the title changed.

#include "app/models/entity_version.h"
#include "app/models/enums/version_entity_type.h"
#include "toolkit/json/json.h"

#include <QList>
#include <QString>

#include <optional>
#include <variant>
#include <vector>

namespace models {
struct Task;
}

namespace services {

using toolkit::json::Json;

enum class BlockDiffStatus { added, modified, removed, unchanged };

struct VersionBlockDiff {
    bool titleChanged = false;
    std::vector<BlockDiffStatus> entries; // one per block position, in order
    std::vector<Json> versionBlocks;      // the version's top-level blocks as parsed
};

// Never fails: content that cannot be read counts as no blocks.
[[nodiscard]] VersionBlockDiff versionBlockDiff(const std::optional<QString> &currentContent,
                                                const std::optional<QString> &currentTitle,
                                                const std::optional<QString> &versionContent,
                                                const std::optional<QString> &versionTitle);

// The same with the version's content already read (a block document, or anything else for no
// blocks), taken over: its blocks move into the comparison instead of being read or copied again.
[[nodiscard]] VersionBlockDiff versionBlockDiffOfDocument(const std::optional<QString> &currentContent,
                                                const std::optional<QString> &currentTitle,
                                                Json versionDocument,
                                                const std::optional<QString> &versionTitle);

// The state of one open preview sheet.
struct VersionPreviewState {
    models::VersionEntityType entityType = models::VersionEntityType::task;
    QString entityId;
    models::EntityVersion entry; // the version chosen in the history list
    bool loading = false;
    std::optional<QString> error;
    // The loaded version: none yet, a task's or a note's.
    std::variant<std::monostate, models::TaskVersionDetail, models::NoteVersionDetail> version;
    std::optional<Json> previewDocument;
    std::optional<VersionBlockDiff> diff; // none while there is nothing current to compare with
};

// Compares a loaded task version with the task's current state in the active list; a list not
// loaded yet, or a task not in it (completed, say), leaves the diff unset.
void computeTaskVersionDiff(VersionPreviewState &sheet, const models::TaskVersionDetail &version,
                            const std::optional<QList<models::Task>> &activeTasks);

} // namespace services
