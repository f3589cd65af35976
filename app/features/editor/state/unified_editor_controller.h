#pragma once
// The controller of an item's body (a note, the scratch pad, a task's description): the stored
// content (a block document, an older delta list, or the text field alone) read into the editor's
// document, changed by transactions with undo, and written back. The interim paragraph editor
// edits documents of plain paragraphs only, each paragraph one line of its text; any other
// document is shown to it as plain text, read-only.

#include "app/components/mention_text/state/mention_painting.h"
#include "app/features/editor/state/document/editor_state.h"
#include "app/features/editor/state/document/stored_content.h"
#include "toolkit/async/stream.h"
#include "toolkit/json/json.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace editor {

using toolkit::json::Json;

using ParsedContent = document::ParsedContent;

class UnifiedEditorController final {
public:
    UnifiedEditorController(std::optional<QString> text, std::optional<QString> storedContent,
                            QList<mention_text::MentionSpan> spans = {});
    UnifiedEditorController(const UnifiedEditorController &) = delete;
    UnifiedEditorController &operator=(const UnifiedEditorController &) = delete;

    [[nodiscard]] static ParsedContent parseStoredContent(const std::optional<QString> &stored,
                                                          const std::optional<QString> &plain);
    // {"document": {"type": "page", "children": [{"type": "paragraph", "data": {"delta": []}}]}}
    [[nodiscard]] static Json emptyBlockDocument();
    // The document of a text field alone: its markdown, or one paragraph per line.
    [[nodiscard]] static Json documentFromStoredText(const std::optional<QString> &text);
    // The text of a stored block document, block by block (dividers as "---", mentions with
    // their prefix, tags with "#"), lines joined by "\n".
    [[nodiscard]] static QString documentPlainText(const Json &document);

    // Replaces the document (a restored draft, say) without a transaction and clears the
    // history; false once disposed. Tells the content listener.
    bool setContent(const std::optional<Json> &document, const std::optional<Json> &delta,
                    const std::optional<QString> &text);
    // Loads the content as the item stores it now (saved elsewhere meanwhile), as the constructor
    // does. Tells the content listener.
    void reloadStored(std::optional<QString> text, std::optional<QString> storedContent,
                      QList<mention_text::MentionSpan> spans);

    // Plain paragraphs only: the editor may change them.
    [[nodiscard]] bool isEditable() const;

    // No blocks, or one paragraph without text.
    [[nodiscard]] bool isEmpty() const;
    [[nodiscard]] QString plainText() const;
    [[nodiscard]] Json toDocumentJson() const;
    [[nodiscard]] QString toStoredContent() const;
    // The document as markdown, the application's own blocks by their own rules.
    [[nodiscard]] QString toMarkdown() const;
    // The plain text of each top-level block, empty for a block without text; kept per block and
    // revision, so that a change to one block reads only that block again.
    [[nodiscard]] QStringList documentBlockTexts() const;
    // Words of each top-level block with the blocks nested in it (runs of characters between
    // white space), kept the same way.
    [[nodiscard]] QList<int> documentBlockWordCounts() const;
    [[nodiscard]] int wordCount() const;

    // Empties the editor to one empty paragraph, forgets the mention spans and the history.
    void clear();
    void clearHistory();
    // The editor's state: its document, selection and undo history.
    [[nodiscard]] const document::EditorState &state() const { return m_state; }
    // Applies a transaction to the document (it throws, changing nothing, for a bad one).
    void apply(document::Transaction transaction);
    bool undo();
    bool redo();
    // A caret move or a selection made without changing the document.
    void setSelection(std::optional<document::Selection> selection);

    [[nodiscard]] const QList<mention_text::MentionSpan> &mentionSpans() const { return m_spans; }
    // The mentions of the top-level blocks, in document order, offsets counted over their text
    // with one between blocks.
    [[nodiscard]] QList<mention_text::MentionSpan> mentionedEntities() const;
    void setMentionSpans(QList<mention_text::MentionSpan> spans) { m_spans = std::move(spans); }

    // Every transaction, undo and redo applied through the controller, told once after it to each
    // listener in the order they came.
    [[nodiscard]] toolkit::async::Stream<document::TransactionEvent> transactions() const
    {
        return m_transactions.stream();
    }
    // Every selection change, and every applied transaction, undo or redo (after the transaction's
    // own listeners): the selection as it stands.
    [[nodiscard]] toolkit::async::Stream<std::optional<document::Selection>> selections() const
    {
        return m_selections.stream();
    }
    // Called after the content was replaced from outside the editor (setContent).
    void setOnContentReplaced(std::function<void()> listener) { m_onReplaced = std::move(listener); }
    void dispose();
    [[nodiscard]] bool isDisposed() const { return m_disposed; }

private:
    struct BlockCount {
        std::uint64_t id = 0;
        std::uint64_t revision = 0;
        QString text;
        int words = 0;
    };

    void loadStored(const std::optional<QString> &text, const std::optional<QString> &storedContent);
    void replaceDocument(document::Document document);
    void contentChanged();
    void refreshBlockCounts() const;
    [[nodiscard]] bool plainParagraphsOnly() const;

    document::EditorState m_state;
    bool m_linkedText = false;    // read from a text field whose links plain lines would lose
    mutable std::optional<bool> m_editable;
    mutable std::vector<BlockCount> m_counts;
    QList<mention_text::MentionSpan> m_spans;
    std::function<void()> m_onReplaced;
    void publish();
    std::optional<document::TransactionEvent> m_applied; // told by the state, published after the counts
    toolkit::async::StreamController<document::TransactionEvent> m_transactions;
    toolkit::async::StreamController<std::optional<document::Selection>> m_selections;
    bool m_disposed = false;
};

} // namespace editor
