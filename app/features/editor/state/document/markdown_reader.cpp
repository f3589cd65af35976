#include "app/features/editor/state/document/markdown_reader.h"

#include "app/features/editor/state/document/document.h"
#include "toolkit/log/log.h"

#include <md4c.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace editor::document {

namespace {

// One element of the parsed tree: a tag with its attributes and children, or a text (no tag).
struct MdElement {
    std::string tag;
    std::string text;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::vector<MdElement> children;
    bool rawUnderline = false; // opened by "<u>" and not closed yet

    [[nodiscard]] bool isText() const { return tag.empty(); }
    [[nodiscard]] const std::string *attribute(std::string_view name) const
    {
        for (const auto &[key, value] : attributes)
            if (key == name)
                return &value;
        return nullptr;
    }
};

void appendUtf8(std::string &out, unsigned code)
{
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        code = 0xFFFD;
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xF0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3F));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

// The character of an entity ("&amp;", "&#123;", "&#x1F600;"); an unknown name stays as written.
void appendEntity(std::string &out, std::string_view entity)
{
    if (entity.size() > 3 && entity[1] == '#') {
        const bool hex = entity[2] == 'x' || entity[2] == 'X';
        const std::string digits(entity.substr(hex ? 3 : 2, entity.size() - (hex ? 4 : 3)));
        appendUtf8(out, unsigned(std::strtoul(digits.c_str(), nullptr, hex ? 16 : 10)));
        return;
    }
    static constexpr std::pair<std::string_view, unsigned> kNamed[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''},
        {"&nbsp;", 0xA0}, {"&copy;", 0xA9}, {"&reg;", 0xAE}, {"&hellip;", 0x2026}, {"&mdash;", 0x2014},
        {"&ndash;", 0x2013}, {"&euro;", 0x20AC}};
    for (const auto &[name, code] : kNamed)
        if (entity == name) {
            appendUtf8(out, code);
            return;
        }
    out += entity;
}

std::string attributeText(const MD_ATTRIBUTE &attribute)
{
    std::string out;
    if (!attribute.text || !attribute.substr_offsets)
        return out;
    for (int i = 0; attribute.substr_offsets[i] < attribute.size; ++i) {
        const MD_OFFSET from = attribute.substr_offsets[i];
        const MD_OFFSET to = attribute.substr_offsets[i + 1];
        const std::string_view piece(attribute.text + from, to - from);
        switch (attribute.substr_types[i]) {
        case MD_TEXT_ENTITY: appendEntity(out, piece); break;
        case MD_TEXT_NULLCHAR: appendUtf8(out, 0xFFFD); break;
        default: out += piece; break;
        }
    }
    return out;
}

// Only web addresses and relative ones make an image; anything with another scheme stays text.
bool isSafeImageAddress(std::string_view address)
{
    std::size_t i = 0;
    while (i < address.size() && (std::isalnum(static_cast<unsigned char>(address[i])) || address[i] == '+'
                                  || address[i] == '-' || address[i] == '.'))
        ++i;
    if (i == 0 || i >= address.size() || address[i] != ':' || !std::isalpha(static_cast<unsigned char>(address[0])))
        return true; // no scheme: relative
    std::string scheme(address.substr(0, i));
    for (char &c : scheme)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return scheme == "http" || scheme == "https";
}

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

class TreeBuilder final {
public:
    explicit TreeBuilder(const QByteArray &source) : m_source(source) { m_stack.push_back(&m_root); }

    MdElement parse()
    {
        MD_PARSER parser{};
        parser.flags = MD_DIALECT_GITHUB | MD_FLAG_LATEXMATHSPANS;
        parser.enter_block = [](MD_BLOCKTYPE type, void *detail, void *self) {
            return static_cast<TreeBuilder *>(self)->enterBlock(type, detail);
        };
        parser.leave_block = [](MD_BLOCKTYPE type, void *, void *self) {
            return static_cast<TreeBuilder *>(self)->leave(type == MD_BLOCK_DOC);
        };
        parser.enter_span = [](MD_SPANTYPE type, void *detail, void *self) {
            return static_cast<TreeBuilder *>(self)->enterSpan(type, detail);
        };
        parser.leave_span = [](MD_SPANTYPE type, void *, void *self) {
            return static_cast<TreeBuilder *>(self)->leaveSpan(type);
        };
        parser.text = [](MD_TEXTTYPE type, const MD_CHAR *text, MD_SIZE size, void *self) {
            return static_cast<TreeBuilder *>(self)->onText(type, text, size);
        };
        if (md_parse(m_source.constData(), MD_SIZE(m_source.size()), &parser, this) != 0)
            throw std::runtime_error("the markdown parser stopped");
        return std::move(m_root);
    }

private:
    MdElement &top() { return *m_stack.back(); }

    MdElement &open(std::string tag)
    {
        MdElement &parent = top();
        parent.children.emplace_back();
        MdElement &element = parent.children.back();
        element.tag = std::move(tag);
        m_stack.push_back(&element);
        return element;
    }

    void addText(std::string_view text)
    {
        if (text.empty())
            return;
        MdElement &parent = top();
        if (!parent.children.empty() && parent.children.back().isText()) {
            parent.children.back().text += text;
            return;
        }
        parent.children.emplace_back();
        parent.children.back().text = std::string(text);
    }

    // An underline opened by "<u>" and not closed on its line goes back to text.
    void settleUnderline()
    {
        while (m_stack.size() > 1 && top().rawUnderline) {
            m_stack.pop_back();
            MdElement &parent = top();
            MdElement open = std::move(parent.children.back());
            parent.children.pop_back();
            addText("<u>");
            for (MdElement &child : open.children) {
                if (child.isText())
                    addText(child.text);
                else
                    parent.children.push_back(std::move(child));
            }
        }
    }

    int enterBlock(MD_BLOCKTYPE type, void *detail)
    {
        settleUnderline();
        switch (type) {
        case MD_BLOCK_DOC: break;
        case MD_BLOCK_QUOTE: open("blockquote"); break;
        case MD_BLOCK_UL: open("ul"); break;
        case MD_BLOCK_OL: {
            MdElement &list = open("ol");
            const unsigned start = static_cast<MD_BLOCK_OL_DETAIL *>(detail)->start;
            if (start != 1)
                list.attributes.emplace_back("start", std::to_string(start));
            break;
        }
        case MD_BLOCK_LI: {
            MdElement &item = open("li");
            const auto *li = static_cast<MD_BLOCK_LI_DETAIL *>(detail);
            if (li->is_task) {
                item.attributes.emplace_back("class", "task-list-item");
                item.children.emplace_back();
                item.children.back().tag = "input";
                item.children.back().attributes.emplace_back(
                    "checked", li->task_mark == 'x' || li->task_mark == 'X' ? "true" : "false");
            }
            break;
        }
        case MD_BLOCK_HR: open("hr"); break;
        case MD_BLOCK_H: open("h" + std::to_string(static_cast<MD_BLOCK_H_DETAIL *>(detail)->level)); break;
        case MD_BLOCK_CODE: {
            MdElement &pre = open("pre");
            pre.attributes.emplace_back("language", attributeText(static_cast<MD_BLOCK_CODE_DETAIL *>(detail)->lang));
            break;
        }
        case MD_BLOCK_HTML: open("html"); break;
        case MD_BLOCK_P: open("p"); break;
        case MD_BLOCK_TABLE: open("table"); break;
        case MD_BLOCK_THEAD: open("thead"); break;
        case MD_BLOCK_TBODY: open("tbody"); break;
        case MD_BLOCK_TR: open("tr"); break;
        case MD_BLOCK_TH: open("th"); break;
        case MD_BLOCK_TD: open("td"); break;
        }
        return 0;
    }

    int leave(bool document)
    {
        settleUnderline();
        if (!document && m_stack.size() > 1)
            m_stack.pop_back();
        return 0;
    }

    int enterSpan(MD_SPANTYPE type, void *detail)
    {
        switch (type) {
        case MD_SPAN_EM: open("em"); break;
        case MD_SPAN_STRONG: open("strong"); break;
        case MD_SPAN_A: open("a").attributes.emplace_back("href", attributeText(static_cast<MD_SPAN_A_DETAIL *>(detail)->href)); break;
        case MD_SPAN_IMG: open("img").attributes.emplace_back("src", attributeText(static_cast<MD_SPAN_IMG_DETAIL *>(detail)->src)); break;
        case MD_SPAN_CODE: open("code"); break;
        case MD_SPAN_DEL: open("del"); break;
        case MD_SPAN_LATEXMATH: open("formula"); break;
        case MD_SPAN_LATEXMATH_DISPLAY: open("$$"); break;
        default: open("span"); break;
        }
        m_formulaEnd = nullptr;
        return 0;
    }

    int leaveSpan(MD_SPANTYPE type)
    {
        settleUnderline();
        if (m_stack.size() <= 1)
            return 0;
        m_stack.pop_back();
        MdElement &parent = top();
        MdElement &element = parent.children.back();
        if (type == MD_SPAN_IMG) {
            const std::string *src = element.attribute("src");
            if (!src || !isSafeImageAddress(*src)) {
                MdElement image = std::move(element);
                parent.children.pop_back();
                std::string text = "![";
                appendPlain(text, image);
                addText(text + "](" + (src ? *src : std::string()) + ")");
            }
        } else if (type == MD_SPAN_LATEXMATH || type == MD_SPAN_LATEXMATH_DISPLAY) {
            std::string content;
            appendPlain(content, element);
            // Only "$x$" with no space inside either dollar, and no digit after the closing one, is
            // a formula ("costs $5 or $10" stays text); "$$" is kept as text.
            const char *after = m_formulaEnd ? m_formulaEnd + 1 : nullptr;
            const bool digitAfter = after && after >= m_source.constData()
                                    && after < m_source.constData() + m_source.size() && std::isdigit(static_cast<unsigned char>(*after));
            const bool formula = type == MD_SPAN_LATEXMATH && !content.empty() && !isSpace(content.front())
                                 && !isSpace(content.back()) && !digitAfter;
            if (formula) {
                element.attributes.emplace_back("formula", content);
                element.children.clear();
                element.children.emplace_back();
                element.children.back().text = "$";
            } else {
                const std::string fence = type == MD_SPAN_LATEXMATH ? "$" : "$$";
                parent.children.pop_back();
                addText(fence + content + fence);
            }
        }
        return 0;
    }

    static void appendPlain(std::string &out, const MdElement &element)
    {
        for (const MdElement &child : element.children) {
            if (child.isText())
                out += child.text;
            else
                appendPlain(out, child);
        }
    }

    int onText(MD_TEXTTYPE type, const MD_CHAR *text, MD_SIZE size)
    {
        const std::string_view piece(text, size);
        switch (type) {
        case MD_TEXT_NULLCHAR: {
            std::string replacement;
            appendUtf8(replacement, 0xFFFD);
            addText(replacement);
            break;
        }
        case MD_TEXT_BR:
            settleUnderline();
            open("br");
            m_stack.pop_back();
            break;
        case MD_TEXT_SOFTBR:
            settleUnderline();
            addText("\n");
            break;
        case MD_TEXT_ENTITY: {
            std::string decoded;
            appendEntity(decoded, piece);
            addText(decoded);
            break;
        }
        case MD_TEXT_HTML:
            if (piece == "<u>") {
                open("u").rawUnderline = true;
            } else if (piece == "</u>" && top().rawUnderline) {
                top().rawUnderline = false;
                m_stack.pop_back();
            } else {
                // Raw markup is kept as the text it is; it never sets attributes.
                addText(piece);
            }
            break;
        case MD_TEXT_LATEXMATH:
            m_formulaEnd = text + size;
            addText(piece);
            break;
        default: addText(piece); break;
        }
        return 0;
    }

    const QByteArray &m_source;
    MdElement m_root;
    std::vector<MdElement *> m_stack;
    const char *m_formulaEnd = nullptr;
};

struct MarkedSet {
    Attributes base;
    const char *key;
    Attributes result;
};
thread_local std::vector<MarkedSet> tMarkedSets;

// Inline text of elements as runs: the attribute set in force changes only where an element
// opens or closes, and every text inside shares it.
class InlineWriter final {
public:
    Delta take() { return std::move(m_delta); }

    void write(const std::vector<MdElement> &elements, std::size_t from = 0, std::size_t to = std::string::npos)
    {
        to = std::min(to, elements.size());
        for (std::size_t i = from; i < to; ++i)
            write(elements[i]);
    }

    void write(const MdElement &element)
    {
        if (element.isText()) {
            if (!element.text.empty())
                m_delta.append(TextRun{QString::fromUtf8(element.text.data(), qsizetype(element.text.size())), m_current});
            return;
        }
        const char *key = nullptr;
        Json value = true;
        if (element.tag == "strong")
            key = "bold";
        else if (element.tag == "em")
            key = "italic";
        else if (element.tag == "code")
            key = "code";
        else if (element.tag == "del")
            key = "strikethrough";
        else if (element.tag == "u")
            key = "underline";
        else if (element.tag == "a") {
            key = "href";
            const std::string *href = element.attribute("href");
            value = href ? *href : std::string();
        } else if (element.tag == "formula") {
            key = "formula";
            const std::string *source = element.attribute("formula");
            value = source ? *source : std::string();
        }
        if (!key) {
            write(element.children);
            return;
        }
        const Attributes saved = m_current;
        m_current = withAttribute(m_current, key, std::move(value));
        write(element.children);
        m_current = saved;
    }

private:
    // The marks (bold, italic...) over one set are made once per reading and shared.
    static Attributes withAttribute(const Attributes &base, const char *key, Json value)
    {
        const bool mark = value.is_boolean();
        if (mark)
            for (const MarkedSet &known : tMarkedSets)
                if (known.base == base && known.key == key)
                    return known.result;
        Json next = base ? *base : Json::object();
        next[key] = std::move(value);
        Attributes made = makeAttributes(std::move(next));
        if (mark)
            tMarkedSets.push_back(MarkedSet{base, key, made});
        return made;
    }

    Delta m_delta;
    Attributes m_current;
};

Delta inlineText(const std::vector<MdElement> &elements, std::size_t from = 0, std::size_t to = std::string::npos)
{
    InlineWriter writer;
    writer.write(elements, from, to);
    return writer.take();
}

// A block with text; the data keys given come before "delta", as the stored form has them.
std::unique_ptr<Node> textBlock(const char *type, Delta delta, Json data = Json())
{
    auto node = std::make_unique<Node>(type);
    node->deltaIndex = data.size();
    node->data = std::move(data);
    node->delta = std::move(delta);
    return node;
}

NodeList single(std::unique_ptr<Node> node)
{
    NodeList list;
    list.push_back(std::move(node));
    return list;
}

enum class ListKind { none, bulleted, numbered };

struct ListContext {
    ListKind kind = ListKind::none;
    std::optional<long long> start;
};

bool isList(const MdElement &element)
{
    return element.tag == "ul" || element.tag == "ol";
}

NodeList convert(const MdElement &element, const ListContext &list);

void appendAll(NodeList &to, NodeList from)
{
    for (auto &node : from)
        to.push_back(std::move(node));
}

NodeList listItems(const MdElement &list, ListContext context)
{
    NodeList blocks;
    for (const MdElement &child : list.children)
        appendAll(blocks, convert(child, context));
    return blocks;
}

NodeList nestedOf(const std::vector<MdElement> &children, std::size_t from)
{
    NodeList blocks;
    for (std::size_t i = from; i < children.size(); ++i)
        appendAll(blocks, convert(children[i], ListContext{}));
    return blocks;
}

NodeList paragraphRule(const MdElement &p)
{
    if (p.tag != "p")
        return {};
    if (p.children.size() == 1 && p.children.front().tag == "img")
        return {};
    if (p.children.empty())
        return single(textBlock("paragraph", Delta()));
    NodeList blocks;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= p.children.size(); ++i) {
        if (i < p.children.size() && p.children[i].tag != "br")
            continue;
        if (i > start)
            blocks.push_back(textBlock("paragraph", inlineText(p.children, start, i)));
        start = i + 1;
    }
    return blocks;
}

NodeList headingRule(const MdElement &h)
{
    if (h.tag.size() != 2 || h.tag[0] != 'h' || h.tag[1] < '1' || h.tag[1] > '6')
        return {};
    return single(textBlock("heading", inlineText(h.children), Json{{"level", h.tag[1] - '0'}}));
}

NodeList taskItemRule(const MdElement &li)
{
    const std::string *cls = li.attribute("class");
    if (li.tag != "li" || !cls || *cls != "task-list-item" || li.children.empty())
        return {};
    const std::string *checked = li.children.front().attribute("checked");
    std::size_t end = li.children.size();
    const bool nested = end > 1 && isList(li.children.back());
    if (nested)
        --end;
    auto block = textBlock("todo_list", inlineText(li.children, 1, end), Json{{"checked", checked && *checked == "true"}});
    if (nested)
        block->children = convert(li.children.back(), ListContext{});
    return single(std::move(block));
}

NodeList itemRule(const MdElement &li, const ListContext &list, ListKind kind)
{
    if (li.tag != "li" || !li.attributes.empty() || list.kind != kind)
        return {};
    std::size_t end = li.children.size();
    while (end > 0 && isList(li.children[end - 1]))
        --end;
    Json data;
    if (kind == ListKind::numbered && list.start)
        data["number"] = *list.start;
    auto block = textBlock(kind == ListKind::bulleted ? "bulleted_list" : "numbered_list", inlineText(li.children, 0, end),
                           std::move(data));
    block->children = nestedOf(li.children, end);
    return single(std::move(block));
}

NodeList tableRule(const MdElement &table)
{
    if (table.tag != "table")
        return {};
    const MdElement *head = nullptr;
    const MdElement *body = nullptr;
    for (const MdElement &child : table.children) {
        if (child.tag == "thead")
            head = &child;
        else if (child.tag == "tbody")
            body = &child;
    }
    if (!head || !body)
        return {};
    auto cellsOf = [](const MdElement &part, const char *tag) {
        std::vector<const MdElement *> cells;
        for (const MdElement &row : part.children)
            if (row.tag == "tr")
                for (const MdElement &cell : row.children)
                    if (cell.tag == tag)
                        cells.push_back(&cell);
        return cells;
    };
    const std::vector<const MdElement *> headers = cellsOf(*head, "th");
    const std::vector<const MdElement *> cells = cellsOf(*body, "td");
    if (headers.empty() || cells.empty())
        return {};
    const std::size_t columns = headers.size();
    if (cells.size() % columns != 0)
        throw std::invalid_argument("a table's columns differ in length");
    const std::size_t rows = 1 + cells.size() / columns;
    auto block = std::make_unique<Node>("table");
    block->data = Json{{"rowsLen", rows}, {"colsLen", columns}, {"colDefaultWidth", 160}, {"rowDefaultHeight", 40},
                       {"colMinimumWidth", 40}};
    block->children.reserve(rows * columns);
    for (std::size_t column = 0; column < columns; ++column)
        for (std::size_t row = 0; row < rows; ++row) {
            const MdElement &cell = row == 0 ? *headers[column] : *cells[(row - 1) * columns + column];
            auto node = std::make_unique<Node>("table/cell");
            node->data = Json{{"colPosition", column}, {"rowPosition", row}};
            node->children.push_back(textBlock("paragraph", inlineText(cell.children)));
            block->children.push_back(std::move(node));
        }
    return single(std::move(block));
}

NodeList imageRule(const MdElement &element)
{
    const MdElement *image = &element;
    if (element.tag == "p" && element.children.size() == 1)
        image = &element.children.front();
    const std::string *src = image->attribute("src");
    if (image->tag != "img" || !src)
        return {};
    auto block = std::make_unique<Node>("image");
    block->data = Json{{"url", *src}, {"align", "center"}, {"width", nullptr}, {"height", nullptr}};
    return single(std::move(block));
}

// Fenced and indented code become code blocks, so that written fences read back.
NodeList codeRule(const MdElement &pre)
{
    if (pre.tag != "pre")
        return {};
    std::string code;
    for (const MdElement &child : pre.children)
        if (child.isText())
            code += child.text;
    if (!code.empty() && code.back() == '\n')
        code.pop_back();
    auto block = textBlock("code", Delta(QString::fromStdString(code)));
    block->deltaIndex = 0;
    if (const std::string *language = pre.attribute("language"); language && !language->empty())
        block->data["language"] = *language;
    return single(std::move(block));
}

NodeList convert(const MdElement &element, const ListContext &list)
{
    if (element.isText())
        return {};
    NodeList blocks;
    if (!(blocks = paragraphRule(element)).empty() || !(blocks = headingRule(element)).empty()
        || !(blocks = taskItemRule(element)).empty())
        return blocks;
    if (element.tag == "ul")
        return listItems(element, ListContext{ListKind::bulleted, std::nullopt});
    if (element.tag == "ol") {
        ListContext numbered{ListKind::numbered, std::nullopt};
        if (const std::string *start = element.attribute("start"))
            numbered.start = std::stoll(*start);
        return listItems(element, numbered);
    }
    if (!(blocks = itemRule(element, list, ListKind::bulleted)).empty()
        || !(blocks = itemRule(element, list, ListKind::numbered)).empty())
        return blocks;
    if (element.tag == "blockquote")
        return single(textBlock("quote", inlineText(element.children)));
    if (!(blocks = tableRule(element)).empty())
        return blocks;
    if (element.tag == "hr")
        return single(std::make_unique<Node>("divider"));
    if (!(blocks = imageRule(element)).empty() || !(blocks = codeRule(element)).empty())
        return blocks;
    return {};
}

} // namespace

QByteArray splitImagesOntoParagraphs(const QByteArray &utf8)
{
    // The index of the ")" ending an image that starts at `at` ("![", alt without "]", "](", an
    // address of at least one character without ")", ")"), or -1.
    auto imageEnd = [&](qsizetype at) -> qsizetype {
        qsizetype i = at + 2;
        while (i < utf8.size() && utf8[i] != ']')
            ++i;
        if (i + 1 >= utf8.size() || utf8[i + 1] != '(')
            return -1;
        qsizetype j = i + 2;
        while (j < utf8.size() && utf8[j] != ')')
            ++j;
        return j < utf8.size() && j > i + 2 ? j : -1;
    };
    qsizetype at = utf8.indexOf("![");
    if (at < 0)
        return utf8;
    QByteArray out;
    out.reserve(utf8.size() + 64);
    qsizetype copied = 0;
    for (; at >= 0; at = utf8.indexOf("![", at + 2)) {
        const qsizetype end = imageEnd(at);
        if (end < 0)
            continue;
        out.append(utf8.constData() + copied, at - copied);
        if (at > 0 && utf8[at - 1] != '\n')
            out.append("\n\n");
        else if (at >= 2 && utf8[at - 1] == '\n' && utf8[at - 2] != '\n')
            out.append('\n');
        // Text after the image goes to a paragraph of its own too, or the image would be lost in
        // a paragraph of text.
        // The address may hold balanced parentheses: the image ends at the one closing them all.
        qsizetype close = utf8.indexOf("](", at) + 2;
        for (int depth = 0; close < utf8.size() && utf8[close] != '\n'; ++close) {
            if (utf8[close] == '(')
                ++depth;
            else if (utf8[close] == ')' && depth-- == 0)
                break;
        }
        if (close >= utf8.size() || utf8[close] != ')')
            close = end;
        out.append(utf8.constData() + at, close + 1 - at);
        copied = close + 1;
        if (close + 1 < utf8.size() && utf8[close + 1] != '\n')
            out.append("\n\n");
        else if (close + 2 < utf8.size() && utf8[close + 1] == '\n' && utf8[close + 2] != '\n')
            out.append('\n');
        at = close - 1;
    }
    out.append(utf8.constData() + copied, utf8.size() - copied);
    return out;
}

QByteArray widenTableDelimiterRows(const QByteArray &utf8)
{
    // md4c wants three dashes in each cell of a table's delimiter row where the dialect takes
    // one ("|-|-|", as tables are written here): such rows get their dashes tripled.
    if (!utf8.contains("|-") && !utf8.contains("-|"))
        return utf8;
    QByteArray out;
    out.reserve(utf8.size() + 64);
    qsizetype start = 0;
    while (start <= utf8.size()) {
        qsizetype end = utf8.indexOf('\n', start);
        if (end < 0)
            end = utf8.size();
        const QByteArrayView line(utf8.constData() + start, end - start);
        bool delimiter = line.contains('|') && line.contains('-');
        for (const char c : line)
            delimiter = delimiter && (c == '|' || c == '-' || c == ':' || c == ' ' || c == '\t');
        if (delimiter) {
            for (const char c : line) {
                out.append(c);
                if (c == '-')
                    out.append("--");
            }
        } else {
            out.append(line);
        }
        if (end < utf8.size())
            out.append('\n');
        start = end + 1;
    }
    return out;
}

Document decodeMarkdownToDocument(const QByteArray &utf8)
{
    tMarkedSets.clear();
    const QByteArray source = widenTableDelimiterRows(splitImagesOntoParagraphs(utf8));
    TreeBuilder builder(source);
    const MdElement root = builder.parse();
    auto page = std::make_unique<Node>("page");
    for (const MdElement &element : root.children) {
        NodeList blocks = convert(element, ListContext{});
        if (blocks.empty()) {
            std::string text;
            for (const MdElement &child : element.children)
                if (child.isText())
                    text += child.text;
            appLog(QStringLiteral("empty result from node: ") + QString::fromStdString(element.tag)
                   + QStringLiteral(", text: ") + QString::fromStdString(text));
            continue;
        }
        appendAll(page->children, std::move(blocks));
    }
    tMarkedSets.clear();
    return Document(std::move(page));
}

Json decodeMarkdownDocument(const QByteArray &utf8)
{
    return decodeMarkdownToDocument(utf8).toJson();
}

Json decodeMarkdownDocument(const QString &markdown)
{
    return decodeMarkdownDocument(markdown.toUtf8());
}

} // namespace editor::document
