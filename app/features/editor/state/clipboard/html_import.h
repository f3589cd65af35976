#pragma once
// HTML into blocks. The clipboard's text is cleaned of its Windows header and fragment markers,
// parsed once into our own tree, reshaped there (code, to-do lists, line breaks) and decoded
// into blocks by the element rules and the clipboard's own element parsers; pasted colours go.

#include "app/features/editor/state/clipboard/html_dom.h"
#include "app/features/editor/state/document/node.h"

#include <QRgb>

#include <functional>
#include <map>
#include <optional>

namespace editor::clipboard {

using document::Delta;
using document::Json;
using document::Node;
using document::NodeList;

// What an element's content reads as: its text and the blocks it holds.
struct ElementContent {
    Delta text;
    NodeList blocks;
};
using ContentReader = std::function<ElementContent(const HtmlNode &element, std::optional<std::string> blockType)>;
using ElementParser = std::function<NodeList(const HtmlNode &element, const ContentReader &read)>;
using ElementParsers = std::map<QString, ElementParser>;

[[nodiscard]] bool isInlineHtmlTag(QStringView name);
[[nodiscard]] bool isBlockHtmlTag(QStringView name);
// The same for an element, by its tag number.
[[nodiscard]] bool isInlineHtmlElement(const HtmlNode &element);
[[nodiscard]] bool isBlockHtmlElement(const HtmlNode &element);

// "0x" and eight digits (alpha first), "#" with six or eight, rgb(r, g, b), rgba(r, g, b, a).
[[nodiscard]] std::optional<QRgb> readableColour(QString text);
[[nodiscard]] QString colourText(QRgb argb); // "0x" and eight lower-case digits

[[nodiscard]] Json htmlSpanStyleToAttributes(const QString &style);
// The element's own marks and those of every element inside it.
[[nodiscard]] Json htmlInlineMarks(const HtmlNode &element);

// The top-level blocks of a parsed document's body.
[[nodiscard]] NodeList htmlToBlockDocument(const HtmlNode &document, const ElementParsers &parsers = {});
[[nodiscard]] NodeList htmlToBlockDocument(const QString &html, const ElementParsers &parsers = {});

// The clipboard's HTML without NULs, the Windows header lines and what lies outside the fragment
// markers; none when nothing is left.
[[nodiscard]] std::optional<QString> extractClipboardHtmlFragment(const std::optional<QString> &text);

[[nodiscard]] std::optional<QString> codeLanguageOf(const HtmlNode &pre);
[[nodiscard]] QString codeElementText(const HtmlNode &element);
// Reshapes the body of a parsed document in place: code, to-do lists, then line breaks.
void prepareClipboardHtml(HtmlNode &document);
// The same over text, answering the body's inner HTML (the text unchanged without a body).
[[nodiscard]] QString prepareClipboardHtml(const QString &html);

[[nodiscard]] const ElementParsers &clipboardHtmlElementParsers();
// Prepared, decoded with the clipboard's parsers, colours stripped.
[[nodiscard]] NodeList htmlToBlocks(const QString &html);

// Drops "font_color" and "bg_color" from the block's text and its descendants'.
void stripPastedColours(Node &block);

} // namespace editor::clipboard
