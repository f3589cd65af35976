#pragma once
// The title and the description of one task while its panel view or its page is open: kept in
// step with the task records the screen receives (a field holding typed text that is not saved
// yet keeps it), saved 1.5 s after the last edit through the task mutations against the version
// the edited fields were read at, with a draft on this device until the save lands, and the draft
// put back on the next opening when it is newer than the task. Link labels in the title are
// written back as their links.

#include "app/components/mention_text/state/mention_painting.h"
#include "app/features/editor/editor_module.h"
#include "app/models/task.h"
#include "app/models/task_changes.h"
#include "toolkit/async/lifetime.h"
#include "toolkit/state/container.h"
#include "toolkit/time/timestamp.h"

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace core::sync {
class PendingSaves;
}

namespace task_detail {

using models::Task;
using mention_text::MentionSpan;

class TaskDetailEditors final {
public:
    struct Hooks {
        // Whether the screen is still shown.
        std::function<bool()> isShown;
        // The save status or the dirty flag changed: the screen redraws its status.
        std::function<void()> onChanged;
        // The title's text and links came from the task (or a restored draft): the field
        // shows them.
        std::function<void(const QString &text, const QList<MentionSpan> &spans)> onTitleReplaced;
        // A new description controller exists (the first sync, or after a release or discard).
        std::function<void()> onDescriptionReplaced;
    };

    TaskDetailEditors(toolkit::state::Container &container, Hooks hooks);
    // Releases with the title: a pending save still completes.
    ~TaskDetailEditors();
    TaskDetailEditors(const TaskDetailEditors &) = delete;
    TaskDetailEditors &operator=(const TaskDetailEditors &) = delete;

    void syncFromTask(const Task &task);

    // The title field's text as typed (link labels included) and its links.
    void titleEdited(const QString &text);
    void setTitleSpans(QList<MentionSpan> spans);
    // The description controller holds the new text already.
    void descriptionEdited();
    void setDescriptionSpans(QList<MentionSpan> spans);
    // Sets the dirty flag (telling the screen once) and restarts the save delay.
    void markDirty();

    // Saves a pending change now; true when nothing is left unsaved.
    QCoro::Task<bool> flush();
    // Gives up the description editor and its saver, finishing their last save first; the next
    // sync loads the title and description again.
    void release(bool disposeTitle = false);
    // Drops the saver without saving (a restored version must not be overwritten).
    void discard();

    [[nodiscard]] const QString &titleText() const;
    [[nodiscard]] const QList<MentionSpan> &titleSpans() const;
    [[nodiscard]] const QList<MentionSpan> &descriptionSpans() const;
    [[nodiscard]] std::shared_ptr<editor::UnifiedEditorController> descriptionController() const;
    [[nodiscard]] editor::EditorAutosaver *autosaver() const { return m_autosaver.get(); }
    [[nodiscard]] bool isDirty() const { return m_dirty; }
    [[nodiscard]] bool isSaving() const { return m_saving; }
    // The last save failed (a conflict, say): the edit is not on the server.
    [[nodiscard]] bool saveFailed() const { return m_failed; }
    [[nodiscard]] const std::optional<toolkit::time::Timestamp> &lastSavedAt() const { return m_lastSavedAt; }
    [[nodiscard]] std::optional<Task> lastTask() const;

    // What one save sends for `task`: the title with its links, and the description only when it
    // changed since it was loaded (`loadedContent`). None when there is nothing to send.
    [[nodiscard]] static std::optional<models::UpdateTaskRequest>
    saveRequest(const Task &task, const QString &titleText, const QList<MentionSpan> &titleSpans,
                const editor::UnifiedEditorController &description, const QString &loadedContent);

    // What the editors share with their saver, which may outlive them by its last save.
    struct Source;

private:
    void createEditors(const Task &task);
    void onStatus(editor::EditorSaveStatus status);
    void startDraftRestore(Task task);

    toolkit::state::Container &m_container;
    Hooks m_hooks;
    std::shared_ptr<Source> m_source;
    std::unique_ptr<editor::EditorAutosaver> m_autosaver;
    // The saver's place among the window's pending saves, which closing and sign-out run.
    std::shared_ptr<core::sync::PendingSaves> m_pendingSaves;
    std::shared_ptr<void> m_pendingSave;
    std::optional<QString> m_lastTitle;
    std::optional<QString> m_lastDescription;
    bool m_dirty = false;
    bool m_saving = false;
    bool m_failed = false;
    std::optional<toolkit::time::Timestamp> m_lastSavedAt;
    toolkit::async::Lifetime m_lifetime; // last
};

} // namespace task_detail
