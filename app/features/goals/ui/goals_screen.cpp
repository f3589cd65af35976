/*
 * Draws the Goals page as a list or a card grid and turns clicks, keys and drags on its rows into
 * goal changes. Watched providers hand their values to the screen, which stores them in fields and
 * calls refresh(); that builds one set of rows, gives it to both views and picks the page to show.
 * GoalRowsModel lends its delegate pointers into those rows, and the delegate paints and hit-tests
 * with the same partRect() geometry. Presses from either view end in pressPart(), which reads the
 * row of the view now shown. A row pointer lasts only until the rows are next replaced, so code
 * that may cause a refresh copies what it needs first.
 */
#include "app/features/goals/ui/goals_screen.h"

#include "app/components/controls/ui/view_mode_toggle.h"
#include "app/components/dragdrop/ui/drag_layer.h"
#include "app/components/dragdrop/ui/drop_indicator_line.h"
#include "app/components/dragdrop/ui/drop_receiver.h"
#include "app/components/entities/state/entity_navigator.h"
#include "app/components/feedback/ui/error_view.h"
#include "app/components/icons/ui/icons.h"
#include "app/components/interaction/state/haptics.h"
#include "app/components/loading/ui/delayed_skeleton.h"
#include "app/components/loading/ui/skeleton_views.h"
#include "app/components/logo/ui/empty_state_view.h"
#include "app/components/menus/ui/sort_menu_button.h"
#include "app/components/pickers/ui/add_goal_row.h"
#include "app/components/structure/ui/page_body_frame.h"
#include "app/components/structure/ui/page_header.h"
#include "app/components/structure/ui/pull_to_refresh.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/focus_visibility.h"
#include "app/components/theme/ui/theme_style.h"
#include "app/core/sync/refresh_all.h"
#include "app/features/goals/state/goal_completion.h"
#include "app/features/goals/state/goal_lists.h"
#include "app/features/goals/state/goal_mutations.h"
#include "app/features/goals/state/goal_units.h"
#include "app/features/goals/state/goal_values.h"
#include "app/features/goals/ui/goal_card_grid.h"
#include "app/features/goals/ui/goal_glyphs.h"
#include "app/features/goals/ui/goal_list_accessible.h"
#include "app/features/goals/ui/goal_type_status_chips.h"
#include "app/features/task_views/task_views_module.h"
#include "toolkit/async/detached.h"
#include "toolkit/time/clock.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace goals {

namespace ts = toolkit::state;
using models::Goal;

namespace {

constexpr int kColumnWidth = 760;
// The line heights are used twice: rowHeight() adds them up for the view, and paint() moves down
// by the same amounts. A line that only one of the two counts would be cut off or leave an empty
// strip.
constexpr int kTopLine = 52;
constexpr int kDescriptionLine = 18;
constexpr int kProgressLine = 22;
constexpr int kMetaLine = 22;
constexpr int kHeaderHeight = 44;
// Part of the row's height but not of its card, so the space between cards belongs to the row
// above it.
constexpr int kGap = 6;
constexpr int kSecondTitleLine = 20;
constexpr int kNestIndent = 32;
constexpr char32_t kSubgoals = 0xEE36;     // account_tree
constexpr char32_t kChevron = 0xE246;      // expand_more
constexpr char32_t kCalendar = 0xEF11;     // calendar_today
constexpr char32_t kFlag = 0xF768;
// Keys into the list preferences. This one holds a bool, the view mode a string that is either
// "grid" or "list".
const QString kShowCompletedKey = QStringLiteral("goals_show_completed");
const QString kViewModeKey = QStringLiteral("goals_view_mode");

// Guards the dereference of targetDate in paint(): a deadline goal without a date gets no date
// line.
bool showsDeadline(const Goal &goal)
{
    return goal.goalType == QStringLiteral("deadline") && goal.targetDate.has_value();
}

// Asked by both rowHeight() and paint(), so the extra line is reserved exactly when it is drawn. A
// completed goal has none, whatever its status or date.
bool showsMeta(const Goal &goal)
{
    return !goal.completedAt && (showsDeadline(goal) || goal.status != QStringLiteral("active"));
}

// Used for measuring as well as drawing; a title measured in another font could wrap in one place
// and not in the other.
QFont titleFontOf(const Goal &goal)
{
    QFont font = theme::TextStyle{15, 500}.font();
    font.setStrikeOut(goal.completedAt.has_value());
    return font;
}

QFont chipFont()
{
    return theme::TextStyle{12, 500}.font();
}

// Sixteen pixels of padding, plus 18 for a 14-pixel icon and its space. A text 40 pixels wide
// gives 56 without an icon and 74 with one.
int chipWidth(const QString &text, bool withIcon)
{
    return QFontMetrics(chipFont()).horizontalAdvance(text) + 16 + (withIcon ? 18 : 0);
}

} // namespace

// ---- model ---------------------------------------------------------------------------------

void GoalRowsModel::setRows(QList<GoalListRow> rows)
{
    // Refreshes also come from changes that leave the rows alike, so equal rows end here and the
    // view keeps its layout.
    if (rows == m_rows)
        return;
    // Rows are changed, added or removed at the end, never reset: a reset leaves the rows that
    // assistive technology read before without their names.
    const int before = int(m_rows.size());
    const int after = int(rows.size());
    // Only the count is brought into line here, at the tail; the contents follow below. Going from
    // 5 rows to 3 removes rows 3 and 4, even if the goals that went away were at the top.
    if (after < before) {
        beginRemoveRows({}, after, before - 1);
        m_rows.resize(after);
        endRemoveRows();
    } else if (after > before) {
        // The model must have its new length before endInsertRows(), hence the append. From 3 rows
        // to 5, rows 3 and 4 are announced and filled from rows.mid(3).
        beginInsertRows({}, before, after - 1);
        m_rows.append(rows.mid(before));
        endInsertRows();
    }
    // Persistent indexes are not remapped, so the current row keeps its number, not its goal:
    // after a reorder it can stand on another goal.
    emit layoutAboutToBeChanged(); // row heights follow their content
    m_rows = std::move(rows);
    emit layoutChanged();
    if (after > 0)
        emit dataChanged(index(0), index(after - 1));
}

// The pointer goes into m_rows and dies with the next setRows(). An invalid index has row -1 and
// gives null, so callers can pass index.row() unchecked and test the result.
const GoalListRow *GoalRowsModel::rowAt(int row) const
{
    return row >= 0 && row < m_rows.size() ? &m_rows.at(row) : nullptr;
}

// A flat list: a sub-goal is an ordinary row with its nested flag set, not a child index.
int GoalRowsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant GoalRowsModel::data(const QModelIndex &index, int role) const
{
    const GoalListRow *row = rowAt(index.row());
    if (!row)
        return {};
    // Hands out the row's address instead of a copy. The delegate casts it back to the same type,
    // and must not keep it beyond the call it was fetched for.
    if (role == RowRole)
        return QVariant::fromValue(static_cast<const void *>(row));
    const bool header = row->kind == GoalListRow::Kind::completedHeader;
    // The summary card is painted from its numbers, so this sentence is what carries them as text.
    // It serves both roles; others get an empty value.
    if (row->kind == GoalListRow::Kind::completedSummary) {
        if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
            return {};
        const CompletedGoalsSummary &summary = row->summary;
        return QString::number(summary.thisMonth) + QStringLiteral(" this month, ") + QString::number(summary.averageDays)
               + QLatin1Char(' ') + averageDaysCaption(summary.averageDays) + QStringLiteral(", ")
               + QString::number(summary.fastestDays) + QLatin1Char(' ') + fastestDaysCaption(summary.fastestDays);
    }
    if (role == Qt::DisplayRole)
        return header ? QStringLiteral("COMPLETED") : row->goal.title;
    if (role == Qt::AccessibleTextRole)
        return header ? QStringLiteral("Completed, ") + QString::number(row->completedCount) : goalRowAccessibleName(*row);
    return {};
}

// ---- delegate ------------------------------------------------------------------------------

GoalRowDelegate::GoalRowDelegate(std::function<void(int, GoalRowPart)> onPart, QObject *parent)
    : QStyledItemDelegate(parent), m_onPart(std::move(onPart))
{
}

// The card of a row: the row's rect less the gap below it and, for a sub-goal, the indent.
static QRect cardOf(const GoalListRow &row, const QRect &rect)
{
    return rect.adjusted(row.nested ? kNestIndent : 0, 0, 0, -kGap);
}

// The sum of the lines that paint() will draw, plus the gap. A goal with a description and
// progress takes 52 + 18 + 22 + 6 = 98 pixels, and 118 if its title wraps.
int GoalRowDelegate::rowHeight(const GoalListRow &row, int width)
{
    if (row.kind == GoalListRow::Kind::completedHeader)
        return kHeaderHeight;
    if (row.kind == GoalListRow::Kind::completedSummary)
        return CompletedGoalsSummaryCard::kHeight;
    const Goal &goal = row.goal;
    int height = kTopLine;
    // A description of nothing but white space counts as none, here and in paint().
    if (goal.description && !goal.description->trimmed().isEmpty())
        height += kDescriptionLine;
    if (goalShowsProgress(goal))
        height += kProgressLine;
    if (showsMeta(goal))
        height += kMetaLine;
    // Comes last but does not depend on the height so far: title width is purely horizontal. A
    // width of 0, from a view not laid out yet, skips the test, since every title would seem to
    // wrap.
    if (width > 0 && titleWraps(row, QRect(0, 0, width, height)))
        height += kSecondTitleLine;
    return height + kGap;
}

// Must match the text column that paint() works out, or a title is given a second line it does not
// use, or lacks one it needs. In a row 700 wide at x 0, without a handle and with a type chip of
// 74, the text runs from 49 to 699 - 12 - 74 - 8 = 605, which leaves 556.
int GoalRowDelegate::titleWidth(const GoalListRow &row, const QRect &rect)
{
    const QRect card = cardOf(row, rect);
    const int left = partRect(row, rect, GoalRowPart::completion).right() + 10;
    int right = card.right() - 12 - chipWidth(goalTargetUnitLabel(row.goal.goalType), true) - 8;
    // Each part stands further left than the one before, so the later assignment wins: the replay
    // button, when there is one, bounds the title even beside a sub-goal chip.
    if (row.subgoalCount)
        right = partRect(row, rect, GoalRowPart::subgoals).left() - 8;
    if (row.goal.completedAt)
        right = partRect(row, rect, GoalRowPart::replay).left() - 8;
    return std::max(0, right - left);
}

// The header and the summary have no title to wrap, so they are ruled out before their goal is
// looked at.
bool GoalRowDelegate::titleWraps(const GoalListRow &row, const QRect &rect)
{
    return row.kind == GoalListRow::Kind::goal
           && QFontMetrics(titleFontOf(row.goal)).horizontalAdvance(row.goal.title) > titleWidth(row, rect);
}

QSize GoalRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const auto *row = static_cast<const GoalListRow *>(index.data(GoalRowsModel::RowRole).value<const void *>());
    // The view's width, so that a long title can take its second line.
    const auto *view = qobject_cast<const QAbstractItemView *>(option.widget);
    const int width = view ? view->viewport()->width() : option.rect.width();
    // Without a row there is nothing to measure, and one top line stands in as the height.
    return {width, row ? rowHeight(*row, width) : kTopLine};
}

// The one source of the parts' places for painting, clicks and the focus ring. A part the row does
// not have gives an empty rectangle, which contains no point, so partAt() needs no checks of its
// own.
QRect GoalRowDelegate::partRect(const GoalListRow &row, const QRect &rect, GoalRowPart part)
{
    const QRect card = cardOf(row, rect);
    const int midTop = card.top() + kTopLine / 2;
    switch (part) {
    case GoalRowPart::handle:
        return row.handle ? QRect(card.left() + 6, midTop - 12, 20, 24) : QRect();
    case GoalRowPart::completion:
        // The handle pushes the circle from 12 to 30 pixels inside the card. The title follows,
        // because its left edge is taken from this rectangle.
        return QRect(card.left() + (row.handle ? 30 : 12), midTop - 14, 28, 28);
    case GoalRowPart::none:
        return {};
    default:
        break;
    }
    // Right to left: the type chip, the sub-goal chip, the replay button.
    int right = card.right() - 12 - chipWidth(goalTargetUnitLabel(row.goal.goalType), true) - 8;
    if (row.subgoalCount) {
        // The extra 14 pixels make room for the chevron after the text.
        const int width = chipWidth(subgoalCountText(row.subgoalCount), true) + 14;
        if (part == GoalRowPart::subgoals)
            return QRect(right - width, midTop - 12, width, 24);
        // Moves the edge past the chip, so the replay button lands to its left; without sub-goals
        // the button sits right beside the type chip.
        right -= width + 8;
    }
    if (part == GoalRowPart::replay && row.goal.completedAt)
        return QRect(right - 28, midTop - 14, 28, 28);
    return {};
}

// GoalRowPart::none means the card's own surface and also the gap or indent around it. pressPart()
// treats it as a press on the row, which opens the goal.
GoalRowPart GoalRowDelegate::partAt(const GoalListRow &row, const QRect &rect, QPoint at)
{
    for (GoalRowPart part : {GoalRowPart::handle, GoalRowPart::completion, GoalRowPart::replay, GoalRowPart::subgoals})
        if (partRect(row, rect, part).contains(at))
            return part;
    return GoalRowPart::none;
}

void GoalRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The address is good for this call only, as the model may replace its rows before the next
    // paint.
    const auto *row = static_cast<const GoalListRow *>(index.data(GoalRowsModel::RowRole).value<const void *>());
    if (!row)
        return;
    const theme::AppColors colors = theme::appColorsOf(option.widget);
    const qreal dpr = painter->device()->devicePixelRatioF();
    const toolkit::time::Timestamp now = toolkit::time::clock().now();
    // Pen, brush, font and render hint are changed below, and the painter is shared with the rows
    // painted next. Every way out from here on has to call restore().
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (row->kind == GoalListRow::Kind::completedHeader) {
        paintCompletedHeader(*painter, option.rect, row->completedCount, colors);
        painter->restore();
        return;
    }
    if (row->kind == GoalListRow::Kind::completedSummary) {
        CompletedGoalsSummaryCard::paint(*painter, option.rect, row->summary, colors);
        painter->restore();
        return;
    }
    const Goal &goal = row->goal;
    const bool hovered = option.state & QStyle::State_MouseOver;
    // Marked only while the keyboard moves the focus, not after a click.
    const bool focused = (option.state & QStyle::State_HasFocus) && theme::isFocusVisible(option.widget);
    const QRect card = cardOf(*row, option.rect);
    // The half pixel puts the 1-pixel border on whole pixels, so it stays sharp. Hovering moves
    // top and bottom up together: for a card at y 100 the top edge goes from 100.5 to 99.5, and
    // the height does not change.
    const QRectF cardF = QRectF(card).adjusted(0.5, 0.5 - (hovered ? 1 : 0), -0.5, -0.5 - (hovered ? 1 : 0));
    if (hovered) {
        // Drawn before the surface, so only the strip that the card does not cover shows as its
        // shadow.
        painter->setPen(Qt::NoPen);
        painter->setBrush(colors.shadowColor);
        painter->drawRoundedRect(cardF.translated(0, 2), 10, 10);
    }
    painter->setBrush(colors.surface);
    painter->setPen(QPen(hovered || focused ? colors.borderStrong : colors.border, 1));
    painter->drawRoundedRect(cardF, 10, 10);
    const int lift = hovered ? -1 : 0;
    // What stands on the card has to rise with it. The rectangles from partRect() do not know
    // about hovering, so they pass through here before being drawn.
    const auto lifted = [lift](QRect r) { return r.translated(0, lift); };

    // The room for the handle is kept whether or not it is drawn, so nothing shifts sideways when
    // the pointer comes in.
    if (row->handle && hovered)
        painter->drawPixmap(lifted(partRect(*row, option.rect, GoalRowPart::handle)).topLeft() + QPoint(0, 2),
                            icons::pixmap(glyphs::dragHandle, 20, colors.textSubtle, dpr));
    const QRect circle = lifted(partRect(*row, option.rect, GoalRowPart::completion));
    painter->drawPixmap(circle.topLeft() + QPoint(2, 2),
                        goal.completedAt ? icons::pixmap(glyphs::checkCircle, 24, colors.green, dpr)
                                         : icons::pixmap(glyphs::circle, 24, colors.textMuted, dpr));

    // Right side, right to left.
    int right = card.right() - 12;
    const int midTop = card.top() + kTopLine / 2 + lift;
    const QString typeText = goalTargetUnitLabel(goal.goalType);
    const int typeWidth = chipWidth(typeText, true);
    // Placed by hand, as partRect() has no entry for it. The right margin and the 8 pixels after
    // the chip repeat the numbers in partRect() and titleWidth(); change them in all three.
    const QRectF typeChip(right - typeWidth, midTop - 11, typeWidth, 22);
    painter->setPen(Qt::NoPen);
    painter->setBrush(colors.backgroundSunken);
    painter->drawRoundedRect(typeChip, 11, 11);
    painter->drawPixmap(QPointF(typeChip.left() + 7, typeChip.top() + 4), icons::pixmap(goalTypeIcon(goal.goalType), 14, colors.textMuted, dpr));
    painter->setFont(chipFont());
    painter->setPen(colors.textSecondary);
    painter->drawText(typeChip.adjusted(25, 0, -8, 0), Qt::AlignLeft | Qt::AlignVCenter, typeText);
    right = int(typeChip.left()) - 8;
    if (row->subgoalCount) {
        const QRect chip = lifted(partRect(*row, option.rect, GoalRowPart::subgoals));
        painter->setPen(QPen(colors.border, 1));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(QRectF(chip).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
        painter->drawPixmap(chip.topLeft() + QPoint(7, 5), icons::pixmap(kSubgoals, 14, colors.textMuted, dpr));
        painter->setPen(colors.textSecondary);
        // The insets leave 25 pixels for the icon and 20 for the chevron, which together fit
        // within the 48 that partRect() adds to the text's width.
        painter->drawText(chip.adjusted(25, 0, -20, 0), Qt::AlignLeft | Qt::AlignVCenter, subgoalCountText(row->subgoalCount));
        // The chevron turns half a turn while folded out.
        QPixmap chevron = icons::pixmap(kChevron, 16, colors.textMuted, dpr);
        if (row->expanded)
            chevron = chevron.transformed(QTransform().rotate(180));
        // Set on whichever pixmap is drawn, turned or not: at a ratio of 2, an image of 32 pixels
        // then takes up 16 on screen units.
        chevron.setDevicePixelRatio(dpr);
        painter->drawPixmap(QPoint(chip.right() - 18, chip.top() + 4), chevron);
        right = chip.left() - 8;
    }
    if (goal.completedAt) {
        const QRect replay = lifted(partRect(*row, option.rect, GoalRowPart::replay));
        painter->drawPixmap(replay.topLeft() + QPoint(4, 4), icons::pixmap(glyphs::replay, 20, colors.textMuted, dpr));
        right = replay.left() - 8;
    }

    // With no part chosen the stronger card border alone marks the focus. The ring shows which
    // button Space or Enter would press.
    if (focused && m_focusedPart != GoalRowPart::none) {
        const QRect part = lifted(partRect(*row, option.rect, m_focusedPart));
        painter->setPen(QPen(colors.accent, 2));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(QRectF(part).adjusted(1, 1, -1, -1), part.height() / 2.0, part.height() / 2.0);
    }
    const int textLeft = circle.right() + 10;
    const int textWidth = std::max(0, right - textLeft);
    const QFont titleFont = titleFontOf(goal);
    painter->setFont(titleFont);
    painter->setPen(goal.completedAt ? colors.textSubtle : colors.text);
    const bool described = goal.description && !goal.description->trimmed().isEmpty();
    const bool wraps = titleWraps(*row, option.rect);
    const int extra = wraps ? kSecondTitleLine : 0;
    // A lone one-line title is centred in the whole 52-pixel top line. With a description or a
    // second line it starts 10 pixels down instead, to leave room for what follows below it.
    const int titleTop = card.top() + lift + (described || wraps ? 10 : 0);
    if (wraps)
        drawTwoLineTitle(*painter, QRectF(textLeft, titleTop, textWidth, 22 + extra), goal.title, titleFont);
    else
        painter->drawText(QRect(textLeft, titleTop, textWidth, described ? 22 : kTopLine), Qt::AlignLeft | Qt::AlignVCenter,
                          QFontMetrics(titleFont).elidedText(goal.title, Qt::ElideRight, textWidth));
    // Where the lines under the title begin; each one drawn moves it on by the height that
    // rowHeight() counted. With a wrapped title and a description, the progress bar's line starts
    // 52 + 20 + 18 = 90 pixels into the card.
    int y = card.top() + kTopLine + lift + extra;
    if (described) {
        const QFont font = theme::TextStyle{13}.font();
        painter->setFont(font);
        painter->setPen(colors.textMuted);
        // simplified() turns line breaks into spaces, so a description of several lines still
        // reads as one and is cut with an ellipsis.
        painter->drawText(QRect(textLeft, titleTop + 22 + extra, textWidth, 20), Qt::AlignLeft | Qt::AlignVCenter,
                          QFontMetrics(font).elidedText(goal.description->simplified(), Qt::ElideRight, textWidth));
        y += kDescriptionLine;
    }
    const int lineRight = card.right() - 16;
    if (goalShowsProgress(goal)) {
        const double fraction = goalProgressFraction(goal, now);
        const QString label = goalStatusLabel(goal, now);
        const QFont font = theme::TextStyle{12, 500}.font();
        const int labelWidth = QFontMetrics(font).horizontalAdvance(label);
        // The label is measured first and keeps its full width; the track gets the rest. The lower
        // bound of 0 keeps a narrow card from giving it a negative width.
        const QRectF track(textLeft, y + 4, std::max(0, lineRight - textLeft - labelWidth - 12), 6);
        painter->setPen(Qt::NoPen);
        painter->setBrush(goalProgressTrackColor(colors));
        painter->drawRoundedRect(track, 3, 3);
        painter->setBrush(goalProgressColor(colors, fraction));
        // The fraction can lie outside 0 to 1, so the bar is clamped: at 1.4 it fills the track
        // and goes no further. The colour above is chosen from the unclamped value.
        painter->drawRoundedRect(QRectF(track.left(), track.top(), track.width() * std::clamp(fraction, 0.0, 1.0), 6), 3, 3);
        painter->setFont(font);
        painter->setPen(colors.textSecondary);
        painter->drawText(QRect(lineRight - labelWidth, y - 4, labelWidth, 20), Qt::AlignRight | Qt::AlignVCenter, label);
        y += kProgressLine;
    }
    if (showsMeta(goal)) {
        const QFont font = theme::TextStyle{12, 500}.font();
        painter->setFont(font);
        int x = textLeft;
        if (showsDeadline(goal)) {
            const QColor tone = goalDeadlineColor(colors, *goal.targetDate, now);
            painter->drawPixmap(QPoint(x, y + 1), icons::pixmap(kCalendar, 14, tone, dpr));
            const QString text = goalDeadlineLabel(*goal.targetDate, now);
            painter->setPen(tone);
            painter->drawText(QRect(x + 18, y - 2, 200, 20), Qt::AlignLeft | Qt::AlignVCenter, text);
            // Moves past the 18 pixels for the icon, the text and a space of 14, so the status
            // stands beside the date. Without a date it starts at the text's left edge.
            x += 18 + QFontMetrics(font).horizontalAdvance(text) + 14;
        }
        if (goal.status != QStringLiteral("active")) {
            const bool faint = goal.status == QStringLiteral("not_started");
            GoalStatusDot::paint(*painter, QPointF(x, y + 4), goal.status, colors);
            painter->setPen(faint ? colors.textFaint : colors.textMuted);
            painter->drawText(QRect(x + 14, y - 2, 200, 20), Qt::AlignLeft | Qt::AlignVCenter, goalStatusName(goal.status));
        }
    }
    painter->restore();
}

// Acts on the release of the left button, and only on goal rows; the header and the summary keep
// the default handling.
bool GoalRowDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                  const QModelIndex &index)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const auto *row = static_cast<const GoalListRow *>(index.data(GoalRowsModel::RowRole).value<const void *>());
        if (row && mouse->button() == Qt::LeftButton && row->kind == GoalListRow::Kind::goal) {
            const GoalRowPart part = partAt(*row, option.rect, mouse->position().toPoint());
            if (m_onPart) {
                // The callback may rebuild the rows and leave row dangling. The part is therefore
                // worked out beforehand, and nothing reads row afterwards.
                m_onPart(index.row(), part);
                return true;
            }
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

// ---- drops ---------------------------------------------------------------------------------

class GoalsScreen::Receiver final : public dragdrop::DropReceiver {
public:
    // One receiver serves one view's viewport. The grid flag picks which view is asked for slots
    // and which one draws the marker.
    Receiver(GoalsScreen &screen, QWidget *area, bool grid) : dragdrop::DropReceiver(area), m_screen(screen), m_grid(grid) {}

    std::optional<dragdrop::DropHit> resolveAt(const dragdrop::Payload &payload, QPoint areaPos) override
    {
        const auto *drag = std::any_cast<GoalDrag>(&payload);
        // Takes goal drags alone, and only those begun in the same view, because list and grid
        // slots are worked out by different functions.
        if (!drag || drag->grid != m_grid)
            return std::nullopt;
        const int slot = m_grid ? m_screen.m_grid->dropSlotAt(areaPos) : m_screen.listDropSlotAt(areaPos);
        return dragdrop::DropHit{slot, dragdrop::Change(slot)};
    }
    // An empty hit means that nothing is over the area any more and takes the marker away.
    void hoverChanged(const std::optional<dragdrop::DropHit> &hit) override
    {
        const std::optional<int> slot = hit ? std::optional<int>(int(hit->slot)) : std::nullopt;
        if (m_grid)
            m_screen.m_grid->setDropSlot(slot);
        else
            m_screen.setListDropSlot(slot);
    }
    void dropped(const dragdrop::Payload &payload, const dragdrop::DropHit &hit) override
    {
        // The marker goes first, whether or not the check below lets the drop through.
        hoverChanged(std::nullopt);
        // The index was taken when the drag began. If a sync has since put another goal at that
        // place, the ids differ and the drop does nothing.
        const auto *drag = std::any_cast<GoalDrag>(&payload);
        // The list may have changed under the drag: only a goal still where it started moves.
        if (drag && drag->from < m_screen.m_topLevel.size() && m_screen.m_topLevel.at(drag->from).id == drag->id)
            m_screen.dropGoal(drag->from, int(hit.slot), m_grid);
    }

private:
    GoalsScreen &m_screen;
    bool m_grid;
};

// ---- screen --------------------------------------------------------------------------------

GoalsScreen::GoalsScreen(ts::Container &container, QWidget *parent)
    : QWidget(parent), m_container(container), m_watch(container)
{
    setObjectName(QStringLiteral("goalsScreen"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto *actions = new QWidget(this);
    auto *actionRow = new QHBoxLayout(actions);
    actionRow->setContentsMargins(0, 0, 0, 0);
    actionRow->setSpacing(4);
    // Starts as a list; the stored mode is set by the preferences watch at the end of this
    // constructor.
    m_viewMode = controls::ViewModeToggle::listGrid(false, [this](bool grid) { setGridMode(grid); }, actions);
    m_viewMode->setObjectName(QStringLiteral("goalsViewMode"));
    actionRow->addWidget(m_viewMode);
    m_sort = menus::makeGoalSortMenu(m_sortOption,
                                     [this](models::GoalSortOption option) {
                                         // Only saves the choice. m_sortOption changes when the
                                         // sort provider reports it, so the rows and the menu
                                         // follow the stored value.
                                         toolkit::async::runDetached(setGoalSort(m_container, option),
                                                                     QStringLiteral("[GoalsScreen] sort"));
                                     },
                                     actions);
    m_sort->setObjectName(QStringLiteral("goalsSort"));
    m_completedToggle = new QToolButton(actions);
    m_completedToggle->setObjectName(QStringLiteral("goalsCompletedToggle"));
    m_completedToggle->setAutoRaise(true);
    m_completedToggle->setIconSize(QSize(20, 20));
    // Writes the opposite of the present value to the preferences; the field itself changes when
    // they report back.
    connect(m_completedToggle, &QToolButton::clicked, this, [this] { setShowCompleted(!m_showCompleted); });
    actionRow->addWidget(m_sort);
    actionRow->addWidget(m_completedToggle);

    structure::PageHeader::Inputs header;
    header.title = QStringLiteral("Goals");
    header.trailing = actions;
    header.sidebarRoom = true;
    header.horizontalPadding = 4;

    auto *column = new QWidget;
    auto *columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->setSpacing(8);
    columnLayout->addWidget(new structure::PageHeader(container, header, column));
    auto *add = new pickers::AddGoalRow(container, column);
    add->setObjectName(QStringLiteral("goalsAdd"));
    columnLayout->addWidget(add);

    m_stack = new QStackedWidget(column);
    loading::SkeletonRow skeleton;
    skeleton.leading = loading::SkeletonLeading::circle;
    skeleton.leadingSize = 24;
    skeleton.titleWidth = 220;
    skeleton.subtitleWidth = 120;
    skeleton.padding = QMarginsF(12, 14, 12, 14);
    m_loadingPage = loading::skeletonListView(QStringLiteral("Goals"), skeleton, 5);
    m_stack->addWidget(m_loadingPage);
    // Starts out empty: refresh() puts an error view in this layout when there is an error to
    // show.
    m_errorSlot = new QWidget(m_stack);
    new QVBoxLayout(m_errorSlot);
    m_stack->addWidget(m_errorSlot);

    auto *addGoal = new QPushButton(icons::icon(0xE047, 18, theme::appColorsOf(this).accentText), QStringLiteral("Add goal"));
    addGoal->setObjectName(QStringLiteral("goalsEmptyAdd"));
    theme::setButtonVariant(addGoal, theme::ButtonVariant::filled);
    // The add row is the connection's context, so the link ends with it and the captured pointer
    // is not used after that.
    connect(addGoal, &QPushButton::clicked, add, [add] { add->createGoal(); });
    logo::EmptyStateOptions empty;
    empty.icon = kFlag;
    empty.title = QStringLiteral("No active goals");
    empty.subtitle = QStringLiteral("Set a target and Varnoset tracks the progress.");
    empty.action = addGoal;
    m_emptyPage = new logo::EmptyStateView(empty, m_stack);
    m_emptyPage->setObjectName(QStringLiteral("goalsEmpty"));
    m_stack->addWidget(m_emptyPage);

    installGoalListAccessibility();
    m_model = new GoalRowsModel(this);
    m_list = new QListView(m_stack);
    m_list->setObjectName(QStringLiteral("goalsList"));
    m_list->setAccessibleName(QStringLiteral("Goals"));
    m_list->setModel(m_model);
    // The screen later fetches this delegate back from the list with a static_cast, so another
    // delegate type here would break focusedPart() and setFocusedPart().
    m_list->setItemDelegate(new GoalRowDelegate([this](int row, GoalRowPart part) { pressPart(row, part); }, m_list));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setMouseTracking(true);
    m_list->setUniformItemSizes(false);
    m_list->setResizeMode(QListView::Adjust); // a narrower list can wrap a title onto a second line
    m_list->viewport()->setAutoFillBackground(false);
    m_list->setAutoFillBackground(false);
    // Both are needed: keys and focus changes arrive at the list itself, mouse presses at its
    // viewport.
    m_list->installEventFilter(this);
    m_list->viewport()->installEventFilter(this);
    // The focused button belongs to the current row. Without this, moving down with the arrow keys
    // would carry the focus to the same button of the next goal, or to one that it lacks.
    connect(m_list->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { setFocusedPart(GoalRowPart::none); });
    m_listDropLine = new dragdrop::DropIndicatorLine(Qt::Horizontal, 0, m_list->viewport());
    // A pull past the top refreshes everything, as F5 does.
    const auto pullRefresh = [this]() -> QCoro::Task<> {
        return m_container.notifier(core::sync::refreshAllProvider).refresh();
    };
    m_listPage = new structure::PullToRefresh(pullRefresh, m_list, m_stack);
    m_stack->addWidget(m_listPage);
    m_grid = new GoalCardGrid(container, m_stack);
    // Grid presses take the same way as list presses; pressPart() looks the number up in the
    // grid's rows while the grid is shown.
    m_grid->onPart = [this](int row, GoalRowPart part) { pressPart(row, part); };
    m_grid->onHandlePressed = [this](int row, QPoint at) { beginDrag(row, at, true); };
    m_grid->installEventFilter(this);
    m_gridPage = new structure::PullToRefresh(pullRefresh, m_grid, m_stack);
    m_stack->addWidget(m_gridPage);
    m_listReceiver = std::make_unique<Receiver>(*this, m_list->viewport(), false);
    m_gridReceiver = std::make_unique<Receiver>(*this, m_grid->viewport(), true);
    columnLayout->addWidget(m_stack, 1);
    m_frame = new structure::PageBodyFrame(container, column, {kColumnWidth, 16}, this);
    m_frame->setPageScroll(m_list);
    outer->addWidget(m_frame, 1);

    // The whole async value is kept, not just the goals, since refresh() must tell loading and
    // failure from an empty list.
    m_watch.on(goalsProvider, [this](const ts::AsyncValue<QList<Goal>> &value) {
        m_state = value;
        refresh();
    });
    // Besides feeding the rows, this list is what drag indexes and new orders refer to.
    m_watch.on(topLevelActiveGoalsProvider, [this](const QList<Goal> &goals) {
        m_topLevel = goals;
        refresh();
    });
    m_watch.on(completedGoalsProvider, [this](const QList<Goal> &goals) {
        m_completed = goals;
        refresh();
    });
    m_watch.on(goalSortProvider(QStringLiteral("goals_list")), [this](const models::GoalSortOption &option) {
        m_sortOption = option;
        // The menu's inputs are replaced as a whole, so the handler given at its creation is read
        // back and passed in again; otherwise a choice would no longer be saved.
        static_cast<menus::GoalSortMenu *>(m_sort)->setInputs(menus::goalSortMenuInputs(
            option, static_cast<menus::GoalSortMenu *>(m_sort)->inputs().onChange));
        refresh();
    });
    m_watch.on(task_views::listPreferencesProvider, [this](const task_views::ListPreferenceMap &prefs) {
        const auto found = prefs.find(kShowCompletedKey);
        // get_if gives null for a value of another type, so a missing entry and an unexpected one
        // both mean that completed goals stay hidden.
        const bool *on = found == prefs.end() ? nullptr : std::get_if<bool>(&found->second);
        m_showCompleted = on && *on;
        const auto mode = prefs.find(kViewModeKey);
        const QString *grid = mode == prefs.end() ? nullptr : std::get_if<QString>(&mode->second);
        // Anything but "grid" means the list, including no stored value at all.
        m_gridMode = grid && *grid == QLatin1String("grid");
        m_viewMode->setValue(m_gridMode);
        refresh();
    });
}

GoalsScreen::~GoalsScreen()
{
    // Runs in the destructor's body, while the members and child widgets still exist.
    m_lifetime.end();
}

// Rebuilds the page from the fields alone, so the watches may report in any order and as often as
// they like. It also sets m_shown, which tells the press, focus and key code which view's rows to
// use.
void GoalsScreen::refresh()
{
    const theme::AppColors colors = theme::appColorsOf(this);
    const QString tip = m_showCompleted ? QStringLiteral("Hide completed goals") : QStringLiteral("Show completed goals");
    m_completedToggle->setToolTip(tip);
    m_completedToggle->setAccessibleName(tip);
    m_completedToggle->setIcon(icons::icon(m_showCompleted ? glyphs::checkCircle : icons::glyphs::checkCircleOutlined, 20,
                                           colors.textSecondary));
    // The skeleton and the error page are for when there are no goals to show. While a reload runs
    // or fails with an earlier value still held, the rows stay on screen.
    if (!m_state.isData() && !m_state.hasValue()) {
        if (m_state.hasError()) {
            m_shown = Shown::error;
            QLayout *slot = m_errorSlot->layout();
            // Clears the slot before filling it: a second failure would otherwise stack another
            // error view under the first. A layout does not own its widgets, so the item and its
            // widget are deleted separately.
            while (QLayoutItem *item = slot->takeAt(0)) {
                delete item->widget();
                delete item;
            }
            slot->addWidget(new feedback::ErrorView(m_state.error()->exception,
                                                    [this] { m_container.invalidate(goalsProvider); }));
            m_stack->setCurrentWidget(m_errorSlot);
        } else {
            m_shown = Shown::loading;
            m_stack->setCurrentWidget(m_loadingPage);
        }
        // The views keep their former rows here; they are just not the current page.
        return;
    }
    GoalListInputs in;
    if (const QList<Goal> *all = m_state.valueOrNull())
        in.all = *all;
    in.topLevelActive = m_topLevel;
    in.completed = m_completed;
    in.showCompleted = m_showCompleted;
    in.manual = m_sortOption == models::GoalSortOption::manual;
    in.expanded = m_expanded;
    in.now = toolkit::time::clock().now();
    QList<GoalListRow> rows = goalListRows(in);
    // The grid has to come first, because the next line moves the rows away.
    m_grid->setRows(rows);
    m_model->setRows(std::move(rows));
    // Goals that are all completed still give the empty page while completed ones are hidden. With
    // them switched on, the list or grid appears even without an active goal.
    if (m_topLevel.isEmpty() && !m_showCompleted) {
        m_shown = Shown::empty;
        m_stack->setCurrentWidget(m_emptyPage);
        return;
    }
    m_shown = m_gridMode ? Shown::grid : Shown::list;
    m_stack->setCurrentWidget(m_gridMode ? m_gridPage : m_listPage);
    // The frame has to follow the view that now scrolls, so this is set again along with the page.
    m_frame->setPageScroll(m_gridMode ? static_cast<QAbstractScrollArea *>(m_grid) : m_list);
}

// Does not switch the page itself: the preferences watch sets m_gridMode and refreshes, so the
// toggle and the page come from the same stored value.
void GoalsScreen::setGridMode(bool grid)
{
    toolkit::async::runDetached(m_container.notifier(task_views::listPreferencesProvider)
                                    .set(kViewModeKey, grid ? QStringLiteral("grid") : QStringLiteral("list")),
                                QStringLiteral("[GoalsScreen] view mode"));
}

// Null for a number outside the chosen view's rows, including the -1 of a list without a current
// row. The pointer ends with the next refresh.
const GoalListRow *GoalsScreen::rowOf(int row, bool grid) const
{
    if (!grid)
        return m_model->rowAt(row);
    return row >= 0 && row < m_grid->rows().size() ? &m_grid->rows().at(row) : nullptr;
}

// from is an index among the top-level active goals and to is a slot between them; neither is a
// row number. The list and the grid each have their own function to turn the pair into an order.
void GoalsScreen::dropGoal(int from, int to, bool grid)
{
    QStringList ids;
    for (const Goal &goal : m_topLevel)
        ids << goal.id;
    const std::optional<QStringList> order = grid ? droppedCardOrder(ids, from, to) : droppedGoalOrder(ids, from, to);
    // No order means nothing to save, so there is no haptic tap either.
    if (!order)
        return;
    interaction::haptics::tap();
    // Tells the save whether the list is already sorted by hand, as a drop can also come while
    // another sort is chosen.
    toolkit::async::runDetached(saveGoalOrder(m_container, *order, m_sortOption == models::GoalSortOption::manual),
                                QStringLiteral("[GoalsScreen] reorder"));
}

// Called on a press on the handle. A row without a handle, or one whose goal is not among the
// top-level active ones, starts nothing.
void GoalsScreen::beginDrag(int row, QPoint globalPos, bool grid)
{
    const GoalListRow *dragged = rowOf(row, grid);
    if (!dragged || !dragged->handle)
        return;
    // Turns the row into an index in m_topLevel, which leaves out nested rows. With rows A, a
    // sub-goal of A, and B, the goal B is row 2 but index 1.
    const auto found = std::find_if(m_topLevel.cbegin(), m_topLevel.cend(),
                                    [&](const Goal &goal) { return goal.id == dragged->goal.id; });
    if (found == m_topLevel.cend())
        return;
    dragdrop::DragPicture picture;
    QWidget *area = grid ? m_grid->viewport() : m_list->viewport();
    const QRect rect = grid ? m_grid->rowRect(row) : m_list->visualRect(m_model->index(row));
    picture.pixmap = grid ? m_grid->cardPicture(row) : area->grab(rect);
    // The press measured from the picture's corner, so the card stays under the pointer where it
    // was gripped. A press at (18, 130) on a row whose corner is (0, 110) gives (18, 20).
    picture.hotSpot = area->mapFromGlobal(globalPos) - rect.topLeft();
    picture.cornerRadius = grid ? 14 : 10;
    if (dragdrop::DragLayer *layer = dragdrop::DragLayer::of(this))
        layer->begin(m_container, dragdrop::Payload(GoalDrag{dragged->goal.id, int(found - m_topLevel.cbegin()), grid}),
                     globalPos, picture);
}

// The slot is the number of top-level goals whose middle lies at or above the pointer, so n goals
// have slots 0 to n. With A, a sub-goal of A, and B, a point between the middles of A and B gives
// slot 1.
int GoalsScreen::listDropSlotAt(QPoint viewportPos) const
{
    int active = 0;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        const GoalListRow &item = m_model->rows().at(row);
        if (item.kind != GoalListRow::Kind::goal) // the completed section
            break;
        // Folded-out sub-goals take no slot; the pointer over them counts as after their parent
        // until it passes the middle of the next top-level row.
        if (item.nested)
            continue;
        if (viewportPos.y() < m_list->visualRect(m_model->index(row)).center().y())
            return active;
        ++active;
    }
    return active;
}

void GoalsScreen::setListDropSlot(std::optional<int> slot)
{
    if (!slot) {
        m_listDropLine->setShown(false);
        return;
    }
    // Above the slot's row, or below the last active one.
    int active = 0;
    // Follows the bottom of the last row seen, so that a slot past the last goal leaves the loop
    // with the line's place already found.
    int y = 0;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        const GoalListRow &item = m_model->rows().at(row);
        if (item.kind != GoalListRow::Kind::goal) // the completed section
            break;
        const QRect rect = m_list->visualRect(m_model->index(row));
        if (item.nested) {
            // Keeps the line for the last slot below the folded-out sub-goals, not between them
            // and their parent.
            y = rect.bottom();
            continue;
        }
        if (active == *slot) {
            // Half the gap up is the middle of the space under the row above: with a row starting
            // at 98 the line is centred on 95.
            y = rect.top() - kGap / 2;
            break;
        }
        y = rect.bottom() - kGap / 2;
        ++active;
    }
    const int thickness = dragdrop::DropIndicatorLine::kThickness;
    m_listDropLine->setGeometry(0, y - thickness / 2, m_list->viewport()->width(), thickness);
    m_listDropLine->raise();
    m_listDropLine->setShown(true);
}

void GoalsScreen::setShowCompleted(bool on)
{
    toolkit::async::runDetached(m_container.notifier(task_views::listPreferencesProvider).set(kShowCompletedKey, on),
                                QStringLiteral("[GoalsScreen] completed"));
}

// The shared end of mouse and keyboard presses from both views. The number is read against the
// rows of the view now shown, and rows other than goals are ignored.
void GoalsScreen::pressPart(int index, GoalRowPart part)
{
    const GoalListRow *row = rowOf(index, m_shown == Shown::grid);
    if (!row || row->kind != GoalListRow::Kind::goal)
        return;
    // A copy, because refresh() below, or a provider changed by these calls, can replace the rows
    // that row points into.
    const Goal goal = row->goal;
    switch (part) {
    case GoalRowPart::completion:
        toolkit::async::runDetached(toggleGoalCompletion(m_container, goal), QStringLiteral("[GoalsScreen] complete"));
        return;
    case GoalRowPart::replay:
        replayGoalCelebration(m_container, goal);
        return;
    case GoalRowPart::subgoals:
        if (m_shown == Shown::grid)
            break; // a card folds nothing out: its page shows the sub-goals
        // remove() reports whether the id was there, so this folds in an open goal and folds out a
        // closed one. The state is kept by id and therefore survives reordering.
        if (!m_expanded.remove(goal.id))
            m_expanded.insert(goal.id);
        refresh();
        return;
    // The handle only drags, and the drag starts on the press; releasing on it must not open the
    // goal.
    case GoalRowPart::handle:
        return;
    case GoalRowPart::none:
        break;
    }
    openRow(index);
}

// The grid and the list's delegate each remember their own focused button. These helpers pick by
// m_shown, so the two are not mixed up.
GoalRowPart GoalsScreen::focusedPart() const
{
    if (m_shown == Shown::grid)
        return m_grid->focusedPart();
    return static_cast<const GoalRowDelegate *>(m_list->itemDelegate())->focusedPart();
}

int GoalsScreen::currentRow() const
{
    return m_shown == Shown::grid ? m_grid->currentRow() : m_list->currentIndex().row();
}

void GoalsScreen::setFocusedPart(GoalRowPart part)
{
    if (m_shown == Shown::grid) {
        m_grid->setFocusedPart(part);
        return;
    }
    auto *delegate = static_cast<GoalRowDelegate *>(m_list->itemDelegate());
    // Saves a repaint, as this is called on every change of current row. The delegate cannot
    // repaint by itself, hence the update of the viewport.
    if (delegate->focusedPart() == part)
        return;
    delegate->setFocusedPart(part);
    m_list->viewport()->update();
}

// Puts into words what the card shows by strike-through, bar and chip. Meant for goal rows; data()
// words the header and the summary itself.
QString goalRowAccessibleName(const GoalListRow &row)
{
    QString text = row.goal.title;
    if (row.goal.completedAt)
        text += QStringLiteral(", completed");
    if (goalShowsProgress(row.goal))
        text += QStringLiteral(", ") + goalStatusLabel(row.goal, toolkit::time::clock().now());
    if (row.subgoalCount)
        text += QStringLiteral(", ") + subgoalCountText(row.subgoalCount);
    return text;
}

// The order is the one in which Tab visits them, and on a list card it runs from left to right.
// The drag handle is left out, since it is worked by the mouse.
QList<GoalRowPart> goalRowButtons(const GoalListRow &row)
{
    if (row.kind != GoalListRow::Kind::goal)
        return {};
    QList<GoalRowPart> parts{GoalRowPart::completion};
    if (row.goal.completedAt)
        parts << GoalRowPart::replay;
    if (row.subgoalCount)
        parts << GoalRowPart::subgoals;
    return parts;
}

// True means the step stayed inside the row and the key is used up; false lets Qt move on to
// another control. With completion and sub-goals, Tab goes from the row to completion, then to
// sub-goals, then out.
bool GoalsScreen::stepFocusedPart(bool forward)
{
    const GoalListRow *row = rowOf(currentRow(), m_shown == Shown::grid);
    const QList<GoalRowPart> parts = row ? goalRowButtons(*row) : QList<GoalRowPart>();
    const qsizetype at = parts.indexOf(focusedPart()); // -1 while on the row itself
    if (forward) {
        // Also covers a missing row or a header: with no buttons, at + 1 is 0 and the size is 0,
        // so Tab leaves at once.
        if (at + 1 >= parts.size()) {
            setFocusedPart(GoalRowPart::none);
            return false; // on to the next control
        }
        setFocusedPart(parts.at(at + 1));
        return true;
    }
    // Going back from the first button stops at the row itself, and one more step back from there
    // leaves the view.
    if (at < 0)
        return false;
    setFocusedPart(at > 0 ? parts.at(at - 1) : GoalRowPart::none);
    return true;
}

void GoalsScreen::openRow(int index)
{
    const GoalListRow *row = rowOf(index, m_shown == Shown::grid);
    if (!row || row->kind != GoalListRow::Kind::goal)
        return;
    // Both the navigator and its push function can be empty; opening a goal then does nothing.
    const auto navigator = m_container.read(entities::entityNavigatorProvider);
    if (navigator && navigator->push)
        navigator->push(QStringLiteral("/goals/") + row->goal.id);
}

// Reached for keys that arrive at the screen itself, and called by eventFilter() for F5 pressed in
// either view.
void GoalsScreen::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F5) {
        toolkit::async::runDetached(m_container.notifier(core::sync::refreshAllProvider).refresh(),
                                    QStringLiteral("[GoalsScreen] refresh"));
        return;
    }
    QWidget::keyPressEvent(event);
}

// Sees input before the list and the grid do. Returning true keeps an event from them, so their
// own handling of the same key or press does not run as well.
bool GoalsScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const QModelIndex index = m_list->indexAt(mouse->position().toPoint());
        const GoalListRow *row = m_model->rowAt(index.row());
        // Only the handle is taken here; presses elsewhere go on to the list, and the delegate
        // acts on their release. The grid reports its handle through onHandlePressed instead.
        if (mouse->button() == Qt::LeftButton && row && row->kind == GoalListRow::Kind::goal
            && GoalRowDelegate::partAt(*row, m_list->visualRect(index), mouse->position().toPoint()) == GoalRowPart::handle) {
            beginDrag(index.row(), mouse->globalPosition().toPoint(), false);
            return true;
        }
    }
    // Leaving the list forgets the chosen button, so coming back starts at the row.
    if (watched == m_list && event->type() == QEvent::FocusOut)
        setFocusedPart(GoalRowPart::none);
    if ((watched == m_list || watched == m_grid) && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const int row = currentRow();
        const GoalRowPart focused = focusedPart();
        switch (key->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            // Tab walks the current row's buttons before it leaves the list.
            return stepFocusedPart(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
        case Qt::Key_Space:
            // On the row itself Space ticks the goal off or back on, while Enter opens it. On a
            // focused button the two keys do the same.
            pressPart(row, focused == GoalRowPart::none ? GoalRowPart::completion : focused);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (focused != GoalRowPart::none)
                pressPart(row, focused);
            else
                openRow(row);
            return true;
        case Qt::Key_F5:
            keyPressEvent(const_cast<QKeyEvent *>(key));
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace goals
