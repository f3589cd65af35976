#pragma once
// Saving an editor's content a moment after the last change: 1.5 s after the last edit, at most
// one save running, a debounced save that would blank content that had text held back, and a
// failed save retried on the next trigger (a change, saveNow or flush). The draft step runs
// shortly after the last edit (so a killed program loses at most that moment) and before each
// save, and the draft is cleared only after a save succeeded with nothing typed since, so a
// draft exists while a change may not have reached the server.

#include "app/models/enums/editor_save_status.h"

#include <QCoroTask>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

namespace editor {

using models::EditorSaveStatus;

inline constexpr std::chrono::milliseconds kAutosaveDelay{1500};
// The draft is written this long after the last edit, well within a second.
inline constexpr std::chrono::milliseconds kDraftDelay{300};

class EditorAutosaver final {
public:
    struct Steps {
        // The content as one comparable text.
        std::function<QString()> snapshot;
        // Sends the content; fails by throwing.
        std::function<QCoro::Task<>()> save;
        std::function<bool()> isEmpty;
        std::function<void(EditorSaveStatus)> onStatus;
        std::function<QCoro::Task<>()> saveDraft;
        std::function<QCoro::Task<>()> clearDraft;
        std::chrono::milliseconds delay = kAutosaveDelay;
        std::chrono::milliseconds draftDelay = kDraftDelay;
    };

    // `snapshot` and `wasEmpty` describe the content as loaded, which the server holds.
    EditorAutosaver(Steps steps, QString snapshot, bool wasEmpty);
    ~EditorAutosaver();
    EditorAutosaver(const EditorAutosaver &) = delete;
    EditorAutosaver &operator=(const EditorAutosaver &) = delete;

    // A change: reports dirty and restarts the save's and the draft's delays.
    void markDirty();
    // Starts a save when dirty and none runs; completes when the running save loop has ended.
    QCoro::Task<> save(bool forced = false);
    // The delay cut short (the editor lost the focus).
    QCoro::Task<> saveNow();
    // Saves at once, forced past the blanking hold; true when clean afterwards.
    QCoro::Task<bool> flush();
    // The host took newer content from the server into the editor.
    void resetBaseline(QString snapshot, bool wasEmpty);
    // The host is going away: no more statuses are reported.
    void setClosing();
    // Stops the timer and every later report; a save already running finishes silently.
    void dispose();

    [[nodiscard]] bool isDirty() const;
    [[nodiscard]] bool isSaving() const;
    [[nodiscard]] bool isDisposed() const;
    [[nodiscard]] bool isTimerRunning() const;

    struct Core;

private:
    std::shared_ptr<Core> m_core;
};

// Finishes the saver's last save before it goes: it reports nothing more, saves at once (forced),
// is disposed whether or not that save succeeded, and `then` runs after. The saver is taken
// over and lives until then.
void flushEditorThen(std::unique_ptr<EditorAutosaver> autosaver, std::function<void()> then);

} // namespace editor
