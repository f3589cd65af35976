#pragma once
// The rows above a note's body on its page and in the panel: the title field, the facts line
// (location, the daily date, the save state or "Updated …", the word count) and the tags row.

#include "app/features/notes/notes_module.h"
#include "app/models/note.h"
#include "toolkit/async/lifetime.h"
#include "toolkit/state/watch.h"
#include "toolkit/time/timestamp.h"

#include <QPlainTextEdit>
#include <QWidget>

#include <functional>
#include <optional>

namespace editor {
class NoteEditorView;
class SaveStatusLabel;
}
namespace theme {
class TextLabel;
}
namespace interaction {
class Pressable;
}

namespace note_detail {

class NoteTitleField;
class NoteFactsLine;

// What the page and the panel give their editing session: the title editable, words counted
// into `facts`, the user editing while the editor or the title holds the focus, and `changed`;
// each runs only while `alive` holds. The pointers are read when the session asks.
[[nodiscard]] notes::NoteEditingSession::Options noteSessionOptions(toolkit::async::Lifetime::Guard alive,
                                                                    editor::NoteEditorView *const *editorView,
                                                                    NoteTitleField *const *title,
                                                                    NoteFactsLine *const *facts,
                                                                    std::function<void()> changed);

// The title field on the session: its text, each change, and Enter moving on into the editor.
void bindTitleField(NoteTitleField *title, notes::NoteEditingSession *session, editor::NoteEditorView *const *editorView);
// The pin toggle drawn for the note's state: "Unpin" in the text colour, or "Pin" muted.
void showPinState(interaction::Pressable *pin, bool pinned, int glyphSize);

// A title typed on one logical line that wraps over as many as it needs; Enter submits.
class NoteTitleField final : public QPlainTextEdit {
    Q_OBJECT
public:
    // `size` 28 on the page (wrapping), 16 bold on one line in the panel.
    NoteTitleField(qreal size, bool wrap, QWidget *parent = nullptr);

    [[nodiscard]] QString text() const { return toPlainText(); }
    void setText(const QString &text);
    void setOnSubmitted(std::function<void()> submitted) { m_submitted = std::move(submitted); }
    void setOnEdited(std::function<void(const QString &)> edited) { m_edited = std::move(edited); }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    std::function<void()> m_submitted;
    std::function<void(const QString &)> m_edited;
    bool m_setting = false;
};

// The facts line: items joined by "  ·  " in 11 px muted type. The word count item keeps the
// widest width it had, so typing never makes the line jump.
class NoteFactsLine final : public QWidget {
    Q_OBJECT
public:
    NoteFactsLine(toolkit::state::Container &container, QWidget *parent = nullptr);
    ~NoteFactsLine() override;

    void setNote(const models::Note &note);
    // Failed: "Not saved" with Retry, which runs `retry`; on device: the save waits in the queue.
    void setSaveState(bool saving, std::optional<toolkit::time::Timestamp> savedAt, bool failed = false,
                      bool onDevice = false);
    void setOnRetry(std::function<void()> retry) { m_retry = std::move(retry); }
    void setWordCount(int count);
    // What it reads, items joined as shown.
    [[nodiscard]] QString text() const;
    [[nodiscard]] int wordCountWidth() const;

private:
    void rebuild();

    toolkit::state::Container &m_container;
    std::optional<models::Note> m_note;
    bool m_saving = false;
    std::optional<toolkit::time::Timestamp> m_savedAt;
    bool m_failed = false;
    bool m_onDevice = false;
    std::function<void()> m_retry;
    QWidget *m_retryButton = nullptr;
    QWidget *m_dot = nullptr;
    theme::TextLabel *m_location = nullptr;
    theme::TextLabel *m_rest = nullptr;
    editor::SaveStatusLabel *m_status = nullptr;
    theme::TextLabel *m_words = nullptr;
    QList<QWidget *> m_separators;
    int m_wordsWidth = 0;
    toolkit::state::Watch m_watch; // last
};

// The note's tags as "#name" chips, or "Add tags"; a tap opens the tags popover.
class NoteTagsRow final : public QWidget {
    Q_OBJECT
public:
    NoteTagsRow(toolkit::state::Container &container, QString noteId, QWidget *parent = nullptr);
    ~NoteTagsRow() override;
    [[nodiscard]] QString text() const;

private:
    void fill();

    toolkit::state::Container &m_container;
    QString m_noteId;
    interaction::Pressable *m_press = nullptr;
    theme::TextLabel *m_label = nullptr;
    toolkit::state::Watch m_watch; // last
};

} // namespace note_detail
