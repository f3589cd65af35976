/*
 * Sizes, hit-tests and paints the frames around callout, code, card and contents blocks, working
 * from a node's JSON attributes and the FrameInputs passed in, and keeping no state between calls
 * beyond constant tables. Layout asks first for text insets, style and font, or for a contents
 * box's whole height; later the box that results is handed to blockFrameParts and paintBlockFrame.
 * These steps share no stored geometry: they agree only because they use the same constants and
 * the same small helpers, so a size changed in one must be followed through the others. Editable,
 * editing and the contents list must also be the same for measuring, hit-testing and painting,
 * since they decide which rows take room.
 */
#include "app/features/editor/ui/block_frames.h"

#include "app/components/editor_overlays/state/code_block_header.h"
#include "app/components/editor_overlays/ui/code_block_frame.h"
#include "app/components/icons/state/selectable_icons.h"
#include "app/components/icons/ui/icons.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_block.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace editor {

using document::Json;
using document::Node;

namespace {

// Callout: the emoji's column and the typed header's row.
constexpr qreal kCalloutPad = 16;
constexpr qreal kEmojiWidth = 24;
// Space between the emoji's column and the text, so an untyped callout's text starts at 16 + 24 +
// 12 = 52.
constexpr qreal kEmojiGap = 12;
constexpr qreal kTypedPadY = 12;
constexpr qreal kTypedHeader = 20;
// Code: the header row holds the 28 px copy button.
constexpr qreal kCodeHeaderTop = 8;
constexpr qreal kCodeHeaderRow = 28;
constexpr qreal kCodePad = 16;
// Card.
constexpr qreal kCardPad = 12;
// The icon's square. Where it is shown, a further 12 px gap separates it from the label's column,
// so that column starts at 12 + 32 + 12 = 56, or at 12 without it.
constexpr qreal kCardSlot = 32;
constexpr qreal kCardLabel = 20;
constexpr qreal kCardExampleBox = 28; // 4 above, 4 + 16 + 4
constexpr qreal kCardAddExample = 20; // 4 above, 16
// Contents.
constexpr qreal kTocPad = 16;
constexpr qreal kTocTitle = 20;
// Pitch of the entries. The box height and the hit rectangles both multiply it, so entries must
// stay one line high.
constexpr qreal kTocRow = 24;

theme::TextStyle captionStyle(int weight = 500)
{
    return {11, weight, 0, 1.45, {}};
}

// Empty for a missing key, a value that is not a number, or data that is not an object. The number
// is read as a double, so a fraction is cut off and integers are exact up to 2^53, far beyond a
// 32-bit colour or a code point.
std::optional<qint64> integerAttribute(const Json &data, const char *key)
{
    const Json *value = data.is_object() ? toolkit::json::member(data, key) : nullptr;
    if (!value || !value->is_number())
        return std::nullopt;
    return qint64(value->get<double>());
}

// An editable card keeps the slot even without an icon, as the place to add one. A read-only card
// gives the room back to the text unless its stored icon is one the lookup knows.
bool hasCardSlot(const Node &node, bool editable)
{
    return editable || icons::lookupIconCodePoint(integerAttribute(node.data, "icon"));
}

// Room below the card's body for the example. Editing takes the full box even while the text is
// still empty, so opening the field on an empty example grows the room from 20 to 28. A read-only
// card without an example gets 0.
qreal exampleHeight(const Node &node, bool editable, BlockPart editing)
{
    const auto example = textAttribute(node.data, "example");
    if (editing == BlockPart::cardExample || (example && !example->isEmpty()))
        return kCardExampleBox;
    return editable ? kCardAddExample : 0;
}

// Insets, parts and painting all ask this one test, so the text moves down exactly when the header
// row is there. A missing label or language counts as empty.
bool codeHeader(const Node &node, bool editable)
{
    return editor_overlays::codeBlockHeaderShown(editable, textAttribute(node.data, "label").value_or(QString()),
                                                 textAttribute(node.data, "language").value_or(QString()));
}

void drawText(QPainter &p, const QString &text, const theme::TextStyle &style, const QRectF &rect,
              Qt::Alignment alignment = Qt::AlignLeft)
{
    // Limited to one line and centred in the rectangle's height by the measured height, so a
    // rectangle may be taller than its text without the caller working out an offset.
    const theme::TextBlock block(text, style, rect.width(), 1, true);
    block.draw(p, QPointF(rect.left(), rect.top() + (rect.height() - block.size().height()) / 2), rect.width(),
               alignment);
}

void drawGlyph(QPainter &p, const QString &name, int size, const QColor &color, QPointF topLeft)
{
    // The pixmap is requested for the device's pixel ratio and then drawn whole into a square of
    // logical size, which keeps the glyph sharp on dense screens without changing its place. A
    // painter without a device falls back to a ratio of 1.
    const QPixmap glyph = icons::namedPixmap(name, size, color, p.device() ? p.device()->devicePixelRatioF() : 1.0);
    p.drawPixmap(QRectF(topLeft, QSizeF(size, size)), glyph, QRectF(glyph.rect()));
}

} // namespace

// Replaces the colour's alpha and does not multiply it: a colour already half transparent comes
// back at exactly the given opacity.
QColor atOpacity(QColor color, qreal opacity)
{
    color.setAlphaF(float(opacity));
    return color;
}

// Compares with the names calloutTypeName gives, so that function is the one place where they are
// spelled. A missing or unknown name, or one in another case, yields nothing, and the callout then
// takes the emoji look.
std::optional<CalloutType> calloutTypeOf(const Json &data)
{
    const auto name = textAttribute(data, "calloutType");
    for (CalloutType type : {CalloutType::tip, CalloutType::info, CalloutType::note})
        if (name && *name == calloutTypeName(type))
            return type;
    return std::nullopt;
}

QString calloutTypeName(CalloutType type)
{
    return type == CalloutType::tip ? QStringLiteral("tip") : type == CalloutType::info ? QStringLiteral("info")
                                                                                        : QStringLiteral("note");
}

const CalloutTypeStyle &calloutTypeStyle(CalloutType type)
{
    // Indexed by the enum's value below, so these rows must stay in the order of CalloutType's
    // values, and a new type needs its row here as well as its name and its place in
    // calloutTypeOf.
    static const CalloutTypeStyle styles[] = {
        {QColor(0xE2, 0x72, 0x5B), QStringLiteral("lightbulb_outline"), QStringLiteral("Tip")},
        {QColor(0x3E, 0x57, 0x66), QStringLiteral("info_outline"), QStringLiteral("Info")},
        {QColor(0x7A, 0x85, 0x60), QStringLiteral("bookmark_border"), QStringLiteral("Note")},
    };
    return styles[int(type)];
}

const QStringList &calloutEmoji()
{
    static const QStringList emoji{QStringLiteral("💡"), QStringLiteral("ℹ️"), QStringLiteral("⚠️"),
                                   QStringLiteral("🔥"), QStringLiteral("✅"), QStringLiteral("📌"),
                                   QStringLiteral("🎯"), QStringLiteral("💬")};
    return emoji;
}

QString calloutIconOf(const Json &data)
{
    // The default replaces only a missing or non-string icon; a stored empty string is returned as
    // it is.
    return textAttribute(data, "icon").value_or(QStringLiteral("💡"));
}

// Tells a missing attribute from an empty one: a stored empty string comes back as a value, so
// callers for whom both mean "nothing" test isEmpty() or use value_or as well.
std::optional<QString> textAttribute(const Json &data, const char *key)
{
    const Json *value = data.is_object() ? toolkit::json::member(data, key) : nullptr;
    if (!value || !value->is_string())
        return std::nullopt;
    return QString::fromStdString(value->get<std::string>());
}

// Wider than the branches below: an image counts as framed, yet it gets no insets, box height,
// parts or painting from the functions here.
bool hasBlockFrame(const std::string &type)
{
    return type == "callout" || type == "code" || type == "item_card" || type == "toc" || type == "image";
}

// Distances from the box's edges to the block's own text, with the header rows counted in the top
// inset. A typed callout gives 12 + 20 + 4 = 36 above, a code block with its header 8 + 28 + 4 =
// 40, without it 16. Nothing is returned for a type whose box is not built around its own text,
// such as the contents block.
std::optional<QMarginsF> frameTextInsets(const Node &node, bool editable, BlockPart editing)
{
    if (node.type == "callout") {
        if (calloutTypeOf(node.data))
            return QMarginsF(kCalloutPad, kTypedPadY + kTypedHeader + 4, kCalloutPad, kTypedPadY);
        return QMarginsF(kCalloutPad + kEmojiWidth + kEmojiGap, kCalloutPad, kCalloutPad, kCalloutPad);
    }
    if (node.type == "code") {
        if (codeHeader(node, editable))
            return QMarginsF(kCodePad, kCodeHeaderTop + kCodeHeaderRow + 4, kCodePad, kCodePad);
        return QMarginsF(kCodePad, kCodePad, kCodePad, kCodePad);
    }
    if (node.type == "item_card") {
        const qreal slot = hasCardSlot(node, editable) ? kCardSlot + 12 : 0;
        // The label's row and 2 px stand above the body, giving 12 + 20 + 2 = 34. Below it the
        // example adds to the padding: 12 + 28 = 40 with an example, 12 + 20 = 32 with only the
        // hint, 12 with neither.
        return QMarginsF(kCardPad + slot, kCardPad + kCardLabel + 2, kCardPad,
                         kCardPad + exampleHeight(node, editable, editing));
    }
    return std::nullopt;
}

std::optional<theme::TextStyle> frameTextStyle(const Node &node)
{
    if (node.type == "code") {
        theme::TextStyle style{13.5, 400, 0, 1.6, {}};
        return style;
    }
    if (node.type == "item_card")
        return theme::TextStyle{12, 400, 0, 1.33, {}};
    return std::nullopt;
}

std::optional<QColor> frameTextInk(const Node &node, const theme::AppColors &colors)
{
    if (node.type == "item_card")
        return colors.textMuted;
    return std::nullopt;
}

std::optional<QFont> frameTextFont(const Node &node)
{
    if (node.type == "code")
        return editor_overlays::CodeBlockFrame::codeFont();
    return std::nullopt;
}

// Only the contents block has a height that comes from its entries and not from text. Three
// entries give 32 + 20 + 8 + 3 * 24 = 132. With no entries an editable block keeps 52 for its
// hint, while a read-only one collapses to 0 and paints nothing.
std::optional<qreal> frameBoxHeight(const Node &node, const FrameInputs &inputs)
{
    if (node.type != "toc")
        return std::nullopt;
    const std::size_t rows = inputs.toc ? inputs.toc->size() : 0;
    if (rows == 0)
        return inputs.editable ? kTocPad * 2 + kTocTitle : 0;
    return kTocPad * 2 + kTocTitle + 8 + qreal(rows) * kTocRow;
}

theme::TextStyle codeLabelStyle()
{
    return {11, 700, 1.76, 1.2, {}};
}

theme::TextStyle cardLabelStyle()
{
    return {14, 700, -0.07, 1.43, {}};
}

theme::TextStyle cardExampleStyle()
{
    theme::TextStyle style{12, 400, 0, 1.33, {}};
    style.italic = true;
    return style;
}

// The rectangles are relative to the box's top-left corner and only the box's size is read, so a
// viewport point must have that corner subtracted before it is compared with them. The row is -1
// except for contents entries. Callout and card parts exist only when editable; copying code and
// the contents entries work read-only too.
std::vector<PartHit> blockFrameParts(const Node &node, const QRectF &box, const FrameInputs &inputs)
{
    std::vector<PartHit> parts;
    if (node.type == "callout" && inputs.editable) {
        if (const auto type = calloutTypeOf(node.data)) {
            const CalloutTypeStyle &style = calloutTypeStyle(*type);
            // Measured at a width no label reaches, so the clickable area ends with the word
            // itself: 15 for the glyph, 4 for the gap, then the label rounded up.
            const theme::TextBlock label(style.label, captionStyle(700), 1e6, 1, false);
            parts.push_back({BlockPart::calloutHeader, -1,
                             QRectF(kCalloutPad, kTypedPadY, 15 + 4 + std::ceil(label.size().width()), kTypedHeader)});
        } else {
            parts.push_back({BlockPart::calloutIcon, -1, QRectF(kCalloutPad, kCalloutPad + 2, kEmojiWidth, 26)});
        }
    } else if (node.type == "code" && codeHeader(node, inputs.editable)) {
        const QString language = textAttribute(node.data, "language").value_or(QString());
        // The header is laid out from the right: 8 px margin, the 28 px copy button, 4 px, the
        // language chip, and the label's area ending 8 px before that. In a 400 px box without a
        // language the button starts at 364 and the label gets 364 - 16 - 8 = 340. The lower bound
        // of 0 keeps a narrow box from giving a negative width.
        const qreal copyLeft = box.width() - 8 - kCodeHeaderRow;
        const qreal chip = language.isEmpty() ? 0 : editor_overlays::codeLanguageChipWidth(language) + 4;
        parts.push_back({BlockPart::codeCopy, -1, QRectF(copyLeft, kCodeHeaderTop, kCodeHeaderRow, kCodeHeaderRow)});
        if (inputs.editable)
            parts.push_back({BlockPart::codeLabel, -1,
                             QRectF(kCodePad, kCodeHeaderTop, std::max<qreal>(0, copyLeft - chip - kCodePad - 8),
                                    kCodeHeaderRow)});
    } else if (node.type == "item_card" && inputs.editable) {
        const qreal slot = hasCardSlot(node, true) ? kCardSlot + 12 : 0;
        const qreal columnLeft = kCardPad + slot;
        const qreal width = std::max<qreal>(0, box.width() - columnLeft - kCardPad);
        parts.push_back({BlockPart::cardIcon, -1, QRectF(kCardPad, kCardPad, kCardSlot, kCardSlot)});
        parts.push_back({BlockPart::cardLabel, -1, QRectF(columnLeft, kCardPad, width, kCardLabel)});
        // Never below 20 here, because the card is editable, so the rectangle that follows is at
        // least 16 high. The first 4 px of this room are the gap under the body and are left out
        // of the hit area.
        const qreal example = exampleHeight(node, true, inputs.editing);
        parts.push_back({BlockPart::cardExample, -1,
                         QRectF(columnLeft, box.height() - kCardPad - example + 4, width, example - 4)});
    } else if (node.type == "toc" && inputs.toc) {
        // The first entry starts at 16 + 20 + 8 = 44, and after the last one the bottom padding of
        // 16 completes the height frameBoxHeight reported.
        for (std::size_t i = 0; i < inputs.toc->size(); ++i)
            parts.push_back({BlockPart::tocRow, int(i),
                             QRectF(kTocPad, kTocPad + kTocTitle + 8 + qreal(i) * kTocRow, box.width() - 2 * kTocPad,
                                    kTocRow)});
    }
    return parts;
}

// The painter is moved to the box's corner, so what follows is in the same coordinates as
// blockFrameParts. The painter's state is saved and restored around it; a type without a branch
// draws nothing.
void paintBlockFrame(QPainter &p, const QRectF &box, const Node &node, const theme::AppColors &colors,
                     const FrameInputs &inputs)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(box.topLeft());
    const QRectF area(QPointF(0, 0), box.size());
    const std::vector<PartHit> parts = blockFrameParts(node, box, inputs);
    if (node.type == "callout") {
        if (const auto type = calloutTypeOf(node.data)) {
            // The typed look: a 7 % fill and a 3 px bar of the type's colour on the left edge.
            const CalloutTypeStyle &style = calloutTypeStyle(*type);
            QPainterPath shape;
            shape.addRoundedRect(area, 12, 12);
            p.fillPath(shape, atOpacity(style.color, 0.07));
            // The bar is a plain rectangle; clipping to the rounded shape makes it follow the
            // box's left corners.
            p.setClipPath(shape);
            p.fillRect(QRectF(0, 0, 3, area.height()), style.color);
            p.setClipping(false);
            drawGlyph(p, style.iconName, 15, style.color, QPointF(kCalloutPad, kTypedPadY + (kTypedHeader - 15) / 2));
            drawText(p, style.label, captionStyle(700).withColor(style.color),
                     QRectF(kCalloutPad + 19, kTypedPadY, area.width() - kCalloutPad * 2 - 19, kTypedHeader));
        } else {
            p.setPen(QPen(atOpacity(kEditorAccent, 0.20), 1));
            p.setBrush(atOpacity(kEditorAccent, 0.06));
            // A 1 px pen straddles its path, so the half-pixel inset puts the line on whole pixels
            // and inside the box. The card and the contents box do the same.
            p.drawRoundedRect(area.adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
            QFont emoji = theme::TextStyle{20, 400, 0, 1.2, {}}.font();
            p.setFont(emoji);
            p.setPen(colors.text);
            p.drawText(QRectF(kCalloutPad, kCalloutPad + 2, kEmojiWidth + 4, 26), Qt::AlignLeft | Qt::AlignVCenter,
                       calloutIconOf(node.data));
        }
    } else if (node.type == "code") {
        editor_overlays::paintCodeBlockBox(p, area, colors);
        if (codeHeader(node, inputs.editable)) {
            const QColor header = colors.textSubtle;
            const QString label = textAttribute(node.data, "label").value_or(QString());
            const QString language = textAttribute(node.data, "language").value_or(QString());
            const qreal copyLeft = area.width() - 8 - kCodeHeaderRow;
            if (!language.isEmpty()) {
                const qreal width = editor_overlays::codeLanguageChipWidth(language);
                editor_overlays::paintCodeLanguageChip(
                    p, QRectF(copyLeft - 4 - width, kCodeHeaderTop + (kCodeHeaderRow - 20) / 2, width, 20), language,
                    colors);
            }
            // The label being edited is not painted, so it cannot show through the field over it;
            // the row keeps its height. The faint prompt appears only where a label could be
            // added.
            if (inputs.editing != BlockPart::codeLabel) {
                const QRectF labelRect(kCodePad, kCodeHeaderTop, std::max<qreal>(0, copyLeft - kCodePad - 8),
                                       kCodeHeaderRow);
                if (!label.isEmpty())
                    drawText(p, label, codeLabelStyle().withColor(header), labelRect);
                else if (inputs.editable)
                    drawText(p, QStringLiteral("Add label"), codeLabelStyle().withColor(atOpacity(header, 0.5)), labelRect);
            }
        }
    } else if (node.type == "item_card") {
        p.setPen(QPen(colors.border, 1));
        p.setBrush(colors.surface);
        p.drawRoundedRect(area.adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
        const auto stored = integerAttribute(node.data, "color");
        // The low 32 bits are taken as alpha, red, green, blue: 4282275686 is 0xFF3E5766, and the
        // negative -12691610 wraps to the same colour.
        const QColor cardColor = stored ? QColor::fromRgba(QRgb(quint32(*stored))) : colors.textMuted;
        const auto icon = icons::lookupIconCodePoint(integerAttribute(node.data, "icon"));
        const QRectF slot(kCardPad, kCardPad, kCardSlot, kCardSlot);
        if (icon) {
            p.setPen(Qt::NoPen);
            p.setBrush(atOpacity(cardColor, 0.15));
            p.drawRoundedRect(slot, 8, 8);
            const QPixmap glyph = icons::pixmap(*icon, 16, cardColor, p.device()->devicePixelRatioF());
            p.drawPixmap(QRectF(slot.center() - QPointF(8, 8), QSizeF(16, 16)), glyph, QRectF(glyph.rect()));
        } else if (inputs.editable) {
            p.setPen(QPen(colors.border, 1, Qt::DashLine));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(slot.adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
            drawGlyph(p, QStringLiteral("add"), 16, colors.textFaint, slot.center() - QPointF(8, 8));
        }
        const qreal columnLeft = kCardPad + (hasCardSlot(node, inputs.editable) ? kCardSlot + 12 : 0);
        const qreal width = std::max<qreal>(0, area.width() - columnLeft - kCardPad);
        if (inputs.editing != BlockPart::cardLabel)
            drawText(p, textAttribute(node.data, "label").value_or(QStringLiteral("Label")),
                     cardLabelStyle().withColor(colors.text), QRectF(columnLeft, kCardPad, width, kCardLabel));
        const auto example = textAttribute(node.data, "example");
        // Measured from the bottom, since the body between label and example varies in height. It
        // must match the cardExample rectangle of blockFrameParts, or clicks miss the painted row.
        const qreal exampleTop = area.height() - kCardPad - exampleHeight(node, inputs.editable, inputs.editing) + 4;
        if (inputs.editing == BlockPart::cardExample || (example && !example->isEmpty())) {
            const QRectF row(columnLeft, exampleTop, width, kCardExampleBox - 4);
            p.setPen(Qt::NoPen);
            p.setBrush(atOpacity(colors.text, 0.04));
            p.drawRoundedRect(row, 6, 6);
            // Reading the example is valid here: when it is not being edited, the outer condition
            // can only have held through a non-empty text.
            if (inputs.editing != BlockPart::cardExample)
                drawText(p, *example, cardExampleStyle().withColor(colors.textSubtle), row.adjusted(8, 4, -8, -4));
        } else if (inputs.editable) {
            drawText(p, QStringLiteral("Add example"), cardExampleStyle().withColor(colors.textSubtle),
                     QRectF(columnLeft, exampleTop, width, kCardAddExample - 4));
        }
    } else if (node.type == "toc") {
        const std::size_t rows = inputs.toc ? inputs.toc->size() : 0;
        // Matches the zero height of an empty read-only block: without this test a border would be
        // drawn around nothing.
        if (rows > 0 || inputs.editable) {
            p.setPen(QPen(colors.border, 1));
            p.setBrush(colors.surface);
            p.drawRoundedRect(area.adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
        }
        const QRectF title(kTocPad, kTocPad, area.width() - 2 * kTocPad, kTocTitle);
        if (rows == 0 && inputs.editable) {
            theme::TextStyle hint{14, 500, -0.07, 1.43, colors.textSubtle};
            hint.italic = true;
            drawText(p, QStringLiteral("Add headings to build a table of contents"), hint, title);
        } else if (rows > 0) {
            drawText(p, QStringLiteral("In this page"), theme::TextStyle{14, 700, -0.07, 1.43, colors.text}, title);
            // For a contents block the parts are exactly its entries, so the row painted is the
            // row hit and its number indexes the list. The list pointer is set here because rows
            // is above 0.
            for (const PartHit &row : parts) {
                const TocEntry &entry = (*inputs.toc)[std::size_t(row.row)];
                const qreal indent = tocIndent(entry.level);
                // Only the text is indented by the heading's level; the hit rectangle keeps the
                // full width. The number takes the first 22 px and the title starts after it.
                const QRectF inner = row.rect.adjusted(indent, 2, 0, -2);
                drawText(p, QString::number(row.row + 1) + QLatin1Char('.'),
                         theme::TextStyle{12, 400, 0, 1.33, colors.textSubtle}, QRectF(inner.left(), inner.top(), 22,
                                                                                        inner.height()));
                drawText(p, entry.text.isEmpty() ? QStringLiteral("Untitled") : entry.text,
                         theme::TextStyle{14, 500, -0.07, 1.43, row.row == inputs.hoveredRow ? kEditorAccent : colors.textMuted},
                         inner.adjusted(22, 0, 0, 0));
            }
        }
    }
    p.restore();
}

} // namespace editor
