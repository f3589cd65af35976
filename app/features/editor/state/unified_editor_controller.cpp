/*
 * Runs one editor's document: loads it from stored content or plain text, applies changes, and
 * gives it back as JSON, text, Markdown and word counts. Edits, undo and redo go through m_state,
 * whose listener leaves the event in m_applied for publish() to send on. Whole-document
 * replacements send no transaction; apart from the load in the constructor, they call m_onReplaced
 * instead. Whether the document is editable and the words of each block are cached, and each
 * change of content has to drop the first of these. After dispose() the changing methods that
 * check m_disposed do nothing.
 */
#include "app/features/editor/state/unified_editor_controller.h"

#include "app/core/services/mention_text.h"
#include "app/features/editor/state/document/markdown_writer.h"
#include "app/features/editor/state/document/node_builders.h"
#include "app/models/note_document_text.h"

#include <algorithm>

namespace editor {

namespace {

using document::Node;
using document::Operation;
using document::Transaction;

QString ownText(const Node &block)
{
    return block.delta ? block.delta->plainText() : QString();
}

// Declared ahead because nestedWords() below uses it.
int wordsIn(const QString &text);

// The words of the blocks nested in a block: a block's revision moves with theirs, so they are
// counted again only when one of them changed.
int nestedWords(const Node &block)
{
    int words = 0;
    for (const auto &child : block.children)
        words += wordsIn(ownText(*child)) + nestedWords(*child);
    return words;
}

int wordsIn(const QString &text)
{
    int words = 0;
    bool inWord = false;
    // A word starts at each step from space to non-space, so "a  b" counts 2 and a dash standing
    // alone counts 1.
    for (const QChar c : text) {
        const bool space = c.isSpace();
        if (!space && !inWord)
            ++words;
        inWord = !space;
    }
    return words;
}

// A paragraph the interim editor can change without losing anything: plain runs, no nesting, no
// other data. A line break inside one (a markdown soft break) comes back as two paragraphs.
bool isPlainParagraph(const Node &block)
{
    if (block.type != "paragraph" || !block.children.empty() || !block.data.empty() || !block.extra.is_null())
        return false;
    // A paragraph without a text delta has nothing to lose and counts as plain.
    if (!block.delta)
        return true;
    for (const document::TextRun &run : block.delta->runs())
        if (run.attributes)
            return false;
    return true;
}

} // namespace

UnifiedEditorController::UnifiedEditorController(std::optional<QString> text,
                                                 std::optional<QString> storedContent,
                                                 QList<mention_text::MentionSpan> spans)
    : m_spans(std::move(spans))
{
    // Set before the first load. The lambda holds this, so the controller must stay at one address
    // while m_state lives.
    m_state.setListener([this](const document::TransactionEvent &event) { m_applied = event; });
    loadStored(text, storedContent);
}

ParsedContent UnifiedEditorController::parseStoredContent(const std::optional<QString> &stored,
                                                          const std::optional<QString> &plain)
{
    ParsedContent parsed = document::parseStructuredContent(stored);
    // Each link is reduced to the form it was typed in: "[[label]]", "#label" or "@label". Without
    // plain text, whatever the parser found stays.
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
    return document::emptyBlockDocument();
}

Json UnifiedEditorController::documentFromStoredText(const std::optional<QString> &text)
{
    return document::documentFromStoredText(text).toJson();
}

QString UnifiedEditorController::documentPlainText(const Json &document)
{
    return models::noteDocumentPlainText(document);
}

void UnifiedEditorController::loadStored(const std::optional<QString> &text, const std::optional<QString> &storedContent)
{
    bool fromTextField = false;
    // The plain text is prepared as the fallback, and fromTextField reports whether it was the one
    // used. m_linkedText is set afterwards because replaceDocument() resets it. It looks at the
    // raw text, since the links are already gone from the prepared one.
    replaceDocument(document::loadStoredContent(storedContent, parseStoredContent(std::nullopt, text).text, &fromTextField));
    // Links of a text field read as their typed names: shown, not edited, until the block editor
    // keeps them as mentions.
    m_linkedText = fromTextField && text && !services::parseMentionLinks(*text).isEmpty();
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

void UnifiedEditorController::replaceDocument(document::Document document)
{
    m_state.replaceDocument(std::move(document));
    // Undo must not lead back into the document that was just replaced.
    m_state.clearHistory();
    m_linkedText = false;
    contentChanged();
}

void UnifiedEditorController::contentChanged()
{
    // To be called after each change to the document or to m_linkedText, or isEditable() would go
    // on giving its old answer. The word counts need no such reset, since they compare revisions.
    m_editable.reset();
}

bool UnifiedEditorController::setContent(const std::optional<Json> &document, const std::optional<Json> &delta,
                                         const std::optional<QString> &text)
{
    if (m_disposed)
        return false;
    ParsedContent parsed;
    parsed.document = document;
    parsed.delta = delta;
    parsed.text = text;
    // The page's data is the new content's ("pageWidth" follows it), not merged with the old.
    replaceDocument(document::loadDocument(parsed, true));
    if (m_onReplaced)
        m_onReplaced();
    return true;
}

bool UnifiedEditorController::plainParagraphsOnly() const
{
    const Node &page = m_state.document().page();
    // Nested blocks need no visit, since a block with children already fails. A page without
    // blocks passes.
    return std::all_of(page.children.begin(), page.children.end(),
                       [](const std::unique_ptr<Node> &block) { return isPlainParagraph(*block); });
}

bool UnifiedEditorController::isEditable() const
{
    // The scan over the blocks runs once per change, on the first question after it.
    if (!m_editable)
        m_editable = !m_linkedText && plainParagraphsOnly();
    return *m_editable;
}

void UnifiedEditorController::apply(document::Transaction transaction)
{
    if (m_disposed)
        return;
    m_state.apply(std::move(transaction));
    publish();
}

void UnifiedEditorController::publish()
{
    contentChanged();
    // Taking the event out empties m_applied, so it cannot be sent a second time by a later call.
    // The transaction goes out before the selection that results from it.
    if (auto event = std::exchange(m_applied, std::nullopt))
        m_transactions.add(*event);
    m_selections.add(m_state.selection());
}

QList<mention_text::MentionSpan> UnifiedEditorController::mentionedEntities() const
{
    QList<mention_text::MentionSpan> out;
    const auto text = [](const Json &object, const char *key) {
        const Json *value = toolkit::json::member(object, key);
        return value && value->is_string() ? QString::fromStdString(value->get<std::string>()) : QString();
    };
    // Offsets run over the top-level blocks' texts joined by one character. With "Hi @Ann" and
    // then "@Bob", the mentions span 3 to 7 and 8 to 12.
    qsizetype offset = 0;
    for (const auto &block : m_state.document().page().children) {
        // A block without text takes no room, not even the separator. Nested blocks are not
        // visited, so their mentions are not listed.
        if (!block->delta)
            continue;
        for (const document::TextRun &run : block->delta->runs()) {
            const Json *mention = run.attributes ? toolkit::json::member(*run.attributes, "mention") : nullptr;
            if (mention && mention->is_object()) {
                mention_text::MentionSpan span;
                span.entityId = text(*mention, "id");
                span.entityType = text(*mention, "type");
                span.title = text(*mention, "name");
                span.start = offset;
                span.end = offset + run.text.size();
                const QString form = text(*mention, "triggerType");
                // An absent or unknown trigger type counts as an "@" mention.
                span.form = form == QLatin1String("wikiLink") ? mention_text::MentionTriggerType::wikiLink
                            : form == QLatin1String("hash")   ? mention_text::MentionTriggerType::hash
                                                              : mention_text::MentionTriggerType::at;
                out.append(span);
            }
            offset += run.text.size();
        }
        ++offset;
    }
    return out;
}

void UnifiedEditorController::setSelection(std::optional<document::Selection> selection)
{
    if (m_disposed)
        return;
    m_state.setSelection(std::move(selection));
    // The selection is sent as the state holds it after the call. The document has not changed, so
    // the editable cache stays.
    m_selections.add(m_state.selection());
}

bool UnifiedEditorController::undo()
{
    // The flag is tested first, so a disposed controller leaves its history alone, and nothing is
    // published when there was no step to take.
    const bool done = !m_disposed && m_state.undo();
    if (done)
        publish();
    return done;
}

bool UnifiedEditorController::redo()
{
    const bool done = !m_disposed && m_state.redo();
    if (done)
        publish();
    return done;
}

void UnifiedEditorController::clearHistory()
{
    m_state.clearHistory();
}

void UnifiedEditorController::clear()
{
    if (m_disposed)
        return;
    Transaction transaction;
    transaction.reason = QStringLiteral("clear");
    transaction.inHistory = false;
    const int count = int(m_state.document().page().children.size());
    // An empty page has nothing to delete. The paragraph inserted below goes into the same
    // transaction, so the page ends up with one empty block.
    if (count > 0)
        transaction.add(Operation::deleteNodes({0}, count));
    transaction.add(Operation::insertNode({0}, document::paragraphNode()));
    m_state.apply(std::move(transaction));
    m_spans.clear();
    // The cleared content cannot be brought back by undo. publish() is not called, so the streams
    // hear nothing of this change.
    m_state.clearHistory();
    m_linkedText = false;
    contentChanged();
    // The view lets go of the blocks it laid out: they are gone.
    if (m_onReplaced)
        m_onReplaced();
}

bool UnifiedEditorController::isEmpty() const
{
    return document::isEmptyDocument(m_state.document().page());
}

QString UnifiedEditorController::plainText() const
{
    // Goes through the JSON form, so each call converts the whole document.
    return documentPlainText(toDocumentJson());
}

Json UnifiedEditorController::toDocumentJson() const
{
    return m_state.document().toJson();
}

QString UnifiedEditorController::toStoredContent() const
{
    return QString::fromStdString(m_state.document().toStoredText());
}

QString UnifiedEditorController::toMarkdown() const
{
    return document::documentToMarkdown(toDocumentJson());
}

void UnifiedEditorController::refreshBlockCounts() const
{
    const auto &blocks = m_state.document().page().children;
    std::vector<BlockCount> counts;
    counts.reserve(blocks.size());
    // Blocks keep their place in the old list unless inserted or removed: look there first.
    std::size_t hint = 0;
    for (const auto &block : blocks) {
        const BlockCount *kept = nullptr;
        // Looks at four old entries at most. When X is inserted into A, B, C after A, X is not
        // found and the hint stays at 1, where B is found next. A miss costs only a new count.
        for (std::size_t i = hint; i < m_counts.size() && i < hint + 4; ++i)
            if (m_counts[i].id == block->id) {
                kept = &m_counts[i];
                hint = i + 1;
                break;
            }
        if (kept && kept->revision == block->revision) {
            counts.push_back(*kept);
            continue;
        }
        const QString text = ownText(*block);
        // The text is the block's own, while the word count takes in its nested blocks.
        counts.push_back(BlockCount{block->id, block->revision, text, wordsIn(text) + nestedWords(*block)});
    }
    // Replaced only at the end, because the loop still points into the old list.
    m_counts = std::move(counts);
}

QStringList UnifiedEditorController::documentBlockTexts() const
{
    refreshBlockCounts();
    QStringList texts;
    texts.reserve(qsizetype(m_counts.size()));
    // Entry i belongs to top-level block i, as in documentBlockWordCounts(); a block without text
    // gives an empty string and keeps the two lists in step.
    for (const BlockCount &count : m_counts)
        texts << count.text;
    return texts;
}

QList<int> UnifiedEditorController::documentBlockWordCounts() const
{
    refreshBlockCounts();
    QList<int> words;
    words.reserve(qsizetype(m_counts.size()));
    for (const BlockCount &count : m_counts)
        words << count.words;
    return words;
}

int UnifiedEditorController::wordCount() const
{
    refreshBlockCounts();
    int total = 0;
    for (const BlockCount &count : m_counts)
        total += count.words;
    return total;
}

void UnifiedEditorController::dispose()
{
    // Set before the streams close: the paths that add to them check this flag, so nothing is
    // added to a closed stream. Reading the document still works afterwards.
    m_disposed = true;
    m_onReplaced = nullptr;
    m_transactions.close();
    m_selections.close();
}

} // namespace editor
