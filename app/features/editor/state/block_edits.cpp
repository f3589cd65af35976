/*
 * Turns editor commands into transactions on a note's block tree and answers what the toolbar asks
 * about a selection. The functions read the document and hand back a transaction, or nothing when
 * the command has no target; `clearFormatting` instead sends its transactions to a callback,
 * because its second step needs the result of the first. Changing a block's kind means inserting a
 * new node at its path and deleting the old one. Block actions, text block kinds and their tables
 * are matched by number, so their orders must change together.
 */
#include "app/features/editor/state/block_edits.h"

#include <cmath>

namespace editor {

using document::Delta;
using document::Document;
using document::EditorState;
using document::Json;
using document::Node;
using document::Operation;
using document::Path;
using document::Position;
using document::Selection;
using document::Transaction;

namespace {

// Null when the node's data is no object, so callers test one pointer instead of the shape of the
// data.
const Json *dataMember(const Node &node, const char *key)
{
    return node.data.is_object() ? toolkit::json::member(node.data, key) : nullptr;
}

// Offsets are half-open: `to` is the first one past the range. `block` points into the document,
// so a range must not be used once the document has changed.
struct TextRange {
    Path path;
    qsizetype from = 0;
    qsizetype to = 0;
    const Node *block = nullptr;
};

// The selected part of each selected block's text, from the start offset in the first block to
// the end offset in the last; blocks without text and empty parts left out.
std::vector<TextRange> selectedTextRanges(const Document &document, const Selection &selection)
{
    std::vector<TextRange> out;
    // A caret covers no text, so the formatting and attribute checks built on this find nothing to
    // work on.
    if (selection.isCollapsed())
        return out;
    const Position &start = selection.start();
    const Position &end = selection.end();
    for (const Path &path : document::blocksInSelection(document.page(), selection)) {
        const Node *block = document.nodeAt(path);
        if (!block || !block->delta || block->delta->length() == 0)
            continue;
        // Only the first and last blocks are cut. From offset 3 in one block to offset 2 two
        // blocks further, with ten characters between, the ranges are 3 to the end, 0 to 10 and 0
        // to 2.
        const qsizetype from = path == start.path ? start.offset : 0;
        const qsizetype to = path == end.path ? end.offset : block->delta->length();
        // A selection that ends at offset 0 of its last block gives 0 to 0 there, and that block
        // is left alone.
        if (to > from)
            out.push_back({path, from, to, block});
    }
    return out;
}

// The path must not be empty, as there is nothing before its beginning to cut back to; the caller
// checks that first. [2, 1] gives [2], and [4] gives the empty path of the page.
Path parentOf(const Path &path)
{
    return Path(path.begin(), path.end() - 1);
}

// Each block at its own path replaced by `make`'s block, in one transaction that keeps the
// selection where it was (the new blocks hold the same text).
std::optional<Transaction> replaceBlocks(const Document &document, const std::vector<Path> &paths,
                                         const std::optional<Selection> &selection, const QString &reason,
                                         const std::function<std::unique_ptr<Node>(const Node &)> &make)
{
    Transaction transaction;
    transaction.reason = reason;
    for (const Path &path : paths) {
        const Node *block = document.nodeAt(path);
        if (!block)
            continue;
        // `make` returns null to leave a block as it is.
        auto replacement = make(*block);
        if (!replacement)
            continue;
        // Both operations name the path the block has before the transaction. One node comes and
        // one goes, so the sibling count stays the same and the paths still to be visited keep
        // pointing at their blocks.
        transaction.add(Operation::insertNode(path, std::move(replacement)));
        transaction.add(Operation::deleteNodes(path, 1));
    }
    // With no block replaced there is no transaction at all, so callers never apply an empty one.
    if (transaction.operations.empty())
        return std::nullopt;
    transaction.selectionAfter = selection;
    return transaction;
}

// Keeps the selected blocks whose type is in the text block table; images, dividers and the like
// inside the selection are passed over and stay untouched.
std::vector<Path> turnablePaths(const Document &document, const Selection &selection)
{
    std::vector<Path> out;
    for (Path &path : document::selectedBlocks(document.page(), selection)) {
        const Node *block = document.nodeAt(path);
        if (block && canTurnInto(block->type))
            out.push_back(std::move(path));
    }
    return out;
}

} // namespace

// The entries must stand in the order of `TextBlockKind`, because `textBlockInfo` uses the kind's
// number as the index. The three headings share one type and differ by level; level 0 marks a kind
// known by its type alone. The table is built once, so references into it stay valid.
const std::array<TextBlockInfo, 8> &editorTextBlocks()
{
    static const std::array<TextBlockInfo, 8> blocks{{
        {TextBlockKind::paragraph, QStringLiteral("Text"), QStringLiteral("notes"), "paragraph", QStringLiteral("Text"),
         {QStringLiteral("text"), QStringLiteral("paragraph"), QStringLiteral("plain")}, 0, {}},
        {TextBlockKind::heading1, QStringLiteral("Heading 1"), QStringLiteral("title"), "heading", QStringLiteral("Text"),
         {QStringLiteral("heading 1"), QStringLiteral("h1"), QStringLiteral("title")}, 1, QStringLiteral("#")},
        {TextBlockKind::heading2, QStringLiteral("Heading 2"), QStringLiteral("title"), "heading", QStringLiteral("Text"),
         {QStringLiteral("heading 2"), QStringLiteral("h2"), QStringLiteral("subtitle")}, 2, QStringLiteral("##")},
        {TextBlockKind::heading3, QStringLiteral("Heading 3"), QStringLiteral("title"), "heading", QStringLiteral("Text"),
         {QStringLiteral("heading 3"), QStringLiteral("h3")}, 3, QStringLiteral("###")},
        {TextBlockKind::bulletedList, QStringLiteral("Bullet list"), QStringLiteral("format_list_bulleted"),
         "bulleted_list", QStringLiteral("Lists"),
         {QStringLiteral("bullet"), QStringLiteral("list"), QStringLiteral("unordered")}, 0, QStringLiteral("-")},
        {TextBlockKind::numberedList, QStringLiteral("Numbered list"), QStringLiteral("format_list_numbered"),
         "numbered_list", QStringLiteral("Lists"),
         {QStringLiteral("numbered"), QStringLiteral("list"), QStringLiteral("ordered")}, 0, QStringLiteral("1.")},
        {TextBlockKind::todoList, QStringLiteral("To-do list"), QStringLiteral("checklist"), "todo_list",
         QStringLiteral("Lists"),
         {QStringLiteral("todo"), QStringLiteral("checklist"), QStringLiteral("task"), QStringLiteral("checkbox")}, 0,
         QStringLiteral("[]")},
        {TextBlockKind::quote, QStringLiteral("Quote"), QStringLiteral("format_quote"), "quote", QStringLiteral("Insert"),
         {QStringLiteral("quote"), QStringLiteral("blockquote")}, 0, QStringLiteral("\"")},
    }};
    return blocks;
}

const TextBlockInfo &textBlockInfo(TextBlockKind kind)
{
    // Unchecked indexing: a new kind needs its entry in the table, at the same position, before it
    // may be passed here.
    return editorTextBlocks()[std::size_t(kind)];
}

QString textBlockDescription(const TextBlockInfo &info)
{
    // The paragraph is the one entry without a shortcut. Heading 2 reads "Type ## and a space".
    return info.shortcut.isEmpty() ? QStringLiteral("Plain paragraph")
                                   : QStringLiteral("Type ") + info.shortcut + QStringLiteral(" and a space");
}

// The table of targets is also the list of allowed sources: a block can be turned only if its own
// type could be a target.
bool canTurnInto(const std::string &type)
{
    for (const TextBlockInfo &info : editorTextBlocks())
        if (info.type == type)
            return true;
    return false;
}

// The type alone decides unless the entry has a level. A heading must match the level too,
// compared as a double so that 2 and 2.0 are the same; a heading with no level, or with level 4,
// has no kind here.
std::optional<TextBlockKind> currentTurnIntoKind(const Node &block)
{
    for (const TextBlockInfo &info : editorTextBlocks()) {
        if (info.type != block.type)
            continue;
        if (info.level == 0)
            return info.kind;
        const Json *level = dataMember(block, "level");
        if (level && level->is_number() && level->get<double>() == info.level)
            return info.kind;
    }
    return std::nullopt;
}

// Starts from a fresh node of the kind and carries over the text, two data keys and the children.
// Other data of the old block, such as a heading's level, is left behind, since it belongs to the
// old kind.
std::unique_ptr<Node> turnBlockInto(TextBlockKind kind, const Node &block)
{
    auto turned = document::newTextBlockNode(kind);
    if (block.delta)
        turned->delta = *block.delta;
    for (const char *key : {"bgColor", "textDirection"})
        if (const Json *value = dataMember(block, key)) {
            if (!turned->data.is_object())
                turned->data = Json::object();
            turned->data[key] = *value;
        }
    // Children are cloned, not moved: the old block is const and still part of the document until
    // the transaction is applied.
    for (const auto &child : block.children)
        turned->children.push_back(child->clone());
    return turned;
}

// Several types may share a label, as both list types do, and a type missing from the table still
// gets the general word "Block".
QString blockKindLabel(const std::string &type)
{
    static const std::pair<const char *, const char *> labels[] = {
        {"heading", "Heading"}, {"paragraph", "Text"},  {"bulleted_list", "List"}, {"numbered_list", "List"},
        {"todo_list", "Todo"},  {"quote", "Quote"},     {"code", "Code"},          {"callout", "Callout"},
        {"item_card", "Card"},  {"divider", "Divider"}, {"image", "Image"},        {"table", "Table"},
        {"toc", "Contents"}};
    for (const auto &[known, label] : labels)
        if (type == known)
            return QString::fromLatin1(label);
    return QStringLiteral("Block");
}

namespace {

// The top-most table holding the block at the path (the block itself when it is one), if any.
std::optional<Path> enclosingTable(const Node &page, const Path &path)
{
    // Walks down from the page, so the outermost table is met first. For [3, 2, 0] with a table at
    // [3] the first step returns [3]; an index outside the children ends the walk with nothing.
    const Node *at = &page;
    for (std::size_t i = 0; i < path.size() && at; ++i) {
        if (path[i] < 0 || std::size_t(path[i]) >= at->children.size())
            return std::nullopt;
        at = at->children[std::size_t(path[i])].get();
        if (at->type == "table")
            return Path(path.begin(), path.begin() + std::ptrdiff_t(i) + 1);
    }
    return std::nullopt;
}

} // namespace

// Takes ownership of the block and places it in one of three ways: after the table around the
// caret, in place of an empty text block, or after the caret's block. A selected range, a missing
// caret block or a null `block` gives nothing, and the block is dropped.
std::optional<Transaction> insertBlockAtCaret(const EditorState &state, std::unique_ptr<Node> block)
{
    const auto &selection = state.selection();
    if (!selection || !selection->isCollapsed() || !block)
        return std::nullopt;
    const Path &at = selection->head.path;
    const Node *caretBlock = at.empty() ? nullptr : state.document().nodeAt(at);
    if (!caretBlock)
        return std::nullopt;
    // The direction is written by key below, which needs an object to write into.
    if (!block->data.is_object())
        block->data = Json::object();
    // The new block follows the direction of the text it is put beside. Without one, an explicit
    // null overwrites whatever direction the block came with.
    const Json *direction = dataMember(*caretBlock, "textDirection");
    block->data["textDirection"] = direction ? *direction : Json(nullptr);
    Transaction transaction;
    transaction.reason = QStringLiteral("insert block");
    Path target = at;
    if (const std::optional<Path> table = enclosingTable(state.document().page(), at)) {
        // A cell holds its one paragraph: the block goes after the table.
        target = *table;
        // The target is now the table's own path, so this steps to its next sibling: a table at
        // [3] puts the block at [4].
        ++target.back();
        transaction.add(Operation::insertNode(target, std::move(block)));
    } else if (caretBlock->delta && caretBlock->delta->length() == 0) {
        // An empty text block gives way to the new one. `target` stays at the caret's path, which
        // is where the new block ends up.
        transaction.add(Operation::insertNode(at, std::move(block)));
        transaction.add(Operation::deleteNodes(at, 1));
    } else {
        // Reached for a block with text and also for one that has no text at all, such as a
        // divider; neither is replaced.
        ++target.back();
        transaction.add(Operation::insertNode(target, std::move(block)));
    }
    // In each branch `target` is the new block's path once the transaction is applied, so the
    // caret lands at its start.
    transaction.selectionAfter = Selection::caret({target, 0});
    return transaction;
}

// The names stand in the order of `BlockAction`, whose number is the index. They also serve as the
// transaction's reason in `blockActionTransaction`.
QString blockActionKey(BlockAction action)
{
    static const char *const keys[] = {"turnIntoText",     "turnIntoHeading1", "turnIntoHeading2", "turnIntoHeading3",
                                       "turnIntoBullet",   "turnIntoNumbered", "turnIntoTodo",     "turnIntoQuote",
                                       "moveUp",           "moveDown",         "duplicate",        "delete"};
    return QString::fromLatin1(keys[int(action)]);
}

// Searches through `blockActionKey`, so the two directions share one table. `remove` must stay the
// last action, or those after it would not be found; an unknown key gives nothing.
std::optional<BlockAction> blockActionOfKey(const QString &key)
{
    for (int i = 0; i <= int(BlockAction::remove); ++i)
        if (blockActionKey(BlockAction(i)) == key)
            return BlockAction(i);
    return std::nullopt;
}

// The turn-into actions come first and in the order of `TextBlockKind`, which lets the number be
// cast directly. Everything after `turnIntoQuote` has no target kind.
std::optional<TextBlockKind> turnIntoTarget(BlockAction action)
{
    if (int(action) <= int(BlockAction::turnIntoQuote))
        return TextBlockKind(int(action));
    return std::nullopt;
}

// The inverse of `turnIntoTarget`, resting on the same shared order.
BlockAction turnIntoActionFor(TextBlockKind kind)
{
    return BlockAction(int(kind));
}

// The page itself and a path that leads nowhere give nothing, as does an action that can't be done
// at this place. Past that check the path has a last index and a parent path.
std::optional<Transaction> blockActionTransaction(BlockAction action, const Document &document, const Path &path)
{
    const Node *block = path.empty() ? nullptr : document.nodeAt(path);
    if (!block)
        return std::nullopt;
    const Path parentPath = parentOf(path);
    const Node *parent = document.nodeAt(parentPath);
    const int index = path.back();
    const int siblings = parent ? int(parent->children.size()) : 0;
    Transaction transaction;
    transaction.reason = blockActionKey(action);
    if (const auto target = turnIntoTarget(action)) {
        if (!canTurnInto(block->type))
            return std::nullopt;
        transaction.add(Operation::insertNode(path, turnBlockInto(*target, *block)));
        transaction.add(Operation::deleteNodes(path, 1));
        return transaction;
    }
    switch (action) {
    case BlockAction::moveUp:
    case BlockAction::moveDown: {
        const int next = action == BlockAction::moveUp ? index - 1 : index + 1;
        // The first sibling can't go up and the last can't go down; a move stays within the
        // parent.
        if (!parent || next < 0 || next >= siblings)
            return std::nullopt;
        Path to = parentPath;
        // The destination is the slot to insert before, counted while the block is still in place.
        // From index 2, up gives 1 and down gives 4, the slot past the neighbour at 3.
        to.push_back(action == BlockAction::moveUp ? next : next + 1);
        Transaction move = document::moveBlockTo(document, path, to);
        // The move comes with a transaction of its own, so the action's key is put on it as on the
        // others.
        move.reason = transaction.reason;
        return move;
    }
    case BlockAction::duplicate: {
        Path next = path;
        ++next.back();
        transaction.add(Operation::insertNode(next, block->clone()));
        return transaction;
    }
    case BlockAction::remove:
        // Only a top-level block can be the note's last one; deleting the sole child of another
        // block needs no substitute.
        transaction.add(Operation::deleteNodes(path, 1));
        // A note is never left without a block.
        if (path.size() == 1 && siblings == 1)
            transaction.add(Operation::insertNode(path, document::paragraphNode()));
        return transaction;
    default:
        return std::nullopt;
    }
}

// Gives nothing when the selection holds no turnable block. The selection can be kept as it is
// because the text, and with it each offset, is the same in the new blocks.
std::optional<Transaction> turnSelectionInto(const Document &document, const Selection &selection, TextBlockKind kind)
{
    return replaceBlocks(document, turnablePaths(document, selection), selection, QStringLiteral("turn into"),
                         [kind](const Node &block) { return turnBlockInto(kind, block); });
}

std::optional<Transaction> toggleBlockKind(const EditorState &state, TextBlockKind kind)
{
    const auto &selection = state.selection();
    if (!selection)
        return std::nullopt;
    const Node *caretBlock = state.document().nodeAt(selection->start().path);
    // The first selected block decides for all. If it is a quote and quote is toggled, every
    // turnable block in the selection becomes a paragraph, whatever its own type was.
    const bool already = caretBlock && caretBlock->type == textBlockInfo(kind).type;
    return turnSelectionInto(state.document(), *selection, already ? TextBlockKind::paragraph : kind);
}

std::optional<Transaction> formatSelection(const Document &document, const Selection &selection, const char *key,
                                           const Json &value)
{
    Transaction transaction;
    transaction.reason = QStringLiteral("format");
    // One operation per block, given as a start and a length: a range from 3 to 8 is sent as 3 and
    // 5.
    for (const TextRange &range : selectedTextRanges(document, selection))
        transaction.add(Operation::formatText(range.path, range.from, range.to - range.from, Json{{key, value}}));
    if (transaction.operations.empty())
        return std::nullopt;
    transaction.selectionAfter = selection;
    return transaction;
}

// Works in two transactions, marks first and block kinds second. `apply` must have changed `state`
// by the time it returns, because the second part reads the document again.
void clearFormatting(const EditorState &state, const std::function<void(Transaction)> &apply)
{
    if (!state.selection())
        return;
    if (!state.selection()->isCollapsed()) {
        Transaction marks;
        marks.reason = QStringLiteral("clear formatting");
        // A null value takes a mark off, so one set of nulls clears all of them in a single
        // operation per range.
        Json off = Json::object();
        for (const char *key : {"bold", "italic", "underline", "strikethrough", "code", "font_color", "bg_color", "href"})
            off[key] = nullptr;
        for (const TextRange &range : selectedTextRanges(state.document(), *state.selection()))
            marks.add(Operation::formatText(range.path, range.from, range.to - range.from, off));
        if (!marks.operations.empty()) {
            marks.selectionAfter = state.selection();
            // Applied before the blocks are replaced: the replacements are clones, and clones
            // taken from the earlier document would bring the marks back.
            apply(std::move(marks));
        }
    }
    // Copied and checked again, since applying the first transaction may have changed the
    // selection. A caret skips the marks and comes straight here, so its block still becomes a
    // paragraph.
    const auto selection = state.selection();
    if (!selection)
        return;
    if (auto kinds = replaceBlocks(state.document(), turnablePaths(state.document(), *selection), selection,
                                   QStringLiteral("clear formatting"), [](const Node &block) -> std::unique_ptr<Node> {
                                       if (block.type == "paragraph")
                                           return nullptr;
                                       // Unlike `turnBlockInto`, this keeps the whole node and
                                       // changes only its type.
                                       auto plain = block.clone();
                                       plain->type = "paragraph";
                                       return plain;
                                   }))
        apply(std::move(*kinds));
}

namespace {

// Every run of the selected text (blocks without text or with empty text skipped) passes; false
// when no run is selected.
bool everySelectedRun(const Document &document, const Selection &selection,
                      const std::function<bool(const document::Attributes &)> &test)
{
    bool any = false;
    for (const TextRange &range : selectedTextRanges(document, selection)) {
        // Cut to the selected part first, so a run outside the selection can't affect the answer.
        // The text is known to exist, as `selectedTextRanges` leaves out blocks without it.
        const auto sliced = range.block->delta->slice(range.from, range.to - range.from);
        for (const document::TextRun &run : sliced.runs()) {
            any = true;
            if (!test(run.attributes))
                return false;
        }
    }
    return any;
}

// Text without any formatting may carry no attributes, which reads the same as a missing key.
const Json *attribute(const document::Attributes &attributes, const char *key)
{
    return attributes && attributes->is_object() ? toolkit::json::member(*attributes, key) : nullptr;
}

} // namespace

bool selectionHasAttribute(const Document &document, const std::optional<Selection> &selection,
                           const std::optional<Json> &pending, const char *key)
{
    if (!selection)
        return false;
    // At a caret only the pending attributes count, not the text around it. Over a range every run
    // must hold a true value, so a selection that is half bold answers false.
    if (selection->isCollapsed()) {
        const Json *value = pending && pending->is_object() ? toolkit::json::member(*pending, key) : nullptr;
        return value && value->is_boolean() && value->get<bool>();
    }
    return everySelectedRun(document, *selection, [key](const document::Attributes &attributes) {
        const Json *value = attribute(attributes, key);
        return value && value->is_boolean() && value->get<bool>();
    });
}

// A colour is present when its value is anything but null, as null is how a colour is cleared. The
// runs may differ in colour and still answer true; a caret answers false.
bool selectionHasColor(const Document &document, const std::optional<Selection> &selection, const char *key)
{
    if (!selection || selection->isCollapsed())
        return false;
    return everySelectedRun(document, *selection, [key](const document::Attributes &attributes) {
        const Json *value = attribute(attributes, key);
        return value && !value->is_null();
    });
}

// Looks at the block where the selection starts; the others have no say.
bool caretBlockHasType(const Document &document, const std::optional<Selection> &selection, const std::string &type)
{
    const Node *block = selection ? document.nodeAt(selection->start().path) : nullptr;
    return block && block->type == type;
}

QString textStyleButtonText(const Document &document, const std::optional<Selection> &selection)
{
    const Node *block = selection ? document.nodeAt(selection->start().path) : nullptr;
    if (block && block->type == "heading") {
        const Json *level = dataMember(*block, "level");
        // A level that is missing or not a number becomes 0 and falls through to "Aa", as does 4.
        // Level 2 gives "H2".
        const int value = level && level->is_number() ? int(level->get<double>()) : 0;
        if (value >= 1 && value <= 3)
            return QStringLiteral("H") + QString::number(value);
    }
    return QStringLiteral("Aa");
}

// Adds the divider together with an empty paragraph, so the caret has a text block to go to. With
// the selection starting in [2], the divider lands at [3] and the paragraph and caret at [4].
// Selected text is not replaced.
std::optional<Transaction> insertDividerBelow(const EditorState &state)
{
    const auto &selection = state.selection();
    if (!selection || selection->start().path.empty() || !state.document().nodeAt(selection->start().path))
        return std::nullopt;
    // Inside a table both blocks go after the whole table, as in `insertBlockAtCaret`.
    Path after = enclosingTable(state.document().page(), selection->start().path).value_or(selection->start().path);
    ++after.back();
    Path paragraph = after;
    ++paragraph.back();
    Transaction transaction;
    transaction.reason = QStringLiteral("insert divider");
    document::NodeList blocks;
    blocks.push_back(document::dividerNode());
    blocks.push_back(document::paragraphNode());
    transaction.add(Operation::insertNodes(after, std::move(blocks)));
    transaction.selectionAfter = Selection::caret({paragraph, 0});
    return transaction;
}

// Rounds halves up for positive input: 50 percent is 127.5 and gives 128, and 100 gives 255.
// Nothing is clamped, so the caller keeps the percentage within 0 to 100.
int alphaOfPercent(double percent)
{
    return int(std::lround(percent * 255.0 / 100.0));
}

// Alpha comes first, then red, green and blue, padded to eight digits so that a low alpha keeps
// its zeros. Opaque red is "0xffff0000".
QString storedColorValue(const QColor &color)
{
    return QStringLiteral("0x") + QStringLiteral("%1").arg(color.rgba(), 8, 16, QLatin1Char('0')).toLower();
}

} // namespace editor
