/*
 * Keeps unsaved editor content as JSON entries in the entity cache and puts it back when the item
 * is opened again. saveDraft writes an entry and flushes the cache, readDraft turns an entry back
 * into an EditorDraft, and clearDraft removes it. restoreIfNewer ties them together: it reads the
 * draft, compares its time with the item's, drops an outdated one, checks that the content can be
 * read as a block document, and only then touches the controller. The store has no state besides
 * the cache pointer, and without a cache, saving and clearing do nothing and reading finds none.
 */
#include "app/features/editor/state/editor_draft_store.h"

#include "app/core/storage/list_units.h"
#include "app/features/editor/state/document/stored_content.h"
#include "app/features/editor/state/unified_editor_controller.h"
#include "toolkit/async/stack_trace.h"
#include "toolkit/log/log.h"
#include "toolkit/time/clock.h"

namespace editor {

namespace {

const QString kCollection = QStringLiteral("editor_draft");

// {"document": {..., "children": [...]}}: what a draft's content must be to replace the editor's.
bool isBlockDocument(const Json &value)
{
    const Json *page = value.is_object() ? toolkit::json::member(value, "document") : nullptr;
    const Json *children = page && page->is_object() ? toolkit::json::member(*page, "children") : nullptr;
    return children && children->is_array();
}

QString describeDraftFailure()
{
    return toolkit::async::describeException(std::current_exception());
}

} // namespace

QString EditorDraftStore::draftKeyFor(const QString &kind, const QString &id)
{
    return kind + QLatin1Char(':') + id;
}

// The texts are taken by value because the coroutine may suspend and outlive the caller's strings.
// Cache failures are thrown to the caller.
QCoro::Task<> EditorDraftStore::saveDraft(QString kind, QString id, QString content,
                                          std::optional<QString> title,
                                          std::optional<toolkit::time::Timestamp> basedOn) const
{
    // A copy of the pointer, so the cache stays alive across the awaits even if the store goes
    // first.
    const std::shared_ptr<storage::EntityCache> cache = m_cache;
    if (!cache)
        co_return;
    Json entry{{"content_delta", content.toStdString()}};
    if (title)
        entry["title"] = title->toStdString();
    // Required by readDraft, which rejects an entry without it; title and based_on are left out
    // when unknown and read back as empty.
    entry["saved_at"] = toolkit::time::clock().now().toUtc().toIso8601().toStdString();
    if (basedOn)
        entry["based_on"] = basedOn->toUtc().toIso8601().toStdString();
    QCoro::Task<> writing = cache->upsertEntity(cache->currentScope(), kCollection, draftKeyFor(kind, id),
                                                std::move(entry));
    co_await std::move(writing);
    // Written through at once rather than with the cache's next write: a program killed now
    // keeps the draft.
    QCoro::Task<> flushing = cache->flush();
    co_await std::move(flushing);
}

QCoro::Task<std::optional<EditorDraft>> EditorDraftStore::readDraft(QString kind, QString id) const
{
    const std::shared_ptr<storage::EntityCache> cache = m_cache;
    if (!cache)
        co_return std::nullopt;
    QCoro::Task<std::optional<Json>> reading = cache->readEntity(kCollection, draftKeyFor(kind, id));
    const std::optional<Json> entry = co_await std::move(reading);
    if (!entry)
        co_return std::nullopt;
    const Json *content = entry->is_object() ? toolkit::json::member(*entry, "content_delta") : nullptr;
    const Json *savedAt = entry->is_object() ? toolkit::json::member(*entry, "saved_at") : nullptr;
    std::optional<toolkit::time::Timestamp> time;
    if (savedAt && savedAt->is_string())
        time = toolkit::time::Timestamp::parse(QString::fromStdString(savedAt->get<std::string>()));
    // Content and a readable save time are essential: without the time, a draft with no based_on
    // could not be compared with the item's last update.
    if (!content || !content->is_string() || !time) {
        appLog(QStringLiteral("EditorDraftStore: discarding malformed draft for ") + draftKeyFor(kind, id));
        co_return std::nullopt;
    }
    EditorDraft draft{QString::fromStdString(content->get<std::string>()), std::nullopt, *time};
    // A title that is missing or not a string does not spoil the draft: it just stays empty, and
    // the same goes for based_on.
    if (const Json *title = toolkit::json::member(*entry, "title"); title && title->is_string())
        draft.title = QString::fromStdString(title->get<std::string>());
    if (const Json *basedOn = toolkit::json::member(*entry, "based_on"); basedOn && basedOn->is_string())
        draft.basedOn = toolkit::time::Timestamp::parse(QString::fromStdString(basedOn->get<std::string>()));
    co_return draft;
}

QCoro::Task<> EditorDraftStore::clearDraft(QString kind, QString id) const
{
    const std::shared_ptr<storage::EntityCache> cache = m_cache;
    if (!cache)
        co_return;
    QCoro::Task<> removing = cache->removeEntity(cache->currentScope(), kCollection, draftKeyFor(kind, id));
    co_await std::move(removing);
}

// Returns true only when the controller took the content. The one case that removes the draft is
// an outdated time; the other failures leave it for a later try.
QCoro::Task<bool> EditorDraftStore::restoreIfNewer(UnifiedEditorController *controller, QString id,
                                                   QString kind, std::function<bool()> stillCurrent,
                                                   toolkit::time::Timestamp lastUpdate,
                                                   std::function<void(const QString &)> setTitle) const
{
    try {
        QCoro::Task<std::optional<EditorDraft>> reading = readDraft(kind, id);
        const std::optional<EditorDraft> draft = co_await std::move(reading);
        if (!draft)
            co_return false;
        // The server's own time, when known, decides: this device's clock may be off.
        const bool current = draft->basedOn ? draft->basedOn->isAtSameMomentAs(lastUpdate) : draft->savedAt.isAfter(lastUpdate);
        if (!current) {
            QCoro::Task<> clearing = clearDraft(kind, id);
            co_await std::move(clearing);
            co_return false;
        }
        // The controller belongs to the caller: it is touched only while the caller says so.
        if (!stillCurrent || !stillCurrent())
            co_return false;
        // Nothing is awaited from the check above to setContent, so its answer still holds when
        // the controller is used.
        const std::optional<Json> document = toolkit::json::tryParse(draft->content.toUtf8());
        if (!document || !isBlockDocument(*document))
            co_return false;
        // A block that cannot be read would leave the editor blank: that throws here, before the
        // editor is touched, and the draft stays.
        Json readable = *document;
        (void)document::Document::fromJson(std::move(document::normalizeBlockDocumentJson(readable)));
        if (!controller->setContent(document, std::nullopt, std::nullopt))
            co_return false;
        // Set last, so a refused content does not leave the draft's title over the item's own
        // text.
        if (draft->title && setTitle)
            setTitle(*draft->title);
        co_return true;
    } catch (...) {
        appLog(QStringLiteral("EditorDraftStore: draft restore failed (non-fatal): ") + describeDraftFailure());
    }
    co_return false;
}

// Hands out one shared const store, built around the cache that entityCacheProvider gives.
const toolkit::state::ComputedUnit<std::shared_ptr<const EditorDraftStore>> editorDraftStoreProvider{
    QStringLiteral("editorDraftStoreProvider"), toolkit::state::Life::Kept,
    [](toolkit::state::Ref ref) {
        return std::make_shared<const EditorDraftStore>(ref.watch(storage::entityCacheProvider));
    }};

} // namespace editor
