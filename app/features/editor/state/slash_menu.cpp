/*
 * Keeps the catalogue of insertable blocks and follows one open slash menu from the typed "/" to
 * the chosen item. open() records where the slash stands, updateQuery() reads the query back from
 * the document after each change, and handleKey() moves the highlight or names the item to run.
 * Both report what should happen and leave the closing to the caller. takeRunTransaction() then
 * removes the typed text and closes the menu, while slashItemBlock() builds the block for the
 * item's id.
 */
#include "app/features/editor/state/slash_menu.h"

#include "app/features/editor/state/block_edits.h"
#include "app/features/editor/state/document/node_builders.h"

#include <Qt>

namespace editor {

using editor_overlays::SlashMenuGroup;
using editor_overlays::SlashMenuItem;

namespace {

SlashMenuItem item(const char *id, const char *name, const char *hint, std::initializer_list<const char *> keywords)
{
    QStringList words;
    for (const char *word : keywords)
        words.push_back(QString::fromUtf8(word));
    return {QString::fromLatin1(id), QString::fromUtf8(name), words, 0, QString::fromUtf8(hint)};
}

QString textKindId(TextBlockKind kind)
{
    // Indexed by the enum's value, so the order here must follow TextBlockKind. The strings are
    // also the ids slashItemBlock() compares with.
    static const char *const ids[] = {"paragraph", "heading1", "heading2", "heading3",
                                      "bulleted_list", "numbered_list", "todo_list", "quote"};
    return QString::fromLatin1(ids[int(kind)]);
}

} // namespace

const QList<SlashMenuGroup> &slashMenuSections()
{
    // Built on the first call and kept, so the returned reference stays valid for later callers.
    static const QList<SlashMenuGroup> sections = [] {
        QList<SlashMenuGroup> out{{QStringLiteral("Text"), {}}, {QStringLiteral("Lists"), {}},
                                  {QStringLiteral("Insert"), {}}};
        for (const TextBlockInfo &info : editorTextBlocks()) {
            // A section other than "Text" or "Lists" falls into "Insert", ahead of the divider and
            // the table of contents added below.
            const int section = info.section == QLatin1String("Text") ? 0 : info.section == QLatin1String("Lists") ? 1 : 2;
            out[section].items.push_back({textKindId(info.kind), info.label, info.keywords, 0, textBlockDescription(info)});
        }
        out[2].items.push_back(item("divider", "Divider", "A rule between sections", {"divider", "separator", "line", "hr"}));
        out[2].items.push_back(item("toc", "Table of contents", "Links to every heading, kept current",
                                    {"toc", "contents", "outline", "navigation"}));
        out.push_back({QStringLiteral("Media"),
                       {item("image", "Image", "Upload from this device",
                             {"image", "photo", "picture", "upload", "attachment"})}});
        out.push_back({QStringLiteral("Advanced"),
                       {item("code", "Code block", "Monospaced, no formatting", {"code", "codeblock", "snippet", "programming"}),
                        item("callout", "Callout", "A boxed aside", {"callout", "info", "warning", "tip", "note"}),
                        item("callout_tip", "Tip callout", "A boxed aside for advice", {"tip", "callout"}),
                        item("callout_info", "Info callout", "A boxed aside for context", {"info", "callout"}),
                        item("callout_note", "Note callout", "A boxed aside for a caveat", {"note", "callout"}),
                        item("item_card", "Item card", "A titled card with an icon", {"card", "item", "feature", "definition"}),
                        item("table", "Table", "Simple grid of editable cells", {"table", "grid", "spreadsheet"})}});
        return out;
    }();
    return sections;
}

std::unique_ptr<document::Node> slashItemBlock(const QString &id)
{
    // The ids come from the same function as the catalogue's, so a text block added there is found
    // here without another case.
    for (const TextBlockInfo &info : editorTextBlocks())
        if (textKindId(info.kind) == id)
            return document::newTextBlockNode(info.kind);
    if (id == QLatin1String("divider"))
        return document::dividerNode();
    if (id == QLatin1String("toc"))
        return document::tocNode();
    if (id == QLatin1String("code"))
        return document::codeBlockNode();
    if (id == QLatin1String("callout"))
        return document::calloutNode();
    // The plain "callout" is handled above; here the eight characters of the prefix are cut off,
    // so "callout_tip" passes on "tip".
    if (id.startsWith(QLatin1String("callout_")))
        return document::calloutNode(id.mid(8));
    if (id == QLatin1String("item_card"))
        return document::itemCardNode();
    if (id == QLatin1String("table"))
        return document::tableNode(2, 2);
    return nullptr;
}

bool slashTriggerApplies(const document::EditorState &state)
{
    const auto &selection = state.selection();
    if (!selection || !selection->isCollapsed() || selection->head.path.empty())
        return false;
    const document::Node *block = state.document().nodeAt(selection->head.path);
    // No block goes into a table's cell, which holds its one paragraph.
    return block && block->delta && block->type != "code"
           && !document::isInsideTable(state.document().page(), selection->head.path);
}

void SlashMenuState::open(document::Path path, qsizetype offset)
{
    // The offset is that of the slash itself, not of the caret after it: updateQuery() expects to
    // find "/" there.
    m_path = std::move(path);
    m_offset = offset;
    m_query.clear();
    m_highlighted = 0;
    m_open = true;
}

void SlashMenuState::close()
{
    m_path.reset();
    m_offset = -1;
    m_query.clear();
    m_highlighted = 0;
    m_open = false;
}

SlashMenuState::Update SlashMenuState::updateQuery(const document::EditorState &state)
{
    if (!m_open)
        return Update::unchanged;
    const auto &selection = state.selection();
    // Without a selection there is no caret to read a query from, so the menu stays as it is.
    if (!selection)
        return Update::unchanged;
    const document::Node *block = m_path ? state.document().nodeAt(*m_path) : nullptr;
    const QString text = block && block->delta ? block->delta->plainText() : QString();
    const qsizetype caret = selection->head.offset;
    // The menu holds only while a collapsed caret stands behind the slash in the same block and
    // the slash is still there. Checking the lengths first keeps at() within the text.
    if (!selection->isCollapsed() || selection->head.path != m_path || !block || !block->delta || caret <= m_offset
        || caret > text.size() || m_offset >= text.size() || text.at(m_offset) != QLatin1Char('/'))
        return Update::close;
    // In "ab /he" with the slash at 3 and the caret at 6, two characters from 4 on give "he".
    const QString query = text.mid(m_offset + 1, caret - m_offset - 1);
    // An unchanged query keeps the highlight where the arrow keys put it; a new one starts again
    // at the first item.
    if (query == m_query)
        return Update::unchanged;
    m_query = query;
    m_highlighted = 0;
    // A query without results stays open so that it can be corrected, until a space at its end
    // shows that ordinary text is being typed. The filter reads m_query, so this comes after the
    // assignment.
    if (filteredItems().isEmpty() && query.endsWith(QLatin1Char(' ')))
        return Update::close;
    return Update::redraw;
}

QList<SlashMenuItem> SlashMenuState::filteredItems() const
{
    // The groups are joined into one list, and m_highlighted counts along it across the section
    // borders.
    QList<SlashMenuItem> out;
    for (const auto &group : editor_overlays::filterSlashGroups(slashMenuSections(), m_query))
        out += group.items;
    return out;
}

SlashMenuState::KeyAnswer SlashMenuState::handleKey(int key, bool repeat)
{
    KeyAnswer answer;
    if (!m_open)
        return answer;
    const QList<SlashMenuItem> items = filteredItems();
    const int count = int(items.size());
    switch (key) {
    case Qt::Key_Down:
    case Qt::Key_Up:
        answer.handled = true;
        // With fewer than two items there is nowhere to move, and the modulo below needs a count
        // above zero. The arrow is still taken, so the caret stays in its line.
        if (count >= 2) {
            // Up adds count - 1 instead of subtracting one, which avoids a negative remainder:
            // from 0 of 5 items it goes to 4.
            m_highlighted = (m_highlighted + (key == Qt::Key_Down ? 1 : count - 1)) % count;
            answer.redraw = true;
        }
        return answer;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
        // A held key is swallowed, so an item runs on a fresh press only.
        if (repeat) {
            answer.handled = true;
            return answer;
        }
        // With nothing to run the menu closes but the key stays unhandled, left for the caller to
        // treat as usual.
        if (count == 0) {
            answer.close = true;
            return answer;
        }
        answer.handled = true;
        answer.run = items[std::clamp(m_highlighted, 0, count - 1)];
        return answer;
    case Qt::Key_Escape:
        answer.handled = true;
        answer.close = true;
        return answer;
    default:
        return answer;
    }
}

std::optional<document::Transaction> SlashMenuState::takeRunTransaction(const document::EditorState &state)
{
    // Copied first, because close() resets the path, the offset and the query. The extra one in
    // the length is the slash: "/he" takes 3.
    const auto path = m_path;
    const qsizetype offset = m_offset;
    const qsizetype length = m_query.size() + 1;
    close();
    if (!path || offset < 0)
        return std::nullopt;
    const document::Node *block = state.document().nodeAt(*path);
    // The block may have gone or become shorter since the last update, and a deletion past its end
    // must not be built.
    if (!block || !block->delta || offset + length > block->delta->length())
        return std::nullopt;
    document::Transaction transaction;
    transaction.reason = QStringLiteral("slash command");
    transaction.add(document::Operation::deleteText(*path, offset, length));
    transaction.selectionAfter = document::Selection::caret({*path, offset});
    return transaction;
}

} // namespace editor
