/*
 * Pasted markup is parsed by Gumbo into short-lived arena memory, copied into HtmlNode objects,
 * and the arena is then dropped as a whole. A node owns its children and points back at its parent
 * without owning it, so append, detach and replaceWith change both sides together. The nodes'
 * storage comes from one process-wide pool behind a small lock. Searches compare the parser's tag
 * numbers where they can and names otherwise. Serialising walks the same tree and escapes text and
 * attribute values on the way out.
 */
#include "app/features/editor/state/clipboard/html_dom.h"

#include <gumbo.h>

#include <algorithm>
#include <functional>
#include <atomic>
#include <cstdlib>
#include <new>

namespace editor::clipboard {

namespace dom_pool_detail {

// Slots in blocks, the free ones on a list.
class NodePool final {
public:
    void *take()
    {
        // Released by its destructor, so the lock is also freed when growing throws.
        const Hold hold(m_busy);
        if (!m_free)
            grow();
        Slot *slot = m_free;
        m_free = slot->next;
        ++m_live;
        return slot;
    }
    void give(void *node)
    {
        const Hold hold(m_busy);
        auto *slot = static_cast<Slot *>(node);
        // The link overwrites the node's bytes, which is fine here because the delete expression
        // has already run the destructor.
        slot->next = m_free;
        m_free = slot;
        // A page's worth goes once the page's tree has; one block stays for the small trees a
        // copy makes and drops block by block.
        if (--m_live == 0 && m_blocks.size() > 1) {
            // No node is live, so no pointer into the blocks is in use. The free list runs through
            // those same blocks and has to be reset with them; the next take grows a new one.
            m_blocks.clear();
            m_free = nullptr;
        }
    }

private:
    // Held for a few instructions, almost always by the one thread that pastes.
    class Hold final {
    public:
        explicit Hold(std::atomic_flag &flag) : m_flag(flag)
        {
            // test_and_set answers the previous value: false means this thread has the lock now.
            // Waking up grants nothing, so the loop tries again. Acquire here pairs with the
            // release in the destructor, which makes the list changes of the last holder visible.
            while (m_flag.test_and_set(std::memory_order_acquire))
                m_flag.wait(true, std::memory_order_relaxed);
        }
        ~Hold()
        {
            m_flag.clear(std::memory_order_release);
            m_flag.notify_one();
        }

    private:
        std::atomic_flag &m_flag;
    };

    // A slot is either a link in the free list or the raw storage of a node, never both, so the
    // list needs no memory of its own. The alignment makes the bytes fit for an HtmlNode.
    union Slot {
        Slot *next;
        alignas(HtmlNode) std::byte node[sizeof(HtmlNode)];
    };
    static constexpr std::size_t kSlotsPerBlock = 1024;

    void grow()
    {
        std::unique_ptr<Slot[]> block(new Slot[kSlotsPerBlock]); // not cleared: each slot is threaded below
        // Each slot links to the next one and the last to the old free list, which is null when
        // take calls this.
        for (std::size_t i = 0; i < kSlotsPerBlock; ++i)
            block[i].next = i + 1 < kSlotsPerBlock ? &block[i + 1] : m_free;
        m_free = &block[0];
        m_blocks.push_back(std::move(block));
    }

    std::atomic_flag m_busy;
    Slot *m_free = nullptr;
    // Slots handed out and not yet returned; reaching zero is what allows the blocks to be freed.
    std::size_t m_live = 0;
    std::vector<std::unique_ptr<Slot[]>> m_blocks;
};

NodePool &pool()
{
    static NodePool *const shared = new NodePool; // never destroyed: nodes may outlive static teardown
    return *shared;
}

} // namespace dom_pool_detail

void *HtmlNode::operator new(std::size_t size)
{
    // The class is final, so creating a single node asks for exactly this size and is served by
    // the pool.
    if (size != sizeof(HtmlNode))
        return ::operator new(size);
    return dom_pool_detail::pool().take();
}

void HtmlNode::operator delete(void *node) noexcept
{
    if (node)
        dom_pool_detail::pool().give(node);
}

std::unique_ptr<HtmlNode> HtmlNode::element(QString name)
{
    auto node = std::make_unique<HtmlNode>();
    // Has to come before the next line, which moves the name away.
    node->tag = htmlTagNumber(name);
    node->name = std::move(name);
    return node;
}

int htmlTagNumber(QStringView name)
{
    const QByteArray latin = name.toLatin1();
    const GumboTag tag = gumbo_tagn_enum(latin.constData(), unsigned(latin.size()));
    // Gumbo's "unknown" becomes -1, the same value a node has by default, so callers can test for
    // a negative number.
    return tag == GUMBO_TAG_UNKNOWN ? -1 : int(tag);
}

std::unique_ptr<HtmlNode> HtmlNode::textNode(QString text)
{
    auto node = std::make_unique<HtmlNode>();
    node->kind = Kind::text;
    node->text = std::move(text);
    return node;
}

// The pointer leads into the attribute list and is good only until that list changes. Keys are
// compared exactly, so they must be given in lower case to match parsed attributes.
const QString *HtmlNode::attribute(QStringView key) const
{
    for (const auto &[k, v] : attributes)
        if (k == key)
            return &v;
    return nullptr;
}

// An existing key keeps its place in the list; a new one goes to the end.
void HtmlNode::setAttribute(const QString &key, const QString &value)
{
    for (auto &[k, v] : attributes)
        if (k == key) {
            v = value;
            return;
        }
    attributes.emplace_back(key, value);
}

void HtmlNode::removeAttribute(QStringView key)
{
    std::erase_if(attributes, [key](const auto &a) { return a.first == key; });
}

QStringList HtmlNode::classes() const
{
    const QString *value = attribute(u"class");
    return value ? value->split(QLatin1Char(' '), Qt::SkipEmptyParts) : QStringList();
}

bool HtmlNode::hasChildElements() const
{
    return std::any_of(children.begin(), children.end(), [](const auto &c) { return c->isElement(); });
}

namespace dom_text_detail {

void appendText(const HtmlNode &node, QString &out)
{
    for (const auto &child : node.children) {
        if (child->kind == HtmlNode::Kind::text)
            out += child->text;
        else if (child->kind != HtmlNode::Kind::comment)
            appendText(*child, out);
    }
}

} // namespace dom_text_detail

QString HtmlNode::textContent() const
{
    if (kind == Kind::text)
        return text;
    // One text child (most inline elements): its text, shared.
    if (children.size() == 1 && children.front()->kind == Kind::text)
        return children.front()->text;
    QString out;
    dom_text_detail::appendText(*this, out);
    return out;
}

HtmlNode *HtmlNode::append(std::unique_ptr<HtmlNode> child)
{
    // Set while the pointer is still held: after the move it is null. The raw pointer returned
    // stays valid when the list grows, since only the owning pointers move, not the nodes.
    child->parent = this;
    children.push_back(std::move(child));
    return children.back().get();
}

std::unique_ptr<HtmlNode> HtmlNode::detach()
{
    // A node without a parent is owned by someone else, so there is nothing to hand over.
    if (!parent)
        return nullptr;
    auto &siblings = parent->children;
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto &c) { return c.get() == this; });
    // Ownership is taken before the erase; erasing first would destroy the very node this method
    // runs on. The caller owns the result, and dropping it deletes the node with its subtree.
    std::unique_ptr<HtmlNode> self = std::move(*it);
    siblings.erase(it);
    parent = nullptr;
    return self;
}

std::unique_ptr<HtmlNode> HtmlNode::replaceWith(std::vector<std::unique_ptr<HtmlNode>> nodes)
{
    // The node must have a parent; a root cannot be replaced.
    HtmlNode *into = parent;
    auto &siblings = into->children;
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto &c) { return c.get() == this; });
    std::unique_ptr<HtmlNode> self = std::move(*it);
    // Erasing answers the position that followed, which is where the new nodes belong: replacing b
    // in [a, b, c] by x and y gives [a, x, y, c]. An empty list simply removes the node.
    it = siblings.erase(it);
    for (auto &node : nodes)
        node->parent = into;
    // The parents were set in the loop above because this leaves the passed pointers empty.
    siblings.insert(it, std::make_move_iterator(nodes.begin()), std::make_move_iterator(nodes.end()));
    self->parent = nullptr;
    return self;
}

std::unique_ptr<HtmlNode> HtmlNode::shallowCopy() const
{
    // The copy has no parent either, so it can be placed anywhere. Kind and text are copied too,
    // which makes it work for text and comment nodes.
    auto copy = std::make_unique<HtmlNode>();
    copy->kind = kind;
    copy->name = name;
    copy->tag = tag;
    copy->attributes = attributes;
    copy->text = text;
    return copy;
}

namespace dom_detail {

QString tagNameOf(const GumboElement &element)
{
    if (element.tag != GUMBO_TAG_UNKNOWN) {
        // One shared name per tag: a page has thousands of elements and few names.
        static std::vector<QString> names = [] {
            std::vector<QString> out(GUMBO_TAG_LAST);
            for (int tag = 0; tag < GUMBO_TAG_LAST; ++tag)
                out[std::size_t(tag)] = QString::fromLatin1(gumbo_normalized_tagname(GumboTag(tag)));
            return out;
        }();
        return names[std::size_t(element.tag)];
    }
    // A name Gumbo does not know is cut from the source text of the tag. The helper narrows the
    // piece in place from the whole tag to its name, hence the local copy.
    GumboStringPiece piece = element.original_tag;
    gumbo_tag_from_original_text(&piece);
    return QString::fromUtf8(piece.data, qsizetype(piece.length)).toLower();
}

// Gumbo gives attribute names in lower case already; the common ones are shared.
QString attributeName(const char *name)
{
    // QString shares its data on copy, so returning one of these allocates nothing.
    static const QString common[] = {u"class"_qs, u"style"_qs, u"href"_qs, u"src"_qs, u"type"_qs, u"id"_qs,
                                     u"checked"_qs, u"colspan"_qs, u"dir"_qs};
    for (const QString &known : common)
        if (known == QLatin1String(name))
            return known;
    return QString::fromUtf8(name).toLower();
}

// Copies the parser's tree without recursion. Below kMaxHtmlDepth elements no longer nest: their
// children join the deepest element kept, so that every later walk of the tree stays shallow
// however deep the pasted markup went.
void copyChildren(const GumboVector &from, HtmlNode &into)
{
    // One entry of the explicit stack that replaces the call stack: a list of parser nodes, how
    // far it has been read, and the node that receives the copies.
    struct Level {
        const GumboVector *nodes;
        unsigned next;
        HtmlNode *into;
        int depth; // of the elements made at this level
    };
    std::vector<Level> levels{{&from, 0, &into, 1}};
    into.children.reserve(from.length);
    while (!levels.empty()) {
        // This reference dies with the first push_back, which may move the vector's storage. The
        // index is therefore advanced before any push, and the depth is copied out; the parent
        // reference is to a node, not to the stack, and stays good.
        Level &level = levels.back();
        if (level.next >= level.nodes->length) {
            levels.pop_back();
            continue;
        }
        const auto *node = static_cast<const GumboNode *>(level.nodes->data[level.next++]);
        HtmlNode &parent = *level.into;
        switch (node->type) {
        case GUMBO_NODE_ELEMENT:
        case GUMBO_NODE_TEMPLATE: {
            const int depth = level.depth;
            // The element at depth 513 is not made; its children are read with the same parent and
            // the same depth, so elements inside it are skipped likewise and their text lands in
            // the element at depth 512.
            if (depth > kMaxHtmlDepth) {
                levels.push_back({&node->v.element.children, 0, &parent, depth});
                break;
            }
            auto made = std::make_unique<HtmlNode>();
            made->name = tagNameOf(node->v.element);
            made->tag = node->v.element.tag == GUMBO_TAG_UNKNOWN ? -1 : int(node->v.element.tag);
            HtmlNode *element = parent.append(std::move(made));
            const GumboVector &attributes = node->v.element.attributes;
            element->attributes.reserve(attributes.length);
            for (unsigned a = 0; a < attributes.length; ++a) {
                const auto *attribute = static_cast<const GumboAttribute *>(attributes.data[a]);
                element->attributes.emplace_back(attributeName(attribute->name), QString::fromUtf8(attribute->value));
            }
            element->children.reserve(node->v.element.children.length);
            levels.push_back({&node->v.element.children, 0, element, depth + 1});
            break;
        }
        case GUMBO_NODE_TEXT:
        case GUMBO_NODE_CDATA:
        case GUMBO_NODE_WHITESPACE:
            parent.append(HtmlNode::textNode(QString::fromUtf8(node->v.text.text)));
            break;
        case GUMBO_NODE_COMMENT: {
            // Comments stay in the tree as nodes of their own kind, which lets textContent pass
            // over them.
            auto comment = HtmlNode::textNode(QString::fromUtf8(node->v.text.text));
            comment->kind = HtmlNode::Kind::comment;
            parent.append(std::move(comment));
            break;
        }
        case GUMBO_NODE_DOCUMENT:
            break;
        }
    }
}

bool isVoid(QStringView name)
{
    static const QStringList voids{u"area"_qs, u"base"_qs, u"br"_qs, u"col"_qs, u"embed"_qs, u"hr"_qs, u"img"_qs,
                                   u"input"_qs, u"link"_qs, u"meta"_qs, u"source"_qs, u"track"_qs, u"wbr"_qs};
    return voids.contains(name);
}

} // namespace dom_detail

using namespace dom_detail;

namespace dom_parse_detail {

// The parser's memory for one parse, handed out from large blocks: nothing is given back one
// piece at a time, and all of it goes at once when the tree has been copied out.
class ParseArena final {
public:
    ParseArena() = default;
    // A copy would free the same blocks a second time.
    ParseArena(const ParseArena &) = delete;
    ParseArena &operator=(const ParseArena &) = delete;
    ~ParseArena()
    {
        for (void *block : m_blocks)
            std::free(block);
    }

    // Static, with the arena as first argument, because Gumbo takes plain C callbacks and passes
    // its userdata back to them.
    static void *allocate(void *arena, std::size_t size) { return static_cast<ParseArena *>(arena)->take(size); }
    static void release(void *, void *) {}
    [[nodiscard]] std::size_t held() const { return m_held; }

private:
    static constexpr std::size_t kBlock = 256 * 1024;

    void *take(std::size_t size)
    {
        // Rounds up to a multiple of 16, so pieces cut from a block stay aligned: 20 becomes 35
        // with the low four bits cleared, which is 32.
        size = (size + 15) & ~std::size_t(15);
        // The limit is 32 KiB. Such a request leaves the current block untouched, so its remaining
        // space is still used by later small ones.
        if (size > kBlock / 8)
            return fresh(size); // a large buffer has a block of its own
        // The rest of the old block is given up; that is less than 32 KiB, since larger requests
        // never get here.
        if (m_left < size) {
            m_at = static_cast<std::byte *>(fresh(kBlock));
            m_left = kBlock;
        }
        void *out = m_at;
        m_at += size;
        m_left -= size;
        return out;
    }
    void *fresh(std::size_t size)
    {
        void *block = std::malloc(size);
        if (!block)
            throw std::bad_alloc();
        m_blocks.push_back(block);
        m_held += size;
        return block;
    }

    std::vector<void *> m_blocks;
    std::byte *m_at = nullptr;
    std::size_t m_left = 0;
    std::size_t m_held = 0;
};

} // namespace dom_parse_detail

std::unique_ptr<HtmlNode> parseHtml(const QString &html)
{
    // Must live until the copy is done: Gumbo does not copy its input, and the original tag text
    // read for unknown names points into these bytes.
    const QByteArray utf8 = html.toUtf8();
    dom_parse_detail::ParseArena arena;
    // Parse errors are recovered from and never read: keeping none saves their bookkeeping.
    GumboOptions options = kGumboDefaultOptions;
    options.max_errors = 0;
    options.allocator = &dom_parse_detail::ParseArena::allocate;
    options.deallocator = &dom_parse_detail::ParseArena::release;
    options.userdata = &arena;
    GumboOutput *output = gumbo_parse_with_options(&options, utf8.constData(), std::size_t(utf8.size()));
    auto document = std::make_unique<HtmlNode>();
    document->kind = HtmlNode::Kind::document;
    // Text, names and values become QStrings here, so the finished tree holds no pointer into the
    // arena or the input.
    copyChildren(output->document->v.document.children, *document);
    // The output lies in the arena: it goes with it, without walking it.
    return document;
}

HtmlNode *findFirst(HtmlNode &under, QStringView name)
{
    // The starting node itself is not tested. A child is checked before its own descendants and
    // those before its next sibling, which gives document order.
    for (const auto &child : under.children) {
        if (child->is(name))
            return child.get();
        if (HtmlNode *found = findFirst(*child, name))
            return found;
    }
    return nullptr;
}

namespace dom_find_detail {

void collect(HtmlNode &node, std::initializer_list<QStringView> names, std::vector<HtmlNode *> &out)
{
    for (const auto &child : node.children) {
        if (child->kind != HtmlNode::Kind::element)
            continue;
        // A match is still searched further, so nested elements of the same name are found as
        // well, after the one around them.
        if (std::find(names.begin(), names.end(), QStringView(child->name)) != names.end())
            out.push_back(child.get());
        collect(*child, names, out);
    }
}

// Names the parser knows are told apart by their numbers, without comparing text.
void collectTags(HtmlNode &node, const int *tags, std::size_t count, std::vector<HtmlNode *> &out)
{
    for (const auto &child : node.children) {
        // An element without children is tested on the spot, which saves a call for each leaf.
        if (child->kind != HtmlNode::Kind::element || child->children.empty()) {
            if (child->kind == HtmlNode::Kind::element && std::find(tags, tags + count, child->tag) != tags + count)
                out.push_back(child.get());
            continue;
        }
        if (std::find(tags, tags + count, child->tag) != tags + count)
            out.push_back(child.get());
        collectTags(*child, tags, count, out);
    }
}

} // namespace dom_find_detail

std::vector<HtmlNode *> findAll(HtmlNode &under, std::initializer_list<QStringView> names)
{
    std::vector<HtmlNode *> out;
    int tags[4];
    std::size_t known = 0;
    for (QStringView name : names) {
        // A fifth name finds the array full and counts as unknown, which ends the loop with fewer
        // numbers than names.
        const int tag = known < std::size(tags) ? htmlTagNumber(name) : -1;
        if (tag < 0)
            break;
        tags[known++] = tag;
    }
    // Numbers are used only when every name has one. A single unknown name sends the whole search
    // to text comparison, since unknown elements all share -1 and could not be told apart.
    if (known == names.size()) {
        dom_find_detail::collectTags(under, tags, known, out);
        return out;
    }
    dom_find_detail::collect(under, names, out);
    return out;
}

QString escapeHtmlText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // Each source character is looked at once, so the ampersand of an entity just written is
        // not escaped again: "a<b & c" becomes "a&lt;b &amp; c".
        switch (c.unicode()) {
        case '&': out += u"&amp;"; break;
        case '<': out += u"&lt;"; break;
        case '>': out += u"&gt;"; break;
        case 0xA0: out += u"&nbsp;"; break;
        default: out += c;
        }
    }
    return out;
}

QString escapeHtmlAttribute(const QString &value)
{
    QString out = escapeHtmlText(value);
    // Quotes come after the text escaping; the other way round, the ampersand of "&quot;" would
    // itself be escaped.
    out.replace(QLatin1Char('"'), u"&quot;"_qs);
    return out;
}

void serializeHtml(const HtmlNode &node, QString &out)
{
    switch (node.kind) {
    case HtmlNode::Kind::text:
        out += escapeHtmlText(node.text);
        return;
    case HtmlNode::Kind::comment:
        out += QStringLiteral("<!--") + node.text + QStringLiteral("-->");
        return;
    case HtmlNode::Kind::document:
        for (const auto &child : node.children)
            serializeHtml(*child, out);
        return;
    case HtmlNode::Kind::element:
        break;
    }
    out += QLatin1Char('<') + node.name;
    // An empty value is written out as well, so a flag reads checked="".
    for (const auto &[key, value] : node.attributes)
        out += QLatin1Char(' ') + key + QStringLiteral("=\"") + escapeHtmlAttribute(value) + QLatin1Char('"');
    out += QLatin1Char('>');
    // A void element that was given children is written with an end tag, so they are not lost.
    if (isVoid(node.name) && node.children.empty())
        return;
    for (const auto &child : node.children)
        serializeHtml(*child, out);
    out += QStringLiteral("</") + node.name + QLatin1Char('>');
}

QString innerHtml(const HtmlNode &node)
{
    QString out;
    for (const auto &child : node.children)
        serializeHtml(*child, out);
    return out;
}

} // namespace editor::clipboard
