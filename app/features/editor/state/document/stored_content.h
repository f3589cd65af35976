#pragma once
// Reading an item's stored body (the structured field and the text field) into a document, in
// the order: block document, older delta list, the text as markdown, one paragraph per line, one
// empty paragraph. A load never fails: each step that cannot read its input logs and falls back.

#include "app/features/editor/state/document/document.h"

#include <QString>

#include <optional>

namespace editor::document {

struct ParsedContent {
    std::optional<Json> document; // an object holding "document"
    std::optional<Json> delta;    // an older delta list
    std::optional<QString> text;  // the text field with its links as their typed form
};

enum class EditorWidth { comfortable, wide };

// {"document": {"type": "page", "children": [{"type": "paragraph", "data": {"delta": []}}]}}
[[nodiscard]] Json emptyBlockDocument();
[[nodiscard]] Document blankDocument();
// Inline objects stored with the name typed after their trigger get back their one placeholder
// character; returns the same object.
Json &normalizeBlockDocumentJson(Json &document);
void normalizeBlockJson(Json &block);
// The markdown reading of a text, or one paragraph per line when it gives nothing or fails.
[[nodiscard]] Document _documentFromMarkdownOrPlainText(const QString &text);
// Of a non-empty text the above, else the blank document.
[[nodiscard]] Document documentFromStoredText(const std::optional<QString> &text);

// The stored structured text read: a block document, a delta list, or neither.
[[nodiscard]] ParsedContent parseStructuredContent(const std::optional<QString> &stored);
// The document of parsed content; `setContent` picks the log texts of a replacement.
[[nodiscard]] Document loadDocument(ParsedContent parsed, bool setContent = false);

// The reading rules over the stored structured text and the text field (links already in their
// typed form): the structured text read straight into blocks when it is a plain block document,
// else parsed and read as above.
// `fromTextField`, when given, tells whether the text field decided (no structured content).
[[nodiscard]] Document loadStoredContent(const std::optional<QString> &stored, const std::optional<QString> &text,
                                         bool *fromTextField = nullptr);

[[nodiscard]] EditorWidth editorWidthOf(const Json &pageData);
// Whether a document is empty: no blocks, or one paragraph without inserts.
[[nodiscard]] bool isEmptyDocument(const Node &page);

} // namespace editor::document
