/*
 * Builds the clipboard forms of a selection: plain text, HTML and, for whole blocks, the
 * application's own payload. The selected blocks are first gathered as owned copies, and every
 * form is then made from that one list. Text and HTML pass through a rewrite that turns inline
 * tokens into readable text and drops other unknown attributes, while the payload keeps the copies
 * as they are.
 */
#include "app/features/editor/state/clipboard/copy_content.h"

#include "app/features/editor/state/clipboard/blocks_format.h"
#include "app/features/editor/state/clipboard/html_export.h"

#include <QRegularExpression>

#include <functional>

namespace editor::clipboard {

namespace copy_detail {

using document::Json;
using document::Node;
using document::Path;

// The fallback covers a missing member and one that is not a string; an empty string is returned
// as it stands.
QString textMember(const Json &object, const char *key, const QString &fallback)
{
    const Json *value = toolkit::json::member(object, key);
    return value && value->is_string() ? QString::fromStdString(value->get<std::string>()) : fallback;
}

// Adds a parent's line before those of its children. A block without a delta adds no line, yet its
// children are still visited; one with an empty delta adds an empty line.
void plainLines(const Node &node, bool withDescendants, QStringList &lines)
{
    if (node.delta)
        lines << deltaForClipboard(*node.delta).plainText();
    if (withDescendants)
        for (const auto &child : node.children)
            plainLines(*child, true, lines);
}

// Every text of the block and its descendants rebuilt for the clipboard, all else kept.
std::unique_ptr<Node> blockForClipboard(const Node &node)
{
    auto copy = node.clone();
    const std::function<void(Node &)> rebuild = [&](Node &n) {
        if (n.delta)
            n.delta = deltaForClipboard(*n.delta);
        for (auto &child : n.children)
            rebuild(*child);
    };
    rebuild(*copy);
    return copy;
}

} // namespace copy_detail

using namespace copy_detail;

// The first key found decides, in the order mention, tag, priority. A mention named "Plan" gives
// "[[Plan]]" for the trigger "wikiLink", "#Plan" for "hash" and "@Plan" for anything else. None
// means the run is ordinary text.
std::optional<QString> inlineTokenText(const Json &attributes)
{
    if (const Json *mention = toolkit::json::member(attributes, "mention")) {
        if (!mention->is_object())
            return u"@unknown"_qs;
        const QString name = textMember(*mention, "name", u"unknown"_qs);
        const QString trigger = textMember(*mention, "triggerType", QString());
        if (trigger == u"wikiLink")
            return QStringLiteral("[[") + name + QStringLiteral("]]");
        if (trigger == u"hash")
            return QStringLiteral("#") + name;
        return QStringLiteral("@") + name;
    }
    if (const Json *tag = toolkit::json::member(attributes, "tag"))
        return QStringLiteral("#") + (tag->is_object() ? textMember(*tag, "name", u"unknown"_qs) : u"unknown"_qs);
    if (const Json *priority = toolkit::json::member(attributes, "priority"))
        return QStringLiteral("!") + (priority->is_object() ? textMember(*priority, "priority", u"unknown"_qs) : u"unknown"_qs);
    return std::nullopt;
}

document::Delta deltaForClipboard(const document::Delta &delta)
{
    static const char *const kept[] = {"bold", "italic", "underline", "strikethrough", "code", "href", "font_color",
                                       "bg_color"};
    document::Delta out;
    for (const auto &run : delta.runs()) {
        if (!run.attributes) {
            out.append(run);
            continue;
        }
        if (auto token = inlineTokenText(*run.attributes)) {
            // The token's text replaces the run's own, and marks such as bold on that run go with
            // it.
            out.append({*token, nullptr});
            continue;
        }
        Json marks;
        for (const char *key : kept)
            if (const Json *value = toolkit::json::member(*run.attributes, key))
                marks[key] = *value;
        out.append({run.text, document::makeAttributes(std::move(marks))});
    }
    return out;
}

std::optional<EditorClipboardContent> buildClipboardContent(const Node &page,
                                                            const std::optional<document::Selection> &selection)
{
    if (!selection)
        return std::nullopt;
    document::NodeList chosen;
    bool whole = true;
    if (selection->isCollapsed()) {
        // A caret takes the block it stands in, children included. A path that leads nowhere
        // leaves the list empty, which ends in none below.
        if (const Node *block = document::nodeAt(page, selection->head.path))
            chosen.push_back(block->clone());
    } else if (document::selectionCoversWholeBlocks(page, *selection)) {
        for (const Path &path : document::selectedBlocks(page, *selection))
            chosen.push_back(document::nodeAt(page, path)->clone());
    } else {
        whole = false;
        const std::vector<Path> paths = document::blocksInSelection(page, *selection);
        for (std::size_t i = 0; i < paths.size(); ++i) {
            const Node &block = *document::nodeAt(page, paths[i]);
            if (!block.delta) {
                // A childless block without text, such as a divider, is taken whole. One with
                // children is skipped, since cloning it would bring in its entire subtree,
                // whatever part of it was selected.
                if (block.children.empty())
                    chosen.push_back(block.clone());
                continue;
            }
            // Built field by field instead of cloned, so that the children stay behind and only
            // the selected text is copied.
            auto copy = std::make_unique<Node>(block.type);
            copy->data = block.data;
            copy->deltaIndex = block.deltaIndex;
            copy->extra = block.extra;
            // Only the first block is cut at the start and only the last at the end. With texts of
            // 10, 5 and 8 characters, a start offset of 3 and an end offset of 2, the ranges are
            // 3–10, 0–5 and 0–2. In a single block both cuts apply. Offsets past the text are
            // clamped to its length.
            const qsizetype from = i == 0 ? std::min(selection->start().offset, block.textLength()) : 0;
            const qsizetype to = i + 1 == paths.size() ? std::min(selection->end().offset, block.textLength())
                                                       : block.textLength();
            copy->delta = block.delta->slice(from, std::max<qsizetype>(0, to - from));
            chosen.push_back(std::move(copy));
        }
    }
    if (chosen.empty())
        return std::nullopt;
    EditorClipboardContent content;
    QStringList lines;
    // Only a caret copy descends into children here; for a range each gathered block gives just
    // its own text.
    for (const auto &block : chosen)
        plainLines(*block, selection->isCollapsed(), lines);
    content.plainText = lines.join(QLatin1Char('\n'));
    document::NodeList forHtml;
    std::vector<const Node *> htmlBlocks;
    std::vector<const Node *> payloadBlocks;
    for (const auto &block : chosen) {
        // The rewritten copies are owned by this list and htmlBlocks merely points at them, so the
        // list has to live until the HTML is built.
        forHtml.push_back(blockForClipboard(*block));
        htmlBlocks.push_back(forHtml.back().get());
        payloadBlocks.push_back(block.get());
    }
    content.html = blocksToHtml(htmlBlocks);
    // Cut pieces of blocks get no payload, only text and HTML.
    if (whole)
        content.blocksPayload = EditorBlocksFormat::encode(payloadBlocks);
    return content;
}

bool isClipboardContentEmpty(const EditorClipboardContent &content)
{
    // HTML made of nothing but line breaks, such as "<br><BR />", counts as empty; any other
    // markup counts as content. The removal works on a copy because it edits the string in place.
    static const QRegularExpression lineBreak(u"<br\\s*/?>"_qs, QRegularExpression::CaseInsensitiveOption);
    return content.plainText.isEmpty() && QString(content.html).remove(lineBreak).isEmpty();
}

} // namespace editor::clipboard
