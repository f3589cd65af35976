/*
 * Holds, animates and paints the rows of a habit list. The model keeps the habits and a collapse
 * value per id, the motion object keeps a ring state per id and asks for a repaint by id on each
 * frame, and the delegate reads both as it paints. A habit has to pass through follow before burst
 * has an effect on it. Row geometry comes from partRect, which painting and hit testing share, so
 * a change there moves both. The burst is painted by its own method, apart from the row.
 */
#include "app/features/habits/ui/habit_rows.h"

#include "app/components/icons/ui/icons.h"
#include "app/components/lifecycle/ui/motion_rules.h"
#include "app/components/motion/state/motion_presets.h"
#include "app/components/swipe/ui/swipe_panels.h"
#include "app/components/swipe/state/swipe_track.h"
#include "app/components/pickers/state/icon_catalogue.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/features/habits/state/habit_progress.h"
#include "app/features/habits/state/habit_rules.h"
#include "toolkit/router/motion.h"

#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QVariantAnimation>

namespace habits {

namespace {

constexpr int kHandleWidth = 24;
constexpr int kCardGap = 6; // between cards
constexpr int kPadding = 12;

// The code point wins; the name is used when the entry has none.
QPixmap glyphPixmap(const pickers::IconCatalogueEntry &entry, int size, const QColor &color, qreal dpr)
{
    if (entry.codePoint)
        return icons::pixmap(entry.codePoint, size, color, dpr);
    return icons::namedPixmap(entry.iconName, size, color, dpr);
}

// Scales the alpha the colour already has: 0.12 on an opaque colour gives 0.12, on a half
// transparent one 0.06.
QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(alpha * color.alphaF());
    return color;
}

} // namespace

// ---- model ------------------------------------------------------------------------------

void HabitRowsModel::setHabits(QList<Habit> habits)
{
    // Ids are compared position by position, so adding, removing or reordering leads to a reset,
    // even [a, b] to [b, a]. With equal ids just the changed rows are signalled, which spares the
    // view its selection and scroll position.
    bool sameIds = habits.size() == m_habits.size();
    for (qsizetype i = 0; sameIds && i < habits.size(); ++i)
        sameIds = habits.at(i).id == m_habits.at(i).id;
    if (!sameIds) {
        beginResetModel();
        m_habits = std::move(habits);
        endResetModel();
        return;
    }
    // Taken whole rather than copied row by row: a check-in changes one habit of hundreds.
    QList<int> changed;
    // The comparison has to come before the move, which replaces the old values, and the signals
    // after it, so that a view reading back gets the new ones.
    for (qsizetype i = 0; i < habits.size(); ++i)
        if (!(habits.at(i) == m_habits.at(i)))
            changed.append(int(i));
    m_habits = std::move(habits);
    // A habit's values never change its row's height: named so the view keeps its layout.
    for (const int row : changed) {
        const QModelIndex at = index(row);
        emit dataChanged(at, at, {Qt::DisplayRole, Qt::AccessibleTextRole, HabitRole});
    }
}

// A linear search that gives the first match, or -1 for an unknown id.
int HabitRowsModel::rowOf(const QString &id) const
{
    for (qsizetype i = 0; i < m_habits.size(); ++i)
        if (m_habits.at(i).id == id)
            return int(i);
    return -1;
}

void HabitRowsModel::setCollapse(const QString &id, double collapse)
{
    // Zero is stored as no entry, so the map holds just the rows that are collapsing. An id
    // without a row is still recorded but signals nothing.
    if (collapse <= 0)
        m_collapse.remove(id);
    else
        m_collapse.insert(id, collapse);
    const int row = rowOf(id);
    if (row >= 0) {
        const QModelIndex changed = index(row);
        // The size hint role is named because the row's height follows the collapse.
        emit dataChanged(changed, changed, {Qt::SizeHintRole, CollapseRole});
    }
}

int HabitRowsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_habits.size());
}

QVariant HabitRowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_habits.size())
        return {};
    const Habit &habit = m_habits.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return habit.title;
    case Qt::AccessibleTextRole:
        return habit.title + QStringLiteral(", ") + ringSpokenLabel(habit);
    // Hands out the id alone; the delegate takes the whole habit from the model's list.
    case HabitRole:
        return QVariant::fromValue(habit.id);
    case CollapseRole:
        return collapseOf(habit.id);
    default:
        return {};
    }
}

// ---- ring motion ------------------------------------------------------------------------

HabitRingMotion::HabitRingMotion(Repaint repaint, QObject *parent) : QObject(parent), m_repaint(std::move(repaint)) {}

HabitRingMotion::~HabitRingMotion() = default;

void HabitRingMotion::follow(const Habit &habit)
{
    // A complete habit gets a full ring whatever its fraction says.
    const double target = ringComplete(habit) ? 1 : ringFraction(habit);
    const bool done = isDoneToday(habit);
    auto found = m_states.find(habit.id);
    // A habit seen for the first time takes its values at once, without an arc or a pop, so a
    // freshly loaded list stands still. Later calls compare against what is stored here.
    if (found == m_states.end()) {
        State state;
        state.look.fraction = target;
        state.target = target;
        state.doneToday = done;
        m_states.insert(habit.id, state);
        return;
    }
    State &state = *found;
    // The animation callbacks keep a copy of the id and look the state up on each frame, since a
    // reference into m_states would not survive the entry's removal.
    const QString id = habit.id;
    // Following the same values again leaves a running arc alone instead of restarting it.
    if (target != state.target) {
        state.target = target;
        if (!state.arc) {
            state.arc = new QVariantAnimation(this);
            state.arc->setDuration(340);
            state.arc->setEasingCurve(QEasingCurve::OutCubic);
            connect(state.arc, &QVariantAnimation::valueChanged, this, [this, id](const QVariant &value) {
                auto it = m_states.find(id);
                if (it == m_states.end())
                    return;
                it->look.fraction = value.toDouble();
                m_repaint(id);
            });
        }
        // The new run starts from the fraction now drawn, not from the old target. If the arc is
        // at 0.4 on its way to 0.6 and the target becomes 0.8, it goes on from 0.4 to 0.8 without
        // a jump.
        state.arc->stop();
        state.arc->setStartValue(state.look.fraction);
        state.arc->setEndValue(target);
        lifecycle::playOrSettle(*state.arc);
    }
    // Pops on the change from not done to done, so an undo followed by another check-in pops
    // again. Habits to quit never pop.
    if (done && !state.doneToday && !isQuit(habit)) {
        if (!state.pop) {
            state.pop = new QVariantAnimation(this);
            // The peak of 1.15 falls at 0.4 of 300 ms, so at 120 ms, and the dip to 0.96 at 225
            // ms. The last key is 1.0, so the ring needs no reset afterwards.
            state.pop->setDuration(300);
            // Up, slightly under, back.
            state.pop->setKeyValues({{0.0, 1.0}, {0.4, 1.15}, {0.75, 0.96}, {1.0, 1.0}});
            connect(state.pop, &QVariantAnimation::valueChanged, this, [this, id](const QVariant &value) {
                auto it = m_states.find(id);
                if (it == m_states.end())
                    return;
                it->look.scale = value.toDouble();
                m_repaint(id);
            });
        }
        state.pop->stop();
        lifecycle::playOrSettle(*state.pop);
    }
    // Stored on each call, also when a check-in is taken back; otherwise the next completion would
    // not count as a change.
    state.doneToday = done;
}

void HabitRingMotion::forget(const QString &id)
{
    const auto found = m_states.find(id);
    if (found == m_states.end())
        return;
    // The animations are children of this object and would otherwise live as long as it does.
    // Those never created are null, which delete accepts. If the habit returns, follow treats it
    // as new.
    delete found->arc;
    delete found->pop;
    delete found->burst;
    m_states.erase(found);
    m_bursting.remove(id);
}

void HabitRingMotion::burst(const QString &id)
{
    const auto found = m_states.find(id);
    // Does nothing for an id that follow has not seen, nor under reduced motion.
    if (found == m_states.end() || toolkit::motion::reducedMotion())
        return;
    State &state = *found;
    if (!state.burst) {
        state.burst = new QVariantAnimation(this);
        state.burst->setStartValue(0.0);
        state.burst->setEndValue(1.0);
        connect(state.burst, &QVariantAnimation::valueChanged, this, [this, id](const QVariant &value) {
            auto it = m_states.find(id);
            if (it == m_states.end())
                return;
            it->burstValue = value.toReal();
            m_repaint(id);
        });
        connect(state.burst, &QVariantAnimation::finished, this, [this, id] {
            auto it = m_states.find(id);
            if (it == m_states.end())
                return;
            // Without directions burstOf returns nothing, so the repaint that follows clears the
            // last dots.
            it->directions.reset();
            m_bursting.remove(id);
            m_repaint(id);
        });
    }
    // A burst asked for during a running one starts over with new directions. The value goes back
    // to 0 because a finished run leaves it at 1, which burstOf takes as over. The id is inserted
    // before the start, so that a run ending within the call can still remove it.
    state.burst->stop();
    state.directions = motion::burstDirections(m_random);
    state.burstValue = 0;
    m_bursting.insert(id);
    lifecycle::playOrSettle(*state.burst, motion::linearController(motion::kBurstDuration));
}

// Empty when there is no state, no directions, or the value has reached 1.
std::optional<HabitRingMotion::Burst> HabitRingMotion::burstOf(const QString &id) const
{
    const auto found = m_states.constFind(id);
    if (found == m_states.constEnd() || !found->directions || found->burstValue >= 1)
        return std::nullopt;
    return Burst{found->burstValue, found->directions};
}

QList<QString> HabitRingMotion::bursting() const
{
    // Filtered through burstOf because an id stays in m_bursting until finished arrives, which is
    // after its value has reached 1.
    QList<QString> ids;
    for (const QString &id : m_bursting)
        if (burstOf(id))
            ids << id;
    return ids;
}

RingLook HabitRingMotion::lookOf(const Habit &habit) const
{
    const auto found = m_states.constFind(habit.id);
    if (found != m_states.constEnd())
        return found->look;
    // A habit not followed yet is drawn at rest, by the same rule follow uses for its target.
    return {ringComplete(habit) ? 1 : ringFraction(habit), 1};
}

bool HabitRingMotion::isMoving(const QString &id) const
{
    const auto found = m_states.constFind(id);
    // Each animation is created on first use, so a null pointer means that kind of motion has not
    // run for this habit.
    return found != m_states.constEnd()
           && ((found->arc && found->arc->state() == QAbstractAnimation::Running)
               || (found->pop && found->pop->state() == QAbstractAnimation::Running)
               || (found->burst && found->burst->state() == QAbstractAnimation::Running));
}

// ---- delegate ---------------------------------------------------------------------------

HabitRowStyle listRowStyle()
{
    return {};
}

HabitRowStyle todayRowStyle()
{
    return {32, false, 56};
}

HabitRowDelegate::HabitRowDelegate(HabitRowStyle style, const HabitRingMotion *motion, QObject *parent)
    : QStyledItemDelegate(parent), m_style(style), m_motion(motion)
{
}

// Has a text exactly when statusPillLook has a look; paintRow relies on this when it dereferences
// the look.
std::optional<QString> HabitRowDelegate::pillText(const Habit &habit)
{
    if (!statusPillLook(habit))
        return std::nullopt;
    return habitProgressSummary(habit);
}

std::optional<QString> HabitRowDelegate::streakText(const Habit &habit)
{
    return streakChipText(habit);
}

// Gives one or two lines, never none, so callers can count on a first line. A width of zero or
// less gives a single empty line.
QStringList habitTitleLines(const QString &title, const QFont &font, int width)
{
    const QFontMetrics metrics(font);
    if (width <= 0 || metrics.horizontalAdvance(title) <= width)
        return {width <= 0 ? QString() : title};
    QTextLayout layout(title, font);
    QTextOption option;
    // A single word wider than the row is broken inside the word instead of running past the edge.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine first = layout.createLine();
    first.setLineWidth(width);
    layout.endLayout();
    // Just the first line is laid out; the rest becomes one elided line. If "Drink water every "
    // fits, the cut is 18 and the lines are "Drink water every" and "morning", with the blank at
    // the break trimmed.
    const int cut = first.textLength();
    return {title.left(cut).trimmed(), metrics.elidedText(title.mid(cut).trimmed(), Qt::ElideRight, width)};
}

QSize HabitRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const double collapse = index.data(HabitRowsModel::CollapseRole).toDouble();
    // A height of 60 at a collapse of 0.25 gives 45, and at 1 the row has no height left.
    return {option.rect.width(), int(std::round(m_style.height * (1 - collapse)))};
}

QRect HabitRowDelegate::partRect(const QRect &row, HabitRowPart part) const
{
    // Half the gap goes above the card and half below, so two neighbouring cards stand 3 + 3 = 6
    // pixels apart.
    const QRect card = m_style.card ? row.adjusted(0, kCardGap / 2, 0, -kCardGap / 2) : row;
    const int left = card.left() + (m_style.card ? 4 : 16);
    const int ringLeft = m_style.card ? left + kHandleWidth : left;
    // Centred by the style's height, not by the rectangle's, so the ring stays in place while the
    // row collapses. A card row 66 high with a ring of 40 puts it (66 - 6 - 40) / 2 = 10 pixels
    // below the card's top.
    const int ringTop = card.top() + (m_style.height - (m_style.card ? kCardGap : 0) - m_style.ringSize) / 2;
    switch (part) {
    case HabitRowPart::handle:
        // Rows without a card have no handle; the empty rectangle contains no point, so partAt
        // never reports one for them.
        return m_style.card ? QRect(left, card.top(), kHandleWidth, card.height()) : QRect();
    case HabitRowPart::ring:
        return QRect(ringLeft, ringTop, m_style.ringSize, m_style.ringSize);
    case HabitRowPart::text:
        return QRect(QPoint(ringLeft + m_style.ringSize + kPadding, card.top()), card.bottomRight());
    case HabitRowPart::none:
        break;
    }
    return {};
}

// The order decides overlaps. In a card the ring begins where the handle ends, so its margin takes
// the handle's last 4 pixels. The rest of the row, padding and gaps included, counts as text.
HabitRowPart HabitRowDelegate::partAt(const QRect &row, QPoint at) const
{
    // The ring takes a touch target round it.
    if (partRect(row, HabitRowPart::ring).adjusted(-4, -4, 4, 4).contains(at))
        return HabitRowPart::ring;
    if (partRect(row, HabitRowPart::handle).contains(at))
        return HabitRowPart::handle;
    if (row.contains(at))
        return HabitRowPart::text;
    return HabitRowPart::none;
}

void HabitRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The index must belong to a HabitRowsModel itself: one from a proxy paints nothing, and
    // neither does a row past the end of the list.
    const auto *model = dynamic_cast<const HabitRowsModel *>(index.model());
    if (!model || index.row() >= model->habits().size())
        return;
    const Habit &habit = model->habits().at(index.row());
    // At a collapse of 0.35 the row has half its opacity; from 0.7 on it is invisible while its
    // height still shrinks.
    const double collapse = model->collapseOf(habit.id);
    // Fades out within the first 70 % of the collapse.
    const double fade = std::clamp(1 - collapse / 0.7, 0.0, 1.0);
    const bool hovered = option.state & QStyle::State_MouseOver;
    const bool pressed = hovered && (option.state & QStyle::State_Sunken);
    painter->save();
    // The row is laid out at its full height and cut off by the clip, so a collapsing row is
    // covered from below instead of having its content squeezed.
    painter->setClipRect(option.rect);
    QRect rect = option.rect;
    rect.setHeight(m_style.height);
    const qreal shift = swipeOffsetOf(habit.id);
    if (shift != 0 && m_swipeAction) {
        const qreal dpr = option.widget ? option.widget->devicePixelRatioF() : 1.0;
        // A negative shift moves the row towards the start and uncovers the end side, so the
        // action goes to that panel and the other gets null.
        const bool towardsEnd = shift < 0;
        const swipe::SwipeSide side = towardsEnd ? swipe::SwipeSide::end : swipe::SwipeSide::start;
        const qreal scale = swipe::armedScale(side, shift);
        swipe::paintSwipePanels(*painter, QRectF(rect), towardsEnd ? nullptr : &*m_swipeAction,
                                towardsEnd ? &*m_swipeAction : nullptr, scale, scale, dpr);
        // Moved after the panels are painted: they stay put while the row slides over them.
        painter->translate(shift, 0);
        // A row without its card covers the panel with the page behind it.
        if (!m_style.card)
            painter->fillRect(rect, theme::appColorsOf(option.widget).background);
    }
    paintRow(*painter, rect, habit, hovered, pressed, false, fade, option.widget);
    painter->restore();
}

void HabitRowDelegate::setSwipe(const QString &id, qreal offset, std::optional<swipe::RowSwipeAction> action)
{
    // One row at a time can be swiped. An offset of 0 clears the id, so no row is shifted any
    // more.
    m_swipeId = offset != 0 ? id : QString();
    m_swipeOffset = offset;
    m_swipeAction = std::move(action);
}

QRect HabitRowDelegate::burstRect(const QRect &row) const
{
    const QPointF centre = QRectF(partRect(row, HabitRowPart::ring)).center();
    // Two spare pixels on each side: a reach of 40 gives a square of 84. The area has the centre
    // that paintBurst uses, so repainting it covers the dots.
    const qreal half = motion::burstReach(m_style.ringSize * kRingBurstScale) + 2;
    return QRectF(centre.x() - half, centre.y() - half, 2 * half, 2 * half).toAlignedRect();
}

void HabitRowDelegate::paintBurst(QPainter &painter, const QRect &row, const Habit &habit,
                                  const HabitRingMotion::Burst &burst) const
{
    if (!burst.directions)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QPointF centre = QRectF(partRect(row, HabitRowPart::ring)).center();
    const QColor color = motion::burstColor(ringColor(habit), burst.value);
    for (const motion::BurstParticle &dot :
         motion::burstParticles(burst.value, *burst.directions, m_style.ringSize * kRingBurstScale)) {
        // The dot's opacity multiplies the alpha burstColor gave, so both fades apply.
        painter.setBrush(withAlpha(color, dot.opacity));
        painter.drawEllipse(centre + dot.centre, dot.radius, dot.radius);
    }
    painter.restore();
}

QPixmap HabitRowDelegate::liftedPicture(const Habit &habit, QSize size, const QWidget *widget) const
{
    const qreal dpr = widget ? widget->devicePixelRatioF() : 1.0;
    // The pixmap is sized in device pixels and then told its ratio, so painting goes on in logical
    // ones: 300 by 60 at a ratio of 2 takes 600 by 120. It is filled because a new pixmap's
    // content is undefined, and the corners outside the card must stay clear.
    QPixmap picture(size * dpr);
    picture.setDevicePixelRatio(dpr);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    paintRow(painter, QRect(QPoint(0, 0), size), habit, false, false, true, 1, widget);
    return picture;
}

// Expects a rectangle of the row's full height. Font, pen and render hints are left changed, so a
// caller that paints on has to save and restore the painter.
void HabitRowDelegate::paintRow(QPainter &painter, QRect rect, const Habit &habit, bool hovered, bool pressed,
                                bool lifted, double fade, const QWidget *widget) const
{
    const theme::AppColors colors = theme::appColorsOf(widget);
    const qreal dpr = widget ? widget->devicePixelRatioF() : 1.0;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(fade);
    // Pressing takes the hover lift away again; a lifted picture has it regardless of the mouse.
    const bool emphasis = (hovered && !pressed) || lifted;
    if (m_style.card) {
        // The half pixel inset puts the one pixel border on whole pixels, which keeps it sharp
        // under antialiasing.
        QRectF card = QRectF(rect.adjusted(0, kCardGap / 2, 0, -kCardGap / 2)).adjusted(0.5, 0.5, -0.5, -0.5);
        // The hover lift: one pixel up, with the raised shadow and a stronger border.
        if (emphasis)
            card.translate(0, -1);
        if (emphasis) {
            QPainterPath shadow;
            shadow.addRoundedRect(card.translated(0, 2), 10, 10);
            painter.fillPath(shadow, withAlpha(colors.shadowColor, lifted ? 0.35 : 0.18));
        }
        QPainterPath path;
        path.addRoundedRect(card, 10, 10);
        painter.fillPath(path, colors.surface);
        painter.setPen(QPen(emphasis ? colors.borderStrong : colors.border, 1));
        painter.drawPath(path);
        if (emphasis) {
            const QRect handle = partRect(rect, HabitRowPart::handle);
            const int glyph = 18;
            painter.drawPixmap(handle.left() + (handle.width() - glyph) / 2, handle.center().y() - glyph / 2,
                               icons::namedPixmap(QStringLiteral("drag_indicator"), glyph, colors.textFaint, dpr));
        }
    }
    // The card was moved on its own above. The ring and the text take their places from rect, so
    // it follows by the same pixel.
    if (emphasis && m_style.card)
        rect.translate(0, -1);
    paintCheckInRing(painter, QRectF(partRect(rect, HabitRowPart::ring)), habit,
                     m_motion ? m_motion->lookOf(habit) : RingLook{ringFraction(habit), 1}, colors);

    QRect text = partRect(rect, HabitRowPart::text).adjusted(0, 0, -kPadding, 0);
    // The status pill at the right.
    if (const std::optional<QString> pill = pillText(habit)) {
        QFont font = widget ? widget->font() : QFont();
        font.setPixelSize(11);
        font.setBold(true);
        const QFontMetrics metrics(font);
        // The pill may take half the text area but is always allowed 40 pixels. The 16 are 8 of
        // padding on each side: an area 200 wide allows a pill of 100 and a label of 84.
        const int maxWidth = std::max(40, text.width() / 2);
        const QString shown = metrics.elidedText(*pill, Qt::ElideRight, maxWidth - 16);
        const QSize pillSize(metrics.horizontalAdvance(shown) + 16, metrics.height() + 8);
        const QRect pillRect(text.right() - pillSize.width(), text.center().y() - pillSize.height() / 2,
                             pillSize.width(), pillSize.height());
        const PillLook look = *statusPillLook(habit);
        QColor fill = colors.backgroundSunken;
        QColor ink = colors.textMuted;
        if (look == PillLook::overLimit) {
            fill = withAlpha(colors.accent, 0.12);
            ink = colors.text;
        } else if (look == PillLook::done) {
            fill = withAlpha(colors.green, 0.12);
            ink = colors.text;
        }
        QPainterPath pillPath;
        pillPath.addRoundedRect(QRectF(pillRect), 4, 4);
        painter.fillPath(pillPath, fill);
        if (look == PillLook::overLimit) {
            painter.setPen(QPen(colors.accent, 1));
            painter.drawPath(pillPath);
        }
        painter.setFont(font);
        painter.setPen(ink);
        painter.drawText(pillRect, Qt::AlignCenter, shown);
        // The title and the schedule now end 8 pixels before the pill; without one they keep the
        // full width.
        text.setRight(pillRect.left() - 8);
    }

    // The title line over the schedule line, centred as a pair.
    QFont titleFont = widget ? widget->font() : QFont();
    titleFont.setPixelSize(14);
    titleFont.setWeight(QFont::Medium);
    QFont smallFont = titleFont;
    smallFont.setPixelSize(12);
    smallFont.setWeight(QFont::Normal);
    const QFontMetrics titleMetrics(titleFont);
    const QFontMetrics smallMetrics(smallFont);
    const int lineGap = 3;
    const std::optional<pickers::IconCatalogueEntry> icon = pickers::iconEntryForStoredValue(habit.icon);
    // A stored icon that resolves to no entry takes no room, so the title starts at the left edge.
    const int iconWidth = icon ? 14 + 6 : 0;
    // Narrow rows give a long title a second line.
    const QStringList titleLines = habitTitleLines(habit.title, titleFont, std::max(0, text.right() - text.left() - iconWidth));
    const int titleHeight = titleMetrics.height() * int(titleLines.size());
    // With line heights of 17 and 15 the block is 17 + 3 + 15 = 35 high, or 52 with a second title
    // line; centring it moves the first line up accordingly.
    const int blockHeight = titleHeight + lineGap + smallMetrics.height();
    int y = text.center().y() - blockHeight / 2;
    int x = text.left();
    const bool dimmed = fade < 1;
    if (icon) {
        const int size = 14;
        painter.drawPixmap(x, y + (titleMetrics.height() - size) / 2,
                           glyphPixmap(*icon, size, dimmed ? colors.textFaint : colors.textMuted, dpr));
        x += iconWidth;
    }
    painter.setFont(titleFont);
    painter.setPen(dimmed ? colors.textFaint : colors.text);
    for (const QString &line : titleLines) {
        painter.drawText(QRect(x, y, std::max(0, text.right() - x), titleMetrics.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, line);
        y += titleMetrics.height();
    }
    y += lineGap;

    // The schedule text, then the streak chip.
    int scheduleRight = text.right();
    const std::optional<QString> streak = streakText(habit);
    // The chip's room is kept before the schedule is elided, so a long schedule gives way to the
    // streak. 12 + 2 + 10 = 24 plus the text is what is drawn below: a gap of 8, 14 for the flame,
    // the text and 2 spare pixels.
    int chipWidth = 0;
    if (streak)
        chipWidth = 12 + 2 + smallMetrics.horizontalAdvance(*streak) + 10;
    const QString schedule = smallMetrics.elidedText(habitScheduleText(habit), Qt::ElideRight,
                                                     std::max(0, scheduleRight - text.left() - chipWidth));
    painter.setFont(smallFont);
    painter.setPen(colors.textMuted);
    // Measured on the elided text, so the chip follows directly after what is shown.
    const int scheduleWidth = smallMetrics.horizontalAdvance(schedule);
    painter.drawText(QRect(text.left(), y, scheduleWidth + 1, smallMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     schedule);
    if (streak) {
        int cx = text.left() + scheduleWidth + 8;
        const QColor flame = colors.amber;
        painter.drawPixmap(cx, y + (smallMetrics.height() - 12) / 2, icons::namedPixmap(QStringLiteral("local_fire_department"), 12, flame, dpr));
        cx += 14;
        painter.setPen(colors.textMuted);
        painter.drawText(QRect(cx, y, smallMetrics.horizontalAdvance(*streak) + 2, smallMetrics.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, *streak);
    }
    painter.setOpacity(1);
}

} // namespace habits
