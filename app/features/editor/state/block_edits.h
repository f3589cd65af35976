#pragma once
// The edits of the editor's own tools as transactions over its state: the text kinds a block can
// be turned into, inserting a new block at the caret, the block actions (turn into, move, duplicate,
// delete), the kind toggles and "Clear formatting", and the colour values text runs store. Pure:
// each answers the transaction to apply, or none when there is nothing to do.

#include "app/features/editor/state/document/editor_state.h"
#include "app/features/editor/state/document/node_builders.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace editor {

using document::TextBlockKind;

// One kind of block that carries plain text, as the slash menu, the block menu and the toolbar
// offer it.
struct TextBlockInfo {
    TextBlockKind kind;
    QString label;
    QString iconName; // a Material icon name
    std::string type;
    QString section; // "Text", "Lists" or "Insert"
    QStringList keywords;
    int level = 0;    // headings only
    QString shortcut; // the markdown shortcut the editor converts; empty for none
};

// In their fixed order: text, three headings, three lists, quote.
[[nodiscard]] const std::array<TextBlockInfo, 8> &editorTextBlocks();
[[nodiscard]] const TextBlockInfo &textBlockInfo(TextBlockKind kind);
// "Plain paragraph" without a shortcut, else "Type " + shortcut + " and a space".
[[nodiscard]] QString textBlockDescription(const TextBlockInfo &info);

// The type is that of a text kind: only such blocks change kind (an image, a table, a code block,
// a callout, a card, a divider or a table of contents keeps its type and data).
[[nodiscard]] bool canTurnInto(const std::string &type);
// The first kind whose type, and level for a heading, the block has.
[[nodiscard]] std::optional<TextBlockKind> currentTurnIntoKind(const document::Node &block);
// A new block of the kind holding the old one's text, "bgColor", "textDirection" and copied
// children; its other attributes are the kind's own.
[[nodiscard]] std::unique_ptr<document::Node> turnBlockInto(TextBlockKind kind, const document::Node &block);
// The name a dragged block's chip shows.
[[nodiscard]] QString blockKindLabel(const std::string &type);

// The new block replaces an empty caret block, or follows the caret block; the caret goes to its
// start. None without a collapsed caret in an existing block.
[[nodiscard]] std::optional<document::Transaction> insertBlockAtCaret(const document::EditorState &state,
                                                                      std::unique_ptr<document::Node> block);

enum class BlockAction {
    turnIntoText,
    turnIntoHeading1,
    turnIntoHeading2,
    turnIntoHeading3,
    turnIntoBullet,
    turnIntoNumbered,
    turnIntoTodo,
    turnIntoQuote,
    moveUp,
    moveDown,
    duplicate,
    remove,
};
// "turnIntoText" … "turnIntoQuote", "moveUp", "moveDown", "duplicate", "delete".
[[nodiscard]] QString blockActionKey(BlockAction action);
[[nodiscard]] std::optional<BlockAction> blockActionOfKey(const QString &key);
[[nodiscard]] std::optional<TextBlockKind> turnIntoTarget(BlockAction action);
[[nodiscard]] BlockAction turnIntoActionFor(TextBlockKind kind);
// The action on the block at `path`; none when it changes nothing (a move past either end).
[[nodiscard]] std::optional<document::Transaction> blockActionTransaction(BlockAction action,
                                                                          const document::Document &document,
                                                                          const document::Path &path);

// Every selected block of a text kind becomes `kind`, or plain text when the caret's block is
// already of it; blocks of other kinds keep their type and data.
[[nodiscard]] std::optional<document::Transaction> toggleBlockKind(const document::EditorState &state,
                                                                   TextBlockKind kind);
// Every block of a text kind in the selection becomes `kind` (the text style menu's choice).
[[nodiscard]] std::optional<document::Transaction> turnSelectionInto(const document::Document &document,
                                                                     const document::Selection &selection,
                                                                     TextBlockKind kind);
// Marks and colours off the selected text (a range only), then the text kinds among the selected
// blocks become paragraphs keeping their data: two transactions, the second read after the first
// was applied through `apply`.
void clearFormatting(const document::EditorState &state, const std::function<void(document::Transaction)> &apply);
// Writes one inline attribute over all text of the selection (null removes it).
[[nodiscard]] std::optional<document::Transaction> formatSelection(const document::Document &document,
                                                                   const document::Selection &selection,
                                                                   const char *key, const document::Json &value);

// The toolbar's active states. An attribute: at a collapsed caret only the pending typing style
// counts; over a range every selected run must hold it as true. A colour (or a link): every
// selected run carries the key with a value (never at a caret).
[[nodiscard]] bool selectionHasAttribute(const document::Document &document,
                                         const std::optional<document::Selection> &selection,
                                         const std::optional<document::Json> &pending, const char *key);
[[nodiscard]] bool selectionHasColor(const document::Document &document,
                                     const std::optional<document::Selection> &selection, const char *key);
// The block at the selection's start has the type.
[[nodiscard]] bool caretBlockHasType(const document::Document &document,
                                     const std::optional<document::Selection> &selection, const std::string &type);
// "H1", "H2" or "H3" in a heading of that level, else "Aa".
[[nodiscard]] QString textStyleButtonText(const document::Document &document,
                                          const std::optional<document::Selection> &selection);
// A divider after the block at the selection's start, an empty paragraph after it, the caret there.
[[nodiscard]] std::optional<document::Transaction> insertDividerBelow(const document::EditorState &state);

// "0x" and the ARGB value in eight lower-case hex digits.
[[nodiscard]] QString storedColorValue(const QColor &color);
// An opacity percentage as an alpha byte: × 255, halves away from zero.
[[nodiscard]] int alphaOfPercent(double percent);

} // namespace editor
