/*
 * Paints a fixed list of counts as a two-column grid of tiles and tells layouts how tall that grid
 * is. The list is set once in the constructor, which also derives the accessible name from it and
 * hides the widget when it is empty. heightForWidth and paintEvent both work from kTileHeight and
 * the theme's medium spacing, so a change to the grid has to be made in both.
 */
#include "app/features/data_import/ui/import_count_tiles.h"

#include "app/components/icons/ui/icons.h"
#include "app/components/overlay/state/count_phrase.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/theme.h"

#include <QAccessible>
#include <QPainter>
#include <QPainterPath>

namespace data_import_ui {

namespace {

constexpr int kTileHeight = 64;
constexpr int kIcon = 20;

QString glyphName(const QString &key)
{
    if (key == QLatin1String("task"))
        return QStringLiteral("task_alt");
    if (key == QLatin1String("subtask"))
        return QStringLiteral("subdirectory_arrow_right");
    if (key == QLatin1String("project"))
        return QStringLiteral("folder");
    if (key == QLatin1String("section"))
        return QStringLiteral("view_agenda");
    if (key == QLatin1String("note"))
        return QStringLiteral("description");
    if (key == QLatin1String("tag"))
        return QStringLiteral("sell");
    // Serves areas and any key not named above, so a new kind gets an icon without a change here.
    return QStringLiteral("workspaces");
}

// The tiles are painted, not built from labels, so this is the text that assistive tools get. The
// singular is used for exactly 1, as in "1 task, 0 notes".
QString describe(const QList<data_import::CountTile> &tiles)
{
    QStringList parts;
    for (const data_import::CountTile &tile : tiles)
        parts.append(overlay::formatThousands(tile.second) + u' '
                     + data_import::kindLabel(tile.first, tile.second != 1).toLower());
    return parts.join(QStringLiteral(", "));
}

} // namespace

ImportCountTiles::ImportCountTiles(QList<data_import::CountTile> tiles, QWidget *parent)
    : QWidget(parent), m_tiles(std::move(tiles))
{
    setObjectName(QStringLiteral("importCountTiles"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setAccessibleName(describe(m_tiles));
    setHidden(m_tiles.isEmpty());
}

int ImportCountTiles::heightForWidth(int) const
{
    // Rounds up, so a lone last tile has a row to itself: 5 tiles make 3 rows with 2 gaps between
    // them.
    const int rows = int((m_tiles.size() + 1) / 2);
    const int gap = theme::tokensOf(this).spacing.md;
    return rows == 0 ? 0 : rows * kTileHeight + (rows - 1) * gap;
}

QSize ImportCountTiles::sizeHint() const
{
    return {320, heightForWidth(320)};
}

void ImportCountTiles::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const theme::Tokens &tokens = theme::tokensOf(this);
    const theme::AppColors colors = theme::appColorsOf(this);
    const int gap = tokens.spacing.md;
    const qreal tileWidth = (width() - gap) / 2.0;
    QFont countFont = font();
    countFont.setPixelSize(20);
    countFont.setWeight(QFont::DemiBold);
    QFont labelFont = font();
    labelFont.setPixelSize(13);
    const QFontMetrics labelMetrics(labelFont);
    for (int i = 0; i < m_tiles.size(); ++i) {
        const data_import::CountTile &tile = m_tiles.at(i);
        // Even indexes go left and odd ones right: tile 3 is in the second column of the second
        // row. The integer division in i / 2 is needed for the row.
        const QRectF box((i % 2) * (tileWidth + gap), (i / 2) * (kTileHeight + gap), tileWidth, kTileHeight);
        QPainterPath shape;
        // Half a pixel inwards puts the one-pixel outline on whole pixels and inside the tile.
        shape.addRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), tokens.radii.large, tokens.radii.large);
        painter.fillPath(shape, colors.surface);
        painter.setPen(QPen(colors.border, 1));
        painter.drawPath(shape);
        const QRectF icon(box.left() + tokens.spacing.xl, box.center().y() - kIcon / 2.0, kIcon, kIcon);
        painter.drawPixmap(icon.toRect(), icons::namedPixmap(glyphName(tile.first), kIcon, colors.textMuted, devicePixelRatioF()));
        const qreal textLeft = icon.right() + tokens.spacing.lg;
        const qreal textWidth = box.right() - tokens.spacing.xl - textLeft;
        painter.setFont(countFont);
        painter.setPen(colors.text);
        // The count takes 10 to 36 of the tile's 64 pixels and the label 36 to 54, which leaves 10
        // free above and below.
        painter.drawText(QRectF(textLeft, box.top() + 10, textWidth, 26), Qt::AlignLeft | Qt::AlignVCenter,
                         overlay::formatThousands(tile.second));
        painter.setFont(labelFont);
        painter.setPen(colors.textSecondary);
        painter.drawText(QRectF(textLeft, box.top() + 36, textWidth, 18), Qt::AlignLeft | Qt::AlignVCenter,
                         labelMetrics.elidedText(data_import::kindLabel(tile.first, true), Qt::ElideRight, int(textWidth)));
    }
}

} // namespace data_import_ui
