/*
 * Turns a stored note document into plain text by listening to parse events instead of walking a
 * tree. Each event asks nextSlot() what the value means at its position, fill() stores what the
 * text needs, and enter() and leave() keep a stack of the open containers. A finished delta insert
 * is folded into its block, and once the events have ended documentText() walks the collected
 * blocks recursively. Parsed trees go through the same reader by way of replay(), so both sources
 * give the same text. The block comparison text works apart from this, directly on the tree.
 */
#include "app/models/note_document_text.h"

#include <string>
#include <vector>

namespace models {

using toolkit::json::Json;
using toolkit::json::member;

namespace {

// One block of the document as far as its text goes.
struct TextBlock {
    // Empty when the value is not a string, so such a block matches none of the special types when
    // written.
    std::string type;
    bool dataIsObject = false;
    bool labelIsString = false;
    std::string label;
    bool deltaIsArray = false;
    // The finished texts of the inserts, appended in order as each one closes.
    std::string deltaText;
    bool childrenIsArray = false;
    // Blocks among the children, with their places in the array (other values count too).
    std::vector<std::size_t> children;
    // Indexes in the array, so children of [5, {...}, null] give one block with place 1 and a
    // childCount of 3. That block is then not the last one, although no other block follows it.
    std::vector<std::size_t> places;
    std::size_t childCount = 0;
};

// One delta insert as far as its text goes.
struct TextOp {
    // Without a string insert the text is empty, whatever the attributes say.
    bool insertIsString = false;
    std::string insert;
    bool attributesIsObject = false;
    bool mentionIsObject = false;
    // "wikiLink" and "hash" have forms of their own; any other value, or none, reads as an "@"
    // mention.
    std::string trigger;
    std::string mentionName;
    std::string mentionId;
    std::string mentionType;
    bool tagIsObject = false;
    std::string tagName;
    bool priorityIsObject = false;
    std::string priority;

    // Mentions, tags and priorities by their names; with `links`, a mention naming its item
    // as a mention link in the form it was typed.
    [[nodiscard]] std::string text(bool links = false) const
    {
        if (!insertIsString)
            return {};
        if (attributesIsObject) {
            // A link needs both id and type; if either is empty the mention falls through to its
            // plain form. Name "Ann", id "7" and type "person" give "[@Ann](person:7)", or
            // "[[[Ann]]](person:7)" for a wikiLink.
            if (mentionIsObject && links && !mentionId.empty() && !mentionType.empty()) {
                const std::string target = "](" + mentionType + ":" + mentionId + ")";
                if (trigger == "wikiLink")
                    return "[[[" + mentionName + "]]" + target;
                return (trigger == "hash" ? "[#" : "[@") + mentionName + target;
            }
            if (mentionIsObject) {
                // A wikiLink mention has no prefix in plain text, only its name.
                const std::string prefix = trigger == "hash" ? "#" : trigger == "wikiLink" ? "" : "@";
                return prefix + mentionName;
            }
            // The order decides when several attributes are present: a mention wins over a tag,
            // and a tag over a priority.
            if (tagIsObject)
                return "#" + tagName;
            if (priorityIsObject)
                return "!" + priority;
        }
        // Attributes that hold none of the three, such as plain formatting, leave the typed text
        // as it is.
        return insert;
    }
};

// Reads the text of a stored document from its parse events, without building its tree: only
// what the text needs is kept. Also reads a lone delta insert (`startsAtOp`). A key given twice
// counts as its last value, as the parsed tree has it.
class DocumentTextReader final {
public:
    explicit DocumentTextReader(bool startsAtOp, bool links = false) : m_startsAtOp(startsAtOp), m_links(links)
    {
        // Block 0 is the page and exists from the start, so documentText() can read it even when
        // no event ever came.
        m_blocks.emplace_back();
    }

    // Returning true lets the parse go on. The text makes no use of null, booleans, numbers or
    // binary values, so they share one kind, but they still count as array elements and still
    // reset a field they replace.
    bool null() { return value(Kind::other); }
    bool boolean(bool) { return value(Kind::other); }
    bool number_integer(Json::number_integer_t) { return value(Kind::other); }
    bool number_unsigned(Json::number_unsigned_t) { return value(Kind::other); }
    bool number_float(Json::number_float_t, const Json::string_t &) { return value(Kind::other); }
    bool binary(Json::binary_t &) { return value(Kind::other); }
    bool string(Json::string_t &text)
    {
        // Lent to fill() for the length of this one call; the pointer is taken back before the
        // parser reuses its string.
        m_text = &text;
        const bool ok = value(Kind::string);
        m_text = nullptr;
        return ok;
    }
    bool start_object(std::size_t) { return enter(Kind::object); }
    bool start_array(std::size_t) { return enter(Kind::array); }
    bool key(Json::string_t &name)
    {
        // The slot is kept on the innermost open object and holds until its next key, so a nested
        // container can open and close in between.
        m_frames.back().slot = slotOf(m_frames.back().role, name);
        return true;
    }
    bool end_object() { return leave(); }
    bool end_array() { return leave(); }
    template<typename Exception>
    bool parse_error(std::size_t, const std::string &, const Exception &)
    {
        // Ends the parse with a false result, which storedDocumentPlainText() turns into none.
        return false;
    }

    // Blocks by block, lines joined by "\n"; empty without a page.
    [[nodiscard]] QString documentText() const
    {
        std::string out;
        const TextBlock &page = m_blocks[0];
        // The page may have been replaced by a later "document" value that is no object, so the
        // flag is checked as well as the children.
        if (m_pageIsObject && page.childrenIsArray)
            writeChildren(page, true, out);
        return toolkit::json::toQString(out);
    }
    [[nodiscard]] QString opText() const { return toolkit::json::toQString(m_op.text()); }
    [[nodiscard]] bool rootIsObject() const { return m_rootIsObject; }

private:
    enum class Kind { object, array, string, other };
    // What a container is to the text.
    enum class Role { skip, root, page, blockList, block, data, delta, op, attributes, mention, tag, priority };
    // What the next value is to the text.
    enum class Slot {
        none, root, document, pageChildren, blockInList, blockType, blockData, blockChildren, dataLabel,
        dataDelta, opInDelta, opInsert, opAttributes, mention, tag, priority, trigger, mentionName,
        tagName, priorityValue, mentionId, mentionType
    };
    // One open container. The innermost is at the back of m_frames.
    struct Frame {
        Role role = Role::skip;
        Slot slot = Slot::none; // of the next value: set by a key, or by the array's role
        // An index and not a pointer, because m_blocks can move its elements as it grows.
        std::size_t block = 0;  // the block it belongs to
        std::size_t count = 0;  // values seen, in an array
    };

    // The same key means different things by container: "type" names a block's type or a mention's
    // item type, and "priority" is both the attribute and the value inside it. Keys that are not
    // listed lead to a skipped value.
    static Slot slotOf(Role role, const std::string &key)
    {
        switch (role) {
        case Role::root: return key == "document" ? Slot::document : Slot::none;
        case Role::page: return key == "children" ? Slot::pageChildren : Slot::none;
        case Role::block:
            return key == "type"       ? Slot::blockType
                   : key == "data"     ? Slot::blockData
                   : key == "children" ? Slot::blockChildren
                                       : Slot::none;
        case Role::data: return key == "label" ? Slot::dataLabel : key == "delta" ? Slot::dataDelta : Slot::none;
        case Role::op:
            return key == "insert" ? Slot::opInsert : key == "attributes" ? Slot::opAttributes : Slot::none;
        case Role::attributes:
            return key == "mention"    ? Slot::mention
                   : key == "tag"      ? Slot::tag
                   : key == "priority" ? Slot::priority
                                       : Slot::none;
        case Role::mention:
            return key == "triggerType" ? Slot::trigger
                   : key == "name"      ? Slot::mentionName
                   : key == "id"        ? Slot::mentionId
                   : key == "type"      ? Slot::mentionType
                                        : Slot::none;
        case Role::tag: return key == "name" ? Slot::tagName : Slot::none;
        case Role::priority: return key == "priority" ? Slot::priorityValue : Slot::none;
        case Role::skip:
        case Role::blockList:
        case Role::delta: break;
        }
        return Slot::none;
    }

    // The slot the coming value fills; an array element counts as one of the array's values.
    Slot nextSlot(std::size_t &block, std::size_t &place)
    {
        if (m_frames.empty())
            return Slot::root;
        Frame &frame = m_frames.back();
        block = frame.block;
        // Takes the count before this value as its place and then counts it, so the first element
        // has place 0. At the root the caller's zeros stay.
        place = frame.count++;
        return frame.slot;
    }

    // Every value: the slot is reset (a key given again replaces what came before), then
    // filled from what the value is.
    Role fill(Slot slot, Kind kind, std::size_t block, std::size_t place)
    {
        // Stands in for the text of a value that is not a string, so "type": "code" followed by
        // "type": null ends with an empty type.
        static const std::string none;
        const bool object = kind == Kind::object;
        const std::string &text = kind == Kind::string ? *m_text : none;
        switch (slot) {
        case Slot::none: return Role::skip;
        case Slot::root:
            m_rootIsObject = object;
            return object ? (m_startsAtOp ? opRole() : Role::root) : Role::skip;
        case Slot::document:
            m_pageIsObject = object;
            // Drops the page's links to its children. Blocks read for an earlier "document" stay
            // in m_blocks, but nothing reaches them any more.
            m_blocks[0] = TextBlock();
            return object ? Role::page : Role::skip;
        case Slot::pageChildren:
        case Slot::blockChildren: {
            TextBlock &owner = m_blocks[slot == Slot::pageChildren ? 0 : block];
            owner.children.clear();
            owner.places.clear();
            owner.childrenIsArray = kind == Kind::array;
            return owner.childrenIsArray ? Role::blockList : Role::skip;
        }
        case Slot::blockInList:
            // The element has already been counted by nextSlot(), so it still affects which block
            // is last.
            if (!object)
                return Role::skip;
            // `block` is the owner here. Adding an element can move the others, so the owner is
            // looked up again by index afterwards, and the new index goes to enter() through
            // m_newBlock.
            m_blocks.emplace_back();
            m_blocks[block].children.push_back(m_blocks.size() - 1);
            m_blocks[block].places.push_back(place);
            m_newBlock = m_blocks.size() - 1;
            return Role::block;
        case Slot::blockType: m_blocks[block].type = text; return Role::skip;
        case Slot::blockData: {
            TextBlock &b = m_blocks[block];
            // A repeated "data" starts over: label and delta of the earlier object must not show
            // through when the new one lacks them.
            b.dataIsObject = object;
            b.labelIsString = false;
            b.label.clear();
            b.deltaIsArray = false;
            b.deltaText.clear();
            return object ? Role::data : Role::skip;
        }
        case Slot::dataLabel:
            m_blocks[block].labelIsString = kind == Kind::string;
            m_blocks[block].label = text;
            return Role::skip;
        case Slot::dataDelta:
            m_blocks[block].deltaIsArray = kind == Kind::array;
            m_blocks[block].deltaText.clear();
            return kind == Kind::array ? Role::delta : Role::skip;
        // Other values in a delta add no text.
        case Slot::opInDelta: return object ? opRole() : Role::skip;
        case Slot::opInsert:
            m_op.insertIsString = kind == Kind::string;
            m_op.insert = text;
            return Role::skip;
        case Slot::opAttributes:
            m_op.attributesIsObject = object;
            // A repeated "attributes" must not keep a mention, tag or priority from the one
            // before.
            m_op.mentionIsObject = m_op.tagIsObject = m_op.priorityIsObject = false;
            m_op.trigger.clear();
            m_op.mentionName.clear();
            m_op.mentionId.clear();
            m_op.mentionType.clear();
            m_op.tagName.clear();
            m_op.priority.clear();
            return object ? Role::attributes : Role::skip;
        case Slot::mention:
            m_op.mentionIsObject = object;
            m_op.trigger.clear();
            m_op.mentionName.clear();
            m_op.mentionId.clear();
            m_op.mentionType.clear();
            return object ? Role::mention : Role::skip;
        case Slot::tag:
            m_op.tagIsObject = object;
            m_op.tagName.clear();
            return object ? Role::tag : Role::skip;
        case Slot::priority:
            m_op.priorityIsObject = object;
            m_op.priority.clear();
            return object ? Role::priority : Role::skip;
        case Slot::trigger: m_op.trigger = text; return Role::skip;
        case Slot::mentionName: m_op.mentionName = text; return Role::skip;
        case Slot::mentionId: m_op.mentionId = text; return Role::skip;
        case Slot::mentionType: m_op.mentionType = text; return Role::skip;
        case Slot::tagName: m_op.tagName = text; return Role::skip;
        case Slot::priorityValue: m_op.priority = text; return Role::skip;
        }
        return Role::skip;
    }

    Role opRole()
    {
        // One TextOp serves the whole document because inserts never nest: an object inside an
        // insert is its attributes, part of them, or skipped.
        m_op = TextOp();
        return Role::op;
    }

    // A scalar opens no container, so the role that fill() returns has no use here.
    bool value(Kind kind)
    {
        std::size_t block = 0;
        std::size_t place = 0;
        const Slot slot = nextSlot(block, place);
        (void)fill(slot, kind, block, place);
        return true;
    }

    bool enter(Kind kind)
    {
        // As deep as the tree parser goes, and no deeper.
        if (int(m_frames.size()) >= toolkit::json::kMaxDepth)
            return false;
        std::size_t block = 0;
        std::size_t place = 0;
        const Slot slot = nextSlot(block, place);
        // Inside a skipped value everything is skipped.
        const bool skipped = !m_frames.empty() && m_frames.back().role == Role::skip;
        Frame frame;
        frame.role = skipped ? Role::skip : fill(slot, kind, block, place);
        // A block's frame carries its own new index. Every other container inherits the enclosing
        // one, which is how a label, delta or insert deep inside finds its block.
        frame.block = frame.role == Role::block ? m_newBlock : block;
        if (frame.role == Role::blockList)
            frame.slot = Slot::blockInList;
        else if (frame.role == Role::delta)
            frame.slot = Slot::opInDelta;
        m_frames.push_back(frame);
        return true;
    }

    bool leave()
    {
        const Frame frame = m_frames.back();
        m_frames.pop_back();
        // Done at the end of the insert because its keys may come in any order, and the attributes
        // can replace the insert's text. A lone insert stays in m_op for opText().
        if (frame.role == Role::op && !m_startsAtOp)
            m_blocks[frame.block].deltaText += m_op.text(m_links);
        if (frame.role == Role::blockList) {
            TextBlock &owner = m_blocks[frame.block];
            // The full length is known only now, and writeChildren() needs it to find the last
            // element.
            owner.childCount = frame.count;
        }
        return true;
    }

    // `last` means that nothing of the document follows this block, and it is what keeps a line
    // break off the end of the text.
    void writeBlock(const TextBlock &block, bool last, std::string &out) const
    {
        // A divider's data and children are not read out.
        if (block.type == "divider") {
            out += "---";
            if (!last)
                out += '\n';
            return;
        }
        if (block.dataIsObject) {
            // The label gets a line of its own above the code.
            if (block.type == "code" && block.labelIsString && !block.label.empty())
                out += block.label + '\n';
            // "Label" stands in only when the label is missing or not a string; an empty one stays
            // empty.
            if (block.type == "item_card")
                out += (block.labelIsString ? block.label : std::string("Label")) + ": ";
            if (block.deltaIsArray) {
                out += block.deltaText;
                // Children start a line of their own, after the document's last block too.
                if (!last || !block.children.empty())
                    out += '\n';
            }
        }
        // Children are written even when the block has no data object. They inherit `last`, so a
        // final block "a" with one child "b" gives "a\nb".
        if (block.childrenIsArray)
            writeChildren(block, last, out);
    }

    void writeChildren(const TextBlock &owner, bool last, std::string &out) const
    {
        // Only the final element of a final owner is last. Two text blocks "a" and "b" on the page
        // give "a\n" and then "b". If the array ends in a value that is no block, no block is last
        // and the text ends with a line break.
        for (std::size_t i = 0; i < owner.children.size(); ++i)
            writeBlock(m_blocks[owner.children[i]], last && owner.places[i] + 1 == owner.childCount, out);
    }

    bool m_startsAtOp;
    bool m_links;
    std::vector<TextBlock> m_blocks; // the page first
    std::vector<Frame> m_frames;
    // The insert being read, started afresh by opRole().
    TextOp m_op;
    const std::string *m_text = nullptr;
    // Set by fill() for a new block and read by enter() right after.
    std::size_t m_newBlock = 0;
    bool m_rootIsObject = false;
    bool m_pageIsObject = false;
};

// A parsed tree told to the reader as its parse would have.
void replay(const Json &value, DocumentTextReader &reader)
{
    switch (value.type()) {
    case Json::value_t::object:
        reader.start_object(value.size());
        for (auto it = value.begin(); it != value.end(); ++it) {
            // A copy, since key() takes a reference it could change.
            std::string key = it.key();
            reader.key(key);
            replay(it.value(), reader);
        }
        reader.end_object();
        return;
    case Json::value_t::array:
        reader.start_array(value.size());
        for (const Json &element : value)
            replay(element, reader);
        reader.end_array();
        return;
    case Json::value_t::string: {
        std::string text = value.get<std::string>();
        reader.string(text);
        return;
    }
    // Numbers, booleans and the rest can all be told as null, because the reader treats these
    // kinds alike.
    default:
        reader.null();
        return;
    }
}

std::string signatureText(const Json *value)
{
    // Missing and non-string values both count as empty.
    return value && value->is_string() ? value->get<std::string>() : std::string();
}

std::string signatureName(const Json *attributes, std::string_view key)
{
    // `attributes` must not be null; blockSignature() checks it before calling.
    const Json *entry = member(*attributes, key);
    return entry && entry->is_object() ? signatureText(member(*entry, "name")) : std::string();
}

std::string signatureLevel(const Json &level)
{
    // Covers unsigned integers too.
    if (level.is_number_integer())
        return std::to_string(level.get<std::int64_t>());
    // A whole number stored as a fraction gets the same text as the integer: 2.0 and 2 both give
    // "2".
    if (level.is_number())
        return QString::number(level.get<double>()).toStdString();
    if (level.is_string())
        return level.get<std::string>();
    // Booleans, arrays and objects are compared by their JSON text.
    return toolkit::json::dump(level);
}

} // namespace

QString deltaInsertPlainText(const Json &op)
{
    DocumentTextReader reader(true);
    // An op that is not an object leaves the reader's insert untouched, and the result is empty.
    replay(op, reader);
    return reader.opText();
}

QString noteDocumentPlainText(const Json &document)
{
    DocumentTextReader reader(false);
    // Anything without a page gives an empty text here; there is no separate answer for a document
    // that is not an object.
    replay(document, reader);
    return reader.documentText();
}

std::optional<QString> storedDocumentPlainText(std::string_view stored, bool mentionLinks)
{
    DocumentTextReader reader(false, mentionLinks);
    try {
        // The whole input must be one JSON value, so text left over after it fails too. An object
        // without a page passes and gives an empty text, not none.
        if (!Json::sax_parse(stored.begin(), stored.end(), &reader) || !reader.rootIsObject())
            return std::nullopt;
    } catch (const Json::exception &) {
        return std::nullopt;
    }
    return reader.documentText();
}

// What of a block counts for the comparison: its type, its text with mentions and tags by
// name only (other formatting is ignored), its tick and its heading level. Kept in UTF-8: the
// texts are only compared.
std::string blockSignature(const Json &block)
{
    const std::string type = signatureText(member(block, "type"));
    std::string text = type + ':';
    if (type == "divider")
        return text + "---";
    const Json *data = member(block, "data");
    if (!data || !data->is_object())
        return text;
    // Every mention gets "@" here, whatever its trigger, so a change of trigger alone makes no
    // difference. A priority has no special form and counts by its insert text.
    forEachTextInsert(member(*data, "delta"), [&](const std::string &insert, const Json *attributes) {
        if (attributes && member(*attributes, "mention"))
            text += '@' + signatureName(attributes, "mention");
        else if (attributes && member(*attributes, "tag"))
            text += '#' + signatureName(attributes, "tag");
        else
            text += insert;
    });
    // A missing tick adds nothing and so differs from an unticked box.
    if (const Json *checked = member(*data, "checked"); checked && checked->is_boolean())
        text += checked->get<bool>() ? "[x]" : "[ ]";
    if (const Json *level = member(*data, "level"); level && !level->is_null())
        text += 'h' + signatureLevel(*level);
    return text;
}


} // namespace models
