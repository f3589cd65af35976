#pragma once
// A note in the detail panel ("note-<id>"): the title row with the pin lined up with the text
// column, the facts line and tags, the editor, and the save status under it. Edits go through a
// note editing session: saved a moment after typing stops, at once when the title or the editor
// loses the focus and when the panel replaces the view; newer copies are taken while nobody
// types. A cleared title keeps the stored one.

#include "app/features/panels/panels_module.h"
#include "app/models/note.h"
#include "toolkit/async/lifetime.h"
#include "toolkit/state/watch.h"

#include <memory>

namespace editor {
class NoteEditorView;
class SaveStatusLabel;
}
namespace interaction {
class Pressable;
}
namespace notes {
class NoteEditingSession;
}

namespace note_detail {

class NoteTitleField;
class NoteFactsLine;

class NoteDetailPanel final : public panels::DetailContentView {
    Q_OBJECT
public:
    NoteDetailPanel(toolkit::state::Container &container, QString noteId, QWidget *parent = nullptr);
    ~NoteDetailPanel() override;

    void flushPendingEdits() override;
    [[nodiscard]] QString fullViewRoute() const override;
    // "loading", "failed", "notFound" or "note".
    [[nodiscard]] QString shownState() const { return m_state; }
    [[nodiscard]] editor::NoteEditorView *editorView() const { return m_editor; }
    [[nodiscard]] NoteTitleField *titleField() const { return m_title; }
    [[nodiscard]] NoteFactsLine *factsLine() const { return m_facts; }
    [[nodiscard]] editor::SaveStatusLabel *saveStatus() const { return m_status; }
    [[nodiscard]] QWidget *titleRow() const { return m_titleRow; }
    [[nodiscard]] notes::NoteEditingSession *session() const { return m_session.get(); }
    [[nodiscard]] QWidget *messageWidget() const { return m_message; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void sync();
    void clearBody();
    void showMessage(const QString &text);
    void build(const models::Note &note);
    void sessionChanged();
    void lineUp();

    toolkit::state::Container &m_container;
    QString m_noteId;
    QString m_state;
    std::unique_ptr<notes::NoteEditingSession> m_session;
    QWidget *m_body = nullptr;
    QWidget *m_message = nullptr;
    QWidget *m_titleRow = nullptr;
    QWidget *m_factsRow = nullptr;
    NoteTitleField *m_title = nullptr;
    NoteFactsLine *m_facts = nullptr;
    interaction::Pressable *m_pin = nullptr;
    editor::NoteEditorView *m_editor = nullptr;
    editor::SaveStatusLabel *m_status = nullptr;
    toolkit::async::Lifetime m_lifetime;
    toolkit::state::Watch m_watch; // last
};

// Registers the view for the panel's "note-<id>" content.
void registerNoteDetailPanel();

} // namespace note_detail
