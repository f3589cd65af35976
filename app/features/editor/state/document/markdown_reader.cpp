#include "app/features/editor/state/document/markdown_reader.h"

#include "app/features/editor/state/document/document.h"
#include "toolkit/log/log.h"

#include <md4c.h>

#include <cctype>
#include <cstdint>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace editor::document {

namespace {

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

struct MarkedSet {
    Attributes base;
    const char *key;
    Attributes result;
};
thread_local std::vector<MarkedSet> tMarkedSets;

// The marks (bold, italic...) over one set are made once per reading and shared.
Attributes withAttribute(const Attributes &base, const char *key, Json value)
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

// Most text is ASCII, which is its own Latin-1: that conversion skips the UTF-8 decoder's
// setup, which costs more than the copy for the short runs of a block.
QString textOfUtf8(const char *data, qsizetype size)
{
    for (qsizetype i = 0; i < size; ++i)
        if (static_cast<unsigned char>(data[i]) >= 0x80)
            return QString::fromUtf8(data, size);
    return QString::fromLatin1(data, size);
}

// What an inline span gives the text inside it.
enum class Span : std::uint8_t {
    plain, // nothing (a safe image's alternative text, an unknown span)
    bold,
    italic,
    code,
    strikethrough,
    underline,
    href,
    formula,
    rawUnderline, // opened by "<u>" and not closed yet
    image,        // its value is the address
    math,         // "$...$" until it closes
    displayMath,  // "$$...$$"
};

struct Piece {
    enum class Kind : std::uint8_t { text, open, close, lineBreak };
    Kind kind;
    Span span = Span::plain;
    // The text, or an open span's value, in the pieces' characters.
    std::uint32_t from = 0;
    std::uint32_t to = 0;
};

// The inline content of one block as a flat list of texts and span edges, kept only until the
// next block edge: a span's meaning may change when it closes (an image of another scheme, a
// formula, an underline left open), and a paragraph's breaks and lone image decide its blocks.
// Reused from block to block, so reading allocates only what the blocks keep.
class InlinePieces final {
public:
    using Kind = Piece::Kind;

    void clear()
    {
        m_chars.clear();
        m_pieces.clear();
        m_open.clear();
    }
    [[nodiscard]] bool empty() const { return m_pieces.empty(); }
    [[nodiscard]] std::size_t size() const { return m_pieces.size(); }
    [[nodiscard]] const Piece &operator[](std::size_t i) const { return m_pieces[i]; }
    [[nodiscard]] std::string_view textOf(const Piece &piece) const
    {
        return std::string_view(m_chars).substr(piece.from, piece.to - piece.from);
    }

    void addText(std::string_view text)
    {
        if (text.empty())
            return;
        // Next to the text before it, it is the same text.
        if (!m_pieces.empty() && m_pieces.back().kind == Kind::text && m_pieces.back().to == m_chars.size()) {
            m_chars += text;
            m_pieces.back().to = std::uint32_t(m_chars.size());
            return;
        }
        const auto from = std::uint32_t(m_chars.size());
        m_chars += text;
        m_pieces.push_back(Piece{Kind::text, Span::plain, from, std::uint32_t(m_chars.size())});
    }

    void open(Span span, std::string_view value = {})
    {
        const auto from = std::uint32_t(m_chars.size());
        m_chars += value;
        m_open.push_back(m_pieces.size());
        m_pieces.push_back(Piece{Kind::open, span, from, std::uint32_t(m_chars.size())});
    }

    void lineBreak() { m_pieces.push_back(Piece{Kind::lineBreak}); }

    [[nodiscard]] bool inRawUnderline() const
    {
        return !m_open.empty() && m_pieces[m_open.back()].span == Span::rawUnderline;
    }

    // "</u>" closing the "<u>" innermost.
    void closeRawUnderline()
    {
        m_pieces[m_open.back()].span = Span::underline;
        closeInnermost();
    }

    // An underline opened by "<u>" and not closed on its line goes back to text.
    void settleUnderline()
    {
        while (inRawUnderline()) {
            Piece &piece = m_pieces[m_open.back()];
            m_open.pop_back();
            piece.kind = Kind::text;
            piece.from = std::uint32_t(m_chars.size());
            m_chars += "<u>";
            piece.to = std::uint32_t(m_chars.size());
        }
    }

    [[nodiscard]] bool anyOpen() const { return !m_open.empty(); }
    [[nodiscard]] const Piece &innermost() const { return m_pieces[m_open.back()]; }

    void closeInnermost()
    {
        m_open.pop_back();
        m_pieces.push_back(Piece{Kind::close});
    }

    // Every text inside the innermost span.
    [[nodiscard]] std::string innermostText() const
    {
        std::string out;
        for (std::size_t i = m_open.back() + 1; i < m_pieces.size(); ++i)
            if (m_pieces[i].kind == Kind::text)
                out += textOf(m_pieces[i]);
        return out;
    }

    // Takes the innermost span out with all it holds, for what replaces it.
    void dropInnermost()
    {
        const std::size_t at = m_open.back();
        m_open.pop_back();
        m_chars.resize(m_pieces[at].from);
        m_pieces.resize(at);
    }

    // The texts outside every span, as the log of a dropped block shows them.
    [[nodiscard]] std::string outerText() const
    {
        std::string out;
        int depth = 0;
        for (const Piece &piece : m_pieces) {
            if (piece.kind == Kind::open)
                ++depth;
            else if (piece.kind == Kind::close)
                --depth;
            else if (piece.kind == Kind::text && depth == 0)
                out += textOf(piece);
        }
        return out;
    }

    // Runs of the pieces [from, to), appended: the attribute set in force changes only where a
    // span opens or closes, and every text inside shares it.
    void writeRuns(Delta &out, std::size_t from, std::size_t to)
    {
        std::size_t texts = 0;
        for (std::size_t i = from; i < to; ++i)
            texts += m_pieces[i].kind == Kind::text ? 1 : 0;
        out.reserve(out.runs().size() + texts);
        Attributes current;
        m_saved.clear();
        for (std::size_t i = from; i < to; ++i) {
            const Piece &piece = m_pieces[i];
            switch (piece.kind) {
            case Kind::text:
                out.append(TextRun{textOfUtf8(m_chars.data() + piece.from, qsizetype(piece.to - piece.from)), current});
                break;
            case Kind::open:
                m_saved.push_back(current);
                current = attributesOf(current, piece);
                break;
            case Kind::close:
                if (!m_saved.empty()) {
                    current = std::move(m_saved.back());
                    m_saved.pop_back();
                }
                break;
            case Kind::lineBreak: break;
            }
        }
    }

    void writeRuns(Delta &out) { writeRuns(out, 0, m_pieces.size()); }

private:
    [[nodiscard]] Attributes attributesOf(const Attributes &base, const Piece &piece) const
    {
        switch (piece.span) {
        case Span::bold: return withAttribute(base, "bold", true);
        case Span::italic: return withAttribute(base, "italic", true);
        case Span::code: return withAttribute(base, "code", true);
        case Span::strikethrough: return withAttribute(base, "strikethrough", true);
        case Span::underline: return withAttribute(base, "underline", true);
        case Span::href: return withAttribute(base, "href", std::string(textOf(piece)));
        case Span::formula: return withAttribute(base, "formula", std::string(textOf(piece)));
        default: return base;
        }
    }

    std::string m_chars;
    std::vector<Piece> m_pieces;
    std::vector<std::size_t> m_open; // indexes of the open spans, innermost last
    std::vector<Attributes> m_saved;
};

// A data object of the members given, in their order, with room for them made once: nlohmann's
// initializer lists copy every value and look at each twice, and growing an object member by
// member moves it each time.
Json dataObject(std::initializer_list<std::pair<const char *, Json>> members)
{
    Json object = Json::object();
    auto &list = object.get_ref<Json::object_t &>();
    list.reserve(members.size());
    for (const auto &[key, value] : members)
        list.emplace_back(key, value);
    return object;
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

// The texts of blocks and their descendants in order, as one text.
void appendTextOf(Delta &out, const NodeList &blocks)
{
    for (const auto &block : blocks) {
        if (block->delta)
            for (const TextRun &run : block->delta->runs())
                out.append(run);
        appendTextOf(out, block->children);
    }
}

// What a block of the parse is for. Only top-level blocks, lists and their items make blocks of
// their own; whatever is inside a quote, a heading, a table cell or an item's text gives its
// text to that block ("flat").
enum class Role : std::uint8_t {
    page,
    paragraph, // split at its line breaks, or an image when that is all it holds
    heading,
    quote,
    code,
    html, // dropped and logged
    divider,
    table,
    tableHead,
    tableBody,
    tableRow,
    cell,
    list,
    item,
    flat,
};

struct Frame {
    Role role = Role::flat;
    MD_BLOCKTYPE type = MD_BLOCK_DOC;
    int level = 0;         // a heading's level
    bool numbered = false; // a list's kind
    std::optional<long long> start;
    bool task = false; // an item's
    bool checked = false;
    Delta delta; // the text of a heading, quote, item or cell
    NodeList blocks; // a list's items
    // An item's lists after its text: its nested blocks while nothing else follows them, its
    // text when something does.
    std::vector<NodeList> lists;
};

// The top-level table being read (tables nest in nothing).
struct TableParts {
    bool hasHead = false;
    bool hasBody = false;
    std::vector<Delta> headers;
    std::vector<Delta> cells;
};

const char *tagOf(MD_BLOCKTYPE type, int level)
{
    static const char *const headings[] = {"h1", "h2", "h3", "h4", "h5", "h6"};
    switch (type) {
    case MD_BLOCK_QUOTE: return "blockquote";
    case MD_BLOCK_UL: return "ul";
    case MD_BLOCK_OL: return "ol";
    case MD_BLOCK_LI: return "li";
    case MD_BLOCK_HR: return "hr";
    case MD_BLOCK_H: return level >= 1 && level <= 6 ? headings[level - 1] : "h";
    case MD_BLOCK_CODE: return "pre";
    case MD_BLOCK_HTML: return "html";
    case MD_BLOCK_P: return "p";
    case MD_BLOCK_TABLE: return "table";
    case MD_BLOCK_THEAD: return "thead";
    case MD_BLOCK_TBODY: return "tbody";
    case MD_BLOCK_TR: return "tr";
    case MD_BLOCK_TH: return "th";
    case MD_BLOCK_TD: return "td";
    default: return "";
    }
}

// Builds the page's blocks straight from md4c's callbacks, block by block as each closes.
class BlockBuilder final {
public:
    explicit BlockBuilder(const QByteArray &source) : m_source(source), m_page(std::make_unique<Node>("page"))
    {
        m_frames.resize(16);
        m_frames[0].role = Role::page;
    }

    std::unique_ptr<Node> parse()
    {
        MD_PARSER parser{};
        parser.flags = MD_DIALECT_GITHUB | MD_FLAG_LATEXMATHSPANS;
        parser.enter_block = [](MD_BLOCKTYPE type, void *detail, void *self) {
            return static_cast<BlockBuilder *>(self)->enterBlock(type, detail);
        };
        parser.leave_block = [](MD_BLOCKTYPE type, void *, void *self) {
            return static_cast<BlockBuilder *>(self)->leaveBlock(type);
        };
        parser.enter_span = [](MD_SPANTYPE type, void *detail, void *self) {
            return static_cast<BlockBuilder *>(self)->enterSpan(type, detail);
        };
        parser.leave_span = [](MD_SPANTYPE type, void *, void *self) {
            return static_cast<BlockBuilder *>(self)->leaveSpan(type);
        };
        parser.text = [](MD_TEXTTYPE type, const MD_CHAR *text, MD_SIZE size, void *self) {
            return static_cast<BlockBuilder *>(self)->onText(type, text, size);
        };
        const int result = md_parse(m_source.constData(), MD_SIZE(m_source.size()), &parser, this);
        // Exceptions never cross md4c's frames: a failure stops the parse and is thrown here.
        if (m_badTable)
            throw std::invalid_argument("a table's columns differ in length");
        if (result != 0)
            throw std::runtime_error("the markdown parser stopped");
        return std::move(m_page);
    }

private:
    // The block taking the text of the innermost one, or none.
    Frame *textTarget()
    {
        for (std::size_t depth = m_depth; depth-- > 0;) {
            Frame &frame = m_frames[depth];
            switch (frame.role) {
            case Role::flat: continue;
            case Role::paragraph:
            case Role::heading:
            case Role::quote:
            case Role::code:
            case Role::html:
            case Role::cell:
            case Role::item: return &frame;
            default: return nullptr;
            }
        }
        return nullptr;
    }

    // At a block's edge no span is open: what the inline pieces hold joins a collecting
    // block's text. Paragraphs, code and markup hold no blocks and read theirs when they close.
    void flushText()
    {
        if (m_inline.empty())
            return;
        Frame *target = textTarget();
        if (!target) {
            m_inline.clear();
            return;
        }
        switch (target->role) {
        case Role::heading:
        case Role::quote:
        case Role::cell:
        case Role::item:
            m_inline.writeRuns(target->delta);
            m_inline.clear();
            break;
        default: break;
        }
    }

    // Something other than a list in an item: the lists before it become text.
    void unnestLists(Frame &item)
    {
        for (const NodeList &list : item.lists)
            appendTextOf(item.delta, list);
        item.lists.clear();
    }

    // Inline content arriving directly in an item.
    void beforeItemContent()
    {
        Frame &innermost = m_frames[m_depth - 1];
        if (innermost.role == Role::item && !innermost.lists.empty())
            unnestLists(innermost);
    }

    void logDropped(const char *tag, const std::string &text)
    {
        appLog(QStringLiteral("empty result from node: ") + QString::fromUtf8(tag)
               + QStringLiteral(", text: ") + QString::fromStdString(text));
    }

    Role roleOf(MD_BLOCKTYPE type, const Frame &parent) const
    {
        const bool list = type == MD_BLOCK_UL || type == MD_BLOCK_OL;
        switch (parent.role) {
        case Role::page:
            switch (type) {
            case MD_BLOCK_P: return Role::paragraph;
            case MD_BLOCK_H: return Role::heading;
            case MD_BLOCK_QUOTE: return Role::quote;
            case MD_BLOCK_CODE: return Role::code;
            case MD_BLOCK_HTML: return Role::html;
            case MD_BLOCK_HR: return Role::divider;
            case MD_BLOCK_TABLE: return Role::table;
            case MD_BLOCK_UL:
            case MD_BLOCK_OL: return Role::list;
            default: return Role::flat;
            }
        case Role::list: return type == MD_BLOCK_LI ? Role::item : Role::flat;
        case Role::item: return list ? Role::list : Role::flat;
        case Role::table:
            return type == MD_BLOCK_THEAD ? Role::tableHead : type == MD_BLOCK_TBODY ? Role::tableBody : Role::flat;
        case Role::tableHead:
        case Role::tableBody: return type == MD_BLOCK_TR ? Role::tableRow : Role::flat;
        case Role::tableRow: return type == MD_BLOCK_TH || type == MD_BLOCK_TD ? Role::cell : Role::flat;
        default: return Role::flat;
        }
    }

    int enterBlock(MD_BLOCKTYPE type, void *detail)
    {
        m_inline.settleUnderline();
        if (type == MD_BLOCK_DOC)
            return 0;
        flushText();
        // Frames are kept for the next block at their depth, with the room they grew.
        if (m_depth == m_frames.size())
            m_frames.resize(m_frames.size() * 2);
        Frame &parent = m_frames[m_depth - 1];
        if (parent.role == Role::item && type != MD_BLOCK_UL && type != MD_BLOCK_OL)
            unnestLists(parent);
        Frame &frame = m_frames[m_depth];
        frame.role = roleOf(type, parent);
        frame.type = type;
        frame.level = 0;
        frame.numbered = false;
        frame.start.reset();
        frame.task = false;
        frame.checked = false;
        frame.delta = Delta();
        frame.blocks.clear();
        frame.lists.clear();
        switch (type) {
        case MD_BLOCK_OL: {
            frame.numbered = true;
            const unsigned start = static_cast<MD_BLOCK_OL_DETAIL *>(detail)->start;
            if (start != 1)
                frame.start = start;
            break;
        }
        case MD_BLOCK_LI: {
            const auto *li = static_cast<MD_BLOCK_LI_DETAIL *>(detail);
            frame.task = li->is_task;
            frame.checked = li->task_mark == 'x' || li->task_mark == 'X';
            break;
        }
        case MD_BLOCK_H: frame.level = int(static_cast<MD_BLOCK_H_DETAIL *>(detail)->level); break;
        case MD_BLOCK_CODE:
            if (frame.role == Role::code)
                m_language = attributeText(static_cast<MD_BLOCK_CODE_DETAIL *>(detail)->lang);
            break;
        case MD_BLOCK_TABLE:
            if (frame.role == Role::table) {
                // Cleared, not replaced: the lists keep their room for the next table.
                m_table.hasHead = m_table.hasBody = false;
                m_table.headers.clear();
                m_table.cells.clear();
            }
            break;
        case MD_BLOCK_THEAD:
            if (frame.role == Role::tableHead)
                m_table.hasHead = true;
            break;
        case MD_BLOCK_TBODY:
            if (frame.role == Role::tableBody)
                m_table.hasBody = true;
            break;
        case MD_BLOCK_TH:
        case MD_BLOCK_TD:
            // Header cells of the head and data cells of the body make the table.
            if (frame.role == Role::cell) {
                const Role part = m_frames[m_depth - 2].role;
                frame.level = (type == MD_BLOCK_TH && part == Role::tableHead) ? 1
                              : (type == MD_BLOCK_TD && part == Role::tableBody) ? 2
                                                                                 : 0;
            }
            break;
        default: break;
        }
        ++m_depth;
        return 0;
    }

    int leaveBlock(MD_BLOCKTYPE type)
    {
        m_inline.settleUnderline();
        if (type == MD_BLOCK_DOC || m_depth <= 1)
            return 0;
        flushText();
        Frame &frame = m_frames[--m_depth];
        Frame &parent = m_frames[m_depth - 1];
        switch (frame.role) {
        case Role::paragraph: paragraphBlocks(); break;
        case Role::heading:
            addBlock(textBlock("heading", std::move(frame.delta), dataObject({{"level", frame.level}})));
            break;
        case Role::quote: addBlock(textBlock("quote", std::move(frame.delta))); break;
        case Role::code: codeBlock(); break;
        case Role::html:
            logDropped("html", m_inline.outerText());
            m_inline.clear();
            break;
        case Role::divider: addBlock(std::make_unique<Node>("divider")); break;
        case Role::table: return tableBlock();
        case Role::cell:
            if (frame.level != 0)
                (frame.level == 1 ? m_table.headers : m_table.cells).push_back(std::move(frame.delta));
            break;
        case Role::list:
            if (parent.role == Role::item) {
                parent.lists.push_back(std::move(frame.blocks));
            } else if (frame.blocks.empty()) {
                logDropped(tagOf(frame.type, 0), std::string());
            } else {
                for (auto &block : frame.blocks)
                    m_page->children.push_back(std::move(block));
            }
            break;
        case Role::item: itemBlock(frame, parent); break;
        default: break;
        }
        return 0;
    }

    void addBlock(std::unique_ptr<Node> block) { m_page->children.push_back(std::move(block)); }

    void paragraphBlocks()
    {
        // Its children: texts next to each other are one, a span is one with all inside it.
        std::size_t children = 0;
        int depth = 0;
        bool afterText = false;
        for (std::size_t i = 0; i < m_inline.size(); ++i) {
            const Piece &piece = m_inline[i];
            if (depth == 0 && !(piece.kind == Piece::Kind::text && afterText) && piece.kind != Piece::Kind::close)
                ++children;
            if (depth == 0)
                afterText = piece.kind == Piece::Kind::text;
            depth += piece.kind == Piece::Kind::open ? 1 : piece.kind == Piece::Kind::close ? -1 : 0;
        }
        if (children == 1 && m_inline[0].kind == Piece::Kind::open && m_inline[0].span == Span::image) {
            auto block = std::make_unique<Node>("image");
            block->data = dataObject({{"url", std::string(m_inline.textOf(m_inline[0]))},
                                      {"align", "center"},
                                      {"width", nullptr},
                                      {"height", nullptr}});
            addBlock(std::move(block));
        } else if (children == 0) {
            addBlock(textBlock("paragraph", Delta()));
        } else {
            // A line break outside every span splits it.
            bool any = false;
            std::size_t start = 0;
            depth = 0;
            for (std::size_t i = 0; i <= m_inline.size(); ++i) {
                if (i < m_inline.size()) {
                    const Piece &piece = m_inline[i];
                    const bool split = depth == 0 && piece.kind == Piece::Kind::lineBreak;
                    depth += piece.kind == Piece::Kind::open ? 1 : piece.kind == Piece::Kind::close ? -1 : 0;
                    if (!split)
                        continue;
                }
                if (i > start) {
                    Delta text;
                    m_inline.writeRuns(text, start, i);
                    addBlock(textBlock("paragraph", std::move(text)));
                    any = true;
                }
                start = i + 1;
            }
            if (!any)
                logDropped("p", m_inline.outerText());
        }
        m_inline.clear();
    }

    // Fenced and indented code become code blocks, so that written fences read back.
    void codeBlock()
    {
        std::string code;
        for (std::size_t i = 0; i < m_inline.size(); ++i)
            if (m_inline[i].kind == Piece::Kind::text)
                code += m_inline.textOf(m_inline[i]);
        m_inline.clear();
        if (!code.empty() && code.back() == '\n')
            code.pop_back();
        auto block = textBlock("code", Delta(QString::fromStdString(code)));
        block->deltaIndex = 0;
        if (!m_language.empty())
            block->data["language"] = std::move(m_language);
        addBlock(std::move(block));
    }

    int tableBlock()
    {
        TableParts &table = m_table;
        if (!table.hasHead || !table.hasBody || table.headers.empty() || table.cells.empty()) {
            logDropped("table", std::string());
            return 0;
        }
        const std::size_t columns = table.headers.size();
        if (table.cells.size() % columns != 0) {
            m_badTable = true;
            return 1;
        }
        const std::size_t rows = 1 + table.cells.size() / columns;
        auto block = std::make_unique<Node>("table");
        block->data = dataObject({{"rowsLen", rows},
                                  {"colsLen", columns},
                                  {"colDefaultWidth", 160},
                                  {"rowDefaultHeight", 40},
                                  {"colMinimumWidth", 40}});
        block->children.reserve(rows * columns);
        for (std::size_t column = 0; column < columns; ++column)
            for (std::size_t row = 0; row < rows; ++row) {
                Delta &text = row == 0 ? table.headers[column] : table.cells[(row - 1) * columns + column];
                auto cell = std::make_unique<Node>("table/cell");
                cell->data = dataObject({{"colPosition", column}, {"rowPosition", row}});
                cell->children.push_back(textBlock("paragraph", std::move(text)));
                block->children.push_back(std::move(cell));
            }
        addBlock(std::move(block));
        return 0;
    }

    void itemBlock(Frame &item, Frame &list)
    {
        std::unique_ptr<Node> block;
        if (item.task) {
            // Only a list that ends the item nests under it.
            NodeList nested;
            if (!item.lists.empty()) {
                nested = std::move(item.lists.back());
                item.lists.pop_back();
                unnestLists(item);
            }
            block = textBlock("todo_list", std::move(item.delta), dataObject({{"checked", item.checked}}));
            block->children = std::move(nested);
        } else {
            Json data;
            if (list.numbered && list.start)
                data = dataObject({{"number", *list.start}});
            block = textBlock(list.numbered ? "numbered_list" : "bulleted_list", std::move(item.delta), std::move(data));
            for (NodeList &nested : item.lists)
                for (auto &child : nested)
                    block->children.push_back(std::move(child));
        }
        list.blocks.push_back(std::move(block));
    }

    int enterSpan(MD_SPANTYPE type, void *detail)
    {
        beforeItemContent();
        switch (type) {
        case MD_SPAN_EM: m_inline.open(Span::italic); break;
        case MD_SPAN_STRONG: m_inline.open(Span::bold); break;
        case MD_SPAN_A:
            m_inline.open(Span::href, attributeText(static_cast<MD_SPAN_A_DETAIL *>(detail)->href));
            break;
        case MD_SPAN_IMG:
            m_inline.open(Span::image, attributeText(static_cast<MD_SPAN_IMG_DETAIL *>(detail)->src));
            break;
        case MD_SPAN_CODE: m_inline.open(Span::code); break;
        case MD_SPAN_DEL: m_inline.open(Span::strikethrough); break;
        case MD_SPAN_LATEXMATH: m_inline.open(Span::math); break;
        case MD_SPAN_LATEXMATH_DISPLAY: m_inline.open(Span::displayMath); break;
        default: m_inline.open(Span::plain); break;
        }
        m_formulaEnd = nullptr;
        return 0;
    }

    int leaveSpan(MD_SPANTYPE type)
    {
        m_inline.settleUnderline();
        if (!m_inline.anyOpen())
            return 0;
        if (type == MD_SPAN_IMG) {
            const std::string src(m_inline.textOf(m_inline.innermost()));
            if (isSafeImageAddress(src)) {
                m_inline.closeInnermost();
            } else {
                std::string text = "![" + m_inline.innermostText() + "](" + src + ")";
                m_inline.dropInnermost();
                m_inline.addText(text);
            }
        } else if (type == MD_SPAN_LATEXMATH || type == MD_SPAN_LATEXMATH_DISPLAY) {
            std::string content = m_inline.innermostText();
            // Only "$x$" with no space inside either dollar, and no digit after the closing one, is
            // a formula ("costs $5 or $10" stays text); "$$" is kept as text.
            const char *after = m_formulaEnd ? m_formulaEnd + 1 : nullptr;
            const bool digitAfter = after && after >= m_source.constData()
                                    && after < m_source.constData() + m_source.size()
                                    && std::isdigit(static_cast<unsigned char>(*after));
            const bool formula = type == MD_SPAN_LATEXMATH && !content.empty() && !isSpace(content.front())
                                 && !isSpace(content.back()) && !digitAfter;
            m_inline.dropInnermost();
            if (formula) {
                m_inline.open(Span::formula, content);
                m_inline.addText("$");
                m_inline.closeInnermost();
            } else {
                const char *fence = type == MD_SPAN_LATEXMATH ? "$" : "$$";
                m_inline.addText(fence + content + fence);
            }
        } else {
            m_inline.closeInnermost();
        }
        return 0;
    }

    int onText(MD_TEXTTYPE type, const MD_CHAR *text, MD_SIZE size)
    {
        if (size > 0 || type == MD_TEXT_BR || type == MD_TEXT_SOFTBR || type == MD_TEXT_NULLCHAR)
            beforeItemContent();
        const std::string_view piece(text, size);
        switch (type) {
        case MD_TEXT_NULLCHAR: {
            std::string replacement;
            appendUtf8(replacement, 0xFFFD);
            m_inline.addText(replacement);
            break;
        }
        case MD_TEXT_BR:
            m_inline.settleUnderline();
            m_inline.lineBreak();
            break;
        case MD_TEXT_SOFTBR:
            m_inline.settleUnderline();
            m_inline.addText("\n");
            break;
        case MD_TEXT_ENTITY: {
            std::string decoded;
            appendEntity(decoded, piece);
            m_inline.addText(decoded);
            break;
        }
        case MD_TEXT_HTML:
            if (piece == "<u>")
                m_inline.open(Span::rawUnderline);
            else if (piece == "</u>" && m_inline.inRawUnderline())
                m_inline.closeRawUnderline();
            else
                // Raw markup is kept as the text it is; it never sets attributes.
                m_inline.addText(piece);
            break;
        case MD_TEXT_LATEXMATH:
            m_formulaEnd = text + size;
            m_inline.addText(piece);
            break;
        default: m_inline.addText(piece); break;
        }
        return 0;
    }

    const QByteArray &m_source;
    std::unique_ptr<Node> m_page;
    std::vector<Frame> m_frames;
    std::size_t m_depth = 1; // the page's frame is the first
    InlinePieces m_inline;
    TableParts m_table;
    std::string m_language;
    const char *m_formulaEnd = nullptr;
    bool m_badTable = false;
};

// Where the next "![" starts, or -1: memchr finds the rare "!" far faster than a search for
// the pair does.
qsizetype imageMark(const QByteArray &utf8, qsizetype from)
{
    if (from >= utf8.size())
        return -1;
    const char *const data = utf8.constData();
    const char *const end = data + utf8.size();
    for (const char *at = data + from; at < end; ++at) {
        at = static_cast<const char *>(std::memchr(at, '!', std::size_t(end - at)));
        if (!at)
            return -1;
        if (at + 1 < end && at[1] == '[')
            return at - data;
    }
    return -1;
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
    qsizetype at = imageMark(utf8, 0);
    if (at < 0)
        return utf8;
    QByteArray out;
    out.reserve(utf8.size() + 64);
    qsizetype copied = 0;
    for (; at >= 0; at = imageMark(utf8, at + 2)) {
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
    // one ("|-|-|", as tables are written here): the dashes of a delimiter row right under a
    // row with a bar are tripled, outside fenced code (whose lines are the code's own text) and
    // outside a table's rows.
    // Lines are found with memchr and the text between delimiter rows is copied whole: this
    // runs over every note read.
    if (!utf8.contains("|-") && !utf8.contains("-|"))
        return utf8;
    const char *const data = utf8.constData();
    const qsizetype size = utf8.size();
    QByteArray out;
    qsizetype copied = 0;
    char fence = 0;
    qsizetype fenceLength = 0;
    bool rowAbove = false;
    // A table's rows run to the next blank line: none of them heads another.
    bool inTable = false;
    for (qsizetype start = 0; start < size;) {
        const auto *newline = static_cast<const char *>(std::memchr(data + start, '\n', std::size_t(size - start)));
        const qsizetype end = newline ? newline - data : size;
        const qsizetype next = end + 1;
        qsizetype first = start;
        while (first < end && (data[first] == ' ' || data[first] == '\t'))
            ++first;
        if (first < end && (data[first] == '`' || data[first] == '~')) {
            qsizetype run = 0;
            while (first + run < end && data[first + run] == data[first])
                ++run;
            qsizetype rest = first + run;
            while (rest < end && (data[rest] == ' ' || data[rest] == '\t'))
                ++rest;
            if (!fence && run >= 3) {
                fence = data[first];
                fenceLength = run;
                rowAbove = false;
                start = next;
                continue;
            }
            if (fence && data[first] == fence && run >= fenceLength && rest == end) {
                fence = 0;
                rowAbove = false;
                start = next;
                continue;
            }
        }
        if (fence) {
            start = next;
            continue;
        }
        bool bar = false;
        bool dash = false;
        bool delimiter = true;
        for (qsizetype i = start; i < end && delimiter; ++i) {
            const char c = data[i];
            bar = bar || c == '|';
            dash = dash || c == '-';
            delimiter = c == '|' || c == '-' || c == ':' || c == ' ' || c == '\t';
        }
        if (first == end)
            inTable = false;
        if (delimiter && bar && dash && rowAbove && !inTable) {
            inTable = true;
            if (out.isEmpty())
                out.reserve(size + 64);
            out.append(data + copied, start - copied);
            for (qsizetype i = start; i < end; ++i) {
                out.append(data[i]);
                if (data[i] == '-')
                    out.append("--");
            }
            copied = end;
        }
        rowAbove = !inTable && !delimiter && std::memchr(data + start, '|', std::size_t(end - start)) != nullptr;
        start = next;
    }
    if (copied == 0)
        return utf8;
    out.append(data + copied, size - copied);
    return out;
}

Document decodeMarkdownToDocument(const QByteArray &utf8)
{
    tMarkedSets.clear();
    const QByteArray source = widenTableDelimiterRows(splitImagesOntoParagraphs(utf8));
    BlockBuilder builder(source);
    std::unique_ptr<Node> page = builder.parse();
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
