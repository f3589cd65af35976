/*
 * Shows the active habits as a reorderable list and turns raw pointer input on its rows into
 * check-ins, resets, navigation, swipes and drags. Three providers feed the screen: each watch
 * stores its value and calls refresh, which picks the page and hands the active habits to the
 * list. The list keeps press state between press, move, hold timeout and release, and remembers
 * habits by id because rows may change in between. A press on a row's handle goes to the screen,
 * which starts a drag; the receiver then maps the drop point to a position, and dropRow sends the
 * new order out.
 */
#include "app/features/habits/ui/habits_screen.h"

#include "app/components/dragdrop/ui/drag_layer.h"
#include "app/components/dragdrop/ui/drop_indicator_line.h"
#include "app/components/dragdrop/ui/drop_receiver.h"
#include "app/components/entities/state/entity_navigator.h"
#include "app/components/feedback/ui/error_view.h"
#include "app/components/icons/ui/icons.h"
#include "app/components/interaction/state/haptics.h"
#include "app/components/loading/ui/list_loading_placeholder.h"
#include "app/components/logo/ui/empty_state_view.h"
#include "app/components/structure/ui/page_body_frame.h"
#include "app/components/structure/ui/page_header.h"
#include "app/components/structure/ui/pull_to_refresh.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"
#include "app/components/theme/ui/theme_style.h"
#include "app/core/sync/refresh_all.h"
#include "app/features/habits/state/habit_actions.h"
#include "app/features/habits/state/habit_units.h"
#include "app/features/habits/ui/habit_editor.h"
#include "toolkit/async/detached.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyleHints>
#include <QTimer>
#include <QVBoxLayout>

namespace habits {

namespace ts = toolkit::state;

namespace {

constexpr int kColumnWidth = 720;

QString progressLine(int done, int total)
{
    return QString::number(done) + QStringLiteral(" of ") + QString::number(total) + QStringLiteral(" done today");
}

// Does nothing when the navigator is missing or has no push function set.
void openHabit(ts::Container &container, const Habit &habit)
{
    const auto navigator = container.read(entities::entityNavigatorProvider);
    if (navigator && navigator->push)
        navigator->push(QStringLiteral("/habits/") + habit.id);
}

} // namespace

// ---- the list ---------------------------------------------------------------------------

HabitListView::HabitListView(ts::Container &container, HabitRowStyle style, QWidget *parent)
    : QListView(parent), m_container(container), m_model(new HabitRowsModel(this)),
      m_motion(new HabitRingMotion([this](const QString &id) { repaintRow(id); }, this)),
      m_delegate(new HabitRowDelegate(style, m_motion, this)), m_hold(new QTimer(this))
{
    // The motion calls back into repaintRow and the delegate is built with the motion, so the
    // members must stay declared in the order model, motion, delegate.
    setModel(m_model);
    setItemDelegate(m_delegate);
    setFrameShape(QFrame::NoFrame);
    // Moves arrive without a pressed button too, so mouseMoveEvent can repaint while the pointer
    // merely passes over the rows.
    setMouseTracking(true);
    setUniformItemSizes(false);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    viewport()->setAutoFillBackground(false);
    setAttribute(Qt::WA_Hover);
    // These defaults may be replaced from outside. onCheckIn and onUndoToday are called without a
    // check, so a replacement must be callable; onOpen may be left empty.
    onCheckIn = [this](const Habit &habit) {
        toolkit::async::runDetached(checkInWithToast(m_container, habit), QStringLiteral("[HabitList] check in"));
    };
    onUndoToday = [this](const Habit &habit) {
        toolkit::async::runDetached(resetTodayWithToast(m_container, habit), QStringLiteral("[HabitList] reset"));
    };
    onOpen = [this](const Habit &habit) { openHabit(m_container, habit); };
    m_hold->setSingleShot(true);
    m_hold->setInterval(QGuiApplication::styleHints()->mousePressAndHoldInterval());
    connect(m_hold, &QTimer::timeout, this, [this] {
        // The list may have been replaced while the button was down, so the row is looked up again
        // by id instead of being remembered as an index.
        const int row = m_model->rowOf(m_pressedId);
        if (row < 0)
            return;
        // Set for every part of the row, even one without a long-press action, so that the release
        // after a hold is not taken for a tap.
        m_held = true;
        const Habit habit = m_model->habits().at(row);
        if (m_pressedPart == HabitRowPart::ring)
            longPressRing(habit, {[] {}, [this, habit] { onUndoToday(habit); }});
        else if (m_pressedPart == HabitRowPart::text && onLongPressText)
            onLongPressText(habit);
    });
}

HabitListView::~HabitListView() = default;

// Replaces the rows and keeps the ring motion in step: every habit given is followed, and those
// that left the list are forgotten.
void HabitListView::setHabits(const QList<Habit> &habits)
{
    QSet<QString> kept;
    for (const Habit &habit : habits) {
        m_motion->follow(habit);
        kept.insert(habit.id);
    }
    // The model still holds the previous list here. After setHabits below, the ids that vanished
    // could no longer be found.
    for (const Habit &old : m_model->habits())
        if (!kept.contains(old.id))
            m_motion->forget(old.id);
    m_model->setHabits(habits);
}

QRect HabitListView::ringRect(int row) const
{
    return m_delegate->partRect(visualRect(m_model->index(row)), HabitRowPart::ring);
}

QRect HabitListView::handleRect(int row) const
{
    return m_delegate->partRect(visualRect(m_model->index(row)), HabitRowPart::handle);
}

// Rows outside the list are ignored. The habit is copied into the callbacks, so they don't depend
// on the row index staying valid; which of the three runs is up to tapRing.
void HabitListView::tapRingAt(int row)
{
    if (row < 0 || row >= m_model->habits().size())
        return;
    const Habit habit = m_model->habits().at(row);
    tapRing(habit, {[this, habit] { onCheckIn(habit); }, [this, habit] { onUndoToday(habit); },
                    [this, id = habit.id] { m_motion->burst(id); }});
}

// Qt reads an empty role list as "anything may have changed", so that case and SizeHintRole get
// the full layout. A model change that alters a row's height must therefore report SizeHintRole or
// no roles at all, or the row keeps its old height.
void HabitListView::dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles)
{
    // The list view lays every row out again on any change, and then paints the whole viewport.
    if (!roles.isEmpty() && !roles.contains(Qt::SizeHintRole))
        QAbstractItemView::dataChanged(topLeft, bottomRight, roles);
    else
        QListView::dataChanged(topLeft, bottomRight, roles);
}

void HabitListView::repaintRow(const QString &id)
{
    const int row = m_model->rowOf(id);
    if (row < 0)
        return;
    const QRect rect = visualRect(m_model->index(row));
    // While the ring moves or bursts, the painting reaches outside the row, so the larger area is
    // refreshed with it; otherwise traces would stay on the neighbours.
    viewport()->update(m_motion->burstOf(id) || m_motion->isMoving(id) ? rect.united(m_delegate->burstRect(rect)) : rect);
}

void HabitListView::paintEvent(QPaintEvent *event)
{
    QListView::paintEvent(event);
    const QList<QString> bursting = m_motion->bursting();
    if (bursting.isEmpty())
        return;
    // The particles fly over the neighbouring rows: drawn after them all.
    QPainter painter(viewport());
    for (const QString &id : bursting) {
        const int row = m_model->rowOf(id);
        const std::optional<HabitRingMotion::Burst> burst = m_motion->burstOf(id);
        if (row < 0 || !burst)
            continue;
        QRect rect = visualRect(m_model->index(row));
        // The burst is placed from the row's top with the style's height, whatever height the item
        // itself has.
        rect.setHeight(m_delegate->style().height);
        // Shifted by the row's current swipe offset, so the particles stay with a ring that is
        // being pulled sideways.
        m_delegate->paintBurst(painter, rect.translated(int(m_delegate->swipeOffsetOf(id)), 0),
                               m_model->habits().at(row), *burst);
    }
}

// Records what was pressed and starts the hold timer; the action itself follows on release or on
// timeout. A left press on a row is not passed to QListView, only one beside the rows is.
void HabitListView::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    // Cleared before any early return: an empty id tells the release that there is nothing to tap.
    m_pressedId.clear();
    m_pressedPart = HabitRowPart::none;
    if (!index.isValid()) {
        QListView::mousePressEvent(event);
        return;
    }
    const Habit habit = m_model->habits().at(index.row());
    const HabitRowPart part = m_delegate->partAt(visualRect(index), event->position().toPoint());
    if (event->button() == Qt::RightButton) {
        if (part == HabitRowPart::ring)
            openRingResetMenu(this, event->globalPosition().toPoint(), habit, [this, id = habit.id] {
                // The menu's choice comes later than the press, so the habit is fetched afresh by
                // id, and a habit that has gone is skipped.
                const int row = m_model->rowOf(id);
                if (row >= 0)
                    longPressRing(m_model->habits().at(row), {[] {}, [this, row] { onUndoToday(m_model->habits().at(row)); }});
            });
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    // The drag takes over from here. The pressed id stays empty and the hold timer is not started,
    // so neither a tap nor a long press can follow.
    if (part == HabitRowPart::handle && onHandlePressed) {
        onHandlePressed(habit, event->globalPosition().toPoint());
        return;
    }
    m_pressedId = habit.id;
    m_pressedPart = part;
    m_held = false;
    m_hold->start();
    // A mouse never swipes; a finger or a pen may pull the row sideways.
    const QInputDevice::DeviceType device = event->device() ? event->device()->type() : QInputDevice::DeviceType::Mouse;
    // swipeAction is asked at the press already. swipeMoved and swipeReleased call it without
    // testing that it is set, and rely on this check.
    m_swipePointer = (device == QInputDevice::DeviceType::TouchScreen || device == QInputDevice::DeviceType::Stylus)
                     && swipeAction && swipeAction(habit).has_value();
    m_swipeId.clear();
    m_pressPos = event->position().toPoint();
}

void HabitListView::mouseMoveEvent(QMouseEvent *event)
{
    // A move that belongs to a swipe is kept from QListView, so the list does not react to it as
    // well.
    if (m_swipePointer && !m_pressedId.isEmpty() && (event->buttons() & Qt::LeftButton)
        && swipeMoved(event->position().toPoint()))
        return;
    QListView::mouseMoveEvent(event);
    viewport()->update();
}

// Decides what a touch move is and, once it is a swipe, moves the row. Returns true when the move
// is used up here and false when the list should have it.
bool HabitListView::swipeMoved(QPoint pos)
{
    if (m_swipeId.isEmpty()) {
        const QPoint moved = pos - m_pressPos;
        // Mostly down or up: the list's scroll.
        if (std::abs(moved.y()) > swipe::SwipeTrack::kTriggerDistance / 4 && std::abs(moved.y()) >= std::abs(moved.x())) {
            // Holds for the rest of this press: a finger that began by scrolling cannot turn to
            // swiping until it is lifted.
            m_swipePointer = false;
            return false;
        }
        // Up to 18 pixels sideways the row stays put, but the move is already withheld from the
        // list. A move of (10, 2) is swallowed without effect, (0, 2) goes to the list, and (19,
        // 3) starts the swipe.
        if (std::abs(moved.x()) <= 18)
            return std::abs(moved.x()) > 0;
        // Without this the long press would fire in the middle of a slow swipe.
        m_hold->stop();
        m_swipe.start();
        m_swipeId = m_pressedId;
        // Starting from the press point makes the first update cover the whole way so far, for
        // example 19 pixels, so the row catches up with the finger.
        m_swipeLast = m_pressPos;
    }
    if (m_swipe.update(pos.x() - m_swipeLast.x()))
        interaction::haptics::impact();
    m_swipeLast = pos;
    const int row = m_model->rowOf(m_swipeId);
    if (row >= 0)
        m_delegate->setSwipe(m_swipeId, m_swipe.offset(), swipeAction(m_model->habits().at(row)));
    repaintRow(m_swipeId);
    return true;
}

// Ends a swipe and returns true if there was one, which tells the caller not to treat the release
// as a tap.
bool HabitListView::swipeReleased()
{
    m_swipePointer = false;
    if (m_swipeId.isEmpty())
        return false;
    const QString id = std::exchange(m_swipeId, QString());
    const swipe::SwipeSide side = m_swipe.end();
    // Springs back at once; the action may take the row away.
    m_delegate->setSwipe(id, 0, std::nullopt);
    repaintRow(id);
    // Row and action are looked up again at release, so the handler that runs fits the habit as it
    // is now, and none runs if it left the list meanwhile.
    const int row = m_model->rowOf(id);
    if (side == swipe::SwipeSide::start && row >= 0)
        if (const std::optional<swipe::RowSwipeAction> action = swipeAction(m_model->habits().at(row));
            action && action->handler) {
            interaction::haptics::impact();
            action->handler();
        }
    return true;
}

void HabitListView::mouseReleaseEvent(QMouseEvent *event)
{
    // The single-shot timer is no longer active once it has fired. That also catches a hold whose
    // row had vanished, where the timeout returned before setting m_held.
    const bool wasHeld = m_held || !m_hold->isActive();
    m_hold->stop();
    const QString id = std::exchange(m_pressedId, QString());
    // Comes before the tap checks so that the swipe state is cleared on every release.
    if (swipeReleased())
        return;
    if (event->button() != Qt::LeftButton || id.isEmpty() || wasHeld)
        return;
    const QModelIndex index = indexAt(event->position().toPoint());
    // A tap counts only if press and release hit the same habit and the same part. Pressing the
    // ring and letting go over the text does nothing, nor does a release after another habit has
    // moved under the pointer.
    if (!index.isValid() || m_model->habits().at(index.row()).id != id)
        return;
    const HabitRowPart part = m_delegate->partAt(visualRect(index), event->position().toPoint());
    if (part != m_pressedPart)
        return;
    if (part == HabitRowPart::ring)
        tapRingAt(index.row());
    else if (part == HabitRowPart::text && onOpen)
        onOpen(m_model->habits().at(index.row()));
}

// ---- drops ------------------------------------------------------------------------------

class HabitsScreen::Receiver final : public dragdrop::DropReceiver {
public:
    // Reads the screen's list at once, so the screen must create m_list before its receiver.
    Receiver(HabitsScreen &screen) : dragdrop::DropReceiver(screen.m_list->viewport()), m_screen(screen) {}

    // Accepts only dragged habit rows. The drop position doubles as the slot, which hoverChanged
    // and dropped read back.
    std::optional<dragdrop::DropHit> resolveAt(const dragdrop::Payload &payload, QPoint areaPos) override
    {
        if (!std::any_cast<HabitRowDrag>(&payload))
            return std::nullopt;
        const int position = m_screen.dropPositionAt(areaPos);
        return dragdrop::DropHit{position, dragdrop::Change(position)};
    }
    void hoverChanged(const std::optional<dragdrop::DropHit> &hit) override
    {
        m_screen.setDropLine(hit ? std::optional<int>(int(hit->slot)) : std::nullopt);
    }
    void dropped(const dragdrop::Payload &payload, const dragdrop::DropHit &hit) override
    {
        m_screen.setDropLine(std::nullopt);
        const auto *drag = std::any_cast<HabitRowDrag>(&payload);
        // The drag carries both index and id. If the list changed during the drag and another
        // habit now stands at that index, the drop is discarded instead of moving the wrong one.
        if (drag && drag->from < m_screen.m_active.size() && m_screen.m_active.at(drag->from).id == drag->id)
            m_screen.dropRow(drag->from, int(hit.slot));
    }

private:
    HabitsScreen &m_screen;
};

// ---- the screen -------------------------------------------------------------------------

HabitsScreen::HabitsScreen(ts::Container &container, QWidget *parent)
    : QWidget(parent), m_container(container), m_watch(container)
{
    setObjectName(QStringLiteral("habitsScreen"));
    setFocusPolicy(Qt::StrongFocus);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto *column = new QWidget;
    auto *columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->setSpacing(0);
    structure::PageHeader::Inputs header;
    header.title = QStringLiteral("Habits");
    header.subtitle = QString();
    header.sidebarRoom = true;
    m_header = new structure::PageHeader(container, header, column);
    columnLayout->addWidget(m_header);

    m_stack = new QStackedWidget(column);
    columnLayout->addWidget(m_stack, 1);

    loading::ListLoadingPlaceholderInputs placeholder;
    placeholder.label = QStringLiteral("Habits");
    m_loading = new loading::ListLoadingPlaceholder(placeholder, m_stack);
    // QStackedWidget shows the first page added to it, so the placeholder is visible until refresh
    // chooses otherwise.
    m_stack->addWidget(m_loading);

    m_errorPage = new QWidget(m_stack);
    new QVBoxLayout(m_errorPage);
    m_stack->addWidget(m_errorPage);

    m_page = new QWidget(m_stack);
    auto *pageLayout = new QVBoxLayout(m_page);
    pageLayout->setContentsMargins(0, 4, 0, 0);
    pageLayout->setSpacing(8);
    m_add = new QPushButton(QStringLiteral("Add a habit"), m_page);
    m_add->setObjectName(QStringLiteral("addHabitButton"));
    theme::setButtonVariant(m_add, theme::ButtonVariant::outlined);
    m_add->setIcon(icons::icon(char32_t(0xE047), 18, theme::appColorsOf(this).text));
    m_add->setMinimumHeight(40);
    connect(m_add, &QPushButton::clicked, this, [this] { openEditor(); });
    pageLayout->addWidget(m_add);

    auto *emptyAction = new QPushButton(QStringLiteral("Add habit"));
    emptyAction->setObjectName(QStringLiteral("emptyAddHabit"));
    emptyAction->setIcon(icons::icon(char32_t(0xE047), 18, Qt::white));
    theme::setButtonVariant(emptyAction, theme::ButtonVariant::filled);
    connect(emptyAction, &QPushButton::clicked, this, [this] { openEditor(); });
    logo::EmptyStateOptions empty;
    empty.icon = char32_t(0xE159);
    empty.title = QStringLiteral("No habits yet");
    empty.subtitle = QStringLiteral("Small routines, repeated daily, become streaks.");
    empty.action = emptyAction;
    m_empty = new logo::EmptyStateView(empty, m_page);
    m_empty->setObjectName(QStringLiteral("habitsEmpty"));
    pageLayout->addWidget(m_empty, 1);

    m_list = new HabitListView(container, listRowStyle(), m_page);
    m_list->setObjectName(QStringLiteral("habitsList"));
    m_list->setSpacing(0);
    m_list->onHandlePressed = [this](const Habit &habit, QPoint at) { beginDrag(habit, at); };
    auto *pull = new structure::PullToRefresh(
        [this]() -> QCoro::Task<> {
            // Read before the coroutine first suspends, so nothing after the wait goes through the
            // lambda's captured this.
            ts::Container *container = &m_container;
            co_await container->notifier(core::sync::refreshAllProvider).refresh();
        },
        m_list, m_page);
    pageLayout->addWidget(pull, 1);
    m_stack->addWidget(m_page);
    m_dropIndicator = new dragdrop::DropIndicatorLine(Qt::Horizontal, 0, m_list->viewport());
    // Owned by the screen as a member, so it is destroyed before QWidget deletes the child
    // viewport it was built on.
    m_receiver = std::make_unique<Receiver>(*this);

    auto *frame = new structure::PageBodyFrame(container, column, {kColumnWidth, 16}, this);
    frame->setPageScroll(m_list);
    outer->addWidget(frame, 1);

    // The watches come last because refresh touches the widgets built above. Each callback updates
    // one field and redraws from all three, so the others may still hold their starting values:
    // loading, no habits, zero done.
    m_watch.on(habitsProvider, [this](const ts::AsyncValue<QList<Habit>> &value) {
        m_state = value;
        refresh();
    });
    m_watch.on(activeHabitsProvider, [this](const QList<Habit> &active) {
        m_active = active;
        refresh();
    });
    m_watch.on(completedTodayCountProvider, [this](int done) {
        m_doneToday = done;
        refresh();
    });
}

HabitsScreen::~HabitsScreen()
{
    m_lifetime.end();
}

// Chooses between error, loading, empty and list from the stored values alone, so it may be called
// at any time and in any order of updates. The empty state and the list share one page.
void HabitsScreen::refresh()
{
    // An error that still comes with data falls through, so the list stays on screen instead of
    // giving way to the error page.
    if (m_state.hasError() && !m_state.isData()) {
        // Rebuilt each time so that it shows the current exception; the old view goes first, which
        // keeps a single one in the layout.
        delete m_errorContent;
        m_errorContent = new feedback::ErrorView(
            m_state.error()->exception,
            [this] { m_container.invalidate(habitsProvider); }, false, m_errorPage);
        m_errorPage->layout()->addWidget(m_errorContent);
        m_shown = Shown::error;
        m_stack->setCurrentWidget(m_errorPage);
        m_header->subtitleLabel()->setVisible(false);
        return;
    }
    if (!m_state.isData()) {
        m_shown = Shown::loading;
        m_stack->setCurrentWidget(m_loading);
        m_header->subtitleLabel()->setVisible(false);
        return;
    }
    m_stack->setCurrentWidget(m_page);
    const bool empty = m_active.isEmpty();
    m_shown = empty ? Shown::empty : Shown::list;
    m_header->subtitleLabel()->setVisible(!empty);
    if (!empty)
        m_header->subtitleLabel()->setText(progressLine(m_doneToday, int(m_active.size())));
    m_empty->setVisible(empty);
    m_list->parentWidget()->setVisible(true);
    m_list->setVisible(!empty);
    m_list->setHabits(m_active);
}

// Returns the first row whose middle lies below the point, or the row count when there is none.
// With two rows 60 pixels high and unscrolled, y = 70 gives 1 and y = 100 gives 2, the place after
// the last row.
int HabitsScreen::dropPositionAt(QPoint viewportPos) const
{
    const int count = int(m_active.size());
    for (int row = 0; row < count; ++row) {
        const QRect rect = m_list->visualRect(m_list->rows()->index(row));
        if (viewportPos.y() < rect.center().y())
            return row;
    }
    return count;
}

void HabitsScreen::setDropLine(std::optional<int> position)
{
    m_dropLine = position;
    const int count = m_list->rows()->rowCount();
    if (!position || count == 0) {
        m_dropIndicator->setShown(false);
        return;
    }
    // On the edge between the two rows, or under the last one.
    const int at = std::clamp(*position, 0, count);
    const int y = at < count ? m_list->visualRect(m_list->rows()->index(at)).top()
                             : m_list->visualRect(m_list->rows()->index(count - 1)).bottom() + 1;
    // Centred on the edge, so half of the line's thickness lies above it.
    m_dropIndicator->setGeometry(0, y - dragdrop::DropIndicatorLine::kThickness / 2, m_list->viewport()->width(),
                                 dragdrop::DropIndicatorLine::kThickness);
    m_dropIndicator->setShown(true);
}

void HabitsScreen::dropRow(int from, int position)
{
    // The list still counts the dragged row at its old place.
    const int to = from < position ? position - 1 : position;
    // Both edges of the dragged row mean no move: from 1, positions 1 and 2 both give 1. Position
    // 3 gives 2, which puts the habit just after its former lower neighbour.
    if (from < 0 || from >= m_active.size() || to == from || to < 0 || to >= m_active.size())
        return;
    interaction::haptics::tap();
    QList<Habit> moved = m_active;
    moved.move(from, to);
    QStringList ids;
    for (const Habit &habit : moved)
        ids << habit.id;
    // The full list of ids is sent in its new order. m_active is left alone here; the row changes
    // place when activeHabitsProvider delivers the new list.
    toolkit::async::runDetached(reorderWithToast(m_container, ids), QStringLiteral("[HabitsScreen] reorder"));
}

void HabitsScreen::beginDrag(const Habit &habit, QPoint globalPos)
{
    const int from = m_list->rows()->rowOf(habit.id);
    if (from < 0)
        return;
    const QRect rect = m_list->visualRect(m_list->rows()->index(from));
    dragdrop::DragPicture picture;
    picture.pixmap = m_list->delegate()->liftedPicture(habit, rect.size(), m_list);
    // The pointer's place inside the row, so the picture stays under the finger where it was
    // gripped. A pointer at (300, 130) on a row starting at (0, 120) gives (300, 10).
    picture.hotSpot = m_list->viewport()->mapFromGlobal(globalPos) - rect.topLeft();
    picture.cornerRadius = 10;
    if (dragdrop::DragLayer *layer = dragdrop::DragLayer::of(this))
        layer->begin(m_container, dragdrop::Payload(HabitRowDrag{habit.id, from}), globalPos, picture);
}

void HabitsScreen::openEditor()
{
    showHabitEditorDetached(m_container, this, std::nullopt);
}

void HabitsScreen::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F5) {
        toolkit::async::runDetached(m_container.notifier(core::sync::refreshAllProvider).refresh(),
                                    QStringLiteral("[HabitsScreen] refresh"));
        return;
    }
    // QWidget leaves other keys unaccepted, so they travel on to the parent widget.
    QWidget::keyPressEvent(event);
}

} // namespace habits
