#include "app/features/editor/state/unified_editor_controller.h"

#include "app/core/services/mention_text.h"
#include "app/models/note_document_text.h"
#include "toolkit/log/log.h"

#include <algorithm>

namespace editor {

namespace {

using toolkit::json::member;

QString textOf(const Json *value)
{
    return value && value->is_string() ? toolkit::json::toQString(value->get<std::string>()) : QString();
}

std::string utf8(const QString &text)
{
    return text.toStdString();
}

Json paragraph(const QString &line)
{
    Json delta = Json::array();
    if (!line.isEmpty())
        delta.push_back(Json{{"insert", utf8(line)}});
    return Json{{"type", "paragraph"}, {"data", Json{{"delta", delta}}}};
}

Json pageOf(const QStringList &lines, const Json *data = nullptr)
{
    Json children = Json::array();
    for (const QString &line : lines)
        children.push_back(paragraph(line));
    Json page{{"type", "page"}, {"children", children}};
    if (data && data->is_object() && !data->empty())
        page["data"] = *data;
    return Json{{"document", page}};
}

const Json *childrenOf(const Json &document)
{
    const Json *page = member(document, "document");
    if (!page || !page->is_object())
        return nullptr;
    const Json *children = member(*page, "children");
    return children && children->is_array() ? children : nullptr;
}

// A paragraph this editor can change without losing anything: plain text runs, no nesting, no
// presentation keys.
bool isPlainParagraph(const Json &block)
{
    if (!block.is_object() || textOf(member(block, "type")) != QLatin1String("paragraph"))
        return false;
    for (const auto &[key, value] : block.items()) {
        if (key == "type")
            continue;
        if (key == "children") {
            if (!value.is_array() || !value.empty())
                return false;
            continue;
        }
        if (key != "data" || !value.is_object())
            return false;
    }
    const Json *data = member(block, "data");
    if (!data)
        return true;
    for (const auto &[key, value] : data->items())
        if (key != "delta")
            return false;
    const Json *delta = member(*data, "delta");
    if (!delta)
        return true;
    if (!delta->is_array())
        return false;
    for (const Json &op : *delta) {
        if (!op.is_object())
            return false;
        const Json *insert = member(op, "insert");
        if (!insert || !insert->is_string() || insert->get<std::string>().find('\n') != std::string::npos)
            return false;
        for (const auto &[key, value] : op.items())
            if (key != "insert" && !(key == "attributes" && value.is_object() && value.empty()))
                return false;
    }
    return true;
}

QString deltaText(const Json *delta)
{
    QString text;
    if (!delta || !delta->is_array())
        return text;
    for (const Json &op : *delta)
        if (op.is_object())
            text += textOf(member(op, "insert"));
    return text;
}

// Inline objects keep one placeholder character whatever name was typed after their trigger.
void normalizeBlock(Json &block)
{
    if (!block.is_object())
        return;
    if (auto data = block.find("data"); data != block.end() && data->is_object())
        if (auto delta = data->find("delta"); delta != data->end() && delta->is_array())
            for (Json &op : *delta) {
                if (!op.is_object())
                    continue;
                const Json *attributes = member(op, "attributes");
                const Json *insert = member(op, "insert");
                if (!attributes || !attributes->is_object() || !insert || !insert->is_string())
                    continue;
                if (!member(*attributes, "mention") && !member(*attributes, "tag")
                    && !member(*attributes, "priority"))
                    continue;
                if (QString::fromStdString(insert->get<std::string>()).size() >= 2)
                    op["insert"] = "\xEF\xBF\xBC";
            }
    if (auto children = block.find("children"); children != block.end() && children->is_array())
        for (Json &child : *children)
            normalizeBlock(child);
}

bool plainDelta(const Json &delta)
{
    for (const Json &op : delta) {
        if (!op.is_object())
            return false;
        const Json *insert = member(op, "insert");
        if (!insert || !insert->is_string())
            return false;
        for (const auto &[key, value] : op.items())
            if (key != "insert" && !(key == "attributes" && value.is_object() && value.empty()))
                return false;
    }
    return true;
}

QStringList linesOf(QString text)
{
    return text.split(QLatin1Char('\n'));
}

} // namespace

UnifiedEditorController::UnifiedEditorController(std::optional<QString> text,
                                                 std::optional<QString> storedContent,
                                                 QList<mention_text::MentionSpan> spans)
    : m_spans(std::move(spans))
{
    loadStored(text, storedContent);
}

void UnifiedEditorController::reloadStored(std::optional<QString> text, std::optional<QString> storedContent,
                                           QList<mention_text::MentionSpan> spans)
{
    if (m_disposed)
        return;
    m_spans = std::move(spans);
    loadStored(text, storedContent);
    if (m_onReplaced)
        m_onReplaced();
}

void UnifiedEditorController::loadStored(const std::optional<QString> &text, const std::optional<QString> &storedContent)
{
    m_markdown = text.value_or(QString());
    ParsedContent parsed = parseStoredContent(storedContent, text);
    load(parsed, "UnifiedEditorController: ");
    // Links in a text field would be lost as plain paragraphs: shown, not edited.
    if (!parsed.document && !(parsed.delta && !parsed.delta->empty()) && text
        && !services::parseMentionLinks(*text).isEmpty()) {
        m_editable = false;
        m_storedText.reset();
    }
}

ParsedContent UnifiedEditorController::parseStoredContent(const std::optional<QString> &stored,
                                                          const std::optional<QString> &plain)
{
    ParsedContent parsed;
    if (stored && !stored->isEmpty()) {
        QString error;
        const std::optional<Json> decoded = toolkit::json::tryParse(stored->toUtf8(), &error);
        if (!decoded)
            appLog(QStringLiteral("UnifiedEditorController: stored content parse failed: ") + error);
        else if (decoded->is_object() && decoded->contains("document"))
            parsed.document = *decoded;
        else if (decoded->is_array())
            parsed.delta = *decoded;
    }
    if (plain)
        parsed.text = services::replaceMentionLinks(*plain, [](const services::MentionLink &link) {
            switch (link.form) {
            case services::MentionForm::wikiLink: return QStringLiteral("[[") + link.label + QStringLiteral("]]");
            case services::MentionForm::hash: return QLatin1Char('#') + link.label;
            case services::MentionForm::at: break;
            }
            return QLatin1Char('@') + link.label;
        });
    return parsed;
}

Json UnifiedEditorController::emptyBlockDocument()
{
    return pageOf(QStringList{QString()});
}

Json UnifiedEditorController::documentFromStoredText(const std::optional<QString> &text)
{
    if (!text || text->isEmpty())
        return emptyBlockDocument();
    return pageOf(linesOf(*text));
}

QString UnifiedEditorController::documentPlainText(const Json &document)
{
    return models::noteDocumentPlainText(document);
}

void UnifiedEditorController::load(const ParsedContent &parsed, const char *logPrefix)
{
    m_storedText.reset();
    if (parsed.document) {
        Json document = *parsed.document;
        const Json *page = member(document, "document");
        if (page && page->is_object() && childrenOf(document)) {
            for (Json &child : document["document"]["children"])
                normalizeBlock(child);
            m_document = document;
            const Json &children = *childrenOf(m_document);
            m_editable = std::all_of(children.begin(), children.end(), isPlainParagraph);
            if (m_editable) {
                rebuildEditable();
            } else {
                m_text = documentPlainText(m_document);
                m_storedText = QString::fromStdString(toolkit::json::dump(m_document));
            }
            return;
        }
        if (!page || !page->is_object()) {
            appLog(QString::fromLatin1(logPrefix) + QStringLiteral("doc JSON parse failed: no page"));
        } else {
            // A page without children is an empty page.
            m_document = document;
            m_document["document"]["children"] = Json::array();
            m_editable = true;
            rebuildEditable();
            return;
        }
    } else if (parsed.delta && !parsed.delta->empty()) {
        if (plainDelta(*parsed.delta)) {
            QString all = deltaText(&*parsed.delta);
            if (all.endsWith(QLatin1Char('\n')))
                all.chop(1);
            m_document = pageOf(linesOf(all));
            m_editable = true;
            rebuildEditable();
        } else {
            // An older list with marks or mentions: kept as stored until the block editor reads it.
            m_editable = false;
            QString text;
            for (const Json &op : *parsed.delta)
                if (op.is_object())
                    text += models::deltaInsertPlainText(op);
            if (text.endsWith(QLatin1Char('\n')))
                text.chop(1);
            m_text = text;
            m_document = pageOf(linesOf(text));
            m_storedText = QString::fromStdString(toolkit::json::dump(*parsed.delta));
        }
        return;
    }
    m_document = documentFromStoredText(parsed.text);
    m_editable = true;
    rebuildEditable();
}

void UnifiedEditorController::rebuildEditable()
{
    QStringList lines;
    if (const Json *children = childrenOf(m_document))
        for (const Json &child : *children)
            lines << deltaText(member(child, "data") ? member(*member(child, "data"), "delta") : nullptr);
    m_text = lines.join(QLatin1Char('\n'));
}

bool UnifiedEditorController::setContent(const std::optional<Json> &document,
                                         const std::optional<Json> &delta,
                                         const std::optional<QString> &text)
{
    if (m_disposed)
        return false;
    ParsedContent parsed;
    parsed.document = document;
    parsed.delta = delta;
    parsed.text = text;
    load(parsed, "UnifiedEditorController.setContent: ");
    if (m_onReplaced)
        m_onReplaced();
    return true;
}

void UnifiedEditorController::setEditorText(const QString &text)
{
    if (!m_editable || m_disposed || text == m_text)
        return;
    m_text = text;
    const Json *page = member(m_document, "document");
    const Json *data = page ? member(*page, "data") : nullptr;
    const Json keptData = data ? *data : Json();
    m_document = pageOf(linesOf(text), data ? &keptData : nullptr);
}

bool UnifiedEditorController::isEmpty() const
{
    const Json *children = childrenOf(m_document);
    if (!children || children->empty())
        return true;
    if (children->size() != 1)
        return false;
    const Json &only = (*children)[0];
    if (textOf(member(only, "type")) != QLatin1String("paragraph"))
        return false;
    const Json *data = member(only, "data");
    const Json *delta = data ? member(*data, "delta") : nullptr;
    return !delta || !delta->is_array() || delta->empty();
}

QString UnifiedEditorController::plainText() const
{
    return documentPlainText(m_document);
}

Json UnifiedEditorController::toDocumentJson() const
{
    return m_document;
}

QString UnifiedEditorController::toStoredContent() const
{
    if (!m_editable && m_storedText)
        return *m_storedText;
    return QString::fromStdString(toolkit::json::dump(m_document));
}

QString UnifiedEditorController::toMarkdown() const
{
    return m_editable ? m_text : m_markdown;
}

QStringList UnifiedEditorController::documentBlockTexts() const
{
    QStringList texts;
    if (const Json *children = childrenOf(m_document))
        for (const Json &child : *children) {
            const Json *data = member(child, "data");
            texts << deltaText(data && data->is_object() ? member(*data, "delta") : nullptr);
        }
    return texts;
}

void UnifiedEditorController::dispose()
{
    m_disposed = true;
    m_onReplaced = nullptr;
}

} // namespace editor
