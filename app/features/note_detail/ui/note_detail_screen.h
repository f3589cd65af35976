#pragma once
// One note on its own page, "/notes/<id>": loading (a skeleton after 150 ms), failed with Try
// again, "Note not found", or the note. The page binds once per note id through a note editing
// session, so a newer record of the same note changes only the header buttons and the facts
// line. Back asks the page first: it saves, and leaves only when nothing is left unsaved; after
// a failed save it asks whether to stay or leave with the draft kept. Any other way out releases
// the page, and its last save runs on in the background.

#include "app/features/editor/editor_module.h"
#include "app/models/note.h"
#include "toolkit/async/lifetime.h"
#include "toolkit/state/watch.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <memory>

namespace editor {
class NoteEditorView;
}
namespace favorites {
class FavoriteToggleButton;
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
class NoteTagsRow;

class NoteDetailScreen final : public QWidget {
    Q_OBJECT
public:
    NoteDetailScreen(toolkit::state::Container &container, QString noteId, QString mention = {},
                     QString mentionName = {}, QWidget *parent = nullptr);
    ~NoteDetailScreen() override;

    // "loading", "failed", "notFound" or "note".
    [[nodiscard]] QString shownState() const { return m_state; }
    [[nodiscard]] const QString &noteId() const { return m_noteId; }
    [[nodiscard]] toolkit::state::Container &container() const { return m_container; }
    [[nodiscard]] std::optional<models::Note> note() const { return m_note; }
    [[nodiscard]] bool isWide() const { return width() >= 600; }
    [[nodiscard]] editor::NoteEditorView *editorView() const { return m_editor; }
    [[nodiscard]] NoteTitleField *titleField() const { return m_title; }
    [[nodiscard]] NoteFactsLine *factsLine() const { return m_facts; }
    [[nodiscard]] interaction::Pressable *moreButton() const { return m_more; }
    [[nodiscard]] notes::NoteEditingSession *session() const { return m_session.get(); }
    [[nodiscard]] toolkit::async::Lifetime::Guard guard() const { return m_lifetime.guard(); }

    // Back: a forced save, then pop; a failed one asks first (a deleted note leaves with a notice).
    void requestLeave();
    // Pops the page (or goes to the notes when it is the only one).
    void leave();
    // A forced save of the editor; true when nothing is left unsaved or nothing is bound.
    QCoro::Task<bool> flushNoteEditor();
    void copyNoteToClipboard();
    [[nodiscard]] editor::document::EditorWidth editorWidth() const;
    void setEditorWidth(editor::document::EditorWidth width);
    void toggleEditorWidth();
    // After a version was restored: the editor is let go and bound afresh to the restored note.
    void reloadAfterRestore();
    void revealMentionedItem();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void makeSession();
    void onValue();
    void setCurrent(QWidget *widget, const QString &state);
    QWidget *barWith(bool withActions);
    void bind(const models::Note &note);
    void buildBody(const models::Note &note);
    void updateHeader();
    void sessionChanged();
    void placeFocus();
    void applyWidthClass();

    toolkit::state::Container &m_container;
    QString m_noteId;
    QString m_mention;
    QString m_mentionName;
    QString m_state;
    std::optional<models::Note> m_note; // the newest record
    QString m_boundId;
    bool m_leaving = false;
    std::unique_ptr<notes::NoteEditingSession> m_session;
    QWidget *m_current = nullptr;
    editor::NoteEditorView *m_editor = nullptr;
    NoteTitleField *m_title = nullptr;
    NoteFactsLine *m_facts = nullptr;
    interaction::Pressable *m_more = nullptr;
    interaction::Pressable *m_pin = nullptr;
    QWidget *m_favorite = nullptr;
    interaction::Pressable *m_graph = nullptr;
    toolkit::async::Lifetime m_lifetime;
    toolkit::state::Watch m_watch; // last
};

// Registers "/notes/:id" (with "mention" and "mentionName") on the router.
void registerNoteDetailRoute();

} // namespace note_detail
