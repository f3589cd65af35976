#include "app/features/editor/state/clipboard/html_import.h"

#include "app/features/editor/state/document/node_builders.h"
#include "toolkit/log/log.h"

#include <QRegularExpression>
#include <QStringMatcher>
#include <QVarLengthArray>

#include <algorithm>
#include <cmath>

namespace editor::clipboard {

namespace html_in_detail {

// The longest name here, "strong", sets the bound of six letters in isInlineHtmlTag; a longer name
// needs that bound raised too.
const QStringList &inlineTags()
{
    static const QStringList tags{u"a"_qs,    u"i"_qs, u"em"_qs,   u"b"_qs,    u"u"_qs,    u"del"_qs,
                                  u"strong"_qs, u"span"_qs, u"code"_qs, u"s"_qs, u"font"_qs, u"mark"_qs};
    return tags;
}

// "blockquote" sets the bound of ten letters in isBlockHtmlTag. An img or input counts as a block,
// so one in the middle of a line ends the paragraph being gathered.
const QStringList &blockTags()
{
    static const QStringList tags{u"h1"_qs,    u"h2"_qs, u"h3"_qs,  u"h4"_qs,    u"h5"_qs,         u"h6"_qs,
                                  u"ul"_qs,    u"ol"_qs, u"div"_qs, u"li"_qs,    u"table"_qs,      u"p"_qs,
                                  u"blockquote"_qs, u"input"_qs, u"img"_qs, u"section"_qs};
    return tags;
}

using Nodes = std::vector<std::unique_ptr<HtmlNode>>;

// Empty text is blank as well, since all_of holds for no characters.
bool isBlank(const QString &text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isSpace(); });
}

// Only line breaks go, not spaces: a space at the end may part this run from the next one.
QString withoutTrailingBreaks(QString text)
{
    while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r')))
        text.chop(1);
    return text;
}

// Inline content on either side: a blank text node there is the space between two words.
bool isInlineNeighbour(const HtmlNode *node)
{
    if (!node)
        return false;
    if (node->kind == HtmlNode::Kind::text)
        return !isBlank(node->text);
    return node->isElement() && isInlineHtmlElement(*node);
}

// The first and last child have a neighbour on one side only and never count. The space in
// "<b>a</b> <i>b</i>" is kept, while the one between two paragraphs is just layout of the source.
bool blankBetweenInline(const Nodes &nodes, std::size_t i)
{
    return i > 0 && i + 1 < nodes.size() && isInlineNeighbour(nodes[i - 1].get()) && isInlineNeighbour(nodes[i + 1].get());
}

const Nodes &childNodes(const HtmlNode &element)
{
    return element.children;
}

// Null marks mean plain text: the run then gets an empty Attributes, not an empty object.
void appendText(Delta &delta, const QString &text, Json marks)
{
    delta.append({text, marks.is_null() ? document::Attributes() : document::makeAttributes(std::move(marks))});
}

std::unique_ptr<Node> textBlock(std::string type, Delta text, Json data = Json())
{
    auto node = std::make_unique<Node>(std::move(type));
    // Read before data is moved from on the next line. A heading with one key, "level", gets 1; a
    // block without data gets 0.
    node->deltaIndex = data.is_object() ? data.size() : 0; // "delta" after the block's own keys
    node->data = std::move(data);
    node->delta = std::move(text);
    return node;
}

// Leaves null pointers behind in the source list, so the caller must not read it afterwards.
void appendAll(NodeList &to, NodeList &&from)
{
    to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
}

// Built key by key: a list of pairs costs several times as much, once per cell of every table.
Json cellPosition(int column, int row)
{
    Json data = Json::object();
    data["colPosition"] = column;
    data["rowPosition"] = row;
    return data;
}

// Reads a tree by recursion in two ways. readNodes gives blocks only and wraps loose text in
// paragraphs; readContent keeps an element's own text apart from the blocks inside it, for blocks
// that have both a line and children. Element parsers get readContent as a callback, so they can
// recurse without knowing this class.
class Decoder final {
public:
    explicit Decoder(const ElementParsers &parsers)
        : m_parsers(parsers),
          m_reader([this](const HtmlNode &element, std::optional<std::string> type) { return readContent(element, type); })
    {
    }
    Decoder(const Decoder &) = delete; // the reader holds this one
    Decoder &operator=(const Decoder &) = delete;

    // Text and inline elements gather in one pending delta until a block ends it; what is left at
    // the end becomes the last paragraph. "a<b>b</b><p>c</p>d" gives three paragraphs: "ab", "c"
    // and "d".
    NodeList readNodes(const Nodes &nodes, const std::optional<std::string> &type) const
    {
        NodeList blocks;
        Delta pending;
        walk(nodes, type, blocks, pending);
        if (!pending.isEmpty())
            blocks.push_back(document::paragraphNode(std::move(pending)));
        return blocks;
    }

private:
    // The caller owns blocks and pending so that a read-through element can go on with the
    // paragraph begun before it: "x<sub>2</sub>y" stays one paragraph.
    void walk(const Nodes &nodes, const std::optional<std::string> &type, NodeList &blocks,
              Delta &pending) const
    {
        // exchange leaves a fresh empty delta behind, since pending is filled again after each
        // flush.
        const auto flush = [&] {
            if (!pending.isEmpty())
                blocks.push_back(document::paragraphNode(std::exchange(pending, Delta())));
        };
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            const HtmlNode &node = *nodes[i];
            // The order of the tests matters: inline and block tags come before the parsers, so a
            // parser registered under such a tag name is not reached from here.
            if (node.isElement() && isInlineHtmlElement(node)) {
                const QString *style = node.attribute(u"style");
                // The style must match to the letter. Without this case the wrapper would count as
                // an ordinary bold element, and all the paragraphs inside it would run together
                // into one bold run.
                if (node.name == u"b" && style && *style == u"font-weight:normal;" && node.hasChildElements()) {
                    // A wrapper some office programs put round everything they copy.
                    flush();
                    appendAll(blocks, readNodes(childNodes(node), std::nullopt));
                } else {
                    appendText(pending, node.textContent(), htmlInlineMarks(node));
                }
            } else if (node.isElement() && isBlockHtmlElement(node)) {
                flush();
                // The type matters only to an li met outside its list; other tags pick their own.
                appendAll(blocks, blocksOf(node, type.value_or("paragraph")));
            } else if (const ElementParser *parser = parserOf(node)) {
                flush();
                appendAll(blocks, (*parser)(node, m_reader));
            } else if (node.isElement()) {
                // Any other element (an article, a figure, a sub) is read through: its text flows
                // on, its blocks stand as blocks. Scripts and styles hold no content.
                static const QStringList opaque{u"script"_qs, u"style"_qs, u"template"_qs, u"noscript"_qs,
                                                u"head"_qs,   u"title"_qs, u"meta"_qs};
                if (!opaque.contains(node.name))
                    walk(childNodes(node), type, blocks, pending);
            } else if (node.kind == HtmlNode::Kind::text) {
                if (!isBlank(node.text))
                    appendText(pending, node.text, Json());
                else if (blankBetweenInline(nodes, i))
                    appendText(pending, u" "_qs, Json());
            } else {
                QString shown;
                serializeHtml(node, shown);
                appLog(QStringLiteral("Unknown node type: ") + shown);
            }
        }
    }

public:
    // Splits an element into its inline text and its blocks. Where the text stood between the
    // blocks is not recorded: an li of "a", a nested list and "b" gives the text "ab" and the
    // list's items as blocks.
    ElementContent readContent(const HtmlNode &element, const std::optional<std::string> &type) const
    {
        ElementContent out;
        const Nodes &nodes = childNodes(element);
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            const HtmlNode &node = *nodes[i];
            if (node.kind == HtmlNode::Kind::text) {
                // The source often breaks the line before a nested list; kept, that break would
                // end up at the end of the item's text.
                if (!isBlank(node.text))
                    appendText(out.text, withoutTrailingBreaks(node.text), Json());
                else if (blankBetweenInline(nodes, i))
                    appendText(out.text, u" "_qs, Json());
            } else if (!node.isElement()) {
                continue; // comments carry no content
            } else if (node.hasChildElements() && !isInlineHtmlElement(node) && !isBlockHtmlElement(node)) {
                appendAll(out.blocks, readNodes(childNodes(node), type));
            } else if (isBlockHtmlElement(node)) {
                appendAll(out.blocks, blocksOf(node, "paragraph"));
            } else if (const ElementParser *parser = parserOf(node)) {
                appendAll(out.blocks, (*parser)(node, m_reader));
            } else {
                // Reached by inline elements and by childless ones without a parser. An inline
                // element becomes a single run, whatever is nested in it; other elements give
                // plain text.
                appendText(out.text, withoutTrailingBreaks(node.textContent()),
                           isInlineHtmlElement(node) ? htmlInlineMarks(node) : Json());
            }
        }
        return out;
    }

private:
    // The pointer leads into the map itself, so it holds only as long as the map is left
    // unchanged.
    const ElementParser *parserOf(const HtmlNode &node) const
    {
        if (!node.isElement() || m_parsers.empty())
            return nullptr;
        const auto found = m_parsers.find(node.name);
        return found == m_parsers.end() ? nullptr : &found->second;
    }

    // One element may give several blocks: blocks found inside a heading or a paragraph follow it
    // as siblings, while those in a quote or a list item become its children. The type is used for
    // li alone.
    NodeList blocksOf(const HtmlNode &element, const std::string &type) const
    {
        NodeList out;
        const QString &tag = element.name;
        // The digit range keeps "hr" out. For "h3" the level is u'3' - u'0' = 3.
        if (tag.size() == 2 && tag[0] == u'h' && tag[1] >= u'1' && tag[1] <= u'6') {
            ElementContent content = readContent(element, std::nullopt);
            out.push_back(textBlock("heading", std::move(content.text), Json{{"level", tag[1].unicode() - u'0'}}));
            appendAll(out, std::move(content.blocks));
        } else if (tag == u"ul" || tag == u"ol") {
            const std::string itemType = tag == u"ul" ? "bulleted_list" : "numbered_list";
            // Each element child makes an item, whatever its tag; the text between the items is
            // skipped.
            for (const auto &child : element.children)
                if (child->isElement())
                    out.push_back(listItem(*child, itemType));
        } else if (tag == u"li") {
            out.push_back(listItem(element, type));
        } else if (tag == u"blockquote") {
            ElementContent content = readContent(element, std::nullopt);
            auto quote = textBlock("quote", std::move(content.text));
            quote->children = std::move(content.blocks);
            out.push_back(std::move(quote));
        } else if (tag == u"img") {
            // Only addresses that start with "http" are kept, which takes in https. An image given
            // as data or as a local file, or without a source, leaves an empty paragraph in its
            // place.
            const QString *src = element.attribute(u"src");
            if (src && src->startsWith(u"http"))
                out.push_back(document::imageBlockNode(*src));
            else
                out.push_back(document::paragraphNode());
        } else if (tag == u"table") {
            out.push_back(table(element));
        } else {
            // An empty element still gives one empty paragraph, so blank lines in the source stay.
            // "<div><p>a</p></div>" gives just "a", as the div has blocks and no text.
            ElementContent content = readContent(element, std::nullopt);
            // A wrapper of blocks (a div round paragraphs) adds no empty line of its own.
            if (!content.text.isEmpty() || content.blocks.empty())
                out.push_back(document::paragraphNode(std::move(content.text)));
            appendAll(out, std::move(content.blocks));
        }
        return out;
    }

    // Many programs write an item as "<li><p>a</p>...</li>". Read plainly, that gives an item with
    // an empty line and "a" as a child, so when the item has no text of its own and its first
    // element is a p, the text of that p becomes the item's line. "<li><p>a</p><p>b</p></li>"
    // gives the item "a" with the child paragraph "b".
    std::unique_ptr<Node> listItem(const HtmlNode &item, const std::string &type) const
    {
        ElementContent content = readContent(item, type);
        std::vector<const HtmlNode *> elements;
        for (const auto &child : item.children)
            if (child->isElement())
                elements.push_back(child.get());
        if (content.text.isEmpty() && !elements.empty() && elements.front()->is(u"p")) {
            ElementContent paragraph = readContent(*elements.front(), std::nullopt);
            if (elements.size() == 1) {
                content = std::move(paragraph);
            } else {
                content.text = std::move(paragraph.text);
                // The first read already put the p and its siblings here; without the clear they
                // would appear twice.
                content.blocks.clear();
                for (std::size_t i = 1; i < elements.size(); ++i)
                    if (isBlockHtmlElement(*elements[i]))
                        appendAll(content.blocks, blocksOf(*elements[i], type));
            }
        }
        auto block = textBlock(type, std::move(content.text));
        block->children = std::move(content.blocks);
        return block;
    }

    // Rows are looked for inside the table's element children, such as thead and tbody. The row
    // number runs on from one group to the next, so the first body row after a header of one row
    // is row 1.
    std::unique_ptr<Node> table(const HtmlNode &element) const
    {
        auto table = std::make_unique<Node>("table");
        int row = 0;
        int columns = 0;
        std::vector<int> cellsInRow;
        for (const auto &group : element.children) {
            if (!group->isElement())
                continue;
            for (const auto &tr : group->children) {
                if (!tr->isElement())
                    continue;
                int column = 0;
                for (const auto &td : tr->children) {
                    if (!td->isElement())
                        continue;
                    Json data = cellPosition(column, row);
                    // Marks from the cell's style go into the cell's own data, beside its
                    // position. A bg_color put here outlasts stripPastedColours, which clears only
                    // the attributes of text runs.
                    if (const QString *style = td->attribute(u"style")) {
                        const Json marks = htmlSpanStyleToAttributes(*style);
                        for (auto &[key, value] : marks.items())
                            data[key] = value;
                    }
                    auto cell = std::make_unique<Node>("table/cell");
                    cell->data = std::move(data);
                    // Text lying straight in the cell is its content too.
                    cell->children = readNodes(childNodes(*td), "paragraph");
                    // A cell holds at least one block, here as in the padded cells below.
                    if (cell->children.empty())
                        cell->children.push_back(document::paragraphNode());
                    table->children.push_back(std::move(cell));
                    ++column;
                }
                // Kept per row because the final width is known only once all rows are read.
                cellsInRow.push_back(column);
                columns = std::max(columns, column);
                ++row;
            }
        }
        // Short rows (colspans, missing cells) are padded, so every position holds a cell.
        for (int r = 0; r < row; ++r)
            for (int c = cellsInRow[std::size_t(r)]; c < columns; ++c) {
                // With rows of three cells and one cell, columns is 3 and the second row gets
                // cells at columns 1 and 2. They come after all the real cells, so the children
                // are not in row order and a cell's place must be read from its data.
                auto cell = std::make_unique<Node>("table/cell");
                cell->data = cellPosition(c, r);
                cell->children.push_back(document::paragraphNode());
                table->children.push_back(std::move(cell));
            }
        // After the padding, rowsLen times colsLen equals the number of children.
        table->data = Json{{"rowsLen", row}, {"colsLen", columns}, {"colDefaultWidth", 160},
                           {"rowDefaultHeight", 40}, {"colMinimumWidth", 40}};
        return table;
    }

    // Held by reference: the map must outlive the decoder.
    const ElementParsers &m_parsers;
    const ContentReader m_reader; // one for every parser called
};

// ---- reshaping ----

const QRegularExpression &headerLine()
{
    // Without the multiline option, ^ matches only where the given text begins. The same pattern
    // can thus ask whether the whole text opens with a header and whether a single line is one.
    static const QRegularExpression re(
        u"^(Version|StartHTML|EndHTML|StartFragment|EndFragment|StartSelection|EndSelection|SourceURL):"_qs,
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

// Elements that stand on lines of their own inside code; codeElementText breaks the line before
// and after each.
bool isCodeLineElement(const HtmlNode &node)
{
    static const QStringList names{u"div"_qs, u"p"_qs, u"li"_qs, u"tr"_qs, u"pre"_qs};
    return node.isElement() && names.contains(node.name);
}

// The code goes in as one text node. With no br left in it, splitLinesAtBreaks passes it by, and
// with no child elements readContent hands it to its parser instead of opening it.
std::unique_ptr<HtmlNode> codeElement(const std::optional<QString> &language, const QString &text)
{
    auto code = HtmlNode::element(u"varnoset-code"_qs);
    if (language)
        code->setAttribute(u"language"_qs, *language);
    code->append(HtmlNode::textNode(text));
    return code;
}

// The old node goes to removed instead of being destroyed, because the lists of a Reshaped may
// still point at it or into it.
void replaceBy(HtmlNode &node, std::unique_ptr<HtmlNode> by, std::vector<std::unique_ptr<HtmlNode>> &removed)
{
    std::vector<std::unique_ptr<HtmlNode>> nodes;
    nodes.push_back(std::move(by));
    removed.push_back(node.replaceWith(std::move(nodes)));
}

// What the steps change, found in one walk before any of them runs; a node a step replaced stays
// alive in `removed`, so a later step may still look at it (it changes nothing in the page).
struct Reshaped {
    std::vector<HtmlNode *> pres, divs, lists;
};

Reshaped reshapedElements(HtmlNode &body)
{
    static const int pre = htmlTagNumber(u"pre");
    static const int div = htmlTagNumber(u"div");
    Reshaped out;
    // Whatever is neither pre nor div lands in lists, so a tag added to this call needs a branch
    // of its own.
    for (HtmlNode *node : findAll(body, {u"pre", u"div", u"ul", u"ol"}))
        (node->tag == pre ? out.pres : node->tag == div ? out.divs : out.lists).push_back(node);
    return out;
}

void convertCodeElements(const Reshaped &found, std::vector<std::unique_ptr<HtmlNode>> &removed)
{
    for (HtmlNode *pre : found.pres)
        if (pre->hasParentElement())
            replaceBy(*pre, codeElement(codeLanguageOf(*pre), codeElementText(*pre)), removed);
    // "pre" must be followed by a semicolon or the end, so "pre-wrap" and "pre-line" do not match.
    // A div counts as code only with a monospaced font as well, since either style alone is also
    // used for ordinary text.
    static const QRegularExpression preSpace(u"white-space\\s*:\\s*pre\\s*(?:;|$)"_qs);
    static const QRegularExpression monospaced(
        u"font-family\\s*:[^;]*(monospace|consolas|menlo|courier|monaco|cascadia)"_qs);
    for (HtmlNode *div : found.divs) {
        const QString *style = div->attribute(u"style");
        if (!div->hasParentElement() || !style)
            continue;
        // The patterns are written in lower case and match case by case, while font names usually
        // come capitalised.
        const QString lower = style->toLower();
        if (preSpace.match(lower).hasMatch() && monospaced.match(lower).hasMatch())
            replaceBy(*div, codeElement(std::nullopt, codeElementText(*div)), removed);
    }
}

bool isInsideNestedList(const HtmlNode &node, const HtmlNode &item)
{
    for (const HtmlNode *at = node.parent; at && at != &item; at = at->parent)
        if (at->is(u"ul") || at->is(u"ol"))
            return true;
    return false;
}

// A real checkbox input is looked for first, anywhere in the item. Only then are elements tried
// that draw one by class; they need "checkbox" together with "checkbox-on" or "checkbox-off".
HtmlNode *findItemCheckbox(HtmlNode &item)
{
    for (HtmlNode *input : findAll(item, {u"input"})) {
        const QString *type = input->attribute(u"type");
        if (type && type->toLower() == u"checkbox" && !isInsideNestedList(*input, item))
            return input;
    }
    HtmlNode *found = nullptr;
    const std::function<void(HtmlNode &)> walk = [&](HtmlNode &node) {
        for (const auto &child : node.children) {
            if (found)
                return;
            if (child->isElement()) {
                const QStringList classes = child->classes();
                if (classes.contains(u"checkbox") && (classes.contains(u"checkbox-on") || classes.contains(u"checkbox-off"))
                    && !isInsideNestedList(*child, item)) {
                    found = child.get();
                    return;
                }
            }
            walk(*child);
        }
    };
    walk(item);
    return found;
}

// Empties the item into a new element and leaves the item childless. The children are moved, not
// copied, so a nested list found earlier stays part of the page and can still be converted on its
// own turn.
std::unique_ptr<HtmlNode> listItemToTodoOrBullet(HtmlNode &item, std::vector<std::unique_ptr<HtmlNode>> &removed)
{
    HtmlNode *checkbox = findItemCheckbox(item);
    std::unique_ptr<HtmlNode> out;
    if (!checkbox) {
        out = HtmlNode::element(u"varnoset-bullet"_qs);
    } else {
        // The presence of the attribute is enough: in HTML "checked" counts whatever its value.
        const bool checked = checkbox->attribute(u"checked") || checkbox->classes().contains(u"checkbox-on");
        // Kept: a list met later may lie inside it (a checkbox left open holds what follows).
        removed.push_back(checkbox->detach());
        out = HtmlNode::element(u"varnoset-todo"_qs);
        out->setAttribute(u"checked"_qs, checked ? u"true"_qs : u"false"_qs);
    }
    for (auto &child : item.children) {
        child->parent = out.get();
        out->children.push_back(std::move(child));
    }
    // The moved pointers left nulls in the vector, which a later walk over the old item would
    // follow.
    item.children.clear();
    return out;
}

// One checkbox among its items turns the whole list. Items without one become bullets, even in a
// numbered list.
void convertTodoLists(const Reshaped &found, std::vector<std::unique_ptr<HtmlNode>> &removed)
{
    for (HtmlNode *list : found.lists) {
        if (!list->hasParentElement())
            continue;
        std::vector<HtmlNode *> items;
        for (const auto &child : list->children)
            if (child->is(u"li"))
                items.push_back(child.get());
        if (std::none_of(items.begin(), items.end(), [](HtmlNode *li) { return findItemCheckbox(*li) != nullptr; }))
            continue;
        auto todo = HtmlNode::element(u"varnoset-todo-list"_qs);
        for (HtmlNode *li : items)
            todo->append(listItemToTodoOrBullet(*li, removed));
        replaceBy(*list, std::move(todo), removed);
    }
}

// Makes each br a border between elements, from the innermost outwards. "<p>a<br>b</p>" becomes
// two paragraphs. In "<p><b>a<br>b</b></p>" the b first splits into two with a br between them,
// then p finds that br and splits in turn, so both lines stay bold.
void splitLinesAtBreaks(HtmlNode &element)
{
    static const int br = htmlTagNumber(u"br");
    const auto isBreak = [](const std::unique_ptr<HtmlNode> &c) { return c->isElement() && c->tag == br; };
    // A child split below replaces itself among these: walk the ones there were.
    QVarLengthArray<HtmlNode *, 16> before;
    for (const auto &child : element.children)
        if (child->isElement() && !child->children.empty())
            before.append(child.get());
    for (HtmlNode *child : before)
        splitLinesAtBreaks(*child);
    if (std::none_of(element.children.begin(), element.children.end(), isBreak))
        return;
    std::vector<std::vector<std::unique_ptr<HtmlNode>>> runs(1);
    for (auto &child : element.children) {
        if (isBreak(child))
            runs.emplace_back();
        else
            runs.back().push_back(std::move(child));
    }
    element.children.clear();
    // Empty runs make no line: "a<br><br>b" gives two runs, not three. An element that held only
    // breaks has no run left and is replaced by nothing.
    std::erase_if(runs, [](const auto &run) { return run.empty(); });
    // The body has a parent too, but must not be split into several bodies. It stays, and each of
    // its runs goes into a div below.
    if (element.hasParentElement() && element.name != u"body") {
        std::vector<std::unique_ptr<HtmlNode>> copies;
        const bool inlineElement = isInlineHtmlElement(element);
        for (auto &run : runs) {
            // The break is put back between inline copies so that the parent, handled after its
            // children, splits there as well.
            if (inlineElement && !copies.empty())
                copies.push_back(HtmlNode::element(u"br"_qs));
            auto copy = element.shallowCopy();
            for (auto &node : run)
                copy->append(std::move(node));
            copies.push_back(std::move(copy));
        }
        element.replaceWith(std::move(copies)); // the element itself goes with this
        return;
    }
    for (auto &run : runs) {
        auto div = HtmlNode::element(u"div"_qs);
        for (auto &node : run)
            div->append(std::move(node));
        element.append(std::move(div));
    }
}

NodeList todoOrBullet(const HtmlNode &element, const ContentReader &read, bool bullet)
{
    ElementContent content = read(element, std::nullopt);
    Json data;
    if (!bullet)
        data = Json{{"checked", element.attribute(u"checked") && *element.attribute(u"checked") == u"true"}};
    auto block = textBlock(bullet ? "bulleted_list" : "todo_list", std::move(content.text), std::move(data));
    block->children = std::move(content.blocks);
    NodeList out;
    out.push_back(std::move(block));
    return out;
}

} // namespace html_in_detail

using namespace html_in_detail;

bool isInlineHtmlTag(QStringView name)
{
    // Every name of either list is at most ten letters long: a cheap test first.
    return name.size() <= 6 && inlineTags().contains(name);
}

bool isBlockHtmlTag(QStringView name)
{
    return name.size() <= 10 && blockTags().contains(name);
}

namespace html_tags_detail {

// A table indexed by tag number, so that testing a node costs one lookup instead of a search
// through strings. A name whose number lies outside 0 to 511 is left out, and the element tests
// below answer false for such numbers; the size here and their bounds must change together.
std::vector<bool> tagSet(const QStringList &names)
{
    std::vector<bool> out(512, false);
    for (const QString &name : names)
        if (const int tag = htmlTagNumber(name); tag >= 0 && tag < 512)
            out[std::size_t(tag)] = true;
    return out;
}

} // namespace html_tags_detail

bool isInlineHtmlElement(const HtmlNode &element)
{
    static const std::vector<bool> tags = html_tags_detail::tagSet(inlineTags());
    return element.isElement() && element.tag >= 0 && element.tag < 512 && tags[std::size_t(element.tag)];
}

bool isBlockHtmlElement(const HtmlNode &element)
{
    static const std::vector<bool> tags = html_tags_detail::tagSet(blockTags());
    return element.isElement() && element.tag >= 0 && element.tag < 512 && tags[std::size_t(element.tag)];
}

// Reads "0x" with eight hex digits, "#" with six or eight, and rgb() or rgba() with plain numbers.
// Eight digits are taken as alpha, red, green, blue. Anything else, colour names and percentages
// included, gives nullopt, and the callers then set no colour.
std::optional<QRgb> readableColour(QString text)
{
    text = text.trimmed();
    bool ok = false;
    if (text.startsWith(u"0x", Qt::CaseInsensitive) && text.size() == 10) {
        const uint argb = text.mid(2).toUInt(&ok, 16);
        return ok ? std::optional<QRgb>(argb) : std::nullopt;
    }
    if (text.startsWith(u'#') && (text.size() == 7 || text.size() == 9)) {
        const uint value = text.mid(1).toUInt(&ok, 16);
        if (!ok)
            return std::nullopt;
        // Six digits carry no alpha and are made opaque: "#FF0000" becomes 0xFFFF0000.
        return text.size() == 7 ? QRgb(0xFF000000u | value) : QRgb(value);
    }
    static const QRegularExpression functional(
        u"^rgba?\\(\\s*(\\d{1,3})\\s*,\\s*(\\d{1,3})\\s*,\\s*(\\d{1,3})\\s*(?:,\\s*([0-9]*\\.?[0-9]+)\\s*)?\\)$"_qs,
        QRegularExpression::CaseInsensitiveOption);
    const auto m = functional.match(text);
    // rgba must have its fourth number and rgb must not.
    if (!m.hasMatch() || (text.startsWith(u"rgba", Qt::CaseInsensitive) != m.hasCaptured(4)))
        return std::nullopt;
    const int r = m.captured(1).toInt();
    const int g = m.captured(2).toInt();
    const int b = m.captured(3).toInt();
    const double a = m.hasCaptured(4) ? m.captured(4).toDouble() : 1.0;
    // The pattern lets three digits through, so 999 would get this far.
    if (r > 255 || g > 255 || b > 255 || a > 1.0)
        return std::nullopt;
    // An alpha of 0.5 gives 127.5, which lround takes to 128.
    return qRgba(r, g, b, int(std::lround(a * 255)));
}

// Padded to eight digits, so a colour with a low alpha keeps its length and readableColour can
// read it back: half-transparent red is "0x80ff0000".
QString colourText(QRgb argb)
{
    return QStringLiteral("0x") + QStringLiteral("%1").arg(argb, 8, 16, QLatin1Char('0'));
}

// Returns null, not an empty object, when the style holds nothing known; appendText relies on that
// for plain text. Property names are compared as written, in lower case.
Json htmlSpanStyleToAttributes(const QString &style)
{
    Json out;
    std::optional<QRgb> background;
    std::optional<QRgb> backgroundShort;
    // Read in place: a pasted page has a style on most of its spans.
    for (const QStringView part : QStringView(style).tokenize(u';')) {
        const qsizetype colon = part.indexOf(u':');
        if (colon < 0)
            continue;
        const QStringView property = part.left(colon).trimmed();
        const QStringView rest = part.mid(colon + 1);
        // A value ends at a second colon: "background:url(data:...)" leaves "url(data", which
        // readableColour refuses.
        const qsizetype next = rest.indexOf(u':');
        const QStringView value = (next < 0 ? rest : rest.left(next)).trimmed();
        if (property == u"font-weight") {
            bool number = false;
            // 500 and up is bold, so 400 and "normal" add nothing.
            const int weight = value.toInt(&number);
            if (value == u"bold" || (number && weight >= 500))
                out["bold"] = true;
        } else if (property == u"text-decoration") {
            // One declaration may name several lines: "underline line-through" sets both marks.
            for (const QStringView word : value.tokenize(u' ', Qt::SkipEmptyParts)) {
                if (word == u"underline")
                    out["underline"] = true;
                else if (word == u"line-through")
                    out["strikethrough"] = true;
            }
        } else if (property == u"background-color") {
            background = readableColour(value.toString());
        } else if (property == u"background") {
            backgroundShort = readableColour(value.toString());
        } else if (property == u"color") {
            if (const auto c = readableColour(value.toString()))
                out["font_color"] = colourText(*c).toStdString();
        } else if (property == u"font-style" && value == u"italic") {
            out["italic"] = true;
        }
    }
    // background-color wins wherever it stands; the short form counts only when the other is
    // absent or unreadable. "background-color:#ffff00;background:#ffffff" gives "0xffffff00".
    if (const auto c = background ? background : backgroundShort)
        out["bg_color"] = colourText(*c).toStdString();
    return out;
}

// Joins the marks of the element and of all elements inside it, to go with its text as one run.
// "<b>a<i>b</i></b>" gives bold and italic for the whole of "ab". Where both set the same key, the
// inner element wins.
Json htmlInlineMarks(const HtmlNode &element)
{
    Json marks;
    const QString &tag = element.name;
    if (tag == u"b" || tag == u"strong")
        marks["bold"] = true;
    else if (tag == u"i" || tag == u"em")
        marks["italic"] = true;
    else if (tag == u"u")
        marks["underline"] = true;
    else if (tag == u"del" || tag == u"s")
        marks["strikethrough"] = true;
    else if (tag == u"code")
        marks["code"] = true;
    else if (tag == u"span" || tag == u"mark") {
        if (const QString *style = element.attribute(u"style"))
            marks = htmlSpanStyleToAttributes(*style);
    } else if (tag == u"a") {
        if (const QString *href = element.attribute(u"href"))
            marks["href"] = href->toStdString();
    }
    for (const auto &child : element.children) {
        if (!child->isElement())
            continue;
        // Held in a variable because items() refers to the object; on a temporary it would dangle
        // during the loop.
        const Json inner = htmlInlineMarks(*child);
        for (auto &[key, value] : inner.items())
            marks[key] = value;
    }
    return marks;
}

NodeList htmlToBlockDocument(const HtmlNode &document, const ElementParsers &parsers)
{
    // findFirst takes a non-const node; nothing is changed through this reference.
    auto &root = const_cast<HtmlNode &>(document);
    HtmlNode *html = findFirst(root, u"html");
    HtmlNode *body = html ? findFirst(*html, u"body") : nullptr;
    if (!body)
        return {};
    const Nodes *nodes = &body->children;
    const auto elements = std::count_if(nodes->begin(), nodes->end(), [](const auto &n) { return n->isElement(); });
    // A lone inline wrapper at the start is opened, since walk would otherwise flatten everything
    // in it, paragraphs included, into one run.
    if (elements == 1 && !nodes->empty() && nodes->front()->isElement() && isInlineHtmlElement(*nodes->front()))
        nodes = &nodes->front()->children; // its text as well as its elements
    return Decoder(parsers).readNodes(*nodes, std::nullopt);
}

// Reads the page as it stands, with neither the reshaping nor the colour stripping that
// htmlToBlocks adds.
NodeList htmlToBlockDocument(const QString &html, const ElementParsers &parsers)
{
    return htmlToBlockDocument(*parseHtml(html), parsers);
}

// Tries three things in turn: the text between the fragment markers, the text after the leading
// header lines, and the whole text. Nothing left at any of them gives nullopt.
std::optional<QString> extractClipboardHtmlFragment(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    QString cleaned = *text;
    // Null characters go before trimming: they are not white space, so one at the end would shield
    // the spaces before it.
    cleaned.remove(QChar(0));
    cleaned = cleaned.trimmed();
    if (cleaned.isEmpty())
        return std::nullopt;
    static const QRegularExpression start(u"<!--\\s*StartFragment\\s*-->"_qs, QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression end(u"<!--\\s*EndFragment\\s*-->"_qs, QRegularExpression::CaseInsensitiveOption);
    // Each pattern is tried on one comment at a time: matching checks the whole text it is given.
    struct Marker {
        qsizetype start = -1;
        qsizetype end = -1;
    };
    // Gives the marker's start and the position just past it, or -1 for both. A
    // "<!--StartFragment-->" at 10 is 20 characters long and gives 10 and 30. A comment that is
    // never closed ends the search.
    const auto marker = [&cleaned](const QRegularExpression &pattern) {
        static const QStringMatcher opening(u"<!--");
        for (qsizetype at = opening.indexIn(cleaned); at >= 0; at = opening.indexIn(cleaned, at + 4)) {
            const qsizetype close = cleaned.indexOf(u"-->", at + 4);
            if (close < 0)
                break;
            const QStringView comment = QStringView(cleaned).mid(at, close + 3 - at);
            if (const auto m = pattern.match(comment); m.hasMatch() && m.capturedStart() == 0)
                return Marker{at, at + m.capturedEnd()};
        }
        return Marker{};
    };
    const Marker s = marker(start);
    const Marker e = s.start < 0 ? Marker{} : marker(end);
    const auto orNone = [](QString t) { return t.isEmpty() ? std::nullopt : std::optional<QString>(std::move(t)); };
    // Fails also when the end marker is absent (-1) or stands before the start one. An empty
    // fragment returns nullopt here and does not fall back to the whole text.
    if (s.start >= 0 && e.start >= s.end)
        return orNone(cleaned.mid(s.end, e.start - s.end).trimmed());
    if (headerLine().match(cleaned).hasMatch()) {
        QStringList lines = cleaned.split(QLatin1Char('\n'));
        qsizetype skip = 0;
        while (skip < lines.size()) {
            // Spaces before the header name are skipped, as the pattern matches only at the start.
            // The first line that is no header stops the loop, so a similar line further down
            // stays in the content.
            QString line = lines[skip];
            const auto first = std::find_if(line.begin(), line.end(), [](QChar c) { return !c.isSpace(); });
            if (!headerLine().match(line.mid(first - line.begin())).hasMatch())
                break;
            ++skip;
        }
        return orNone(lines.mid(skip).join(QLatin1Char('\n')).trimmed());
    }
    return cleaned;
}

// Classes of the pre come before those of the code elements inside it, and the first match wins:
// "language-cpp" gives "cpp", "lang-js" gives "js".
std::optional<QString> codeLanguageOf(const HtmlNode &pre)
{
    QStringList names = pre.classes();
    for (const HtmlNode *code : findAll(const_cast<HtmlNode &>(pre), {u"code"}))
        for (const QString &name : code->classes())
            if (!names.contains(name))
                names << name;
    static const QRegularExpression language(u"^(?:language|lang)-(.+)$"_qs);
    for (const QString &name : names)
        if (name.startsWith(u"lang"))
            if (const auto m = language.match(name); m.hasMatch())
                return m.captured(1);
    return std::nullopt;
}

// Rebuilds the lines of code from elements. lineStart keeps a border between two line elements
// from counting twice: "<div>a</div><div>b</div>" gives "a", one break and "b". A br adds its
// break regardless, so "<div><br></div>" gives an empty line.
QString codeElementText(const HtmlNode &element)
{
    QString buffer;
    bool lineStart = true;
    const auto breakLine = [&] {
        if (!lineStart)
            buffer += QLatin1Char('\n');
        lineStart = true;
    };
    const std::function<void(const HtmlNode &)> walk = [&](const HtmlNode &node) {
        for (const auto &child : node.children) {
            if (child->kind == HtmlNode::Kind::text) {
                if (!child->text.isEmpty()) {
                    buffer += child->text;
                    lineStart = child->text.endsWith(QLatin1Char('\n'));
                }
            } else if (child->is(u"br")) {
                buffer += QLatin1Char('\n');
                lineStart = true;
            } else if (isCodeLineElement(*child)) {
                breakLine();
                walk(*child);
                breakLine();
            } else if (child->isElement()) {
                walk(*child);
            }
        }
    };
    walk(element);
    buffer.replace(u"\r\n"_qs, u"\n"_qs);
    while (!buffer.isEmpty() && buffer.back().isSpace())
        buffer.chop(1);
    // At the front only whole blank lines are dropped, so the indentation of the first line of
    // code survives.
    QStringList lines = buffer.split(QLatin1Char('\n'));
    while (!lines.isEmpty() && lines.front().trimmed().isEmpty())
        lines.removeFirst();
    return lines.join(QLatin1Char('\n'));
}

// The order is binding. Code is read first, while its br elements still mark its lines. Breaks are
// split last, because that step destroys the elements it splits, and the pointers in found would
// dangle. removed must live until the steps that use found are done.
void prepareClipboardHtml(HtmlNode &document)
{
    HtmlNode *html = findFirst(document, u"html");
    HtmlNode *body = html ? findFirst(*html, u"body") : nullptr;
    if (!body)
        return;
    std::vector<std::unique_ptr<HtmlNode>> removed; // replaced nodes, kept while pointers into them live
    const Reshaped found = reshapedElements(*body);
    convertCodeElements(found, removed);
    convertTodoLists(found, removed);
    splitLinesAtBreaks(*body);
}

// Returns the body's content alone; text in which no body is found comes back unchanged.
QString prepareClipboardHtml(const QString &html)
{
    auto document = parseHtml(html);
    HtmlNode *root = findFirst(*document, u"html");
    HtmlNode *body = root ? findFirst(*root, u"body") : nullptr;
    if (!body)
        return html;
    // The body pointer taken above stays valid, as no step replaces the body itself.
    prepareClipboardHtml(*document);
    return innerHtml(*body);
}

// The map is static, which gives a Decoder's reference to it a safe lifetime. "hr" is here because
// it is in neither tag list and would otherwise be read through as an empty element.
const ElementParsers &clipboardHtmlElementParsers()
{
    static const ElementParsers parsers{
        {u"hr"_qs, [](const HtmlNode &, const ContentReader &) {
             NodeList out;
             out.push_back(document::dividerNode());
             return out;
         }},
        {u"varnoset-code"_qs, [](const HtmlNode &element, const ContentReader &) {
             NodeList out;
             const QString *language = element.attribute(u"language");
             out.push_back(document::codeBlockNode(Delta(element.textContent()),
                                                   language ? std::optional<QString>(*language) : std::nullopt));
             return out;
         }},
        {u"varnoset-todo"_qs,
         [](const HtmlNode &element, const ContentReader &read) { return todoOrBullet(element, read, false); }},
        {u"varnoset-bullet"_qs,
         [](const HtmlNode &element, const ContentReader &read) { return todoOrBullet(element, read, true); }},
        {u"varnoset-todo-list"_qs, [](const HtmlNode &element, const ContentReader &read) {
             NodeList out;
             for (const auto &child : element.children)
                 if (child->isElement())
                     appendAll(out, todoOrBullet(*child, read, child->is(u"varnoset-bullet")));
             return out;
         }},
    };
    return parsers;
}

NodeList htmlToBlocks(const QString &html)
{
    auto document = parseHtml(html);
    prepareClipboardHtml(*document);
    NodeList blocks = htmlToBlockDocument(*document, clipboardHtmlElementParsers());
    for (auto &block : blocks)
        stripPastedColours(*block);
    return blocks;
}

// Takes font_color and bg_color off each run and leaves its other marks. It recurses through the
// children, so text in list items and table cells is reached at any depth.
void stripPastedColours(Node &block)
{
    const auto coloured = [](const document::TextRun &run) {
        return run.attributes && (run.attributes->contains("font_color") || run.attributes->contains("bg_color"));
    };
    // Looks first, so that a delta without colours is left as it is and not rebuilt.
    if (block.delta && std::any_of(block.delta->runs().begin(), block.delta->runs().end(), coloured)) {
        bool lost = false;
        Delta rebuilt;
        for (const auto &run : block.delta->runs()) {
            if (run.attributes && (run.attributes->contains("font_color") || run.attributes->contains("bg_color"))) {
                Json kept = *run.attributes;
                kept.erase("font_color");
                kept.erase("bg_color");
                rebuilt.append({run.text, document::makeAttributes(std::move(kept))});
                lost = true;
            } else {
                rebuilt.append(run);
            }
        }
        if (lost)
            block.delta = std::move(rebuilt);
    }
    for (auto &child : block.children)
        stripPastedColours(*child);
}

} // namespace editor::clipboard
