#pragma once
// Unsaved editor content kept on this device until its save lands: one entry per item in the
// per-user entity cache (collection "editor_draft", keyed "<kind>:<id>"), put back into the
// editor when the item is opened again and still has the server update time the draft was based
// on (a draft without one: when it is newer than the item's last update).

#include "app/core/storage/entity_cache.h"
#include "toolkit/state/state.h"
#include "toolkit/time/timestamp.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace editor {

class UnifiedEditorController;

struct EditorDraft {
    QString content;
    std::optional<QString> title;
    toolkit::time::Timestamp savedAt;
    // The item's server update time the edits started from, when the host knew it.
    std::optional<toolkit::time::Timestamp> basedOn;
};

class EditorDraftStore final {
public:
    explicit EditorDraftStore(std::shared_ptr<storage::EntityCache> cache) : m_cache(std::move(cache)) {}

    [[nodiscard]] static QString draftKeyFor(const QString &kind, const QString &id);

    QCoro::Task<> saveDraft(QString kind, QString id, QString content, std::optional<QString> title,
                            std::optional<toolkit::time::Timestamp> basedOn = std::nullopt) const;
    // None for a missing or malformed entry (a malformed one is logged and left in place).
    QCoro::Task<std::optional<EditorDraft>> readDraft(QString kind, QString id) const;
    QCoro::Task<> clearDraft(QString kind, QString id) const;

    // Puts a draft into the controller while `stillCurrent` holds, and its title into
    // `setTitle`, when the item's `lastUpdate` is still the time the draft was based on (or, for
    // a draft without one, lies before the draft); any other draft is removed. Only a block
    // document with a children list is restored: anything else leaves the draft and the editor
    // as they are. Never throws.
    QCoro::Task<bool> restoreIfNewer(UnifiedEditorController *controller, QString id, QString kind,
                                     std::function<bool()> stillCurrent,
                                     toolkit::time::Timestamp lastUpdate,
                                     std::function<void(const QString &)> setTitle) const;

private:
    std::shared_ptr<storage::EntityCache> m_cache;
};

extern const toolkit::state::ComputedUnit<std::shared_ptr<const EditorDraftStore>> editorDraftStoreProvider;

} // namespace editor
