/*
 * Lays the goal rows out as cards in columns, with the completed header and summary as full-width
 * bands between them, and paints and operates them without child widgets per card. setRows() takes
 * the rows and relayout() places them in content coordinates; painting, hit tests and dragging
 * then go through rowRect(), which subtracts the scroll position. Rows, places and the cached
 * pictures of resting cards share one index, so a change of rows or cell size drops the pictures.
 * Covers load in the background and trigger a repaint on arrival. Clicks, keys and drags are
 * reported or tracked by row index.
 */
#include "app/features/goals/ui/goal_card_grid.h"

#include "app/components/dragdrop/ui/drop_indicator_line.h"
#include "app/components/icons/ui/icons.h"
#include "app/components/image_viewer/state/image_cache.h"
#include "app/components/image_viewer/state/image_fetch.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/focus_visibility.h"
#include "app/components/theme/ui/theme.h"
#include "app/features/goals/state/goal_values.h"
#include "app/features/goals/ui/goal_glyphs.h"
#include "app/features/goals/ui/goals_screen.h"
#include "toolkit/async/detached.h"
#include "toolkit/log/log.h"
#include "toolkit/time/clock.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTextLayout>

#include <cmath>

namespace goals {

using models::Goal;

namespace {

constexpr int kGridGap = 16;
constexpr int kGridBandGap = 12;
constexpr int kGridHeaderHeight = 44;
// Cut from the card's bottom for the completion circle, bar, title and status. The rest of the
// card's height goes to the cover or icon, so only that upper part grows with wider cards.
constexpr int kGridBodyHeight = 104;
constexpr int kGridRadius = 14;
constexpr char32_t kGridLink = 0xF85A;         // link
constexpr char32_t kGridBrokenImage = 0xF120;  // image, faint: the picture that did not come

// Both heights include the empty space that belongs to the band: the header keeps its label low,
// and the summary leaves its last 12 pixels blank, so relayout() adds no further gap after a band.
int bandHeight(const GoalListRow &row)
{
    return row.kind == GoalListRow::Kind::completedHeader ? kGridHeaderHeight : CompletedGoalsSummaryCard::kHeight;
}

} // namespace

// At most two lines, the second cut with an ellipsis.
void drawTwoLineTitle(QPainter &painter, const QRectF &box, const QString &text, const QFont &font)
{
    const QFontMetricsF metrics(font);
    QTextLayout layout(text, font);
    layout.beginLayout();
    QStringList lines;
    while (lines.size() < 2) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(box.width());
        const QString part = text.mid(line.textStart(), line.textLength());
        // When text is left over, the whole remainder is handed to the eliding, not just the part
        // that fits. The fitting part alone would not be too wide and would lose its ellipsis.
        if (lines.size() == 1 && line.textStart() + line.textLength() < text.size())
            lines << metrics.elidedText(text.mid(line.textStart()), Qt::ElideRight, box.width());
        else
            lines << part.trimmed();
    }
    layout.endLayout();
    painter.setFont(font);
    qreal y = box.top();
    for (const QString &line : lines) {
        // Only the left, top and width of the box are used; lines follow one another by the font's
        // height, and the box's own height does not clip them.
        painter.drawText(QRectF(box.left(), y, box.width(), metrics.height()), Qt::AlignLeft | Qt::AlignVCenter, line);
        y += metrics.height();
    }
}

void paintCompletedHeader(QPainter &painter, const QRect &rect, qsizetype count, const theme::AppColors &colors)
{
    painter.save();
    const QFont font = theme::TextStyle{12, 600, 0.6}.font();
    painter.setFont(font);
    painter.setPen(colors.textMuted);
    // The 14 pixels above the label separate it from the active cards. In a 44-pixel band the
    // label is therefore centred in the lower 30, and the badge is centred on the same line.
    const QRect text = rect.adjusted(4, 14, 0, 0);
    const QString label = QStringLiteral("COMPLETED");
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, label);
    const QString figure = QString::number(count);
    const QFont badgeFont = theme::TextStyle{11, 600}.font();
    const int x = text.left() + QFontMetrics(font).horizontalAdvance(label) + 8;
    const int width = QFontMetrics(badgeFont).horizontalAdvance(figure) + 12;
    const QRectF badge(x, text.center().y() - 9, width, 18);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colors.slateTint);
    painter.drawRoundedRect(badge, 9, 9);
    painter.setFont(badgeFont);
    painter.setPen(colors.textSecondary);
    painter.drawText(badge, Qt::AlignCenter, figure);
    painter.restore();
}

void CompletedGoalsSummaryCard::paint(QPainter &painter, const QRect &rect, const CompletedGoalsSummary &summary,
                                      const theme::AppColors &colors)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the one-pixel border on whole pixels, so it stays sharp. The
    // bottom is also raised by the band gap, which leaves the space to the completed cards inside
    // this row's own rectangle.
    const QRectF card = QRectF(rect).adjusted(0.5, 0.5, -0.5, -kGridBandGap + 0.5);
    painter.setPen(QPen(colors.border, 1));
    painter.setBrush(colors.surface);
    painter.drawRoundedRect(card, 12, 12);
    const std::array<std::pair<QString, QString>, 3> figures{{
        {QString::number(summary.thisMonth), QStringLiteral("this month")},
        {QString::number(summary.averageDays), averageDaysCaption(summary.averageDays)},
        {QString::number(summary.fastestDays), fastestDaysCaption(summary.fastestDays)},
    }};
    const qreal width = card.width() / 3.0;
    const QFont number = theme::TextStyle{20, 700}.font();
    const QFont caption = theme::TextStyle{12, 500}.font();
    for (int i = 0; i < 3; ++i) {
        const QRectF cell(card.left() + i * width, card.top() + 12, width, card.height() - 24);
        painter.setFont(number);
        painter.setPen(colors.text);
        painter.drawText(QRectF(cell.left(), cell.top(), cell.width(), cell.height() * 0.58),
                         Qt::AlignHCenter | Qt::AlignBottom, figures[i].first);
        painter.setFont(caption);
        painter.setPen(colors.textMuted);
        painter.drawText(QRectF(cell.left(), cell.top() + cell.height() * 0.6, cell.width(), cell.height() * 0.4),
                         Qt::AlignHCenter | Qt::AlignTop, figures[i].second);
        // The line belongs to the left edge of the second and third cell, so three figures get two
        // separators and the card's own border closes the outer sides.
        if (i > 0) {
            painter.setPen(QPen(colors.border, 1));
            painter.drawLine(QPointF(cell.left(), cell.top() + 4), QPointF(cell.left(), cell.bottom() - 4));
        }
    }
    painter.restore();
}

// ---- the grid ------------------------------------------------------------------------------

GoalCardGrid::GoalCardGrid(toolkit::state::Container &container, QWidget *parent)
    : QAbstractScrollArea(parent), m_container(container)
{
    setObjectName(QStringLiteral("goalsGrid"));
    setAccessibleName(QStringLiteral("Goals"));
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, move events come only while a button is held, and the hover state would
    // not follow the mouse.
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setSingleStep(24);
    // A child of the viewport, so its geometry uses the same coordinates as rowRect().
    m_dropLine = new dragdrop::DropIndicatorLine(Qt::Vertical, 0, viewport());
}

GoalCardGrid::~GoalCardGrid()
{
    // Cover loads still running hold a guard of this lifetime; once it is ended they return
    // without touching the grid.
    m_lifetime.end();
}

void GoalCardGrid::setRows(QList<GoalListRow> rows)
{
    // The grid shows sub-goals only as a count on their parent's card. Row indices, including
    // those given to the callbacks, therefore count in this filtered list and not in the one
    // passed in.
    rows.removeIf([](const GoalListRow &row) { return row.nested; });
    // Equal rows leave everything as it is, so a refresh without changes keeps the hover, a press
    // under way and the painted faces.
    if (rows == m_rows)
        return;
    m_rows = std::move(rows);
    // Faces are keyed by row index, and after a change the same index may stand for another goal.
    m_faces.clear();
    m_hovered = -1;
    m_pressed = -1;
    m_current = -1;
    // The current card is followed by its goal's id rather than its index: if it moves from row 0
    // to row 2, row 2 becomes current. If it is gone, no card is current, but the id is kept, so
    // the card is current again should it return before another is chosen.
    for (int row = 0; row < m_rows.size(); ++row)
        if (isCard(row) && m_rows.at(row).goal.id == m_currentId)
            m_current = row;
    if (m_current < 0)
        m_focusedPart = GoalRowPart::none;
    relayout();
}

bool GoalCardGrid::isCard(int row) const
{
    return row >= 0 && row < m_rows.size() && m_rows.at(row).kind == GoalListRow::Kind::goal;
}

void GoalCardGrid::setCurrentRow(int row)
{
    // Bands are refused here, so callers may pass a row of either kind and the current row stays a
    // card.
    if (!isCard(row) || row == m_current)
        return;
    m_current = row;
    m_currentId = m_rows.at(row).goal.id;
    m_focusedPart = GoalRowPart::none;
    const QRect rect = rowRect(row);
    QScrollBar *bar = verticalScrollBar();
    // Scrolls just far enough to show the card. QRect's bottom is the last pixel inside, hence the
    // extra 1: with a viewport 500 high and a bottom of 520, the bar moves by 21 and the card ends
    // at 499. A card cut at the top is aligned there first, even if it is taller than the view.
    if (rect.top() < 0)
        bar->setValue(bar->value() + rect.top());
    else if (rect.bottom() >= viewport()->height())
        bar->setValue(bar->value() + rect.bottom() + 1 - viewport()->height());
    viewport()->update();
    if (hasFocus() && QAccessible::isActive()) {
        // The index skips the bands: with two active cards, the header and the summary before it,
        // the completed card at row 4 is child 2.
        int child = 0; // the cards are the accessible children
        for (int before = 0; before < row; ++before)
            child += isCard(before) ? 1 : 0;
        QAccessibleEvent focus(this, QAccessible::Focus);
        focus.setChild(child);
        QAccessible::updateAccessibility(&focus);
    }
}

void GoalCardGrid::setFocusedPart(GoalRowPart part)
{
    if (part == m_focusedPart)
        return;
    m_focusedPart = part;
    viewport()->update();
}

// Finds the card a key leads to, or -1 when there is none. Left and Right follow the row order, so
// Right on the last card of a line goes to the first card of the next one and steps over bands.
// Home and End work without a current card; the other keys need one.
int GoalCardGrid::cardTowards(int key) const
{
    int step = 0;
    switch (key) {
    case Qt::Key_Left:
        step = -1;
        break;
    case Qt::Key_Right:
        step = 1;
        break;
    case Qt::Key_Home:
    case Qt::Key_End:
        for (int row = 0; row < m_rows.size(); ++row) {
            const int at = key == Qt::Key_Home ? row : int(m_rows.size()) - 1 - row;
            if (isCard(at))
                return at;
        }
        return -1;
    case Qt::Key_Up:
    case Qt::Key_Down: {
        if (!isCard(m_current))
            return -1;
        // The nearest line above or below (over the "COMPLETED" band), the card nearest in x.
        const QRect from = m_placed.at(m_current);
        const bool down = key == Qt::Key_Down;
        int best = -1;
        int bestLine = 0;
        int bestDx = 0;
        for (int row = 0; row < m_rows.size(); ++row) {
            if (!isCard(row))
                continue;
            const QRect to = m_placed.at(row);
            // Cards on the same line share their top, so comparing tops strictly leaves out the
            // current card and its neighbours.
            if (down ? to.top() <= from.top() : to.top() >= from.top())
                continue;
            const int line = std::abs(to.top() - from.top());
            const int dx = std::abs(to.center().x() - from.center().x());
            // The distance between lines decides first and the horizontal one only breaks ties.
            // From the third column down to a line holding a single card in the first, that card
            // is chosen, even if a later line has one straight below.
            if (best < 0 || line < bestLine || (line == bestLine && dx < bestDx)) {
                best = row;
                bestLine = line;
                bestDx = dx;
            }
        }
        return best;
    }
    default:
        return -1;
    }
    if (!isCard(m_current))
        return -1;
    for (int row = m_current + step; row >= 0 && row < m_rows.size(); row += step)
        if (isCard(row))
            return row;
    return -1;
}

void GoalCardGrid::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
        if (const int to = cardTowards(event->key()); to >= 0)
            setCurrentRow(to);
        // Accepted even when there is nowhere to go. Passed on to the base class, the arrows would
        // scroll the area instead of stopping at the last card.
        event->accept();
        return;
    default:
        QAbstractScrollArea::keyPressEvent(event);
    }
}

void GoalCardGrid::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    // setCurrentRow() ignores bands, so the loop runs on until a card has been taken and then ends
    // by its own condition. With a current card it does nothing, so returning focus keeps the old
    // place.
    for (int row = 0; row < m_rows.size() && !isCard(m_current); ++row)
        setCurrentRow(row); // the first card, when none is current
    viewport()->update();
}

void GoalCardGrid::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    m_focusedPart = GoalRowPart::none;
    viewport()->update();
}

void GoalCardGrid::paintFocus(QPainter &painter, const theme::AppColors &colors) const
{
    if (!hasFocus() || !isCard(m_current) || !theme::isFocusVisible(this))
        return;
    // A hovered card is painted one pixel higher, and the ring has to move with it.
    const QRect card = rowRect(m_current).translated(0, m_current == m_hovered ? -1 : 0);
    const QRect part = m_focusedPart == GoalRowPart::none ? QRect() : partRect(m_rows.at(m_current), card, m_focusedPart);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colors.accent, 2));
    painter.setBrush(Qt::NoBrush);
    // No focused part, or a part this card does not have, gives an empty rectangle, and the ring
    // then goes round the whole card.
    if (part.isEmpty())
        painter.drawRoundedRect(QRectF(card).adjusted(1, 1, -1, -1), kGridRadius - 1, kGridRadius - 1);
    else
        painter.drawRoundedRect(QRectF(part).adjusted(1, 1, -1, -1), part.height() / 2.0, part.height() / 2.0);
    painter.restore();
}

// Counts the cards before the first band. The completed goals come after their header, so the
// active cards are exactly the rows from 0 to this count less one, which is also what the drop
// slots rely on.
int GoalCardGrid::activeCount() const
{
    int count = 0;
    for (const GoalListRow &row : m_rows) {
        if (row.kind != GoalListRow::Kind::goal)
            break;
        ++count;
    }
    return count;
}

void GoalCardGrid::relayout()
{
    const int width = std::max(1, viewport()->width());
    // The fewest columns that keep a card within its maximum width. With a maximum of M, a width
    // of 2M + 16 gives exactly two columns of M, and one pixel more gives three narrower ones.
    // Adding the gap to both sides of the division accounts for the last column having no gap
    // after it.
    m_columns = std::max(1, int(std::ceil(double(width + kGridGap) / double(kGoalCardMaxWidth + kGridGap))));
    const int cellWidth = std::max(1, (width - kGridGap * (m_columns - 1)) / m_columns);
    const QSize cell(cellWidth, int(std::round(cellWidth / kGoalCardRatio)));
    // The faces were painted at the old size and cannot be copied into the new cells. A relayout
    // that leaves the cell size alone, such as a change of height only, keeps them.
    if (cell != m_cell)
        m_faces.clear();
    m_cell = cell;
    m_placed.clear();
    m_placed.reserve(m_rows.size());
    int y = 0;
    int column = 0;
    // Closes a line only if it has cards. After a full line the column is already 0, so a band or
    // the end of the list that follows adds no blank line.
    const auto endLine = [&] {
        if (column > 0)
            y += m_cell.height() + kGridGap;
        column = 0;
    };
    for (const GoalListRow &row : m_rows) {
        if (row.kind != GoalListRow::Kind::goal) {
            endLine();
            // One place is appended for each row, bands included, which keeps m_placed and m_rows
            // on the same index.
            m_placed.append(QRect(0, y, width, bandHeight(row)));
            y += bandHeight(row);
            continue;
        }
        m_placed.append(QRect(column * (cellWidth + kGridGap), y, cellWidth, m_cell.height()));
        if (++column == m_columns)
            endLine();
    }
    endLine();
    m_contentHeight = y + 48; // room for the last card to clear the window's edge
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setRange(0, std::max(0, m_contentHeight - viewport()->height()));
    viewport()->update();
}

// From content to viewport coordinates; an index outside the list gives an empty rectangle, which
// contains no point and meets no visible area.
QRect GoalCardGrid::rowRect(int row) const
{
    if (row < 0 || row >= m_placed.size())
        return {};
    return m_placed.at(row).translated(0, -verticalScrollBar()->value());
}

// Points in the gaps between cards belong to no row and give -1; bands are found too, so callers
// check the kind.
int GoalCardGrid::rowAt(QPoint viewportPos) const
{
    for (int row = 0; row < m_placed.size(); ++row)
        if (rowRect(row).contains(viewportPos))
            return row;
    return -1;
}

// The one source for where a card's parts lie: painting, hit tests and the focus ring all ask it,
// so they agree. It depends only on the rectangle passed in and works equally for a card in the
// viewport and for one painted at 0, 0 into a pixmap. A part the row does not have gives an empty
// rectangle and cannot be hit.
QRect GoalCardGrid::partRect(const GoalListRow &row, const QRect &card, GoalRowPart part)
{
    const QRect body(card.left(), card.bottom() + 1 - kGridBodyHeight, card.width(), kGridBodyHeight);
    switch (part) {
    case GoalRowPart::handle:
        return row.handle ? QRect(card.right() - 8 - 28, card.top() + 8, 28, 28) : QRect();
    case GoalRowPart::completion:
        return QRect(body.left() + 10, body.top() + 14, 28, 28);
    case GoalRowPart::replay:
        return row.goal.completedAt ? QRect(body.right() - 10 - 28, body.top() + 14, 28, 28) : QRect();
    case GoalRowPart::subgoals:
        if (row.subgoalCount <= 0)
            return {};
        // The digits' width plus 34: 26 before the number for the link icon and its margins, 8
        // after it. paintCard() insets its text by the same 26 and 8, so the two must change
        // together.
        return QRect(card.left() + 10, card.top() + 10,
                     QFontMetrics(theme::TextStyle{12, 600}.font()).horizontalAdvance(QString::number(row.subgoalCount)) + 34,
                     24);
    case GoalRowPart::none:
        break;
    }
    return {};
}

GoalRowPart GoalCardGrid::partAt(const GoalListRow &row, const QRect &card, QPoint at)
{
    for (GoalRowPart part : {GoalRowPart::handle, GoalRowPart::completion, GoalRowPart::replay, GoalRowPart::subgoals})
        if (partRect(row, card, part).contains(at))
            return part;
    return GoalRowPart::none;
}

QString GoalCardGrid::statusText(const Goal &goal, const toolkit::time::Timestamp &now)
{
    return goal.completedAt ? QStringLiteral("Completed") : goalStatusLabel(goal, now);
}

GoalCardGrid::CoverState GoalCardGrid::coverState(const QString &url) const
{
    // Looks up without inserting, so asking about an address leaves no entry behind; an unknown
    // one counts as not yet requested.
    const auto found = m_covers.constFind(url);
    return found == m_covers.cend() ? CoverState::none : found->state;
}

void GoalCardGrid::requestCover(const QString &url)
{
    Cover &cover = m_covers[url];
    // Each address is asked for once: a cover that is loading, shown or failed is left as it is,
    // so calling this from every paint is cheap and a failed one is not requested again.
    if (cover.state != CoverState::none)
        return;
    // Only web addresses are fetched; anything else is a broken cover without a request.
    if (!image_viewer::isFetchableImageUrl(url)) {
        cover.state = CoverState::failed;
        return;
    }
    const std::shared_ptr<image_viewer::ImageCache> cache = m_container.read(image_viewer::imageCacheProvider);
    // A held picture is usable within the same paint, without a loading state in between. The
    // other faces are dropped because a face does not record which cover it shows.
    if (std::optional<QImage> held = cache->cached(url, kGoalCoverMaxWidth)) {
        cover = {CoverState::shown, std::move(*held)};
        m_faces.clear();
        return;
    }
    // Set before the load starts, so that a repaint in the meantime does not start a second one.
    cover.state = CoverState::loading;
    // The lambda captures nothing and gets what it needs as parameters. Parameters are copied into
    // the coroutine's frame, whereas captures would live in the lambda object, which is gone after
    // this statement while the load is still waiting.
    toolkit::async::runDetached(
        [](GoalCardGrid *self, toolkit::async::Lifetime::Guard guard, std::shared_ptr<image_viewer::ImageCache> cache,
           QString url) -> QCoro::Task<> {
            std::optional<QImage> image;
            try {
                QCoro::Task<QImage> loading = cache->load(url, {}, kGoalCoverMaxWidth);
                image = co_await std::move(loading);
            } catch (const std::exception &error) {
                appLog(QStringLiteral("[GoalCardGrid] cover not loaded (ignored): ") + QString::fromUtf8(error.what()));
            }
            // `self` may be a destroyed grid at this point, so nothing of it is touched before the
            // guard has been tested.
            if (!guard)
                co_return;
            // Looked up afresh, since a reference from before the wait might not survive other
            // covers being added to the container.
            Cover &cover = self->m_covers[url];
            if (image && !image->isNull())
                cover = {CoverState::shown, std::move(*image)};
            else
                cover = {CoverState::failed, {}};
            self->m_faces.clear();
            self->viewport()->update();
        }(this, m_lifetime.guard(), cache, url),
        QStringLiteral("[GoalCardGrid] cover"));
}

// Paints one card at the given cell, either straight into the viewport while hovered or at 0, 0
// into a pixmap at rest. The painter's state is saved and restored, so the caller's settings
// survive.
void GoalCardGrid::paintCard(QPainter &painter, const QRect &cell, const GoalListRow &row, bool hovered) const
{
    const theme::AppColors colors = theme::appColorsOf(this);
    const qreal dpr = painter.device()->devicePixelRatioF();
    const toolkit::time::Timestamp now = toolkit::time::clock().now();
    const Goal &goal = row.goal;
    const QRect card = cell.translated(0, hovered ? -1 : 0);
    // The half-pixel inset lets the one-pixel border drawn at the end fall on whole pixels; fill
    // and shadow use the same shape.
    const QRectF cardF = QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (hovered) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colors.shadowColor);
        painter.drawRoundedRect(cardF.translated(0, 3), kGridRadius, kGridRadius);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(colors.surface);
    painter.drawRoundedRect(cardF, kGridRadius, kGridRadius);

    // The upper part: the cover, or the type icon, zooming in a little while hovered.
    const QRect upper(card.left(), card.top(), card.width(), card.height() - kGridBodyHeight);
    // The upper part's shape: the card's rounded top and a straight bottom.
    const QRectF top = QRectF(upper).adjusted(0.5, 0.5, -0.5, 0);
    QPainterPath clip;
    clip.moveTo(top.bottomLeft());
    clip.lineTo(top.left(), top.top() + kGridRadius);
    // Qt counts angles anticlockwise from three o'clock, so starting at 180 with a sweep of -90
    // runs from the left edge up to the top; the second arc runs from 90 down to the right edge.
    clip.arcTo(QRectF(top.left(), top.top(), 2 * kGridRadius, 2 * kGridRadius), 180, -90);
    clip.lineTo(top.right() - kGridRadius, top.top());
    clip.arcTo(QRectF(top.right() - 2 * kGridRadius, top.top(), 2 * kGridRadius, 2 * kGridRadius), 90, -90);
    clip.lineTo(top.bottomRight());
    clip.closeSubpath();
    // Asked for first: a cover held in the cache is shown at once, and must be clipped too.
    if (goal.coverImageUrl && !goal.coverImageUrl->isEmpty() && coverState(*goal.coverImageUrl) == CoverState::none)
        const_cast<GoalCardGrid *>(this)->requestCover(*goal.coverImageUrl);
    painter.save();
    painter.fillPath(clip, colors.backgroundSunken);
    // Only a picture reaches into the rounded corners and needs the clip; the icons sit well
    // inside. The save and restore around this part lift the clip again before the corner chips
    // and the body are painted.
    if (goal.coverImageUrl && coverState(*goal.coverImageUrl) == CoverState::shown)
        painter.setClipPath(clip);
    const qreal zoom = hovered ? 1.05 : 1.0;
    bool drewCover = false;
    if (goal.coverImageUrl && !goal.coverImageUrl->isEmpty()) {
        const QString &url = *goal.coverImageUrl;
        const Cover &cover = m_covers[url];
        if (cover.state == CoverState::shown) {
            // Fitted to cover: the image's middle at the upper part's shape.
            const QSizeF image = cover.image.size();
            // The larger ratio fills both directions and crops the other one evenly. An upper part
            // of 300 by 200 and an image of 600 by 300 give 0.5 and 0.667; at 0.667 the visible
            // source is 450 by 300, starting 75 from the left. The zoom raises the scale, so less
            // of the source fills the same space.
            const qreal scale = std::max(upper.width() / image.width(), upper.height() / image.height()) * zoom;
            const QSizeF shown(upper.width() / scale, upper.height() / scale);
            const QRectF source((image.width() - shown.width()) / 2, (image.height() - shown.height()) / 2,
                                shown.width(), shown.height());
            painter.drawImage(QRectF(upper), cover.image, source);
            drewCover = true;
        } else if (cover.state == CoverState::failed) {
            const int size = std::min(40, upper.height() / 2);
            painter.drawPixmap(upper.center() - QPoint(size / 2, size / 2), icons::pixmap(kGridBrokenImage, size, colors.textFaint, dpr));
            // Counts as drawn, so the type icon stays away: it is meant for goals without a cover
            // address, not for covers that are loading or failed.
            drewCover = true;
        } else {
            drewCover = true; // loading: the sunken background alone
        }
    }
    if (!drewCover) {
        const int size = int(std::min(56, upper.height() / 2) * zoom);
        painter.drawPixmap(upper.center() - QPoint(size / 2, size / 2),
                           icons::pixmap(goalTypeIcon(goal.goalType), size, colors.textSubtle, dpr));
    }
    painter.restore();

    // Corners: the sub-goal count, the handle on a translucent patch.
    if (row.subgoalCount > 0) {
        const QFont font = theme::TextStyle{12, 600}.font();
        const QString count = QString::number(row.subgoalCount);
        const QRectF chip(partRect(row, card, GoalRowPart::subgoals));
        // Nearly opaque, so the number stays readable on a picture while a little of it shows
        // through.
        QColor patch = colors.surface;
        patch.setAlphaF(0.88f);
        painter.setPen(Qt::NoPen);
        painter.setBrush(patch);
        painter.drawRoundedRect(chip, 12, 12);
        painter.drawPixmap(QPointF(chip.left() + 8, chip.top() + 5), icons::pixmap(kGridLink, 14, colors.textMuted, dpr));
        painter.setFont(font);
        painter.setPen(colors.textSecondary);
        painter.drawText(chip.adjusted(26, 0, -8, 0), Qt::AlignLeft | Qt::AlignVCenter, count);
    }
    if (row.handle) {
        const QRect handle = partRect(row, card, GoalRowPart::handle);
        QColor patch = colors.surface;
        patch.setAlphaF(0.72f);
        painter.setPen(Qt::NoPen);
        painter.setBrush(patch);
        painter.drawRoundedRect(QRectF(handle), 8, 8);
        painter.drawPixmap(handle.topLeft() + QPoint(4, 4), icons::pixmap(glyphs::dragHandle, 20, colors.textMuted, dpr));
    }

    // The body: completion, the bar, the title, the status; replay when completed.
    const QRect circle = partRect(row, card, GoalRowPart::completion);
    painter.drawPixmap(circle.topLeft() + QPoint(2, 2), goal.completedAt ? icons::pixmap(glyphs::checkCircle, 24, colors.green, dpr)
                                                                         : icons::pixmap(glyphs::circle, 24, colors.textMuted, dpr));
    int right = card.right() - 14;
    // A completed card has the replay button at its right, so the text ends 6 pixels before the
    // button instead of 14 before the card's edge.
    if (goal.completedAt)
        right = partRect(row, card, GoalRowPart::replay).left() - 6;
    const int left = circle.right() + 10;
    // Kept at 0 or more, as a very narrow card could leave no room between the circle and the
    // right side.
    const int textWidth = std::max(0, right - left);
    int y = card.bottom() + 1 - kGridBodyHeight + 14;
    // The bar pushes the title down by 14; without one the title starts where the bar would have
    // been.
    if (goalShowsProgress(goal)) {
        const double fraction = std::clamp(goalProgressFraction(goal, now), 0.0, 1.0);
        const QRectF track(left, y + 2, textWidth, 6);
        painter.setPen(Qt::NoPen);
        painter.setBrush(goalProgressTrackColor(colors));
        painter.drawRoundedRect(track, 3, 3);
        painter.setBrush(goalProgressColor(colors, fraction));
        painter.drawRoundedRect(QRectF(track.left(), track.top(), track.width() * fraction, 6), 3, 3);
        y += 14;
    }
    QFont title = theme::TextStyle{15, 700}.font();
    title.setStrikeOut(goal.completedAt.has_value());
    painter.setPen(goal.completedAt ? colors.textSubtle : colors.text);
    drawTwoLineTitle(painter, QRectF(left, y, textWidth, 44), goal.title, title);
    const QFont status = theme::TextStyle{12, 500}.font();
    painter.setFont(status);
    painter.setPen(goal.completedAt ? colors.green : colors.textMuted);
    // Placed from the card's bottom, so the status keeps its line whether the title takes one line
    // or two.
    painter.drawText(QRectF(left, card.bottom() - 10 - 18, textWidth, 18), Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(status).elidedText(statusText(goal, now), Qt::ElideRight, textWidth));
    if (goal.completedAt) {
        const QRect replay = partRect(row, card, GoalRowPart::replay);
        painter.drawPixmap(replay.topLeft() + QPoint(4, 4), icons::pixmap(glyphs::replay, 20, colors.textMuted, dpr));
    }

    // Drawn last, because the cover and the fills reach the card's edge and would cover part of
    // the border.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(hovered ? colors.borderStrong : colors.border, 1));
    painter.drawRoundedRect(cardF, kGridRadius, kGridRadius);
    painter.restore();
}

void GoalCardGrid::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    const theme::AppColors colors = theme::appColorsOf(this);
    const QRect visible = viewport()->rect();
    for (int row = 0; row < m_rows.size(); ++row) {
        const QRect rect = rowRect(row);
        if (!rect.intersects(visible))
            continue;
        const GoalListRow &item = m_rows.at(row);
        switch (item.kind) {
        case GoalListRow::Kind::completedHeader:
            paintCompletedHeader(painter, rect, item.completedCount, colors);
            break;
        case GoalListRow::Kind::completedSummary:
            CompletedGoalsSummaryCard::paint(painter, rect, item.summary, colors);
            break;
        case GoalListRow::Kind::goal:
            // Cards at rest are painted once and then only copied: a scrolled frame costs the cards
            // that come into view, not all that show.
            if (row == m_hovered)
                paintCard(painter, rect, item, true);
            else
                painter.drawPixmap(rect.topLeft(), faceOf(row, colors));
            break;
        }
    }
    // The ring is painted over the cards and is not part of their faces, so moving the focus needs
    // no face to be painted again.
    paintFocus(painter, colors);
    // Runs after the visible cards have their faces, so preparing one more does not come before
    // what is on show.
    prepareAhead(colors);
}

void GoalCardGrid::prepareAhead(const theme::AppColors &colors) const
{
    // One card of the line just past an edge gets its face each frame, the side scrolled towards
    // first, so that a line coming into view is copied rather than painted fresh; faces far off
    // are let go.
    const QRect visible(0, verticalScrollBar()->value(), viewport()->width(), viewport()->height());
    const int line = m_cell.height() + kGridGap;
    const QRect ahead = visible.adjusted(0, -line, 0, line);
    // Two viewport heights on either side are kept. Scrolled to 2000 in a view 600 high, faces
    // between 800 and 3800 stay, which limits memory in a long list while scrolling back and forth
    // over a short way stays cheap.
    const QRect kept = visible.adjusted(0, -2 * visible.height(), 0, 2 * visible.height());
    for (auto it = m_faces.begin(); it != m_faces.end();)
        it = it.key() < m_placed.size() && m_placed.at(it.key()).intersects(kept) ? std::next(it) : m_faces.erase(it);
    const int count = int(m_rows.size());
    // The first pass takes the side last scrolled towards: below when m_scrolledUp is false, above
    // when it is true.
    for (const bool below : {!m_scrolledUp, m_scrolledUp}) {
        // Nearest the view first on each side.
        for (int i = 0; i < count; ++i) {
            // Places run downwards with the index, so counting up meets the nearest card below
            // first, and counting down the nearest one above.
            const int row = below ? i : count - 1 - i;
            const QRect rect = isCard(row) ? m_placed.at(row) : QRect();
            const bool onSide = below ? rect.top() > visible.bottom() : rect.bottom() < visible.top();
            if (onSide && rect.intersects(ahead) && !m_faces.contains(row)) {
                (void)faceOf(row, colors);
                // One face per paint spreads the cost over the frames; no further paint is asked
                // for, so the next face waits for the next one.
                return;
            }
        }
    }
}

// Gives the resting picture of a card, painting it on first use. The reference points into the
// cache and is good only until the cache changes, so callers use it at once.
const QPixmap &GoalCardGrid::faceOf(int row, const theme::AppColors &colors) const
{
    // A change of theme is noticed by these two colours, as no separate signal clears the faces
    // here.
    if (colors.surface != m_facesSurface || colors.text != m_facesText) {
        m_faces.clear(); // another theme
        m_facesSurface = colors.surface;
        m_facesText = colors.text;
    }
    auto found = m_faces.find(row);
    if (found == m_faces.end()) {
        const qreal dpr = devicePixelRatioF();
        // Sized in device pixels and marked with the ratio, so paintCard() keeps working in
        // logical units: a cell of 300 by 400 at ratio 2 becomes 600 by 800 and stays sharp.
        QPixmap face(m_cell * dpr);
        face.setDevicePixelRatio(dpr);
        face.fill(Qt::transparent);
        QPainter painter(&face);
        // May clear m_faces, when the card's cover turns out to be held in the image cache. The
        // face is therefore a local pixmap, put into the cache only after painting, and the
        // earlier iterator is replaced by the inserted one.
        paintCard(painter, QRect(QPoint(0, 0), m_cell), m_rows.at(row), false);
        painter.end();
        found = m_faces.insert(row, face);
    }
    return *found;
}

// Gives the gap a drop would land in, from 0 to the number of active cards, in the same convention
// as droppedCardOrder(). The card with the nearest centre decides: left of the centre of card 3
// gives 3, otherwise 4. Completed cards are left out, and without active cards the result is 0.
int GoalCardGrid::dropSlotAt(QPoint viewportPos) const
{
    const int active = activeCount();
    int best = active;
    qint64 bestDistance = std::numeric_limits<qint64>::max();
    for (int row = 0; row < active; ++row) {
        const QRect rect = rowRect(row);
        const QPoint delta = rect.center() - viewportPos;
        // Squared in 64 bits, so large offsets in a long list do not overflow.
        const qint64 distance = qint64(delta.x()) * delta.x() + qint64(delta.y()) * delta.y();
        if (distance < bestDistance) {
            bestDistance = distance;
            best = viewportPos.x() < rect.center().x() ? row : row + 1;
        }
    }
    return best;
}

void GoalCardGrid::setDropSlot(std::optional<int> slot)
{
    m_dropSlot = slot;
    const int active = activeCount();
    // Without a slot or an active card there is nothing to place the line against, so it is
    // hidden.
    if (!slot || active == 0) {
        m_dropLine->setShown(false);
        return;
    }
    // In the gap before the slot's card, or after the last active card.
    const bool after = *slot >= active;
    const QRect anchor = rowRect(after ? active - 1 : *slot);
    const int x = after ? anchor.right() + kGridGap / 2 : anchor.left() - kGridGap / 2;
    const int thickness = dragdrop::DropIndicatorLine::kThickness;
    m_dropLine->setGeometry(x - thickness / 2, anchor.top(), thickness, anchor.height());
    m_dropLine->raise();
    m_dropLine->setShown(true);
}

// Painted anew and returned by value, so the picture is independent of the face cache and shows
// the card at rest even while it is hovered.
QPixmap GoalCardGrid::cardPicture(int row) const
{
    if (row < 0 || row >= m_rows.size())
        return {};
    const qreal dpr = devicePixelRatioF();
    QPixmap picture(m_cell * dpr);
    picture.setDevicePixelRatio(dpr);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    paintCard(painter, QRect(QPoint(0, 0), m_cell), m_rows.at(row), false);
    return picture;
}

void GoalCardGrid::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    relayout();
}

void GoalCardGrid::scrollContentsBy(int, int dy)
{
    // A positive dy moves the contents down, which means the view goes towards the top;
    // prepareAhead() uses this to choose its first side. Purely horizontal calls keep the last
    // direction.
    if (dy != 0)
        m_scrolledUp = dy > 0;
    viewport()->update();
}

void GoalCardGrid::mouseMoveEvent(QMouseEvent *event)
{
    int row = rowAt(event->position().toPoint());
    // Bands do not react to the mouse, so they count as no row.
    if (row >= 0 && m_rows.at(row).kind != GoalListRow::Kind::goal)
        row = -1;
    if (row != m_hovered) {
        m_hovered = row;
        viewport()->update();
    }
    QAbstractScrollArea::mouseMoveEvent(event);
}

void GoalCardGrid::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    const int row = rowAt(at);
    m_pressed = -1;
    if (event->button() != Qt::LeftButton || row < 0 || m_rows.at(row).kind != GoalListRow::Kind::goal)
        return;
    // A press on the handle starts a drag instead of a click: m_pressed stays -1, so the later
    // release reports nothing, and the current card does not change. The global position is passed
    // on because a drag may leave the viewport.
    if (partAt(m_rows.at(row), rowRect(row), at) == GoalRowPart::handle && onHandlePressed) {
        onHandlePressed(row, event->globalPosition().toPoint());
        return;
    }
    setCurrentRow(row);
    m_pressed = row;
}

void GoalCardGrid::mouseReleaseEvent(QMouseEvent *event)
{
    // The press is cleared whatever the release turns out to be, so it cannot pair with a later
    // one.
    const int pressed = std::exchange(m_pressed, -1);
    const QPoint at = event->position().toPoint();
    const int row = rowAt(at);
    if (event->button() != Qt::LeftButton || row < 0 || row != pressed)
        return;
    // A click needs press and release on the same card, but the part is the one under the release.
    // Pressing the title and letting go on the completion circle reports the circle.
    const GoalRowPart part = partAt(m_rows.at(row), rowRect(row), at);
    if (onPart && part != GoalRowPart::handle)
        onPart(row, part);
}

void GoalCardGrid::leaveEvent(QEvent *event)
{
    m_hovered = -1;
    viewport()->update();
    QAbstractScrollArea::leaveEvent(event);
}

bool GoalCardGrid::viewportEvent(QEvent *event)
{
    // Moving from the viewport onto the scroll bar stays within the grid, so leaveEvent() is not
    // called; without this the last card would remain raised.
    if (event->type() == QEvent::Leave && m_hovered >= 0) {
        m_hovered = -1;
        viewport()->update();
    }
    return QAbstractScrollArea::viewportEvent(event);
}

} // namespace goals
