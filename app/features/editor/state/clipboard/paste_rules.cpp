/*
 * Holds the rules a paste follows between decoding and editing: whether text reads as markdown,
 * which link targets stay, which empty blocks are dropped, and how pasted blocks join the block at
 * the caret. The cleaning functions change the given blocks in place and walk into children where
 * links are concerned. planPaste leaves the page untouched: it clones what it keeps, consumes the
 * pasted blocks and returns the blocks to put in the target's place together with the caret that
 * fits them.
 */
#include "app/features/editor/state/clipboard/paste_rules.h"

#include "app/features/editor/state/document/node_builders.h"

#include <QRegularExpression>

#include <algorithm>

namespace editor::clipboard {

namespace paste_detail {

using document::Delta;
using document::Json;
using document::Node;
using document::NodeList;
using document::Path;

// Wider than QChar::isSpace by U+FEFF, so a byte order mark before a heading or list marker does
// not hide it from the patterns.
bool isUnicodeSpace(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x09 && u <= 0x0D) || u == 0x20 || u == 0x85 || u == 0xA0 || u == 0x1680 || (u >= 0x2000 && u <= 0x200A)
           || u == 0x2028 || u == 0x2029 || u == 0x202F || u == 0x205F || u == 0x3000 || u == 0xFEFF;
}

QString withoutLeadingSpace(const QString &line)
{
    qsizetype i = 0;
    while (i < line.size() && isUnicodeSpace(line[i]))
        ++i;
    return line.mid(i);
}

bool isListType(const std::string &type)
{
    return type == "bulleted_list" || type == "numbered_list" || type == "todo_list";
}

Node &lastDescendant(Node &node)
{
    Node *at = &node;
    while (!at->children.empty())
        at = at->children.back().get();
    return *at;
}

// The path is that of the node itself and must take the same steps as lastDescendant: from {4}, a
// third and last child with one child of its own gives {4, 2, 0}. A node without children keeps
// its path.
Path lastDescendantPath(const Node &node, Path path)
{
    const Node *at = &node;
    while (!at->children.empty()) {
        path.push_back(int(at->children.size()) - 1);
        at = at->children.back().get();
    }
    return path;
}

} // namespace paste_detail

using namespace paste_detail;

// Two different kinds of markup are enough, and a heading or a code fence is enough alone. "- a"
// and "- b" on two lines show one kind and stay plain text; "- a" followed by "**b**" shows two. A
// single line is never taken for markdown.
bool looksLikeMarkdown(const QString &text)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.size() < 2)
        return false;
    static const QRegularExpression heading(u"^#{1,6}\\s+\\S"_qs);
    static const QRegularExpression lists[] = {QRegularExpression(u"^[-*+]\\s+\\S"_qs),
                                               QRegularExpression(u"^\\d+\\.\\s+\\S"_qs),
                                               QRegularExpression(u"^[-*+]\\s+\\[[ xX]\\]\\s+"_qs)};
    static const QRegularExpression rule(u"^[-*_]{3,}\\s*$"_qs);
    static const QRegularExpression inlines[] = {
        QRegularExpression(u"\\*\\*.+?\\*\\*"_qs), QRegularExpression(u"__.+?__"_qs), QRegularExpression(u"`.+?`"_qs),
        QRegularExpression(u"\\[.+?\\]\\(.+?\\)"_qs)};
    bool headingSeen = false, listSeen = false, quoteSeen = false, fenceSeen = false, ruleSeen = false,
         inlineSeen = false;
    int kinds = 0;
    // Counts a kind the first time it is seen, so ten list lines weigh as much as one.
    const auto mark = [&kinds](bool &flag, bool hit) {
        if (hit && !flag) {
            flag = true;
            ++kinds;
        }
    };
    for (const QString &line : lines) {
        const QString trimmed = withoutLeadingSpace(line);
        mark(headingSeen, heading.match(trimmed).hasMatch());
        mark(listSeen, std::any_of(std::begin(lists), std::end(lists),
                                   [&](const QRegularExpression &re) { return re.match(trimmed).hasMatch(); }));
        mark(quoteSeen, trimmed.startsWith(u"> "));
        mark(fenceSeen, trimmed.startsWith(u"```"));
        mark(ruleSeen, rule.match(trimmed).hasMatch());
        mark(inlineSeen, std::any_of(std::begin(inlines), std::end(inlines),
                                     [&](const QRegularExpression &re) { return re.match(line).hasMatch(); }));
        if (kinds >= 2)
            return true;
    }
    return headingSeen || fenceSeen;
}

// Accepts a target that has no scheme or one of the four listed, in any letter case. "docs/a:b"
// passes as relative because the slash ends the scan before the colon, while "ftp:x" is refused.
bool isSafePastedLink(const QString &target)
{
    const QString t = target.trimmed();
    if (t.isEmpty())
        return false;
    // By hand rather than by pattern: a pasted page brings a link for every few words.
    if (std::any_of(t.begin(), t.end(), [](QChar c) { return c.unicode() <= 0x1f || c.unicode() == 0x7f; }))
        return false;
    if (t.startsWith(u"//") || t.startsWith(u"#"))
        return true;
    const auto letter = [](char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); };
    const auto schemeChar = [&letter](char16_t c) {
        return letter(c) || (c >= u'0' && c <= u'9') || c == u'+' || c == u'.' || c == u'-';
    };
    if (!letter(t.front().unicode()))
        return true; // no scheme: a relative address
    // Control characters had to be refused before this: one inside a scheme would stop the scan
    // early and let the target pass as relative.
    qsizetype end = 1;
    while (end < t.size() && schemeChar(t[end].unicode()))
        ++end;
    if (end >= t.size() || t[end] != u':')
        return true;
    const QStringView scheme = QStringView(t).left(end);
    for (const char16_t *allowed : {u"http", u"https", u"mailto", u"tel"})
        if (scheme.compare(QStringView(allowed), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void sanitizePastedLinks(Node &block)
{
    const auto unsafe = [](const document::TextRun &run) {
        const Json *href = run.attributes ? toolkit::json::member(*run.attributes, "href") : nullptr;
        return href && href->is_string() && !isSafePastedLink(QString::fromStdString(href->get<std::string>()));
    };
    // The text is rebuilt only when some run has a refused link; otherwise the delta is left as it
    // is.
    if (block.delta && std::any_of(block.delta->runs().begin(), block.delta->runs().end(), unsafe)) {
        Delta rebuilt;
        for (const auto &run : block.delta->runs()) {
            const Json *href = run.attributes ? toolkit::json::member(*run.attributes, "href") : nullptr;
            if (href && href->is_string() && !isSafePastedLink(QString::fromStdString(href->get<std::string>()))) {
                Json kept = *run.attributes;
                // Only the link goes; the run keeps its text and its other attributes.
                kept.erase("href");
                rebuilt.append({run.text, document::makeAttributes(std::move(kept))});
            } else {
                rebuilt.append(run);
            }
        }
        block.delta = std::move(rebuilt);
    }
    if (block.type == "image") {
        // Only a web or relative address, without a query or fragment that might carry a token.
        const Json *url = toolkit::json::member(block.data, "url");
        QString address = url && url->is_string() ? QString::fromStdString(url->get<std::string>()) : QString();
        const bool web = address.startsWith(u"http://", Qt::CaseInsensitive) || address.startsWith(u"https://", Qt::CaseInsensitive);
        static const QRegularExpression scheme(u"^([a-zA-Z][a-zA-Z0-9+.-]*):"_qs);
        // A scheme other than http or https, and an address starting with "//", are neither web
        // nor relative, so the address is cleared. "img/a.png?x=1#y" is relative and is cut to
        // "img/a.png".
        const bool relative = !address.isEmpty() && !scheme.match(address).hasMatch() && !address.startsWith(u"//");
        if (web || relative)
            address.truncate(address.indexOf(QRegularExpression(u"[?#]"_qs)) >= 0
                                 ? address.indexOf(QRegularExpression(u"[?#]"_qs))
                                 : address.size());
        else
            address.clear();
        block.data["url"] = address.toStdString();
    }
    for (auto &child : block.children)
        sanitizePastedLinks(*child);
}

// Works inwards from both ends and stops at the first block with text, children or no delta at
// all, such as a picture. Empty paragraphs between others stay, and the list may end up empty.
void trimEmptyEdgeBlocks(NodeList &blocks)
{
    const auto empty = [](const std::unique_ptr<Node> &b) {
        return b->delta && b->delta->length() == 0 && b->children.empty();
    };
    while (!blocks.empty() && empty(blocks.front()))
        blocks.erase(blocks.begin());
    while (!blocks.empty() && empty(blocks.back()))
        blocks.pop_back();
}

NodeList plainTextLines(const QString &text)
{
    NodeList out;
    // Each line becomes a paragraph, also an empty one. Carriage returns and trailing spaces go,
    // so "a \r\n  b" gives "a" and "  b" with its indent.
    for (QString line : text.split(QLatin1Char('\n'))) {
        line.remove(QLatin1Char('\r'));
        while (!line.isEmpty() && line.back().isSpace())
            line.chop(1);
        out.push_back(std::make_unique<Node>("paragraph"));
        out.back()->delta = Delta(line);
    }
    return out;
}

// Gives no plan when the caret's block is missing or has no text, when nothing is pasted, or when
// a lone block without text meets a target that is not an empty paragraph.
std::optional<PastePlan> planPaste(const Node &page, const document::Position &caret, NodeList blocks)
{
    const Node *target = document::nodeAt(page, caret.path);
    if (!target || !target->delta || blocks.empty())
        return std::nullopt;
    // An offset beyond the text is pulled to its end, so before and after together always make up
    // the whole text.
    const qsizetype offset = std::clamp<qsizetype>(caret.offset, 0, target->textLength());
    const Delta before = target->delta->slice(0, offset);
    const Delta after = target->delta->slice(offset, target->textLength() - offset);
    const bool emptyTarget = target->textLength() == 0;
    PastePlan plan;
    plan.at = caret.path;

    if (blocks.size() == 1) {
        auto pasted = std::move(blocks.front());
        // An empty paragraph gives way to the pasted block, which keeps its type and takes over
        // the paragraph's children after its own.
        if (emptyTarget && target->type == "paragraph") {
            for (const auto &child : target->children)
                pasted->children.push_back(child->clone(true));
            plan.caret = {caret.path, pasted->textLength()};
            plan.replacement.push_back(std::move(pasted));
            return plan;
        }
        if (!pasted->delta)
            return std::nullopt;
        auto merged = target->clone(true);
        Delta text = before;
        text.insert(text.length(), *pasted->delta);
        // Taken before the tail is added, so the caret lands behind the pasted text: "XY" pasted
        // into "ab|cd" gives "abXYcd" with the caret at 4.
        plan.caret = {caret.path, text.length()};
        text.insert(text.length(), after);
        merged->delta = std::move(text);
        NodeList pastedChildren = std::move(pasted->children);
        // In a list item the pasted children are nested ahead of the item's own; for other types
        // they follow as siblings.
        if (isListType(target->type)) {
            merged->children.insert(merged->children.begin(), std::make_move_iterator(pastedChildren.begin()),
                                    std::make_move_iterator(pastedChildren.end()));
            pastedChildren.clear();
        }
        plan.replacement.push_back(std::move(merged));
        // The pasted block's children stay with it, after the block that took its text.
        for (auto &child : pastedChildren)
            plan.replacement.push_back(std::move(child));
        return plan;
    }

    // With no text in the first block there is nothing to join, so the target stays whole and the
    // blocks follow it. From {3}, two blocks put the last one at {5}.
    if (!blocks.front()->delta) {
        plan.replacement.push_back(target->clone(true));
        Path last = caret.path;
        last.back() += int(blocks.size());
        plan.caret = {lastDescendantPath(*blocks.back(), last), lastDescendant(*blocks.back()).textLength()};
        for (auto &block : blocks)
            plan.replacement.push_back(std::move(block));
        return plan;
    }
    Node &first = *blocks.front();
    // An empty block that is not a paragraph, such as a fresh list item, passes its type on to the
    // first pasted block. Its data is the base, and the pasted block's values win where both have
    // a key.
    if (emptyTarget && target->type != "paragraph") {
        Json data = target->data;
        if (first.data.is_object())
            for (auto &[key, value] : first.data.items())
                data[key] = value;
        first.type = target->type;
        first.data = std::move(data);
        first.deltaIndex = target->deltaIndex;
    } else {
        // Otherwise the first pasted block keeps its own type and takes the text before the caret
        // in front of its own.
        Delta text = before;
        text.insert(text.length(), *first.delta);
        first.delta = std::move(text);
    }
    Node &last = *blocks.back();
    Path lastPath = caret.path;
    // Here the first block takes the target's place, so from {3} three blocks end at {5}, one less
    // than when the target is kept.
    lastPath.back() += int(blocks.size()) - 1;
    Node &end = lastDescendant(last);
    const Path endPath = lastDescendantPath(last, lastPath);
    // The text after the caret joins the deepest last block, with the caret set before it. If that
    // block has no text, the remainder gets a paragraph of its own.
    if (end.delta) {
        plan.caret = {endPath, end.textLength()};
        end.delta->insert(end.textLength(), after);
    } else {
        plan.caret = {endPath, 0};
        if (after.length() > 0)
            blocks.push_back(document::paragraphNode(after));
    }
    // Appended behind the last block's own children, so the indexes in endPath still hold. The
    // reference last is to the node, not to its slot in the list, and stays valid after the
    // push_back above.
    for (const auto &child : target->children)
        last.children.push_back(child->clone(true));
    for (auto &block : blocks)
        plan.replacement.push_back(std::move(block));
    return plan;
}

} // namespace editor::clipboard
