#pragma once
// One on-screen note editor tied to one note: the title as typed, the word count, the save state
// its label shows, and the note's editor controller with its autosaver. Edits are saved 1.5 s
// after the last one through the note mutations, a draft is kept on this device until the save
// lands and put back on the next opening, and newer versions from the server are taken only when
// they cannot overwrite what the user is typing.

#include "app/features/editor/editor_module.h"
#include "app/models/note.h"
#include "toolkit/async/lifetime.h"
#include "toolkit/state/container.h"
#include "toolkit/time/timestamp.h"

#include <functional>
#include <memory>
#include <optional>

namespace core::sync {
class PendingSaves;
}
namespace editor {
class EditorDraftStore;
}

namespace notes {

using models::Note;

class NoteMutations;

// One bound note. Shared with its autosaver's steps, so a last save after the binding was let go
// still reads it.
struct NoteEditBinding final {
    Note note; // as last taken, from the owner or from the server
    std::shared_ptr<editor::UnifiedEditorController> controller;
    std::unique_ptr<editor::EditorAutosaver> autosaver;
    QString title; // as edited
    qint64 knownVersion = 1; // the highest server version known
    // The server's update time of the content held, as loaded, saved or taken: a draft names it,
    // so that it is put back only while the note still has it.
    toolkit::time::Timestamp basedOn;
    std::optional<Note> pendingRemote; // a newer server copy waiting to be taken
    bool restoring = true; // until the draft check has ended
    bool offlinePending = false; // the last save was queued offline

    // What the autosaver compares: the title and the stored content.
    [[nodiscard]] QString baseline() const;
};

class NoteEditingSession final {
public:
    struct Options {
        bool titleEditable = false;
        // A cleared title is sent as "" (the note page); otherwise the stored title is kept.
        bool sendClearedTitle = false;
        bool trackWordCount = false;
        // The owner's editor (and title field, when it has one) holds the keyboard focus.
        std::function<bool()> isEditing;
        // The owner is still shown.
        std::function<bool()> isMounted;
        // The owner redraws: the save state, the title or the content changed.
        std::function<void()> onChanged;
        // The word count changed.
        std::function<void(int)> onWordCount;
        // A save failed while the owner is shown (the autosaver keeps the edit dirty and its draft).
        std::function<void(const std::exception_ptr &)> onSaveFailed;
    };

    NoteEditingSession(toolkit::state::Container &container, Options options);
    // Disposes: a pending save still completes.
    ~NoteEditingSession();
    NoteEditingSession(const NoteEditingSession &) = delete;
    NoteEditingSession &operator=(const NoteEditingSession &) = delete;

    // On every build that has a note; the same id again changes nothing (newer copies come
    // through offerRemote).
    void bind(const Note &note);
    // The editor's content changed.
    void markEdited();
    // The title field's text changed (where the title may be edited).
    void titleEdited(const QString &text);
    // A copy of the note from the owner's note unit.
    void offerRemote(const std::optional<Note> &note);
    // The editor lost the focus: save now, then take a waiting server copy.
    void flushNow();
    // A forced save (an emptied note too); true when nothing is left unsaved, or nothing is bound.
    QCoro::Task<bool> flush();
    // The failure of the last save, none once one succeeded.
    [[nodiscard]] const std::exception_ptr &lastFailure() const { return m_lastFailure; }
    void dispose();

    [[nodiscard]] const QString &titleText() const { return m_titleText; }
    [[nodiscard]] int wordCount() const { return m_wordCount; }
    [[nodiscard]] bool isSaving() const { return m_isSaving; }
    [[nodiscard]] const std::optional<toolkit::time::Timestamp> &lastSavedAt() const { return m_lastSavedAt; }
    // The last save attempt failed: the edit is on this device only, in its draft.
    [[nodiscard]] bool saveFailed() const { return m_saveFailed && !m_isSaving; }
    // The last save went into the offline queue, not yet to the server.
    [[nodiscard]] bool savedOnDevice() const;
    [[nodiscard]] const NoteEditBinding *binding() const { return m_binding.get(); }
    [[nodiscard]] editor::UnifiedEditorController *controller() const
    {
        return m_binding ? m_binding->controller.get() : nullptr;
    }

    struct Shared;

private:
    [[nodiscard]] bool mounted() const;
    [[nodiscard]] bool isCurrent(const std::shared_ptr<NoteEditBinding> &binding) const;
    void release(std::shared_ptr<NoteEditBinding> binding);
    void restoreDraft(std::shared_ptr<NoteEditBinding> binding);
    void onStatus(const std::shared_ptr<NoteEditBinding> &binding, editor::EditorSaveStatus status);
    void applyPendingRemote();
    void updateWordCount();

    toolkit::state::Container &m_container;
    Options m_options;
    std::shared_ptr<Shared> m_shared;
    std::shared_ptr<NoteEditBinding> m_binding;
    QString m_titleText;
    int m_wordCount = 0;
    bool m_isSaving = false;
    bool m_saveFailed = false;
    std::optional<toolkit::time::Timestamp> m_lastSavedAt;
    bool m_disposed = false;
    std::exception_ptr m_lastFailure;
    // The binding's place among the window's pending saves, which closing and sign-out run.
    std::shared_ptr<core::sync::PendingSaves> m_pendingSaves;
    std::shared_ptr<void> m_pendingSave;
    toolkit::async::Lifetime m_lifetime; // last
};

// Two stored documents hold the same content: both valid JSON, the first not empty, objects
// equal whatever their keys' order, lists in order.
[[nodiscard]] bool sameStoredContent(const std::optional<QString> &stored, const QString &other);
// Runs of non-space characters.
[[nodiscard]] int countWords(const QString &text);

} // namespace notes
