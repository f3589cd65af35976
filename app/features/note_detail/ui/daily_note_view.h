#pragma once
// The detail panel's view of today's daily note: its body edited in the
// block editor through a note editing session (no title, no word count), saved a moment after typing
// stops and at once when the editor loses the focus, with the save status under it.

#include "app/features/panels/panels_module.h"
#include "app/models/note.h"
#include "toolkit/state/watch.h"

#include <memory>

namespace editor {
class BlockEditorView;
class SaveStatusLabel;
}

namespace notes {
class NoteEditingSession;
}

namespace note_detail {

class DailyNoteView final : public panels::DetailContentView {
    Q_OBJECT
public:
    explicit DailyNoteView(toolkit::state::Container &container, QWidget *parent = nullptr);
    ~DailyNoteView() override;

    void flushPendingEdits() override;
    [[nodiscard]] QString fullViewRoute() const override;
    // "loading", "failed", "none" or "note".
    [[nodiscard]] QString shownState() const { return m_state; }
    [[nodiscard]] editor::BlockEditorView *editor() const { return m_editor; }
    [[nodiscard]] editor::SaveStatusLabel *saveStatus() const { return m_status; }
    [[nodiscard]] QWidget *messageWidget() const { return m_message; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void sync();
    void bind(const models::Note &note);
    void clearBody();
    void showMessage(const QString &text, bool retry);
    void sessionChanged();

    toolkit::state::Container &m_container;
    QString m_state;
    QString m_boundId;
    std::unique_ptr<notes::NoteEditingSession> m_session;
    editor::BlockEditorView *m_editor = nullptr;
    editor::SaveStatusLabel *m_status = nullptr;
    QWidget *m_message = nullptr;
    QWidget *m_skeleton = nullptr;
    toolkit::async::Lifetime m_lifetime;
    toolkit::state::Watch m_watch; // last
};

// Registers the view for the panel's "daily-note" content.
void registerDailyNoteView();

} // namespace note_detail
