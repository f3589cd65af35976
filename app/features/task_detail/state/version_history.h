#pragma once
// The version history of a task or a note: the list of its versions, one version's content, the
// restore of both kinds, and the preview's preparation (the version's document and its
// comparison with the current content, both refused for content over 500,000 characters).

#include "app/core/repositories/version_page.h"
#include "app/core/services/version_diff.h"
#include "app/models/entity_version.h"
#include "app/models/enums/version_entity_type.h"
#include "app/models/note.h"
#include "app/models/task.h"
#include "toolkit/state/state.h"

#include <QColor>
#include <QCoroTask>
#include <QString>

#include <optional>
#include <tuple>

namespace task_detail {

using models::VersionEntityType;

inline constexpr qsizetype kMaxPreviewCharacters = 500'000;

// (the kind's wire name, the item id)
using VersionHistoryKey = std::tuple<QString, QString>;
[[nodiscard]] VersionHistoryKey versionHistoryKey(VersionEntityType kind, const QString &id);

// The first page of GET "/tasks/<id>/versions" or "/notes/<id>/versions", the server's order.
extern const toolkit::state::AsyncFamily<repositories::VersionPage, VersionHistoryKey> versionHistoryProvider;
// A later page of the same list, from `offset`.
QCoro::Task<repositories::VersionPage> versionPageFrom(toolkit::state::Container &container,
                                                       VersionEntityType kind, QString itemId,
                                                       qint64 offset);
// (task id, version id) and (note id, version id).
extern const toolkit::state::AsyncFamily<models::TaskVersionDetail, std::tuple<QString, QString>>
    taskVersionDetailProvider;
extern const toolkit::state::AsyncFamily<models::NoteVersionDetail, std::tuple<QString, QString>>
    noteVersionDetailProvider;

// The badge of a change: "AI" (#C79472), "User" (#7A8560), anything else "System" without a colour.
struct ChangeSourceBadge {
    QString label;
    std::optional<QColor> color;
    friend bool operator==(const ChangeSourceBadge &, const ChangeSourceBadge &) = default;
};
[[nodiscard]] ChangeSourceBadge changeSourceLabel(const QString &changeSource);

// "Version 3: Plan, 5m ago, edited by user. Tap to preview."
[[nodiscard]] QString versionRowLabel(const models::EntityVersion &version, const QString &age);

// The preview of a version once loaded: the comparison with the current content when that is
// known (its blocks are the version's), else the version's document (none for empty content).
// An error text replaces both.
void prepareTaskPreview(services::VersionPreviewState &state, const models::TaskVersionDetail &version,
                        const std::optional<QList<models::Task>> &activeTasks);
void prepareNotePreview(services::VersionPreviewState &state, const models::NoteVersionDetail &version,
                        const std::optional<models::Note> &current);

// Restores the previewed version of a task or a note; the task lands in the list its completion
// time names, the note in the notes list. Failures are thrown.
QCoro::Task<> restoreEntityVersion(toolkit::state::Container &container, VersionEntityType kind,
                                   QString itemId, QString versionId);

} // namespace task_detail
