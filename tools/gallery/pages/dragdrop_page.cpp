// Drag and drop: a list with reorder handles and row slots, sidebar rows that take drops, and
// empty columns; every resolved drop is logged. Drag a row by its handle onto another slot, a
// sidebar row or the column.

#include "tools/gallery/pages/pages.h"

#include "app/components/dragdrop/ui/drag_handle.h"
#include "app/components/dragdrop/ui/drop_highlight.h"
#include "app/components/dragdrop/ui/drop_indicator_line.h"
#include "app/components/dragdrop/ui/drop_zone.h"
#include "app/components/dragdrop/ui/row_drop_slots.h"
#include "app/components/dragdrop/ui/sidebar_drop_row.h"
#include "app/components/icons/ui/icons.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <map>
#include <memory>

namespace gallery {
namespace {

using dragdrop::Change;
using dragdrop::Payload;

// Shared by the task rows and the sidebar rows, so both lists have the same text size.
const theme::TextStyle kDragRowText{14, 500, 0, 1.3, {}};

// A task row on a card: a reorder handle, then the title.
class DragSampleRow final : public QWidget {
public:
    // The row hands itself to the handle as the picture source and puts the handle in its own
    // layout. That makes the handle a child of the row, which the later findChild calls depend on.
    DragSampleRow(const QString &title, dragdrop::ReorderHandle *handle) : m_title(title)
    {
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(4, 2, 12, 2);
        layout->setSpacing(4);
        handle->setPictureSource(this);
        layout->addWidget(handle);
        layout->addWidget(new theme::TextLabel(title, kDragRowText), 1);
        setFixedHeight(44);
    }
    // The title doubles as the row's id in payloads, in the slots and in placeOf, so no two rows
    // may share one.
    [[nodiscard]] const QString &title() const { return m_title; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const theme::AppColors colors = theme::appColorsOf(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        // The card is drawn 2.5 pixels in from the top and bottom. In a 44 pixel row it runs from
        // 2.5 to 41.5, and as the list has no spacing of its own, this leaves a 5 pixel gap
        // between cards.
        path.addRoundedRect(QRectF(rect()).adjusted(0.5, 2.5, -0.5, -2.5), 8, 8);
        painter.fillPath(path, colors.surface);
        painter.setPen(QPen(colors.border, 1));
        painter.drawPath(path);
    }

private:
    QString m_title;
};

// A glyph in the muted text colour of the theme in force.
class DragGlyphIcon final : public QWidget {
public:
    explicit DragGlyphIcon(char32_t glyph) : m_glyph(glyph) { setFixedSize(18, 18); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // The pixmap is requested at every paint with the current theme colour and the screen's
        // pixel ratio, so no stored picture can go stale.
        painter.drawPixmap(0, 0, icons::pixmap(m_glyph, 18, theme::appColorsOf(this).textMuted, devicePixelRatioF()));
    }

private:
    char32_t m_glyph;
};

// The list of the page: its rows in order, where each item lives, and the log.
struct DragBoard {
    // Points at the caller's context, and drop callbacks log through it long after the page is
    // built, so the context must outlive the page.
    PageContext *context = nullptr;
    QWidget *list = nullptr;
    QVBoxLayout *column = nullptr;
    // The order here must match the order in the column layout; reorder changes both together.
    QList<DragSampleRow *> rows;
    dragdrop::RowDropSlots *rowSlots = nullptr;
    // An unknown title looked up with [] gets an entry with an empty place, so every row is
    // entered when it is created.
    std::map<QString, QString> placeOf; // title -> sidebar place

    [[nodiscard]] QStringList ids() const
    {
        QStringList out;
        for (const DragSampleRow *row : rows)
            out.push_back(row->title());
        return out;
    }
    // The position is a gap, counted while the row is still in the list: 0 lies before the first
    // row and the row count after the last.
    void reorder(const QString &title, qsizetype position)
    {
        const qsizetype from = ids().indexOf(title);
        if (from < 0)
            return;
        DragSampleRow *row = rows.takeAt(from);
        // Taking the row out moves every later gap up by one. With five rows, moving row 1 to gap
        // 4 inserts it at 3, just before the last row; moving row 3 up to gap 1 needs no
        // correction.
        const qsizetype to = position > from ? position - 1 : position;
        rows.insert(to, row);
        // Removing the widget takes it out of the layout only; it stays a child of the list and
        // goes back in at its new index.
        column->removeWidget(row);
        column->insertWidget(int(to), row);
        // A handle passes its index to the payload callback, which looks up the row by it. Without
        // renumbering, a drag after a move would carry another row's title.
        for (int i = 0; i < rows.size(); ++i)
            rows[i]->findChild<dragdrop::ReorderHandle *>()->setIndex(i);
        // The drop check looks for the dragged title in a list of ids, so the slots need the new
        // order before the next drag.
        rowSlots->setItemIds(ids());
    }
};

QWidget *dragSidebarRow(const std::shared_ptr<DragBoard> &board, char32_t glyph, const QString &place)
{
    auto *content = new QWidget;
    auto *layout = new QHBoxLayout(content);
    layout->setContentsMargins(10, 6, 10, 6);
    layout->setSpacing(8);
    layout->addWidget(new DragGlyphIcon(glyph));
    layout->addWidget(new theme::TextLabel(place, kDragRowText), 1);
    // The first callback decides whether a payload may be dropped, with std::nullopt as the
    // refusal, and the second carries the drop out.
    return new dragdrop::SidebarDropRow(
        content,
        [board, place](const Payload &payload) -> std::optional<Change> {
            // The payload must hold a QString, because any_cast throws for any other type. Each
            // source of drags on this page has to keep to that.
            const QString title = std::any_cast<QString>(payload);
            // Every title starts in Inbox, so dropping one there is refused at first. Once it has
            // been dropped on Garden, Inbox accepts it and Garden refuses it.
            if (board->placeOf[title] == place)
                return std::nullopt; // already there
            return Change(place);
        },
        [board, place](const Payload &payload, const Change &) {
            const QString title = std::any_cast<QString>(payload);
            // Only the recorded place changes; the row itself stays in the reorderable list. The
            // place comes from the capture, so the change argument is not needed.
            board->placeOf[title] = place;
            board->context->log(QStringLiteral("dropped \"%1\" on %2").arg(title, place));
        });
}

QWidget *dragTitled(const QString &title, QWidget *content, int width)
{
    auto *box = section(title, content);
    box->setFixedWidth(width);
    return box;
}

} // namespace

Page dragdropPage()
{
    return {QStringLiteral("dragdrop"), QStringLiteral("Drag and drop"), [](PageContext &context) -> QWidget * {
                // The callbacks hold shares of the board, which keep it alive after this function
                // has returned.
                auto board = std::make_shared<DragBoard>();
                board->context = &context;
                auto *page = new QWidget;
                auto *layout = new QHBoxLayout(page);
                layout->setSpacing(24);

                // Sidebar rows: Inbox, a project, an area; one shown as hovered.
                auto *sidebar = new QWidget;
                auto *sideColumn = new QVBoxLayout(sidebar);
                sideColumn->setContentsMargins(0, 0, 0, 0);
                sideColumn->setSpacing(2);
                sideColumn->addWidget(dragSidebarRow(board, 0xF126, QStringLiteral("Inbox")));
                sideColumn->addWidget(dragSidebarRow(board, 0xF091, QStringLiteral("Garden")));
                auto *hovered = dragSidebarRow(board, 0xF091, QStringLiteral("Errands (shown hovered)"));
                // The helper returns a plain QWidget but always creates a SidebarDropRow, which is
                // what makes the cast valid. The highlight is switched on by hand, with no drag
                // involved.
                static_cast<dragdrop::SidebarDropRow *>(hovered)->highlight()->setActive(true);
                sideColumn->addWidget(hovered);
                sideColumn->addStretch(1);
                layout->addWidget(dragTitled(QStringLiteral("Sidebar drop rows"), sidebar, 240), 0, Qt::AlignTop);

                // The reorderable list with its slots; the last row's handle is hidden.
                board->list = new QWidget;
                board->column = new QVBoxLayout(board->list);
                board->column->setContentsMargins(0, 0, 0, 0);
                board->column->setSpacing(0);
                const QStringList titles{"Water the tomatoes", "Call the plumber", "Book train tickets",
                                         "Renew library card", "Sort the photos (handle hidden)"};
                for (const QString &title : titles) {
                    // The row is added to the list after its handle is made, so the current row
                    // count is this row's index: 0 for the first one.
                    auto *handle = new dragdrop::ReorderHandle(
                        context.container, int(board->rows.size()),
                        [board](int index) -> std::optional<Payload> {
                            // The index is checked when a drag asks for its payload, and one
                            // outside the list yields no payload.
                            if (index < 0 || index >= board->rows.size())
                                return std::nullopt;
                            return Payload(board->rows[index]->title());
                        },
                        QStringLiteral("Reorder ") + title);
                    auto *row = new DragSampleRow(title, handle);
                    board->rows.push_back(row);
                    // The text must equal the place name of the Inbox sidebar row, or that row
                    // would accept items that are already there.
                    board->placeOf[title] = QStringLiteral("Inbox");
                    board->column->addWidget(row);
                }
                // The hidden handle belongs to this row and not to the last position: if another
                // row is dropped below it, the handle stays hidden and the new last row keeps its
                // own.
                board->rows.last()->findChild<dragdrop::ReorderHandle *>()->setShown(false);
                // The two geometry callbacks use this plain pointer. The drop callback passed
                // along with them holds a share of the board, as do the handles.
                DragBoard *raw = board.get();
                board->rowSlots = new dragdrop::RowDropSlots(
                    board->list,
                    {[raw](QPoint p) {
                         // The rows are direct children of the list, so their geometry is in the
                         // list's coordinates and the point has to be as well. A point outside
                         // every row gives -1.
                         for (int i = 0; i < raw->rows.size(); ++i)
                             if (raw->rows[i]->geometry().contains(p))
                                 return i;
                         return -1;
                     },
                     [raw](int i) { return raw->rows[i]->geometry(); }},
                    [](const Payload &payload, qsizetype position, const QStringList &ids) -> std::optional<Change> {
                        const qsizetype current = ids.indexOf(std::any_cast<QString>(payload));
                        // The gaps on either side of the dragged row would leave the order as it
                        // is. For the row at index 2, gaps 2 and 3 are refused, while gap 4 moves
                        // it down by one. A title that is not in the list is refused too.
                        if (current < 0 || position == current || position == current + 1)
                            return std::nullopt;
                        // The change holds a qsizetype, and the drop callback must cast to exactly
                        // that type; asking for an int would throw.
                        return Change(position);
                    },
                    [board](const Payload &payload, const Change &change) {
                        const QString title = std::any_cast<QString>(payload);
                        const qsizetype position = std::any_cast<qsizetype>(change);
                        // The logged number is the gap and not the final index: a row moved from 1
                        // to gap 4 is logged with 4 and ends up at 3.
                        board->context->log(QStringLiteral("dropped \"%1\" at position %2").arg(title).arg(position));
                        board->reorder(title, position);
                    },
                    32);
                // The slots need the ids once before the first drag; after that, reorder keeps
                // them up to date.
                board->rowSlots->setItemIds(board->ids());
                auto *listBox = new QWidget;
                auto *listColumn = new QVBoxLayout(listBox);
                listColumn->setContentsMargins(0, 0, 0, 0);
                listColumn->setSpacing(12);
                listColumn->addWidget(board->list);
                auto *lineLabel = new theme::TextLabel(QStringLiteral("The drop line, as shown between rows:"),
                                                       theme::TextStyle{12, 500, 0, 1.3, {}});
                listColumn->addWidget(lineLabel);
                // A separate sample that is shown all the time and has no link to the slots of the
                // list above.
                auto *line = new dragdrop::DropIndicatorLine(Qt::Horizontal, 0);
                line->setShown(true);
                line->setMinimumWidth(200);
                listColumn->addWidget(line);
                listColumn->addStretch(1);
                layout->addWidget(dragTitled(QStringLiteral("Reorder handles and row slots"), listBox, 380), 0,
                                  Qt::AlignTop);

                // Empty columns: one that takes any row, and one shown hovered.
                auto *zones = new QWidget;
                auto *zoneColumn = new QVBoxLayout(zones);
                zoneColumn->setContentsMargins(0, 0, 0, 0);
                zoneColumn->setSpacing(12);
                auto *empty = new dragdrop::DropZone(QStringLiteral("No tasks yet"));
                // Every payload is accepted and passed on as the change. The drop is only logged
                // and the board stays untouched, so the same row can be dropped here again and
                // again.
                empty->acceptDrops([](const Payload &payload) -> std::optional<Change> { return Change(payload); },
                                   [board](const Payload &payload, const Change &) {
                                       board->context->log(QStringLiteral("dropped \"%1\" on the empty column")
                                                               .arg(std::any_cast<QString>(payload)));
                                   });
                zoneColumn->addWidget(empty);
                auto *shownHovered = new dragdrop::DropZone(QStringLiteral("Nothing scheduled"));
                // This zone is given no drop callbacks; its hovered look is set by hand.
                shownHovered->setActive(true);
                zoneColumn->addWidget(shownHovered);
                zoneColumn->addStretch(1);
                layout->addWidget(dragTitled(QStringLiteral("Empty column (the second shown hovered)"), zones, 280), 0,
                                  Qt::AlignTop);
                layout->addStretch(1);
                return page;
            }};
}

} // namespace gallery
