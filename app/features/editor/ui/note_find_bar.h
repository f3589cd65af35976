#pragma once
// Find and replace in a note: the bar over the note body (the find row, and the replace row when
// asked for), driving the document's search. The query and the options outlive the bar being
// closed; the replacement does not.

#include "app/features/editor/state/note_search.h"
#include "toolkit/async/stream.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QToolButton;

namespace editor {

class BlockEditorView;

class NoteFindBar final : public QWidget {
public:
    explicit NoteFindBar(BlockEditorView *editor, QWidget *parent = nullptr);

    // Ctrl+F (find row) and Ctrl+H (with the replace row). Reopening shows the first match of the
    // kept query at once; on an open bar it selects the query.
    void open(bool replace);
    // Clears the matches and the search selection, hides, and gives the note its focus back.
    void closeBar();

    [[nodiscard]] NoteSearch &search() { return m_search; }
    [[nodiscard]] bool replaceRowShown() const;
    [[nodiscard]] QString matchLabel() const;
    void findNow(const QString &query);
    void goTo(bool next);
    void replaceCurrent();
    void replaceAll();

    [[nodiscard]] QSize sizeHint() const override;
    // Over the editor area of its parent.
    void place();

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showMatch();
    void refreshLabel();
    void setReplaceRow(bool shown);
    void restyle();

    BlockEditorView *m_editor;
    NoteSearch m_search;
    QString m_lastQuery;
    QLineEdit *m_query = nullptr;
    QLabel *m_label = nullptr;
    QLineEdit *m_replace = nullptr;
    QToolButton *m_replaceToggle = nullptr;
    QToolButton *m_matchCase = nullptr;
    QToolButton *m_regex = nullptr;
    QWidget *m_replaceRow = nullptr;
    // While the bar shows, every edit searches again: the matches are those of the text as it is.
    toolkit::async::StreamSubscription m_edits;
};

// "open find in document" (Ctrl+F) and "open find and replace in document" (Ctrl+H), for
// editable note pages.
void installNoteFind(BlockEditorView *editor, NoteFindBar *bar);

} // namespace editor
