/*
 * Builds the block tree while the JSON text is being parsed, driven by the parser's events. A
 * stack of frames holds the open containers and the block each belongs to, and one expectation,
 * set by the last key or bracket, says what the next value means. Values that are kept whole are
 * handed to the library's own tree builder until their outermost bracket closes, then stored under
 * the key remembered for them. An event that returns false ends the parse, and the half-built tree
 * is dropped with the reader.
 */
#include "app/features/editor/state/document/stored_reader.h"

#include <nlohmann/detail/input/json_sax.hpp>

#include <memory>

namespace editor::document {

namespace {

using Dom = nlohmann::detail::json_sax_dom_parser<Json>;

// Reads a stored block document straight into blocks, without the parsed tree in between. It
// gives up (and the caller reads the text the ordinary way) on anything it cannot vouch for:
// another shape, a delta that is not runs of text, repeated keys, bad JSON.
class StoredReader final {
public:
    // Leaves the reader without a page, and is meant for after a successful parse: the page exists
    // from its opening brace on, so having one does not prove it complete.
    std::unique_ptr<Node> take() { return std::move(m_page); }

    bool null() { return scalar(Json(nullptr)); }
    bool boolean(bool value) { return scalar(Json(value)); }
    bool number_integer(Json::number_integer_t value) { return scalar(Json(value)); }
    bool number_unsigned(Json::number_unsigned_t value) { return scalar(Json(value)); }
    bool number_float(Json::number_float_t value, const std::string &text)
    {
        // Floats are forwarded here because the tree builder wants their source text too, and
        // scalar() has no case for them while a capture is open.
        if (m_dom)
            return forward([&] { return m_dom->number_float(value, text); });
        return scalar(Json(value));
    }
    bool binary(Json::binary_t &) { return false; }
    bool parse_error(std::size_t, const std::string &, const nlohmann::detail::exception &) { return false; }

    bool string(std::string &value)
    {
        // This test comes before the expectation, which stays at the captured value's kind for as
        // long as the capture runs.
        if (m_dom)
            return forward([&] { return m_dom->string(value); });
        switch (m_expect) {
        case Expect::blockType:
            m_frames.back().node->type = std::move(value);
            m_frames.back().typed = true;
            m_expect = Expect::none;
            return true;
        case Expect::insert:
            m_insert = QString::fromUtf8(value.data(), qsizetype(value.size()));
            m_hasInsert = true;
            m_expect = Expect::none;
            return true;
        // A string data value such as "language" is kept by scalar(); a string where a container
        // should stand makes it return false.
        default: return scalar(Json(std::move(value)));
        }
    }

    bool start_object(std::size_t size)
    {
        // An open capture takes all nested brackets, so the frames and m_depth stay still until it
        // ends.
        if (m_dom || startsCapture())
            return nest(true, [&] { return m_dom->start_object(size); });
        if (++m_depth > toolkit::json::kMaxDepth)
            return false;
        switch (m_expect) {
        case Expect::root:
            m_frames.push_back(Frame{Kind::root});
            break;
        case Expect::page:
            m_page = std::make_unique<Node>();
            m_frames.push_back(Frame{Kind::block, m_page.get()});
            break;
        case Expect::child: {
            Node *parent = m_frames.back().node;
            // Blocks are held by pointer, so the addresses in the frames stay good when the list
            // of children grows and moves its entries.
            parent->children.push_back(std::make_unique<Node>());
            m_frames.push_back(Frame{Kind::block, parent->children.back().get()});
            break;
        }
        case Expect::data:
            m_frames.push_back(Frame{Kind::data, m_frames.back().node});
            break;
        case Expect::op:
            m_frames.push_back(Frame{Kind::op, m_frames.back().node});
            // Cleared for each op, as the key checks use these two to notice a repeated "insert"
            // or "attributes".
            m_hasInsert = false;
            m_attributes = Json();
            break;
        default: return false;
        }
        m_expect = Expect::none;
        return true;
    }

    bool key(std::string &name)
    {
        if (m_dom)
            return forward([&] { return m_dom->key(name); });
        Frame &frame = m_frames.back();
        // Remembered for finishCapture(). Keys inside a captured value went to the tree builder
        // above, so they cannot overwrite it.
        m_key = name;
        switch (frame.kind) {
        case Kind::root:
            if (name == "document") {
                if (m_sawDocument)
                    return false;
                m_sawDocument = true;
                m_expect = Expect::page;
            } else {
                m_expect = Expect::discard;
            }
            return true;
        case Kind::block:
            if (name == "type" || name == "children" || name == "data") {
                // One bit for each known key. After "type" and "data" the mask is 1 + 4 = 5, so a
                // second "data" finds its bit set and the reading gives up.
                const unsigned bit = name == "type" ? 1u : name == "children" ? 2u : 4u;
                if (frame.seen & bit)
                    return false;
                frame.seen |= bit;
                m_expect = name == "type" ? Expect::blockType : name == "children" ? Expect::children : Expect::data;
            } else {
                if (!frame.node->extra.is_null() && frame.node->extra.contains(name))
                    return false;
                m_expect = Expect::extra;
            }
            return true;
        case Kind::data:
            if (name == "delta" && !frame.node->delta) {
                m_expect = Expect::delta;
                return true;
            }
            // A second "delta" arrives here because the block already has one, and is refused like
            // any other repeated key.
            if (frame.node->data.contains(name) || name == "delta")
                return false;
            m_expect = Expect::dataValue;
            return true;
        case Kind::op:
            if (name == "insert" && !m_hasInsert) {
                m_expect = Expect::insert;
                return true;
            }
            if (name == "attributes" && m_attributes.is_null()) {
                m_expect = Expect::attributes;
                return true;
            }
            // An op with any other key is left to the ordinary way, since a run has room only for
            // its text and attributes.
            return false;
        default: return false;
        }
    }

    bool end_object()
    {
        if (m_dom)
            return nest(false, [&] { return m_dom->end_object(); });
        --m_depth;
        // Copied, because the pop destroys the entry while its kind and block are still needed
        // below.
        const Frame frame = m_frames.back();
        m_frames.pop_back();
        // What the enclosing list holds next.
        m_expect = Expect::none;
        if (!m_frames.empty() && m_frames.back().kind == Kind::children)
            m_expect = Expect::child;
        switch (frame.kind) {
        case Kind::root: return m_sawDocument && m_page;
        case Kind::block:
            // Done at the closing brace because the keys may come in any order, so "type" may
            // follow "data". A block that never named its type ends the reading.
            if (frame.typed)
                readOwnKindText(*frame.node);
            return frame.typed;
        case Kind::data: return true;
        case Kind::op: return endOp();
        default: return false;
        }
    }

    bool start_array(std::size_t size)
    {
        if (m_dom || startsCapture())
            return nest(true, [&] { return m_dom->start_array(size); });
        if (++m_depth > toolkit::json::kMaxDepth)
            return false;
        if (m_expect == Expect::children) {
            // The parser passes the largest size_t when it does not know the length, and reserving
            // that much would throw.
            m_frames.back().node->children.reserve(size == std::size_t(-1) ? 0 : size);
            m_frames.push_back(Frame{Kind::children, m_frames.back().node});
            m_expect = Expect::child;
            return true;
        }
        if (m_expect == Expect::delta) {
            Node *node = m_frames.back().node;
            node->delta.emplace();
            // The number of data keys read before the delta: in {"level": 1, "delta": []} it is 1.
            node->deltaIndex = node->data.size();
            m_frames.push_back(Frame{Kind::delta, node});
            m_expect = Expect::op;
            return true;
        }
        return false;
    }

    bool end_array()
    {
        if (m_dom)
            return nest(false, [&] { return m_dom->end_array(); });
        // Counts down what start_array counted up; captured lists never reach this line, as nest()
        // counts those.
        --m_depth;
        const Kind kind = m_frames.back().kind;
        m_frames.pop_back();
        m_expect = Expect::none;
        return kind == Kind::children || kind == Kind::delta;
    }

private:
    // `Kind` tells which container a frame stands for. The frames for children, data, delta and op
    // carry the node of the block around them, so code at any of these levels finds its block in
    // the top frame.
    enum class Kind { root, block, children, data, delta, op };
    // `none` stands where only a key or a closing bracket may follow; a value that arrives then is
    // refused.
    enum class Expect { root, none, page, discard, blockType, children, child, data, extra, dataValue, delta, op, insert, attributes };
    struct Frame {
        Kind kind;
        Node *node = nullptr;
        unsigned seen = 0;
        bool typed = false;
    };

    // A value kept as it is: a data value, another block key, attributes, a key of the top level.
    [[nodiscard]] bool capturing() const
    {
        return m_expect == Expect::discard || m_expect == Expect::extra || m_expect == Expect::dataValue
               || m_expect == Expect::attributes;
    }

    bool startsCapture()
    {
        if (!capturing())
            return false;
        m_captured = Json();
        // The builder writes into m_captured by reference, so that member must not be replaced
        // while the builder exists. The false makes it report errors by its result instead of
        // throwing.
        m_dom = std::make_unique<Dom>(m_captured, false);
        m_domDepth = 0;
        return true;
    }

    template<typename F>
    bool forward(F &&event)
    {
        if (!event())
            return false;
        if (m_domDepth == 0)
            return finishCapture();
        return true;
    }

    template<typename F>
    bool nest(bool opening, F &&event)
    {
        // The two counters add up to the true nesting. With three containers open outside, the
        // second level of a captured value counts as depth 5.
        if (opening && ++m_domDepth + m_depth > toolkit::json::kMaxDepth)
            return false;
        if (!event())
            return false;
        // For {"a": {"b": 1}} the count runs 1, 2, 1, 0, and the value is complete only at 0.
        if (!opening && --m_domDepth == 0)
            return finishCapture();
        return true;
    }

    bool scalar(Json value)
    {
        if (m_dom) {
            // A scalar inside a captured container.
            return forward([&] {
                if (value.is_null())
                    return m_dom->null();
                if (value.is_boolean())
                    return m_dom->boolean(value.get<bool>());
                // is_number_integer() is true for unsigned values as well, so they are excluded
                // here and get their own call below.
                if (value.is_number_integer() && !value.is_number_unsigned())
                    return m_dom->number_integer(value.get<Json::number_integer_t>());
                if (value.is_number_unsigned())
                    return m_dom->number_unsigned(value.get<Json::number_unsigned_t>());
                std::string &text = value.get_ref<std::string &>();
                return m_dom->string(text);
            });
        }
        if (!capturing()) {
            // null children or data read as none; anything else here is not a document we vouch for.
            if (value.is_null() && (m_expect == Expect::children || m_expect == Expect::data)) {
                m_expect = Expect::none;
                return true;
            }
            return false;
        }
        // Outside a container a scalar is a whole value by itself and needs no builder.
        m_captured = std::move(value);
        return finishCapture();
    }

    bool finishCapture()
    {
        // The builder goes first, since it still refers to m_captured, which is moved from below.
        m_dom.reset();
        const Expect target = m_expect;
        m_expect = Expect::none;
        Frame &frame = m_frames.back();
        switch (target) {
        case Expect::discard: return true;
        case Expect::extra:
            if (frame.node->extra.is_null())
                frame.node->extra = Json::object();
            appendMember(frame.node->extra, m_key, std::move(m_captured));
            return true;
        case Expect::dataValue:
            appendMember(frame.node->data, m_key, std::move(m_captured));
            return true;
        case Expect::attributes:
            // This also refuses "attributes": null, which the key check could not tell from
            // attributes not yet seen.
            if (!m_captured.is_object())
                return false;
            m_attributes = std::move(m_captured);
            return true;
        default: return false;
        }
    }

    bool endOp()
    {
        if (!m_hasInsert)
            return false;
        // The op's own frame is already popped, so the top one is the delta's, which carries the
        // same block.
        Node *node = m_frames.back().node;
        Attributes attributes;
        if (m_attributes.is_object()) {
            // An inline object stored with the name typed after its trigger keeps one placeholder.
            if (m_insert.size() >= 2
                && (m_attributes.contains("mention") || m_attributes.contains("tag") || m_attributes.contains("priority")))
                m_insert = QString(QChar(kObjectReplacement));
            attributes = makeAttributes(std::move(m_attributes));
        }
        node->delta->append(TextRun{std::move(m_insert), std::move(attributes)});
        m_attributes = Json();
        // end_object() left no expectation, so the next op in the list has to be announced here.
        m_expect = Expect::op;
        return true;
    }

    std::unique_ptr<Node> m_page;
    std::vector<Frame> m_frames;
    Expect m_expect = Expect::root;
    std::string m_key;
    bool m_sawDocument = false;
    // Containers open outside a capture; m_domDepth counts those inside one.
    int m_depth = 0;
    // The value being kept as it is.
    std::unique_ptr<Dom> m_dom;
    Json m_captured;
    int m_domDepth = 0;
    // The insert being read.
    QString m_insert;
    bool m_hasInsert = false;
    Json m_attributes;
};

} // namespace

std::optional<Document> readStoredBlockDocument(std::string_view text)
{
    StoredReader reader;
    try {
        // The last argument makes the parser refuse anything but white space after the closing
        // brace.
        if (!Json::sax_parse(text.begin(), text.end(), &reader, Json::input_format_t::json, true))
            return std::nullopt;
    } catch (const std::exception &) {
        return std::nullopt;
    }
    std::unique_ptr<Node> page = reader.take();
    if (!page)
        return std::nullopt;
    return Document(std::move(page));
}

} // namespace editor::document
