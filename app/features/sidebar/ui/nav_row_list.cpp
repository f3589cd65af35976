/*
 * Shows a list of navigation rows and turns mouse, keyboard and long-press input into callbacks.
 * The model keeps the rows and tells the view how much has changed, the delegate paints straight
 * from the model's rows, and the view tracks hover, press, hold and drag. A press only records the
 * row and may start a hold timer; the choice is made on release over the same row. If the hold
 * fires first, it either hands the row to the held callback or lifts it into a drag, and both
 * clear the pressed row so that the release chooses nothing. Row heights depend on the kind alone.
 */
#include "app/features/sidebar/ui/nav_row_list.h"

#include "app/components/dragdrop/state/drag_session.h"
#include "app/components/dragdrop/ui/drag_layer.h"
#include "app/components/icons/ui/icons.h"
#include "app/components/theme/state/color_hex.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/theme.h"
#include "app/features/sidebar/state/sidebar_rules.h"
#include "toolkit/state/units.h"

#include <QAbstractListModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyledItemDelegate>

namespace sidebar {

namespace {

using Kind = NavRow::Kind;

// The bottom bar and the rows share the fixed accent of a selected destination.
const QColor kSelectedAccent(0xE2, 0x72, 0x5B);
constexpr char32_t kCheckGlyph = 0xE4F4;
constexpr char32_t kErrorGlyph = 0xE238;
constexpr int kSideMargin = 8;
constexpr int kIconSize = 20;
constexpr int kRowRadius = 8;

// The one source of row heights: the model's size hint, the delegate and the list's own sizeHint()
// all ask here, so they cannot disagree. The switch has no default, which lets a compiler that
// warns about unhandled enumerators point here when a kind is added.
int heightOf(Kind kind)
{
    switch (kind) {
    case Kind::heading:
        return NavRowList::kHeadingHeight;
    case Kind::divider:
        return NavRowList::kDividerHeight;
    case Kind::areasPlaceholder:
        return NavRowList::kPlaceholderHeight;
    case Kind::entry:
    case Kind::areasError:
        return NavRowList::kEntryHeight;
    }
    return NavRowList::kEntryHeight;
}

// "3 items, 2 overdue", as assistive tools read a badge.
QString badgeSummary(const navigation::NavBadgeCounts &badge)
{
    QString text = QString::number(badge.count)
                   + (badge.count == 1 ? QStringLiteral(" item") : QStringLiteral(" items"));
    // With nothing overdue the second part is left out, so a count of 1 reads as "1 item".
    if (badge.overdueCount > 0)
        text += QStringLiteral(", ") + QString::number(badge.overdueCount) + QStringLiteral(" overdue");
    return text;
}

theme::TextStyle labelStyle(bool selected)
{
    return theme::TextStyle{14, selected ? 700 : 500, 0, 1.3};
}

} // namespace

// Holds its own copy of the rows and picks the smallest notice for a new list: none when equal, a
// changed range when only contents differ, a reset when the length or a row's kind differs.
class NavRowModel final : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    static constexpr int kRowRole = Qt::UserRole + 1;

    int rowCount(const QModelIndex &parent = {}) const override
    {
        // A flat list: a valid parent is itself a row, and rows have no children.
        return parent.isValid() ? 0 : int(m_rows.size());
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_rows.size())
            return {};
        const NavRow &row = m_rows.at(index.row());
        switch (role) {
        case Qt::DisplayRole:
            return row.label;
        case Qt::AccessibleTextRole:
            // A divider is read as what it is rather than as an empty entry.
            if (row.kind == Kind::divider)
                return QStringLiteral("Separator");
            return row.badge ? row.label + QStringLiteral(", ") + badgeSummary(*row.badge) : row.label;
        case Qt::SizeHintRole:
            return QSize(0, heightOf(row.kind));
        default:
            return {};
        }
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        if (!index.isValid() || index.row() >= m_rows.size())
            return Qt::NoItemFlags;
        const Kind kind = m_rows.at(index.row()).kind;
        // The same two kinds that NavRowList::choosable() accepts; keep both in step when a kind
        // becomes clickable.
        if (kind == Kind::entry || kind == Kind::areasError)
            return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        return Qt::ItemIsEnabled;
    }

    void setRows(const QList<NavRow> &rows)
    {
        // An equal list sends no signal, so the view keeps its current index and does not repaint.
        // Callers can pass the full list again at no visual cost.
        if (rows == m_rows)
            return;
        if (rows.size() != m_rows.size()) {
            beginResetModel();
            m_rows = rows;
            endResetModel();
            return;
        }
        // Same length: only the rows that differ are repainted.
        int first = -1;
        int last = -1;
        // Finds the span from the first to the last difference. If rows 1 and 3 of five differ,
        // first is 1 and last is 3, and row 2 is announced with them. The equality check above
        // means that at least one row differs here, so first is not negative afterwards.
        for (int i = 0; i < rows.size(); ++i)
            if (!(rows.at(i) == m_rows.at(i))) {
                if (first < 0)
                    first = i;
                last = i;
            }
        // Has to run before m_rows is overwritten, because it compares the old kinds with the new
        // ones. Kind stands for height here, so a change between two kinds of equal height counts
        // too.
        const bool heightsChanged = [&] {
            for (int i = first; i <= last; ++i)
                if (rows.at(i).kind != m_rows.at(i).kind)
                    return true;
            return false;
        }();
        m_rows = rows;
        // A reset makes the view lay out its rows again but also drops its current index, so it is
        // kept for changes of kind; a new label or badge goes through dataChanged.
        if (heightsChanged) {
            beginResetModel();
            endResetModel();
        } else {
            emit dataChanged(index(first), index(last));
        }
    }

    [[nodiscard]] const QList<NavRow> &rows() const { return m_rows; }

private:
    QList<NavRow> m_rows;
};

// Reads the NavRow directly rather than through data(), so an index must belong to the model's
// present rows; there is no range check here.
class NavRowDelegate final : public QStyledItemDelegate {
public:
    NavRowDelegate(NavRowList *list, NavRowModel *model)
        : QStyledItemDelegate(list), m_list(list), m_model(model)
    {
    }

    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        return QSize(0, heightOf(m_model->rows().at(index.row()).kind));
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        const NavRow &row = m_model->rows().at(index.row());
        const theme::AppColors colors = theme::appColorsOf(m_list);
        // The view uses one painter for its rows, so the opacity, font and pen set here must not
        // leak into the next row.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // The row being dragged stays in its place, faded, until the end of the drag session
        // resets m_dragged.
        if (m_list->draggedRow() == index.row())
            painter->setOpacity(0.4);
        paintRow(*painter, option.rect, row, colors, index.row() == m_list->hoveredRow(),
                 m_list->layoutDirection() == Qt::RightToLeft, m_list->devicePixelRatioF());
        painter->restore();
    }

    // Static and fed only by its arguments, so that liftRow() can paint the same row into a
    // pixmap. The other kinds draw and return inside the switch; an entry breaks out of it to the
    // code below.
    static void paintRow(QPainter &p, const QRect &rect, const NavRow &row,
                         const theme::AppColors &colors, bool hovered, bool rtl, qreal dpr)
    {
        switch (row.kind) {
        case Kind::heading: {
            theme::TextStyle style{11, 700, 0.8, 1.2};
            p.setFont(style.font());
            p.setPen(colors.textSubtle);
            p.drawText(rect.adjusted(kSideMargin + 12, 8, -kSideMargin, 0),
                       Qt::AlignLeft | Qt::AlignVCenter, row.label.toUpper());
            return;
        }
        case Kind::divider: {
            p.setPen(QPen(colors.border, 1));
            const int y = rect.center().y();
            p.drawLine(rect.left() + kSideMargin, y, rect.right() - kSideMargin, y);
            return;
        }
        case Kind::areasPlaceholder: {
            p.setPen(Qt::NoPen);
            p.setBrush(colors.hoverOverlay);
            // For a row at y 0 the bars start at 4, 48 and 92 and the last ends at 128, so
            // kPlaceholderHeight must be at least that for them to fit.
            int y = rect.top() + 4;
            for (const int width : {120, 96, 140}) {
                p.drawRoundedRect(QRectF(rect.left() + kSideMargin + 12, y, width, 36), kRowRadius,
                                  kRowRadius);
                y += 36 + 8;
            }
            return;
        }
        case Kind::areasError: {
            const QRect inner = rect.adjusted(kSideMargin, 0, -kSideMargin, 0);
            if (hovered) {
                p.setPen(Qt::NoPen);
                p.setBrush(colors.hoverOverlay);
                p.drawRoundedRect(inner, kRowRadius, kRowRadius);
            }
            const QPixmap glyph = icons::pixmap(kErrorGlyph, kIconSize, colors.textMuted, dpr);
            p.drawPixmap(inner.left() + 12, inner.center().y() - kIconSize / 2, glyph);
            p.setFont(labelStyle(false).font());
            p.setPen(colors.textMuted);
            const QRect text = inner.adjusted(12 + kIconSize + 12, 0, -12, 0);
            p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, row.label);
            // "Retry" is only painted text without a hit area of its own: a click anywhere on the
            // row chooses it.
            p.setPen(colors.accentText);
            p.setFont(labelStyle(true).font());
            p.drawText(text, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Retry"));
            return;
        }
        case Kind::entry:
            break;
        }
        // The 2 px taken off above and below leave a 4 px gap between the fills of neighbouring
        // entries.
        const QRect inner = rect.adjusted(kSideMargin, 2, -kSideMargin, -2);
        if (row.selected || hovered) {
            p.setPen(Qt::NoPen);
            p.setBrush(row.selected ? colors.accentTint : colors.hoverOverlay);
            p.drawRoundedRect(inner, kRowRadius, kRowRadius);
        }
        // The indent moves the icon and label but not the fill, which keeps the full width.
        int x = inner.left() + 12 + row.indent;
        // QRect::center() rounds down for an even height, hence the added 1: an inner height of 36
        // from y 0 has its centre at 17, and 17 - 10 + 1 = 8 leaves 8 px above and below the icon.
        const int iconTop = inner.center().y() - kIconSize / 2 + 1;
        // One mark is drawn, in this order of precedence: progress ring, emoji, dot, icon. A row
        // with both progress and an emoji shows the ring. A colour that does not parse falls back
        // rather than leaving the mark unpainted.
        if (row.progress) {
            const QColor own = theme::parseHexColorLoose(row.color).value_or(colors.textSecondary);
            paintProgressRing(p, QRectF(x + 2, iconTop + 2, kIconSize - 4, kIconSize - 4), *row.progress,
                              row.selected ? kSelectedAccent : own, colors);
        } else if (!row.emoji.isEmpty()) {
            p.setFont(theme::TextStyle{15, 400, 0, 1.0}.font());
            p.setPen(colors.text);
            p.drawText(QRect(x - 2, iconTop - 2, kIconSize + 4, kIconSize + 4), Qt::AlignCenter, row.emoji);
        } else if (row.dot) {
            // A saved filter: its colour, or the accent without one or while selected.
            const QColor dot = row.selected ? kSelectedAccent
                                            : theme::parseHexColorLoose(row.color).value_or(kSelectedAccent);
            p.setPen(Qt::NoPen);
            p.setBrush(dot);
            p.drawEllipse(QPointF(x + kIconSize / 2.0, iconTop + kIconSize / 2.0), 4.5, 4.5);
        } else {
            const QColor tint = row.selected
                                    ? kSelectedAccent
                                    : theme::parseHexColorLoose(row.color).value_or(colors.textSecondary);
            QPixmap glyph = icons::pixmap(row.selected ? row.selectedIcon : row.icon, kIconSize, tint, dpr);
            // Only glyphs marked as mirrored flip, and only in a right-to-left layout.
            if (row.mirrored && rtl)
                glyph = glyph.transformed(QTransform::fromScale(-1, 1));
            p.drawPixmap(x, iconTop, glyph);
        }
        // The icon slot has the same width whichever mark was drawn, so labels with equal indents
        // line up.
        x += kIconSize + 12;
        // The free right edge, moved left by each item placed there. From 240, a badge 16 px wide
        // takes 224 to 240 and leaves 216; the tick then takes 200 to 216 and leaves 192 as the
        // end of the label.
        int right = inner.right() - 12;
        const theme::TextStyle badgeStyle{13, 600, 0, 1.2};
        if (row.badge) {
            p.setFont(badgeStyle.font());
            const QString text = QString::number(row.badge->count);
            const int width = p.fontMetrics().horizontalAdvance(text);
            const bool strong = row.selected || row.badge->overdueCount > 0;
            p.setPen(strong ? colors.accentText : colors.textMuted);
            p.drawText(QRect(right - width, inner.top(), width, inner.height()),
                       Qt::AlignRight | Qt::AlignVCenter, text);
            right -= width + 8;
        }
        if (row.inBar) {
            const QPixmap check = icons::pixmap(kCheckGlyph, 16, colors.accentText, dpr);
            p.drawPixmap(right - 16, inner.center().y() - 8, check);
            right -= 16 + 8;
        }
        const theme::TextStyle style = labelStyle(row.selected);
        p.setFont(style.font());
        p.setPen(colors.text);
        // In a very narrow list the badge and tick may pass x; the width then stops at 0 instead
        // of going negative. The font must already be set, as the eliding below measures with the
        // painter's metrics.
        const QRect textRect(x, inner.top(), qMax(0, right - x), inner.height());
        p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                   p.fontMetrics().elidedText(row.label, Qt::ElideRight, textRect.width()));
    }

    // A project's ring: the track, then the finished share in the project's colour.
    static void paintProgressRing(QPainter &p, const QRectF &box, const navigation::ProjectProgress &progress,
                                  const QColor &color, const theme::AppColors &colors)
    {
        const qreal stroke = 2.5;
        // A pen is centred on its outline, so the ring is inset by half the stroke: in a 16 px box
        // the ellipse is 13.5 px wide and its outer edge still meets the box.
        const QRectF ring = box.adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(colors.border, stroke));
        p.drawEllipse(ring);
        const qreal share = ringFraction(progress.done, progress.total);
        // Nothing finished leaves the bare track; a zero-length arc with round caps could still
        // show as a dot.
        if (share <= 0)
            return;
        p.setPen(QPen(color, stroke, Qt::SolidLine, Qt::RoundCap));
        // Arc angles are in sixteenths of a degree. 90 * 16 starts at twelve o'clock and a
        // negative span runs clockwise, so a share of 0.25 gives -1440, a quarter turn to three
        // o'clock.
        if (share >= 1.0)
            p.drawEllipse(ring);
        else if (share > 0)
            p.drawArc(ring, 90 * 16, -int(share * 360 * 16));
    }

private:
    // Neither pointer is owned here: the list is the QObject parent of both the model and this
    // delegate.
    NavRowList *m_list;
    NavRowModel *m_model;
};

// The delegate is built from m_model, so m_model has to be declared before m_delegate in the
// class.
NavRowList::NavRowList(toolkit::state::Container &container, QWidget *parent)
    : QListView(parent), m_container(container), m_model(new NavRowModel(this)),
      m_delegate(new NavRowDelegate(this, m_model))
{
    setObjectName(QStringLiteral("navRowList"));
    setModel(m_model);
    setItemDelegate(m_delegate);
    setFrameShape(QFrame::NoFrame);
    // The highlight comes from NavRow::selected, set by whoever supplies the rows, not from the
    // view's own selection.
    setSelectionMode(QAbstractItemView::NoSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Without tracking, move events arrive only while a button is down and hover would not follow
    // the pointer.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    setSpacing(0);
    setContentsMargins(0, 0, 0, 0);
    // These 4 px above and below are the 8 that sizeHint() starts from; change them together.
    setViewportMargins(0, 4, 0, 4);
}

// The hold callback captures a bare `this`, so a pending timer must not outlive the list.
NavRowList::~NavRowList()
{
    m_hold.cancel();
    m_dragEnd.cancel();
}

void NavRowList::setRows(const QList<NavRow> &rows)
{
    m_model->setRows(rows);
    // A shorter list may have removed the hovered row. The geometry update below is needed because
    // sizeHint() adds up the row heights.
    if (m_hovered >= rows.size())
        m_hovered = -1;
    updateGeometry();
}

const QList<NavRow> &NavRowList::rows() const
{
    return m_model->rows();
}

// In viewport coordinates, so it moves with scrolling; empty for a row out of range.
QRect NavRowList::rowRect(int row) const
{
    if (row < 0 || row >= m_model->rowCount())
        return {};
    return visualRect(m_model->index(row));
}

// An exact, case-sensitive match; with duplicate labels the first row wins, and -1 means none.
int NavRowList::rowLabelled(const QString &label) const
{
    const QList<NavRow> &all = rows();
    for (int i = 0; i < all.size(); ++i)
        if (all.at(i).label == label)
            return i;
    return -1;
}

QSize NavRowList::sizeHint() const
{
    int height = 8;
    for (const NavRow &row : rows())
        height += heightOf(row.kind);
    return {260, height};
}

// The gate for hover, press, Enter and choose(). It accepts any number, including the -1 that an
// invalid index gives when the pointer is below the last row.
bool NavRowList::choosable(int row) const
{
    if (row < 0 || row >= rows().size())
        return false;
    const Kind kind = rows().at(row).kind;
    return kind == Kind::entry || kind == Kind::areasError;
}

void NavRowList::setHovered(int row)
{
    // Headings, dividers and the empty area count as no hover, so they get neither a fill nor the
    // hand cursor.
    if (!choosable(row))
        row = -1;
    if (row == m_hovered)
        return;
    m_hovered = row;
    viewport()->setCursor(row >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
    viewport()->update();
}

void NavRowList::mousePressEvent(QMouseEvent *event)
{
    const int row = indexAt(event->position().toPoint()).row();
    if (event->button() != Qt::LeftButton || !choosable(row)) {
        QListView::mousePressEvent(event);
        return;
    }
    m_pressed = row;
    m_pressPos = event->position().toPoint();
    m_held = false;
    // The held callback takes precedence over dragging: a row that has a hold action and is also
    // draggable is not lifted while that callback is set.
    if (rows().at(row).hold != NavRow::Hold::none && m_onHeld) {
        m_hold.start(kMenuHold, [this, row] {
            // The press may have ended, or moved to another row, since the timer was started.
            if (m_pressed != row)
                return;
            // Both are set before the callback runs, so a release that arrives during or after it
            // does not also choose the row.
            m_held = true;
            m_pressed = -1;
            const QRect rect = rowRect(row);
            m_onHeld(rows().at(row), QRect(viewport()->mapToGlobal(rect.topLeft()), rect.size()));
        });
    } else if (rows().at(row).draggable) {
        m_hold.start(kDragHold, [this, row] {
            if (m_pressed == row)
                liftRow(row);
        });
    }
    event->accept();
}

void NavRowList::mouseMoveEvent(QMouseEvent *event)
{
    // Manhattan length adds both axes: 2 across and 2 down is still a hold, 3 across and 2 down is
    // not. Only the timer is cancelled; m_pressed stays, so a release on the same row still
    // chooses it.
    if (m_pressed >= 0 && m_hold.isActive()
        && (event->position().toPoint() - m_pressPos).manhattanLength() > 4) {
        // Moved before the hold: a scroll or a slip, not a pick-up.
        m_hold.cancel();
    }
    setHovered(indexAt(event->position().toPoint()).row());
    QListView::mouseMoveEvent(event);
}

void NavRowList::mouseReleaseEvent(QMouseEvent *event)
{
    m_hold.cancel();
    // Cleared before choose() runs, so the callback finds no press in progress. After a hold or a
    // lift the value is already -1 and the release goes to the base view.
    const int pressed = std::exchange(m_pressed, -1);
    if (event->button() != Qt::LeftButton || pressed < 0 || m_dragged || std::exchange(m_held, false)) {
        QListView::mouseReleaseEvent(event);
        return;
    }
    // Sliding onto another row before letting go drops the choice.
    if (indexAt(event->position().toPoint()).row() == pressed)
        choose(pressed);
    event->accept();
}

// Qt sends a double-click event in place of the second press; passing it on sets m_pressed, which
// the release that follows needs in order to choose.
void NavRowList::mouseDoubleClickEvent(QMouseEvent *event)
{
    // A second click is another choice, not an edit.
    mousePressEvent(event);
}

void NavRowList::leaveEvent(QEvent *event)
{
    setHovered(-1);
    QListView::leaveEvent(event);
}

void NavRowList::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
        // Keys act on the view's current index, not on the hovered row. If that row cannot be
        // chosen, the key goes on to the base view.
        const int row = currentIndex().row();
        if (choosable(row)) {
            choose(row);
            event->accept();
            return;
        }
    }
    QListView::keyPressEvent(event);
}

void NavRowList::choose(int row)
{
    if (!choosable(row) || !m_onChosen)
        return;
    // Copied because the callback may lead to setRows(), which would leave a reference into the
    // old list dangling.
    const NavRow chosen = rows().at(row);
    m_onChosen(chosen);
}

// Starts a drag for the held row. Without a destination, the draggable flag or a DragLayer it
// returns before touching any state, so m_pressed remains and the release is still an ordinary
// click.
void NavRowList::liftRow(int row)
{
    const NavRow &shown = rows().at(row);
    if (!shown.destination || !shown.draggable)
        return;
    dragdrop::DragLayer *layer = dragdrop::DragLayer::of(this);
    if (!layer)
        return;
    const QRect rect = rowRect(row);
    const qreal dpr = devicePixelRatioF();
    // The lifted copy: the row's icon and label on a card as wide as the row.
    NavRow look = shown;
    // Selection, tick and badge are cleared on the copy only; the row in the list keeps them.
    look.selected = false;
    look.inBar = false;
    look.badge.reset();
    // Sized in device pixels but painted in logical ones once the ratio is set: a 260 by 40 row at
    // ratio 2 becomes 520 by 80. The transparent fill is needed because a new QPixmap has
    // undefined contents.
    QPixmap picture(rect.size() * dpr);
    picture.setDevicePixelRatio(dpr);
    picture.fill(Qt::transparent);
    {
        // The enclosing block ends the painter before the pixmap is handed to the drag layer.
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        const theme::AppColors colors = theme::appColorsOf(this);
        p.setPen(Qt::NoPen);
        p.setBrush(colors.surface);
        p.drawRoundedRect(QRectF(QPointF(0, 0), QSizeF(rect.size())).adjusted(kSideMargin, 2, -kSideMargin, -2),
                          kRowRadius, kRowRadius);
        NavRowDelegate::paintRow(p, QRect(QPoint(0, 0), rect.size()), look, colors, false,
                                 layoutDirection() == Qt::RightToLeft, dpr);
    }
    m_dragged = row;
    m_pressed = -1;
    viewport()->update();
    const QPointer<NavRowList> self(this);
    // Registered before begin(), so the end of the session is seen however soon it comes. An empty
    // session means that the drag is over, whether dropped or abandoned.
    m_dragEnd = m_container.listen(
        dragdrop::dragSessionProvider,
        [self](const std::optional<dragdrop::DragSession> *, const std::optional<dragdrop::DragSession> &now) {
            if (!now && self) {
                self->m_dragged.reset();
                self->viewport()->update();
                // The subscription is cancelled from the event loop, not from inside its own
                // callback. The list may be gone by then, hence the second check of the QPointer.
                QMetaObject::invokeMethod(self, [self] {
                    if (self)
                        self->m_dragEnd.cancel();
                }, Qt::QueuedConnection);
            }
        },
        false);
    // The drag starts from the press point, not the present pointer position. The same point gives
    // the offset within the picture: a press at (60, 130) on a row whose top left is (0, 120)
    // holds it at (60, 10).
    const QPoint global = viewport()->mapToGlobal(m_pressPos);
    layer->begin(m_container, dragdrop::Payload(*shown.destination), global,
                 dragdrop::DragPicture{picture, m_pressPos - rect.topLeft(), kRowRadius});
    if (m_onDragStarted)
        m_onDragStarted();
}

} // namespace sidebar
