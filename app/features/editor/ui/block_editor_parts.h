#pragma once
// What the block editor's own units share: an item of the flat block list, a block's layout, and
// the drawing of a block's text with its chips, selection and caret. Only the view's units include
// it.

#include "app/components/theme/state/text_style.h"
#include "app/features/editor/state/document/node.h"
#include "app/features/editor/state/document/selection.h"
#include "app/features/editor/ui/block_chips.h"
#include "app/features/editor/ui/block_editor_view.h"

#include <QPainter>
#include <QTextLayout>

#include <memory>
#include <optional>
#include <vector>

namespace theme {
struct AppColors;
}

namespace editor {

struct EditorMetrics;

namespace block_view {

inline constexpr qreal kIndent = 24;
inline constexpr qreal kMarker = 28;
inline constexpr QRgb kCaret = 0xFFE2725B;
inline constexpr qreal kCellInsideX = 8;
inline constexpr qreal kCellInsideY = 8;
inline constexpr qreal kTableAdd = 20;     // the add buttons' icon
inline constexpr qreal kTableAddRoom = 28; // below and right of an editable grid
// Chips share one shape: 13 px labels of weight 500, 6 px inside left and right, 2 px above
// and below, 1 px clear of the text on either side.
inline constexpr qreal kChipInsideX = 6;
inline constexpr qreal kChipInsideY = 2;
inline constexpr qreal kChipOutside = 1;

[[nodiscard]] int intOf(const document::Json &data, const char *key, int fallback);
[[nodiscard]] qreal numberOf(const document::Json &data, const char *key, qreal fallback);
// The display text: a line break typed with Shift+Enter shows as one, a token's placeholder as a
// space its chip is drawn over.
[[nodiscard]] QString displayOf(const document::Node &node);
[[nodiscard]] theme::TextStyle styleFor(const document::Node &node, const EditorMetrics &m);
[[nodiscard]] QColor colorOfValue(const document::Json &value);
[[nodiscard]] QFont chipFont();
// A style's font, made once.
[[nodiscard]] const QFont &fontOf(const theme::TextStyle &style);

// Shapes are drawn smooth; fills and lines stay on the raster's fast path, which antialiasing
// turns off.
class Smooth final {
public:
    explicit Smooth(QPainter &p) : m_p(p) { m_p.setRenderHint(QPainter::Antialiasing, true); }
    ~Smooth() { m_p.setRenderHint(QPainter::Antialiasing, false); }
    Smooth(const Smooth &) = delete;
    Smooth &operator=(const Smooth &) = delete;

private:
    QPainter &m_p;
};

// The runs' formats, the chips collected on the way.
[[nodiscard]] QList<QTextLayout::FormatRange> formatsOf(const document::Node &node, const QFont &base,
                                                        const theme::AppColors &colors, std::vector<InlineChip> *chips);
// A chip's box in its layout, vertically centred on its line; empty when the offset has no line.
[[nodiscard]] QRectF chipBox(const QTextLayout &text, int offset);
// The 2 px caret at a text position, from the layout's origin.
[[nodiscard]] QRectF caretBox(const QTextLayout &text, int at);

// What a text is drawn with besides its own layout.
struct TextInk {
    const std::optional<document::Selection> &selection;
    bool caretShown;
    int preeditLength;
    const theme::AppColors &colors;
    QRectF dirty; // in the viewport: lines outside it are not drawn
};

// A text's selected part, its chips and the caret.
void drawText(QPainter &p, const QTextLayout &text, const std::vector<InlineChip> &chips, QPointF origin,
              const document::Path &path, const TextInk &ink, QVector<QTextLayout::FormatRange> extra);

// The view's accessible interface, registered once.
void installBlockEditorAccessibility();

} // namespace block_view

struct BlockEditorView::Item {
    document::Path path;
    const document::Node *node = nullptr;
    int depth = 0;
    int number = 0; // a numbered item's number
};

struct BlockEditorView::Layout {
    std::uint64_t revision = 0;
    qreal width = 0;
    QRgb ink = 0;
    QString preedit;
    std::unique_ptr<QTextLayout> text; // none for blocks without text
    std::vector<InlineChip> chips;
    qreal textTop = 0;                 // from the item's top
    // A table: its grid from the item's (left, textTop), and a layout per cell that has a place.
    struct Cell {
        document::Path path; // the cell's paragraph
        int row = 0;
        int column = 0;
        QRectF rect;
        std::unique_ptr<QTextLayout> text;
        std::vector<InlineChip> chips;
        [[nodiscard]] QPointF textOrigin() const
        {
            const qreal height = text ? text->boundingRect().height() : 0;
            return rect.topLeft() + QPointF(block_view::kCellInsideX, std::max<qreal>(block_view::kCellInsideY, (rect.height() - height) / 2));
        }
    };
    std::vector<Cell> cells;
    std::vector<qreal> columnLefts; // columns + 1 edges
    std::vector<qreal> rowTops;     // rows + 1 edges
    qreal height = 0;
};


} // namespace editor
