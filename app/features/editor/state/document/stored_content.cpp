/*
 * Turns an item's stored fields into a document, trying the strictest reading first. Text that
 * starts as an object goes to the direct reader; if that declines, the JSON is parsed into a tree,
 * put in order and converted, and failing that the text field is read. Both routes reduce inline
 * objects to one placeholder in the same way, so a change to that rule must be made in both. Two
 * small queries on a loaded page, its width and whether it is empty, sit at the end.
 */
#include "app/features/editor/state/document/stored_content.h"

#include "app/features/editor/state/document/delta_conversion.h"
#include "app/features/editor/state/document/markdown_reader.h"
#include "app/features/editor/state/document/node_builders.h"
#include "app/features/editor/state/document/stored_reader.h"
#include "toolkit/log/log.h"

namespace editor::document {

Json emptyBlockDocument()
{
    // The explicit Json::array calls keep "children" and "delta" lists, whatever they hold; the
    // braced lists of key and value pairs become objects.
    return Json{{"document",
                 Json{{"type", "page"},
                      {"children", Json::array({Json{{"type", "paragraph"}, {"data", Json{{"delta", Json::array()}}}}})}}}};
}

Document blankDocument()
{
    auto page = std::make_unique<Node>("page");
    page->children.push_back(paragraphNode());
    return Document(std::move(page));
}

void normalizeBlockJson(Json &block)
{
    if (!block.is_object())
        return;
    if (const auto data = block.find("data"); data != block.end() && data->is_object())
        if (const auto delta = data->find("delta"); delta != data->end() && delta->is_array())
            for (Json &op : *delta) {
                if (!op.is_object())
                    continue;
                // Other ops pass through untouched: plain text, inserts that are not strings, and
                // attributes without one of the three inline object keys.
                const auto attributes = op.find("attributes");
                const auto insert = op.find("insert");
                if (attributes == op.end() || !attributes->is_object() || insert == op.end() || !insert->is_string())
                    continue;
                if (!attributes->contains("mention") && !attributes->contains("tag")
                    && !attributes->contains("priority"))
                    continue;
                // The length is in UTF-16 units, not bytes, since the placeholder alone takes
                // three bytes in UTF-8. A mention stored as "@Ann" has size 4 and is replaced; one
                // already stored as a single unit is left alone, so a second pass changes nothing.
                if (toolkit::json::toQString(insert->get_ref<const std::string &>()).size() >= 2)
                    *insert = "\xEF\xBF\xBC";
            }
    if (const auto children = block.find("children"); children != block.end() && children->is_array())
        for (Json &child : *children)
            normalizeBlockJson(child);
}

Json &normalizeBlockDocumentJson(Json &document)
{
    // On any other shape the value comes back unchanged, and it is left to the conversion that
    // follows to accept or refuse it.
    if (!document.is_object())
        return document;
    const auto page = document.find("document");
    if (page == document.end() || !page->is_object())
        return document;
    const auto children = page->find("children");
    if (children == page->end() || !children->is_array())
        return document;
    for (Json &child : *children)
        normalizeBlockJson(child);
    return document;
}

Document _documentFromMarkdownOrPlainText(const QString &text)
{
    try {
        // A reading without blocks counts as no reading, so the text then goes on to the line
        // split below.
        Document decoded = decodeMarkdownToDocument(text.toUtf8());
        if (!decoded.page().children.empty())
            return decoded;
    } catch (const std::exception &error) {
        appLog(QStringLiteral("_documentFromMarkdownOrPlainText: markdown parse failed: ")
               + QString::fromUtf8(error.what()));
    }
    auto page = std::make_unique<Node>("page");
    // Empty lines are kept as empty paragraphs: "a\n\nb" gives three blocks.
    for (const QString &line : text.split(QLatin1Char('\n')))
        page->children.push_back(paragraphNode(Delta(line)));
    return Document(std::move(page));
}

Document documentFromStoredText(const std::optional<QString> &text)
{
    if (!text || text->isEmpty())
        return blankDocument();
    return _documentFromMarkdownOrPlainText(*text);
}

ParsedContent parseStructuredContent(const std::optional<QString> &stored)
{
    ParsedContent parsed;
    if (!stored || stored->isEmpty())
        return parsed;
    QString error;
    std::optional<Json> decoded = toolkit::json::tryParse(stored->toUtf8(), &error);
    // At most one of the two fields is set. Valid JSON of another kind, such as a number or an
    // object without "document", sets neither and is not logged.
    if (!decoded)
        appLog(QStringLiteral("UnifiedEditorController: stored content parse failed: ") + error);
    else if (decoded->is_object() && decoded->contains("document"))
        parsed.document = std::move(*decoded);
    else if (decoded->is_array())
        parsed.delta = std::move(*decoded);
    return parsed;
}

Document loadDocument(ParsedContent parsed, bool setContent)
{
    const QString prefix = setContent ? QStringLiteral("UnifiedEditorController.setContent: ")
                                      : QStringLiteral("UnifiedEditorController: ");
    if (parsed.document) {
        try {
            // The tree is changed in place and then moved from, so after a failure only
            // parsed.text is still of use.
            return Document::fromJson(std::move(normalizeBlockDocumentJson(*parsed.document)));
        } catch (const std::exception &error) {
            appLog(prefix + QStringLiteral("doc JSON parse failed: ") + QString::fromUtf8(error.what()));
            return documentFromStoredText(parsed.text);
        }
    }
    // An empty list counts as no content and lets the text field decide.
    if (parsed.delta && parsed.delta->is_array() && !parsed.delta->empty()) {
        try {
            return Document::fromJson(Json(deltaToBlockDocument(*parsed.delta)));
        } catch (const std::exception &error) {
            appLog(prefix + QStringLiteral("delta conversion failed: ") + QString::fromUtf8(error.what()));
            return documentFromStoredText(parsed.text);
        }
    }
    return documentFromStoredText(parsed.text);
}

Document loadStoredContent(const std::optional<QString> &stored, const std::optional<QString> &text,
                           bool *fromTextField)
{
    // Set before the direct reading, which returns early on success.
    if (fromTextField)
        *fromTextField = false;
    if (stored && stored->startsWith(QLatin1Char('{'))) {
        const QByteArray utf8 = stored->toUtf8();
        // The view points into `utf8`, which therefore has to stay alive during the call.
        if (std::optional<Document> quick = readStoredBlockDocument(std::string_view(utf8.constData(), std::size_t(utf8.size()))))
            return std::move(*quick);
    }
    ParsedContent parsed = parseStructuredContent(stored);
    parsed.text = text;
    // Settled by what was parsed, before loading: a later fall back to the text inside
    // loadDocument does not change it.
    if (fromTextField)
        *fromTextField = !parsed.document && !(parsed.delta && !parsed.delta->empty());
    return loadDocument(std::move(parsed));
}

EditorWidth editorWidthOf(const Json &pageData)
{
    const Json *width = pageData.is_object() ? toolkit::json::member(pageData, "pageWidth") : nullptr;
    // A missing key, a value that is not a string and an unknown name all give the comfortable
    // width.
    return width && width->is_string() && width->get_ref<const std::string &>() == "wide" ? EditorWidth::wide
                                                                                         : EditorWidth::comfortable;
}

bool isEmptyDocument(const Node &page)
{
    if (page.children.empty())
        return true;
    if (page.children.size() != 1)
        return false;
    const Node &only = *page.children.front();
    if (only.type != "paragraph")
        return false;
    if (only.delta)
        return only.delta->isEmpty();
    // Without a read delta the raw "delta" value is looked at instead, and only a list with
    // entries makes the page non-empty.
    const Json *raw = toolkit::json::member(only.data, "delta");
    return !raw || !raw->is_array() || raw->empty();
}

} // namespace editor::document
