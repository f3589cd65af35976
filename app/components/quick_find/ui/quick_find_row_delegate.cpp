/*
 * Paints one row at a time from the row variant the model hands over: a caption returns early
 * without a frame, while commands and hits get the frame, then the icon, then the text. Highlight
 * and query are read from the model and hover from the delegate's own field at paint time, so a
 * change to any of them shows only after a repaint. A hit is laid out from both ends: the kind
 * label and badge are measured off the right edge first, and the title column gets what lies
 * between them and the icon.
 */
#include "app/components/quick_find/ui/quick_find_row_delegate.h"

#include "app/components/icons/ui/icons.h"
#include "app/components/mention_text/ui/mention_rich_text.h"
#include "app/components/quick_find/state/search_result_content.h"
#include "app/components/quick_find/ui/highlighted_match_text.h"
#include "app/components/quick_find/ui/quick_find_row_model.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_block.h"

#include <QFontMetricsF>
#include <QPainter>

namespace quick_find {
namespace {

constexpr qreal kSideInset = 12;
constexpr int kIconSize = 18;
constexpr qreal kIconGap = 12;
constexpr qreal kEndGap = 8;
constexpr qreal kRadius = 6;

theme::TextStyle titleStyle(bool highlighted, const QColor &color)
{
    return theme::TextStyle{14, highlighted ? 500 : 400, 0.25, 1.43, color};
}

// Replaces the alpha rather than scaling it; the colour is a copy, so the theme's own stays
// unchanged.
QColor withAlpha(QColor color, qreal alpha)
{
    color.setAlphaF(alpha);
    return color;
}

void paintFrame(QPainter &p, const QRectF &rect, const theme::AppColors &colors, bool highlighted, bool hovered)
{
    // A 1-unit pen is centred on its path, so the half-unit inset keeps the whole outline inside
    // the row: in a row from 0 to 44 the path runs from 0.5 to 43.5 and the stroke ends exactly on
    // the edges.
    const QRectF box = rect.adjusted(0.5, 0.5, -0.5, -0.5);
    if (highlighted) {
        p.setPen(QPen(colors.borderStrong, 1));
        p.setBrush(colors.backgroundSunken);
        p.drawRoundedRect(box, kRadius, kRadius);
    } else if (hovered) {
        p.setPen(Qt::NoPen);
        p.setBrush(withAlpha(colors.text, 0.03));
        p.drawRoundedRect(box, kRadius, kRadius);
    }
}

void paintIcon(QPainter &p, const QRectF &row, char32_t icon, const QColor &color)
{
    const qreal ratio = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    const QPixmap image = icons::pixmap(icon, kIconSize, color, ratio);
    // The target is in logical units and the source in the pixmap's own pixels, so an image of a
    // higher density still lands in 18 by 18. In a row from 0 to 44 the icon's top is 22 - 9 = 13.
    const QRectF target(row.left() + kSideInset, row.center().y() - kIconSize / 2.0, kIconSize, kIconSize);
    p.drawPixmap(target, image, QRectF(image.rect()));
}

// A one-line text at `x`, centred on `centerY`; returns its width.
qreal drawLine(QPainter &p, const QString &text, const theme::TextStyle &style, qreal x, qreal centerY,
               qreal room)
{
    const theme::TextBlock block(text, style, room, 1, false);
    block.draw(p, QPointF(x, centerY - block.size().height() / 2), room, Qt::AlignLeft);
    return block.size().width();
}

qreal textWidth(const QString &text, const theme::TextStyle &style)
{
    return QFontMetricsF(style.font()).horizontalAdvance(text);
}

// The archived badge at the end of `right`; returns where it starts.
qreal paintArchivedBadge(QPainter &p, qreal right, qreal centerY, const theme::AppColors &colors)
{
    const theme::TextStyle style{10, 600, 0.2, 1.2, colors.textMuted};
    const QString text = QStringLiteral("Archived");
    // Five units of padding on each side of the text; the text's room below takes the same 10 off
    // again.
    const qreal width = textWidth(text, style) + 10;
    const qreal height = 16;
    const QRectF box(right - width, centerY - height / 2, width, height);
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(colors.text, 0.05));
    p.drawRoundedRect(box, 4, 4);
    drawLine(p, text, style, box.left() + 5, centerY, width - 10);
    return box.left();
}

void paintMetaLine(QPainter &p, const QList<MetaItem> &items, const theme::AppColors &colors, qreal x,
                   qreal centerY, qreal room)
{
    const qreal end = x + room;
    const theme::TextStyle separator{11, 400, 0, 1.3, colors.textFaint};
    bool first = true;
    for (const MetaItem &item : items) {
        // `x` is the running cursor and `end` stays fixed, so the line stops before the first item
        // that would begin at or past the edge.
        if (x >= end)
            return;
        if (!first) {
            x += 4;
            x += drawLine(p, QStringLiteral("·"), separator, x, centerY, end - x) + 4;
        }
        first = false;
        if (item.kind == MetaItem::Kind::priority) {
            if (item.dot) {
                p.setPen(Qt::NoPen);
                p.setBrush(*item.dot);
                p.drawEllipse(QRectF(x, centerY - 3, 6, 6));
            }
            // The dot's 6 units and the 4-unit gap are taken even when the priority has no dot.
            x += 6 + 4;
        }
        const theme::TextStyle style{11, 400, 0, 1.3, item.color};
        // The separator or the dot may already have pushed `x` past `end`, so the room is held at
        // 0 instead of going negative.
        x += drawLine(p, item.text, style, x, centerY, std::max<qreal>(end - x, 0));
    }
}

} // namespace

// Ignores the index: the list's uniform sizes count on one height for captions, commands and hits
// alike.
QSize QuickFindRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    return QSize(option.rect.width(), kRowHeight);
}

void QuickFindRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const
{
    // Null for a model of another class, a proxy included; such an index paints nothing.
    const auto *model = qobject_cast<const QuickFindRowModel *>(index.model());
    const QuickFindRow *row = model ? model->rowAt(index.row()) : nullptr;
    if (!row)
        return;
    const theme::AppColors colors = theme::appColorsOf(option.widget);
    if (const auto *header = std::get_if<HeaderRow>(row)) {
        // Sits on the bottom of its row, close to the rows it names.
        const theme::TextStyle caption{11, 700, 0.4, 1.2, colors.textMuted};
        painter->save();
        const QRectF rect = option.rect;
        drawLine(*painter, header->label, caption, rect.left() + kSideInset, rect.bottom() - 12,
                 std::max<qreal>(rect.width() - 2 * kSideInset, 0));
        painter->restore();
        return;
    }
    const bool highlighted = model->highlighted() == index.row();
    const bool hovered = m_hoveredRow == index.row();
    const QRectF rect = option.rect;
    QPainter &p = *painter;
    // The view's painter serves other rows too, so each way out below restores the pen, brush and
    // render hint.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    paintFrame(p, rect, colors, highlighted, hovered);

    const qreal textLeft = rect.left() + kSideInset + kIconSize + kIconGap;
    const qreal right = rect.right() - kSideInset;
    const qreal centerY = rect.center().y();
    if (const auto *command = std::get_if<CommandRow>(row)) {
        paintIcon(p, rect, command->icon, command->iconColor.value_or(colors.textMuted));
        const HighlightedMatchText label{command->label, {},
                                         titleStyle(highlighted, command->textColor.value_or(colors.text))};
        label.draw(p, QRectF(textLeft, rect.top(), std::max<qreal>(right - textLeft, 0), rect.height()));
        p.restore();
        return;
    }

    // Captions and commands have returned above, so the variant can only hold a hit here.
    const auto &hit = std::get<SearchResultRow>(*row);
    const SearchResultContent content = searchResultContent(
        hit.result, colors, hit.textColor.value_or(colors.text), hit.iconColor.value_or(colors.textMuted));
    paintIcon(p, rect, content.icon, content.iconColor);

    // From the end: the kind label, then the archived badge; the column takes what is left.
    const theme::TextStyle kindStyle{11, 500, 0, 1.3, colors.textSubtle};
    const qreal kindWidth = textWidth(content.kindLabel, kindStyle);
    // In a 400-wide row starting at 0, `right` is 388; a 40-wide label starts at 348 and the
    // column ends at 340, leaving 340 - 42 = 298 for the title. A 50-wide badge would start at 290
    // and cut that to 282 - 42 = 240.
    qreal columnEnd = right - kindWidth;
    drawLine(p, content.kindLabel, kindStyle, columnEnd, centerY, kindWidth + 1);
    columnEnd -= kEndGap;
    if (content.archived)
        columnEnd = paintArchivedBadge(p, columnEnd, centerY, colors) - kEndGap;
    const qreal room = std::max<qreal>(columnEnd - textLeft, 0);

    // A title's mentions stand as pills, as in every other list; a completed task's is struck through.
    const auto drawTitle = [&](const QRectF &box) {
        theme::TextStyle style = titleStyle(highlighted, content.titleColor);
        style.strikeOut = content.struck;
        // Centres a single line by its font height: a 20-high font in a 44-high box starts 12
        // below the box's top.
        const qreal top = box.top() + (box.height() - QFontMetricsF(style.font()).height()) / 2;
        mention_text::paintMentionRichText(p, QRectF(box.left(), top, box.width(), box.height()), hit.result.name,
                                           style, model->query(), 1);
    };
    // Meta items win when a hit has both; the subtitle is dereferenced only when meta is empty,
    // and then this test has shown that it is set.
    const bool secondLine = !content.meta.isEmpty() || content.subtitle.has_value();
    if (!secondLine) {
        drawTitle(QRectF(textLeft, rect.top(), room, rect.height()));
    } else {
        const qreal titleHeight = 20;
        const qreal secondHeight = 16;
        // The two lines are centred as one 36-high block: around a centre of 22 it starts at 4,
        // and the second line's centre is 4 + 20 + 8 = 32.
        const qreal top = centerY - (titleHeight + secondHeight) / 2;
        drawTitle(QRectF(textLeft, top, room, titleHeight));
        const qreal secondCenter = top + titleHeight + secondHeight / 2;
        if (!content.meta.isEmpty())
            paintMetaLine(p, content.meta, colors, textLeft, secondCenter, room);
        else
            drawLine(p, *content.subtitle, theme::TextStyle{12, 400, 0, 1.3, colors.textSubtle}, textLeft,
                     secondCenter, room);
    }
    p.restore();
}

} // namespace quick_find
