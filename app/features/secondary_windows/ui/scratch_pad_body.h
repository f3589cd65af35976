#pragma once
// What both scratch-pad hosts show: the header (the host's title, "Save as note", pop out when
// the host can, close), the pad's editor ("Jot something down…") and a footer with the key hint
// and the save status, or a message with Retry after a failed "Save as note". Escape saves, then
// closes; the window gaining the focus fetches the pad again when nothing here waits for a save.

#include "app/features/notes/notes_module.h"
#include "toolkit/async/lifetime.h"
#include "toolkit/state/watch.h"
#include "toolkit/time/clock.h"

#include <QAbstractButton>
#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace core::sync {
class PendingSaves;
}
namespace editor {
class EditorAutosaver;
class NoteEditorView;
class SaveStatusLabel;
class UnifiedEditorController;
}
namespace interaction {
class Pressable;
}
namespace theme {
class TextLabel;
}

namespace secondary_windows {

class ScratchPadBody final : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        std::function<QCoro::Task<>()> onClose; // hides the pad
        std::function<void()> onPopOut;         // none: no pop-out button
        QWidget *title = nullptr;               // the host's title row, taken over
        QAbstractButton *closeButton = nullptr; // the host's own close control, taken over; none: ours
    };

    ScratchPadBody(toolkit::state::Container &container, Inputs inputs, QWidget *parent = nullptr);
    ~ScratchPadBody() override;

    // Saves what is pending (whatever it answers), then closes.
    QCoro::Task<> close();
    // The pad's text as a new note through the "Save note" dialog; nothing for an empty pad.
    QCoro::Task<> saveAsNote();
    // Creates the note under the id kept for this text (the same on Retry), then empties the pad.
    QCoro::Task<> createNoteFromPad(notes::SaveNoteResult result);
    // The window gained the focus, or the body opened from a pad held before.
    QCoro::Task<> resyncOnFocus();

    [[nodiscard]] editor::NoteEditorView *editorView() const { return m_editor; }
    [[nodiscard]] editor::UnifiedEditorController *controller() const { return m_controller.get(); }
    [[nodiscard]] editor::EditorAutosaver *autosaver() const { return m_autosaver.get(); }
    [[nodiscard]] const QString &message() const { return m_message; }
    [[nodiscard]] bool messageIsError() const { return m_messageIsError; }
    [[nodiscard]] const QString &newNoteId() const { return m_newNoteId; }
    [[nodiscard]] bool savingNote() const { return m_savingNote; }
    [[nodiscard]] interaction::Pressable *saveAsNoteButton() const { return m_saveAsNote; }
    [[nodiscard]] interaction::Pressable *retryButton() const { return m_retry; }
    // "loading", "failed" or "editor".
    [[nodiscard]] QString shownState() const { return m_state; }
    // How long a success message stays.
    static constexpr std::chrono::seconds kMessageFor{3};

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QCoro::Task<> load();
    // The held pad into the editor when its text differs and nothing typed here waits.
    void takeHeldPad();
    void openEditor(const QString &content, const std::optional<QString> &contentDelta, bool focus = true);
    void restoreDraft();
    void focusEditorAtEnd();
    void showBody();
    void setMessage(const QString &text, bool error);
    void clearMessageLater();
    void updateFooter();
    QCoro::Task<> popOut();

    toolkit::state::Container &m_container;
    Inputs m_inputs;
    // The window's unsaved edits: the pad's entry while its editor is open.
    std::shared_ptr<core::sync::PendingSaves> m_pendingSaves;
    std::shared_ptr<void> m_unsavedEntry;
    QString m_state;
    std::shared_ptr<editor::UnifiedEditorController> m_controller;
    std::unique_ptr<editor::EditorAutosaver> m_autosaver;
    bool m_savingNote = false;
    bool m_autosaving = false;
    std::optional<toolkit::time::Timestamp> m_lastSavedAt;
    QString m_message;
    bool m_messageIsError = false;
    std::optional<notes::SaveNoteResult> m_pendingSave;
    QString m_newNoteId;
    bool m_loadStarted = false;
    QWidget *m_bodySlot = nullptr;
    QWidget *m_shown = nullptr;
    editor::NoteEditorView *m_editor = nullptr;
    interaction::Pressable *m_saveAsNote = nullptr;
    interaction::Pressable *m_retry = nullptr;
    QWidget *m_hint = nullptr;
    theme::TextLabel *m_messageLabel = nullptr;
    QWidget *m_messageRow = nullptr;
    editor::SaveStatusLabel *m_status = nullptr;
    toolkit::time::Timer m_messageTimer;
    QPointer<QWidget> m_watchedWindow;
    toolkit::async::Lifetime m_lifetime;
    toolkit::state::Watch m_watch; // last
};

} // namespace secondary_windows
