/*
 * Loads version lists and single versions through the task and note repositories, prepares a
 * loaded version for its preview, and passes restores to the mutation notifiers. Both prepare
 * functions first clear the state's earlier results, then let readPreviewContent decode the stored
 * text; that step may itself set the error or the preview document. What follows depends on the
 * current item: a block diff if it is known and within the size bound, else the version's own
 * document.
 */
#include "app/features/task_detail/state/version_history.h"

#include "app/core/repositories/note_repository.h"
#include "app/core/repositories/repository_units.h"
#include "app/core/repositories/task_repository.h"
#include "app/features/editor/editor_module.h"
#include "app/features/notes/notes_module.h"
#include "app/features/tasks/tasks_module.h"
#include "toolkit/log/log.h"

namespace task_detail {

using toolkit::state::Ref;

namespace {

// The text becomes part of the history key, and versionHistoryProvider compares it with "note"
// again, so both places must keep the same spelling.
QString wire(VersionEntityType kind)
{
    return kind == VersionEntityType::note ? QStringLiteral("note") : QStringLiteral("task");
}

// The version's content read once: a block document as it is (for the view and the comparison),
// an older delta list through the controller's reading (no blocks to compare); other JSON
// leaves nothing. Sets the error of content too large or unreadable.
std::optional<toolkit::json::Json> readPreviewContent(services::VersionPreviewState &state,
                                                      const std::optional<QString> &content)
{
    // Missing and empty content are not errors: the error stays unset, so the callers go on and
    // can still compare the current item with an empty version.
    if (!content || content->isEmpty())
        return std::nullopt;
    // The size counts UTF-16 units, not bytes: 500,000 passes and 500,001 is refused. The test
    // comes before the parse, so oversized text costs no parsing.
    if (content->size() > kMaxPreviewCharacters) {
        state.error = QStringLiteral("Version content too large to preview");
        return std::nullopt;
    }
    QString error;
    std::optional<toolkit::json::Json> decoded = toolkit::json::tryParse(content->toUtf8(), &error);
    if (!decoded) {
        appLog(QStringLiteral("VersionPreview: content delta parse failed: ") + error);
        state.error = QStringLiteral("Content could not be loaded");
        return std::nullopt;
    }
    // The converted document goes straight into the state. The empty array returned is a value but
    // no object, so the callers' is_object() branch does not overwrite that document; if there is
    // a current item to compare, the array stands for the version's side of the diff.
    if (decoded->is_array()) {
        const editor::UnifiedEditorController older(std::nullopt, *content);
        state.previewDocument = older.toDocumentJson();
        return toolkit::json::Json::array();
    }
    // Valid JSON of another kind, such as a number or a string, ends here without an error text.
    if (!decoded->is_object())
        return std::nullopt;
    return decoded;
}

// Absent content does not count as too large, so a current item without content is still compared.
bool tooLarge(const std::optional<QString> &content)
{
    return content && content->size() > kMaxPreviewCharacters;
}

} // namespace

VersionHistoryKey versionHistoryKey(VersionEntityType kind, const QString &id)
{
    return {wire(kind), id};
}

// A key whose first part is not "note" is read as a task. The lambda is no coroutine: it hands on
// the repository's task and does not touch the key after returning.
const toolkit::state::AsyncFamily<repositories::VersionPage, VersionHistoryKey> versionHistoryProvider{
    QStringLiteral("versionHistoryProvider"),
    [](Ref ref, const VersionHistoryKey &key) -> QCoro::Task<repositories::VersionPage> {
        const auto &[kind, id] = key;
        if (kind == QLatin1String("note"))
            return ref.watch(repositories::noteRepositoryProvider)->getNoteVersions(id);
        return ref.watch(repositories::taskRepositoryProvider)->getTaskVersions(id);
    }};

// Pages fetched here do not pass through versionHistoryProvider, so the caller has to join them to
// the first page itself.
QCoro::Task<repositories::VersionPage> versionPageFrom(toolkit::state::Container &container,
                                                       VersionEntityType kind, QString itemId,
                                                       qint64 offset)
{
    if (kind == VersionEntityType::note)
        return container.read(repositories::noteRepositoryProvider)->getNoteVersions(itemId, offset);
    return container.read(repositories::taskRepositoryProvider)->getTaskVersions(itemId, offset);
}

// Both parts of the key are plain strings, so swapping the task id and the version id would still
// compile; the order matters here and in the note provider below.
const toolkit::state::AsyncFamily<models::TaskVersionDetail, std::tuple<QString, QString>> taskVersionDetailProvider{
    QStringLiteral("taskVersionDetailProvider"), [](Ref ref, const std::tuple<QString, QString> &key) {
        return ref.watch(repositories::taskRepositoryProvider)->getTaskVersion(std::get<0>(key), std::get<1>(key));
    }};

const toolkit::state::AsyncFamily<models::NoteVersionDetail, std::tuple<QString, QString>> noteVersionDetailProvider{
    QStringLiteral("noteVersionDetailProvider"), [](Ref ref, const std::tuple<QString, QString> &key) {
        return ref.watch(repositories::noteRepositoryProvider)->getNoteVersion(std::get<0>(key), std::get<1>(key));
    }};

// The comparison is case-sensitive: "ai" gets the AI badge, while "AI" falls through to System.
ChangeSourceBadge changeSourceLabel(const QString &changeSource)
{
    if (changeSource == QLatin1String("ai"))
        return {QStringLiteral("AI"), QColor(0xC7, 0x94, 0x72)};
    if (changeSource == QLatin1String("user"))
        return {QStringLiteral("User"), QColor(0x7A, 0x85, 0x60)};
    return {QStringLiteral("System"), std::nullopt};
}

// The raw change source is spoken, not the badge's label: a change from "ai" reads "edited by ai".
QString versionRowLabel(const models::EntityVersion &version, const QString &age)
{
    const QString title = version.title.isEmpty() ? QStringLiteral("Untitled") : version.title;
    return QStringLiteral("Version ") + QString::number(version.version) + QStringLiteral(": ") + title
           + QStringLiteral(", ") + age + QStringLiteral(", edited by ") + version.changeSource
           + QStringLiteral(". Tap to preview.");
}

// The caller must have set state.entityId, since the current task is found by it. Clearing the
// three results first keeps an earlier version's error, document or diff from showing beside this
// one.
void prepareTaskPreview(services::VersionPreviewState &state, const models::TaskVersionDetail &version,
                        const std::optional<QList<models::Task>> &activeTasks)
{
    state.version = version;
    state.error.reset();
    state.previewDocument.reset();
    state.diff.reset();
    std::optional<toolkit::json::Json> parsed = readPreviewContent(state, version.descriptionDelta);
    if (state.error)
        return;
    // It stays null when no list is given or the task is not in it; the preview then falls back to
    // the version's own document. The pointer refers into activeTasks and is used only within this
    // call.
    const models::Task *current = nullptr;
    if (activeTasks)
        for (const models::Task &task : *activeTasks)
            if (task.id == state.entityId)
                current = &task;
    // The comparison reads the current side too: it is held to the same bound.
    if (current && !tooLarge(current->descriptionDelta))
        state.diff = services::versionBlockDiffOfDocument(current->descriptionDelta, current->title,
                                                parsed ? std::move(*parsed) : toolkit::json::Json(), version.title);
    else if (parsed && parsed->is_object())
        state.previewDocument = std::move(*parsed);
}

// Unlike the task variant this does no lookup by id, so the caller must pass the note the version
// belongs to.
void prepareNotePreview(services::VersionPreviewState &state, const models::NoteVersionDetail &version,
                        const std::optional<models::Note> &current)
{
    state.version = version;
    state.error.reset();
    state.previewDocument.reset();
    state.diff.reset();
    std::optional<toolkit::json::Json> parsed = readPreviewContent(state, version.contentDelta);
    if (state.error)
        return;
    // Content that gave no JSON enters the diff as a null value. If the current note is over the
    // bound, the version's document is shown without a comparison.
    if (current && !tooLarge(current->contentDelta))
        state.diff = services::versionBlockDiffOfDocument(current->contentDelta, current->title,
                                                parsed ? std::move(*parsed) : toolkit::json::Json(), version.title);
    else if (parsed && parsed->is_object())
        state.previewDocument = std::move(*parsed);
}

// The ids are taken by value because the coroutine may suspend and needs its own copies; the
// container is held by reference and must outlive the restore.
QCoro::Task<> restoreEntityVersion(toolkit::state::Container &container, VersionEntityType kind,
                                   QString itemId, QString versionId)
{
    if (kind == VersionEntityType::note) {
        // The restored note is dropped, but the await is needed: it makes the caller wait for the
        // end and carries an exception out to it.
        QCoro::Task<models::Note> restoring =
            container.notifier(notes::noteMutationsProvider).restoreVersion(itemId, versionId);
        (void)co_await std::move(restoring);
        co_return;
    }
    QCoro::Task<models::Task> restoring =
        container.notifier(tasks::taskMutationsProvider).restoreVersion(itemId, versionId);
    (void)co_await std::move(restoring);
}

} // namespace task_detail
