#pragma once
// The editor's own block kinds as the block painter draws them: the callout, the code box, the item
// card and the table of contents. For a kind with text the frame says how far the text sits inside
// the block's box (the view lays the text out there and draws it over the frame); the table of
// contents has no text and a height of its own. Parts that react to a click (the callout's emoji or
// header, the code label, the card's icon, label and example, a contents row) are named by
// `BlockPart` with their rectangles in the box.

#include "app/components/theme/state/text_style.h"
#include "app/features/editor/state/document/node.h"
#include "app/features/editor/state/toc_entries.h"

#include <QMarginsF>
#include <QRectF>

#include <optional>
#include <vector>

class QPainter;

namespace theme {
struct AppColors;
}

namespace editor {

// The fixed accent of carets, checked to-dos and the editor's own tools.
inline const QColor kEditorAccent{0xE2, 0x72, 0x5B};
// The colour at that opacity (0 … 1).
[[nodiscard]] QColor atOpacity(QColor color, qreal opacity);

enum class CalloutType { tip, info, note };

struct CalloutTypeStyle {
    QColor color;
    QString iconName;
    QString label;
};

// "calloutType" matched letter for letter; anything else is no type.
[[nodiscard]] std::optional<CalloutType> calloutTypeOf(const document::Json &data);
[[nodiscard]] QString calloutTypeName(CalloutType type);
[[nodiscard]] const CalloutTypeStyle &calloutTypeStyle(CalloutType type);
// The picker's eight emoji, in order.
[[nodiscard]] const QStringList &calloutEmoji();
// "icon", "💡" when absent.
[[nodiscard]] QString calloutIconOf(const document::Json &data);

// A text attribute read as text; none when absent or not text.
[[nodiscard]] std::optional<QString> textAttribute(const document::Json &data, const char *key);

enum class BlockPart { none, calloutIcon, calloutHeader, codeLabel, codeCopy, cardIcon, cardLabel, cardExample, tocRow };

struct PartHit {
    BlockPart part = BlockPart::none;
    int row = -1; // a contents row's index
    QRectF rect;  // in the box
};

// What a frame is drawn with beyond the node.
struct FrameInputs {
    bool editable = false;
    bool copied = false;                          // a code block's copy just ran
    BlockPart editing = BlockPart::none;          // the label a field covers: not painted
    const std::vector<TocEntry> *toc = nullptr;   // a contents block's entries
    int hoveredRow = -1;                          // a contents row under the pointer
};

// Whether the type is one of the kinds drawn here.
[[nodiscard]] bool hasBlockFrame(const std::string &type);
// The text's room inside the box of a kind with text; none for other kinds.
[[nodiscard]] std::optional<QMarginsF> frameTextInsets(const document::Node &node, bool editable,
                                                       BlockPart editing = BlockPart::none);
// The text look of a kind that has its own (code monospace 13.5 px at 1.6, a card's description).
[[nodiscard]] std::optional<theme::TextStyle> frameTextStyle(const document::Node &node);
// The ink of a kind's text where it is not the editor's (a card's description is muted).
[[nodiscard]] std::optional<QColor> frameTextInk(const document::Node &node, const theme::AppColors &colors);
// Code is set in the monospace family.
[[nodiscard]] std::optional<QFont> frameTextFont(const document::Node &node);
// The height of a kind without text (the table of contents); none for other kinds.
[[nodiscard]] std::optional<qreal> frameBoxHeight(const document::Node &node, const FrameInputs &inputs);
// The frame round the text; the text itself is the view's.
void paintBlockFrame(QPainter &p, const QRectF &box, const document::Node &node, const theme::AppColors &colors,
                     const FrameInputs &inputs);
// The clickable parts of the block, in the box.
[[nodiscard]] std::vector<PartHit> blockFrameParts(const document::Node &node, const QRectF &box,
                                                   const FrameInputs &inputs);

// Text looks of the frames' labels.
[[nodiscard]] theme::TextStyle codeLabelStyle();
[[nodiscard]] theme::TextStyle cardLabelStyle();
[[nodiscard]] theme::TextStyle cardExampleStyle();

} // namespace editor
