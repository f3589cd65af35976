#pragma once
// The controller of an item's body (a task's description): the stored content (a block
// document, an older delta list, or the text field alone) read into a document, edited, and
// written back. Until the block editor comes, editing covers documents of plain paragraphs: each
// paragraph is one line of the editor's text. A document that holds anything else (headings,
// lists, marks, mentions, images...) is shown as its plain text, read-only, and written back
// exactly as stored, so nothing in it is lost.

#include "app/components/mention_text/state/mention_painting.h"
#include "toolkit/json/json.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace editor {

using toolkit::json::Json;

struct ParsedContent {
    std::optional<Json> document; // an object holding "document"
    std::optional<Json> delta;    // an older delta list
    std::optional<QString> text;  // the text field with its links as their labels
};

class UnifiedEditorController final {
public:
    UnifiedEditorController(std::optional<QString> text, std::optional<QString> storedContent,
                            QList<mention_text::MentionSpan> spans = {});

    [[nodiscard]] static ParsedContent parseStoredContent(const std::optional<QString> &stored,
                                                          const std::optional<QString> &plain);
    // {"document": {"type": "page", "children": [{"type": "paragraph", "data": {"delta": []}}]}}
    [[nodiscard]] static Json emptyBlockDocument();
    // The document of a text field alone: one paragraph per line.
    [[nodiscard]] static Json documentFromStoredText(const std::optional<QString> &text);
    // The text of a stored block document, block by block (dividers as "---", mentions with
    // their prefix, tags with "#"), lines joined by "\n".
    [[nodiscard]] static QString documentPlainText(const Json &document);

    // Replaces the document (a restored draft, say); false when the content is not a block
    // document object. Tells the content listener.
    bool setContent(const std::optional<Json> &document, const std::optional<Json> &delta,
                    const std::optional<QString> &text);
    // Loads the content as the item stores it now (saved elsewhere meanwhile), as the constructor
    // does. Tells the content listener.
    void reloadStored(std::optional<QString> text, std::optional<QString> storedContent,
                      QList<mention_text::MentionSpan> spans);

    // Plain paragraphs only: the editor may change them.
    [[nodiscard]] bool isEditable() const { return m_editable; }
    // The text the editor shows: the paragraphs' lines, or the plain text of a richer document.
    [[nodiscard]] const QString &editorText() const { return m_text; }
    // The editor's text changed (editable documents only; ignored otherwise).
    void setEditorText(const QString &text);

    // No blocks, or one paragraph without text.
    [[nodiscard]] bool isEmpty() const;
    [[nodiscard]] QString plainText() const;
    [[nodiscard]] Json toDocumentJson() const;
    [[nodiscard]] QString toStoredContent() const;
    // The paragraphs' lines joined by "\n" (a text field read back gives the same paragraphs);
    // a richer document's stored text field, which this editor never changes.
    [[nodiscard]] QString toMarkdown() const;
    // The plain text of each top-level block, empty for a block without text.
    [[nodiscard]] QStringList documentBlockTexts() const;

    [[nodiscard]] const QList<mention_text::MentionSpan> &mentionSpans() const { return m_spans; }

    // Called after the content was replaced from outside the editor (setContent).
    void setOnContentReplaced(std::function<void()> listener) { m_onReplaced = std::move(listener); }
    void dispose();
    [[nodiscard]] bool isDisposed() const { return m_disposed; }

private:
    void loadStored(const std::optional<QString> &text, const std::optional<QString> &storedContent);
    void load(const ParsedContent &parsed, const char *logPrefix);
    void rebuildEditable();

    Json m_document;              // {"document": page}
    std::optional<QString> m_storedText; // the stored form a read-only document is written back as
    QString m_markdown;           // the text field of a read-only document
    QString m_text;
    bool m_editable = true;
    QList<mention_text::MentionSpan> m_spans;
    std::function<void()> m_onReplaced;
    bool m_disposed = false;
};

} // namespace editor
