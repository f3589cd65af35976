/*
 * Draws a scrolling list of task rows, note cards and gaps on one viewport and places header and
 * slot widgets among them. The items and their entries run parallel and are replaced together by
 * setItems, which carries measurements and motions over by key. relayoutFrom turns heights into
 * tops, and painting, hit tests and drop targets read those tops. Rows far below the view hold
 * estimated heights until realizeVisible measures them. A ticker repaints moving rows and stops
 * once nothing moves. Presses, keys and drops end in calls to hooks set from outside.
 */
#include "app/features/task_lists/ui/task_list_view.h"

#include "app/components/dragdrop/ui/drag_auto_scroll_strip.h"
#include "app/components/dragdrop/ui/drag_layer.h"
#include "app/components/dragdrop/ui/drop_highlight.h"
#include "app/components/dragdrop/ui/drop_target_area.h"
#include "app/components/entities/state/entity_route.h"
#include "app/components/focus/ui/editing_text.h"
#include "app/components/lifecycle/ui/motion_rules.h"
#include "app/components/mention_text/ui/mention_rich_text.h"
#include "app/components/motion/state/burst_rules.h"
#include "app/components/motion/state/random_source.h"
#include "app/components/motion/ui/flying_ghost.h"
#include "app/components/structure/ui/section_header.h"
#include "app/components/swipe/ui/swipe_panels.h"
#include "app/components/theme/state/tokens.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/theme.h"
#include "app/features/organize/organize_module.h"
#include "app/features/panels/panels_module.h"
#include "app/features/task_lists/ui/day_group_header.h"
#include "app/features/task_lists/ui/task_list_accessible.h"
#include "toolkit/router/motion.h"
#include "toolkit/time/today.h"

#include <QAccessible>
#include <QApplication>
#include <QEasingCurve>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace task_lists {

namespace {

bool animationsOn()
{
    return !toolkit::motion::reducedMotion();
}

// Rows are the items painted here that take hover, focus and presses. Headers and slots are child
// widgets, while gaps and spaces just take room. A row may be a task or a note, so code that reads
// item.task must still tell the two apart.
bool isRow(const ListItem &item)
{
    return item.kind == ItemKind::task || item.kind == ItemKind::note;
}

// The gaps a row carries go by slots from this base up: twice the row's index, one more for the
// gap below it. Below it, a slot is the index of a gap item.
constexpr int kCarriedGapBase = 1 << 28;

// The gap above row 3 is the base plus 6 and the one below it the base plus 7; gapOwner halves
// both back to 3, as integer division drops the side. Both kinds of slot share one int, so a list
// must stay shorter than the base of 268435456 items.
int carriedGap(int index, bool below)
{
    return kCarriedGapBase + 2 * index + (below ? 1 : 0);
}

bool isCarried(int slot)
{
    return slot >= kCarriedGapBase;
}

// The item a gap slot belongs to: the gap item, or the row carrying it.
int gapOwner(int slot)
{
    return isCarried(slot) ? (slot - kCarriedGapBase) / 2 : slot;
}

// A completing row counts as checked before its task has a completion time. setItems feeds this to
// the motion, so new items arriving in the middle of a completion do not uncheck the box. An item
// without a task gives false.
bool shownChecked(const ListItem &item, const RowMotion *motion)
{
    return item.task && (item.task->completedAt || item.row.completedRow || (motion && motion->completing));
}

const organize::DragPayload *taskPayload(const dragdrop::Payload &payload)
{
    // The pointer form of any_cast yields null for a payload of another type instead of throwing,
    // so callers test the result.
    return std::any_cast<organize::DragPayload>(&payload);
}

// Resumes after the delay on the process's timers, so that tests step it with fake time.
struct PauseFor final {
    std::chrono::milliseconds delay;
    // A zero or negative delay goes straight on, without a round through the timers.
    [[nodiscard]] bool await_ready() const noexcept { return delay.count() <= 0; }
    void await_suspend(std::coroutine_handle<> handle) const
    {
        toolkit::time::timers().start(delay, [handle] { handle.resume(); });
    }
    void await_resume() const noexcept {}
};

QCoro::Task<> pauseFor(std::chrono::milliseconds delay)
{
    co_await PauseFor{delay};
}

} // namespace

// ---- RowHandle --------------------------------------------------------------------------

RowHandle::RowHandle(TaskListView *view, QString key) : m_view(view), m_key(std::move(key)) {}

bool RowHandle::isShown() const
{
    // The handle keeps a key and not an index, because indices shift whenever the items are
    // replaced. A row that scrolled out of sight still counts as shown; what matters is that the
    // view is visible and the key is listed.
    return m_view && m_view->isVisible() && m_view->indexOfKey(m_key) >= 0;
}

bool RowHandle::isCompleting() const
{
    return m_view && m_view->isCompleting(m_key);
}

QWidget *RowHandle::context() const
{
    return m_view;
}

QRect RowHandle::globalRect(RowPart part) const
{
    if (!m_view)
        return {};
    const int index = m_view->indexOfKey(m_key);
    if (index < 0)
        return {};
    // RowPart::none asks for the whole row. A part that the row does not have also ends up as the
    // whole row, through partRect, so an anchor for a menu is there either way.
    const QRect local = part == RowPart::none ? m_view->itemRect(index) : m_view->partRect(index, part);
    return QRect(m_view->viewport()->mapToGlobal(local.topLeft()), local.size());
}

void RowHandle::markCompleting() const
{
    if (m_view)
        m_view->markCompleting(m_key);
}

void RowHandle::startCompletionMotion() const
{
    if (m_view)
        m_view->startCompletionMotion(m_key);
}

void RowHandle::beginCompleting() const
{
    if (m_view)
        m_view->beginCompleting(m_key);
}

void RowHandle::startRename() const
{
    if (m_view)
        m_view->startRename(m_key);
}

QCoro::Task<> RowHandle::exit() const
{
    // With reduced motion, or for a row that is not shown, this finishes at once and starts no
    // exit. Otherwise it finishes after kExitDuration, when the caller can go on with the row
    // closed. Nothing of the handle is read after the wait.
    if (!animationsOn() || !isShown())
        co_return;
    m_view->startExit(m_key);
    co_await pauseFor(kExitDuration);
}

void RowHandle::burst() const
{
    if (m_view)
        m_view->startBurst(m_key);
}

QCoro::Task<> RowHandle::pauseThenExit() const
{
    if (!animationsOn() || !isShown())
        co_return;
    // The coroutine may outlast this handle, so the view and the key are copied into its own frame
    // before the first wait, and the code after the wait uses just the copies.
    const QPointer<TaskListView> view = m_view;
    const QString key = m_key;
    co_await pauseFor(kCompletionPause);
    // During the pause the view may have been destroyed or the row taken out by new items. Either
    // ends the coroutine here, before the view is used again.
    if (!view || view->indexOfKey(key) < 0)
        co_return;
    view->startExit(key);
    co_await pauseFor(kExitDuration);
}

// ---- view -------------------------------------------------------------------------------

TaskListView::TaskListView(toolkit::state::Container &container, QWidget *parent)
    : QAbstractScrollArea(parent), DropReceiver(viewport()), m_container(container),
      m_painter(theme::appColorsOf(this)), m_watch(container)
{
    setObjectName(QStringLiteral("taskListView"));
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    verticalScrollBar()->setSingleStep(kWheelStep);
    // Without tracking, Qt sends mouse moves only while a button is held, and rows would get no
    // hover.
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    setAttribute(Qt::WA_Hover, false);
    new dragdrop::DragAutoScrollStrip(container, viewport());
    m_pillHover = new mention_text::MentionPillHover(viewport());
    m_pillHover->setOnTap([this](const mention_text::MentionSpan &span) {
        const std::optional<QString> route = entities::entityRoutePath(span.entityType, span.entityId);
        if (m_hooks.openRoute && route)
            m_hooks.openRoute(*route);
    });
    installTaskListAccessibility();
    m_watch.on(dragdrop::dragSessionProvider, [this](const std::optional<dragdrop::DragSession> &session) {
        // Only the end of a session is of interest, as startDrag notes the dragged key itself. A
        // session started elsewhere leaves m_draggingKey empty, so its end does nothing here.
        if (!session && m_draggingKey)
            dragEnded();
    });
    // The row of the task open in the detail panel is marked; only its paint changes.
    m_watch.on(panels::activeDetailPanelTaskIdProvider, [this](const std::optional<QString> &id) {
        m_activePanelTaskId = id.value_or(QString());
        for (int i = 0; i < m_items.size() && i < int(m_entries.size()); ++i)
            if (m_items[i].kind == ItemKind::task)
                m_entries[i].decor.activeInPanel = isActiveInPanel(m_items[i]);
        viewport()->update();
    });
}

bool TaskListView::isActiveInPanel(const ListItem &item) const
{
    return item.kind == ItemKind::task && item.task && !m_activePanelTaskId.isEmpty()
        && item.task->id == m_activePanelTaskId;
}

std::optional<RowDecor> TaskListView::rowDecor(int index) const
{
    if (index < 0 || index >= m_items.size() || index >= int(m_entries.size())
        || (m_items[index].kind != ItemKind::task && m_items[index].kind != ItemKind::note))
        return std::nullopt;
    // A row that was never measured may still have a default decor here, since measure is what
    // fills it in.
    return m_entries[index].decor;
}

// The mark for the open panel is set after the hook has run, so it comes from this view even
// without a hook. setItems, measure and refreshDecor obtain decor through here, which makes their
// comparisons with the stored decor meaningful.
RowDecor TaskListView::decorOf(const ListItem &item) const
{
    RowDecor decor = m_hooks.decor ? m_hooks.decor(item) : RowDecor();
    decor.activeInPanel = isActiveInPanel(item);
    return decor;
}

TaskListView::~TaskListView()
{
    // The ticker's callback captures this view, so a frame still waiting must not run once the
    // view is gone.
    m_ticker.cancel();
}

qreal TaskListView::now() const
{
    return qreal(nowMicros());
}

Micros TaskListView::nowMicros() const
{
    return toolkit::time::monotonicMicros();
}

int TaskListView::contentWidth() const
{
    // A viewport 1000 wide with a maximum of 720 gives 720, and contentLeft then centres it with
    // 140 on each side. A viewport 600 wide is filled from 0. The outer max keeps the result from
    // going negative.
    return std::max(0, std::min(viewport()->width(), m_maxContentWidth));
}

int TaskListView::contentLeft() const
{
    return std::max(0, (viewport()->width() - contentWidth()) / 2);
}

void TaskListView::setMaxContentWidth(int width)
{
    if (m_maxContentWidth == width)
        return;
    m_maxContentWidth = width;
    // True discards the measurements, because text wraps differently at another width. Drawing,
    // hit tests and widget places use the same contentWidth.
    relayoutAll(true);
}

void TaskListView::setCardMode(bool cards)
{
    if (m_cards == cards)
        return;
    // Cards and plain rows are laid out by different painter calls, so geometry made in the other
    // mode cannot be reused and the rows are measured again.
    m_cards = cards;
    relayoutAll(true);
}

void TaskListView::setBackgroundColor(std::optional<QColor> color)
{
    m_background = color;
    viewport()->update();
}

void TaskListView::setTopPadding(int padding)
{
    m_topPadding = padding;
    // The padding shifts the tops but changes no height, so the measurements stay and just the
    // positions are worked out again.
    relayoutFrom(0);
}

// Replaces the items and keeps what still fits. Equal items keep their layout, rows found by key
// keep their motion even when their content changed, and the current row, the hover and a rename
// follow their keys. The old arrays are needed until the moves further down; the steps after those
// read the new ones, so the order of the halves matters.
void TaskListView::setItems(QList<ListItem> items)
{
    // Rows share their section's list. A new section equal to one shown is taken for it, so each
    // row's comparison below meets the same list instead of comparing thousands of ids again.
    {
        // Collects the distinct lists now shown. The last one found is compared first, which
        // spares the search when a row shares its list with the row before it.
        std::vector<std::shared_ptr<const RowList>> shown;
        for (const ListItem &item : std::as_const(m_items))
            if (item.row.list && (shown.empty() || shown.back() != item.row.list)
                && std::find(shown.begin(), shown.end(), item.row.list) == shown.end())
                shown.push_back(item.row.list);
        // Maps a new list's pointer to the list used in its place. The costly comparison of
        // contents thus runs once per list object: 500 rows sharing one list need one search
        // through the shown lists, and the other 499 find the answer by pointer.
        std::vector<std::pair<const RowList *, std::shared_ptr<const RowList>>> taken;
        for (ListItem &item : items) {
            if (!item.row.list)
                continue;
            auto same = std::find_if(taken.begin(), taken.end(),
                                     [&](const auto &pair) { return pair.first == item.row.list.get(); });
            if (same == taken.end()) {
                const auto equal = std::find_if(shown.begin(), shown.end(),
                                                [&](const auto &list) { return *list == *item.row.list; });
                taken.emplace_back(item.row.list.get(), equal != shown.end() ? *equal : item.row.list);
                same = std::prev(taken.end());
            }
            item.row.list = same->second;
        }
    }
    // The old items' places by key; the new ones' (the first of a key, as a search finds it).
    const QHash<QString, int> oldIndex = m_indexByKey;
    QHash<QString, int> byKey;
    byKey.reserve(items.size());
    // Runs backwards because insert overwrites: with one key at 2 and at 5, the 5 is stored first
    // and then replaced by the 2, so the first item of a key wins.
    for (int i = int(items.size()) - 1; i >= 0; --i)
        byKey.insert(items[i].key, i);
    const QString currentKey = this->currentKey();
    const int oldCurrent = m_current;
    const QString hoveredKey = m_hovered >= 0 && m_hovered < m_items.size() ? m_items[m_hovered].key
                                                                            : QString();

    std::vector<Entry> entries(items.size());
    const Micros t = nowMicros();
    // A kept row keeps its motion, found through its old entry; the gone rows' motions go after.
    QSet<QString> headerKeys;
    bool moving = false;
    for (int i = 0; i < items.size(); ++i) {
        const ListItem &item = items[i];
        if (item.kind == ItemKind::header || item.kind == ItemKind::dayHeader)
            headerKeys.insert(item.key);
        const auto old = oldIndex.constFind(item.key);
        // An entry is taken over whole when its item is equal and was really measured; one holding
        // an estimate starts afresh. The index comes from the old list, so m_items and m_entries
        // must still be the old ones here. The copied top is stale until the layout at the end.
        if (old != oldIndex.constEnd() && m_items[*old] == item && m_entries[*old].measured) {
            entries[i] = m_entries[*old];
            // The same task with other surroundings (a project renamed) is measured again.
            if ((item.kind == ItemKind::task || item.kind == ItemKind::note) && m_hooks.decor
                && !(decorOf(item) == entries[i].decor))
                entries[i].measured = false;
        }
        if (!isRow(item))
            continue;
        // The motion goes with the key and not with the content, so a row whose task was edited
        // does not play its entrance again and a running exit is not cut short.
        RowMotion *motion = old != oldIndex.constEnd() && isRow(m_items[*old]) ? m_entries[*old].motion : nullptr;
        if (!motion) {
            RowMotion fresh;
            fresh.enter(t, item.row.position, animationsOn() && item.row.animateEntrance,
                        item.row.entranceDelayMs ? std::optional(std::chrono::milliseconds(*item.row.entranceDelayMs))
                                                 : std::nullopt);
            // Set without animation, so that a row which first appears already checked does not
            // play the checking.
            fresh.setChecked(t, shownChecked(item, nullptr), false);
            // Motions of rows that left are used again before the pool grows. Entries hold bare
            // pointers into the pool, so its elements must keep their addresses when one is added.
            if (m_freeMotions.empty()) {
                motion = &m_motionPool.emplace_back(fresh);
            } else {
                motion = m_freeMotions.back();
                m_freeMotions.pop_back();
                *motion = fresh;
            }
        } else {
            motion->setChecked(t, shownChecked(item, motion), animationsOn());
        }
        entries[i].motion = motion;
        moving = moving || motion->isMoving(t);
    }
    // Once per motion: rows of one key (there should be none) share the first one's.
    for (int i = 0; i < m_items.size(); ++i)
        if (isRow(m_items[i]) && m_entries[i].motion && !byKey.contains(m_items[i].key)
            && oldIndex.value(m_items[i].key) == i)
            m_freeMotions.push_back(m_entries[i].motion);
    // Header widgets are kept by key, and those no header item names any more are removed.
    // Deletion is deferred, because a header's own toggle may be what brought the new items, and
    // then its code is still running.
    for (auto it = m_headers.begin(); it != m_headers.end();) {
        if (!headerKeys.contains(it.key())) {
            if (it.value())
                it.value()->deleteLater();
            it = m_headers.erase(it);
        } else {
            ++it;
        }
    }
    m_items = std::move(items);
    m_indexByKey = std::move(byKey);
    m_entries = std::move(entries);
    // Gap slots are built from item indices and would point at other places in the new list, so
    // the growth and the hovered gap are dropped together.
    m_gapGrowth.clear();
    m_hoveredGap.reset();
    m_hovered = hoveredKey.isEmpty() ? -1 : indexOfKey(hoveredKey);
    // The pressed row is an index into the old list. Forgetting it means that a release after the
    // change presses nothing, instead of acting on whichever row moved into that place.
    if (m_pressed >= 0)
        m_pressed = -1;

    // The current row stays; when it went (completed, deleted) its place goes to the next row,
    // else the one before.
    m_current = currentKey.isEmpty() ? -1 : indexOfKey(currentKey);
    // When the current row 3 is gone, index 3 names the item that followed it, and the search goes
    // down from there past headers, gaps and completing rows. If it was the last of 6, the search
    // begins at the new last item, 4. The second loop goes upwards when nothing focusable lies
    // below. With no focusable row at all the result is -1.
    if (m_current < 0 && oldCurrent >= 0) {
        int next = -1;
        for (int i = std::min<int>(oldCurrent, int(m_items.size()) - 1); i >= 0 && i < m_items.size(); ++i)
            if (isFocusable(i)) {
                next = i;
                break;
            }
        if (next < 0)
            for (int i = std::min<int>(oldCurrent, int(m_items.size())) - 1; i >= 0; --i)
                if (isFocusable(i)) {
                    next = i;
                    break;
                }
        m_current = next;
    }
    // Headers far below the view are made as they come near (a journal has one a day).
    for (int i = 0; i < m_items.size(); ++i)
        if ((m_items[i].kind == ItemKind::header || m_items[i].kind == ItemKind::dayHeader)
            && m_headers.value(m_items[i].key))
            syncHeaderWidget(i);
    // The editor belongs to a row key. When that row has left the list, the typed text is dropped
    // without calling the rename hook.
    if (m_renameEditor && indexOfKey(m_renameKey) < 0)
        cancelRename();
    // False keeps the measurements carried over above; the changed and new items are unmeasured
    // and are dealt with while the tops are worked out.
    relayoutAll(false);
    // The gaps' growth went with the old items: only the rows' motions may tick.
    if (moving && !m_ticker.isActive())
        m_ticker.start(kFrame, [this] { tick(); });
}

void TaskListView::setSlotWidget(const QString &key, QWidget *widget)
{
    // The view takes the widget over: it becomes a child of the viewport, and a replaced one is
    // deleted later. Giving the same widget again keeps it and measures its slot anew, and null
    // empties the slot. The event filter is how the view learns that the widget's wanted height
    // changed.
    if (QWidget *old = m_slots.value(key); old && old != widget)
        old->deleteLater();
    if (widget) {
        widget->setParent(viewport());
        widget->installEventFilter(this);
        widget->show();
        m_slots.insert(key, widget);
    } else {
        m_slots.remove(key);
    }
    const int index = indexOfKey(key);
    // A widget may arrive before an item names its key. It is stored then without a layout, and
    // measured when such an item appears.
    if (index >= 0) {
        m_entries[index].measured = false;
        relayoutFrom(index);
    }
}

bool TaskListView::isRealized(int index) const
{
    // An entry that holds just an estimated height counts as not realized, and so does an index
    // out of range.
    return index >= 0 && index < int(m_entries.size()) && m_entries[std::size_t(index)].measured;
}

QWidget *TaskListView::slotWidget(const QString &key) const
{
    return m_slots.value(key);
}

QWidget *TaskListView::headerWidget(const QString &key) const
{
    return m_headers.value(key);
}

void TaskListView::refreshDecor()
{
    // A row whose decor changed only in its find mark or its highlight keeps its layout: both are
    // tints. Each keystroke of a find would otherwise lay out every visible row again.
    const auto layoutPart = [](RowDecor decor) {
        decor.findMark = RowDecor::FindMark::none;
        decor.highlight.clear();
        return decor;
    };
    int first = -1;
    const int count = int(std::min<qsizetype>(m_items.size(), qsizetype(m_entries.size())));
    for (int i = 0; i < count; ++i) {
        Entry &entry = m_entries[i];
        const ListItem &item = m_items[i];
        // Unmeasured rows are passed over because measure asks for their decor anyway when their
        // turn comes.
        if (!entry.measured || (item.kind != ItemKind::task && item.kind != ItemKind::note))
            continue;
        RowDecor decor = decorOf(item);
        if (decor == entry.decor)
            continue;
        // A difference outside the two tints, such as another project name, can change the row's
        // height or the places of its parts, so the row must be laid out again. The smallest such
        // index is kept: with changes in rows 4 and 9 the layout restarts at 4 and covers both.
        if (!(layoutPart(decor) == layoutPart(entry.decor))) {
            entry.measured = false;
            if (first < 0)
                first = i;
        }
        entry.decor = std::move(decor);
    }
    if (first >= 0)
        relayoutFrom(first);
    else
        viewport()->update();
}

void TaskListView::syncHeaderWidget(int index)
{
    const ListItem &item = m_items[index];
    // This reference points into m_headers and creates the place if the key is new. Nothing may be
    // inserted into that hash while the reference is in use, as growing it could move the places.
    QPointer<QWidget> &slot = m_headers[item.key];
    const HeaderInfo &info = item.header;
    // The key is copied into the callback, since the item it came from is gone after the next
    // setItems, while the header widget may live on.
    auto toggle = [this, key = info.toggleKey] {
        if (m_hooks.headerToggled)
            m_hooks.headerToggled(key);
    };
    if (item.kind == ItemKind::header) {
        structure::SectionHeader::Inputs inputs;
        inputs.title = info.title;
        // A count of zero is left out, so such a header shows no number.
        if (info.count && *info.count > 0)
            inputs.count = info.count;
        inputs.collapsible = info.collapsible;
        inputs.collapsed = info.collapsed;
        inputs.emphasised = info.accent;
        if (!info.toggleKey.isEmpty())
            inputs.onToggle = toggle;
        // Beside collapsible headers a fixed one keeps the chevron's room, so the titles line up.
        const bool besideChevrons =
            !info.collapsible && std::any_of(m_items.cbegin(), m_items.cend(), [](const ListItem &other) {
                return other.kind == ItemKind::header && other.header.collapsible;
            });
        const int lead = besideChevrons ? structure::SectionHeader::kChevronRoom : 0;
        inputs.padding = QMargins(20 + lead, 14 + info.topSpace, 20, 6);
        structure::SectionHeader *header = nullptr;
        if (slot)
            header = slot->findChild<structure::SectionHeader *>();
        const char *kTrailingKey = "trailingKey";
        // The header remembers the key its trailing widget was made for. With the same key the
        // present widget is handed back in the new inputs and keeps its state; the hook is asked
        // for one just when the key differs or the header is new.
        if (!info.trailingKey.isEmpty()) {
            if (header && header->property(kTrailingKey).toString() == info.trailingKey)
                inputs.trailing = header->inputs().trailing;
            else if (m_hooks.headerTrailing)
                inputs.trailing = m_hooks.headerTrailing(info.trailingKey);
        }
        // The slot holds a wrapper that takes drops for a day, and the header inside is found
        // again through findChild. An existing header gets new inputs instead of being replaced,
        // so it is not rebuilt at each change of items.
        if (!slot || !header) {
            header = new structure::SectionHeader(inputs);
            header->setProperty(kTrailingKey, info.trailingKey);
            slot = wrapDropDay(m_container, header, info.dropDay, viewport());
            slot->installEventFilter(this);
            slot->show();
        } else {
            header->setInputs(inputs);
            header->setProperty(kTrailingKey, info.trailingKey);
            setDropDay(slot, info.dropDay);
        }
        return;
    }
    DayGroupHeader *header = slot ? slot->findChild<DayGroupHeader *>() : nullptr;
    if (!header) {
        // The key may have belonged to a header of the other kind; its wrapper is removed before
        // the new one takes the place.
        if (slot)
            slot->deleteLater();
        header = new DayGroupHeader(info);
        slot = wrapDropDay(m_container, header, info.dropDay, viewport());
        slot->installEventFilter(this);
        slot->show();
    } else {
        header->setInfo(info);
        setDropDay(slot, info.dropDay);
    }
}

int TaskListView::indexOfKey(const QString &key) const
{
    return m_indexByKey.value(key, -1);
}

QString TaskListView::currentKey() const
{
    return m_current >= 0 && m_current < m_items.size() ? m_items[m_current].key : QString();
}

// ---- measuring and layout -----------------------------------------------------------------

void TaskListView::measure(int index)
{
    // Lays one item out at the present content width and stores its resting height, without motion
    // and without the gaps it carries, which shownHeight adds. Tops are left alone, so whoever
    // calls this must lay out from this index afterwards, or the items below keep places that fit
    // the old height.
    Entry &entry = m_entries[index];
    const ListItem &item = m_items[index];
    const int width = contentWidth();
    ++m_measures;
    entry.measured = true;
    switch (item.kind) {
    case ItemKind::task: {
        entry.decor = decorOf(item);
        // The geometry is shared and constant, so copying an entry in setItems costs a pointer and
        // not a layout.
        entry.geometry = std::make_shared<const RowGeometry>(
            m_cards ? m_painter.layOutCard(item, entry.decor, width, toolkit::time::cachedToday())
                    : m_painter.layOut(item, entry.decor, width, toolkit::time::cachedToday()));
        entry.baseHeight = entry.geometry->height;
        break;
    }
    case ItemKind::note:
        entry.decor = decorOf(item);
        entry.geometry = std::make_shared<const RowGeometry>(
            m_painter.layOutNoteCard(item, entry.decor, width, toolkit::time::clock().now()));
        entry.baseHeight = entry.geometry->height;
        break;
    case ItemKind::gap:
        entry.baseHeight = kGapHeight;
        break;
    case ItemKind::space:
        entry.baseHeight = item.height;
        break;
    case ItemKind::header:
    case ItemKind::dayHeader:
    case ItemKind::slot: {
        // A header gets its widget when it is first measured, that is, as it comes near the view.
        // One that already exists was brought up to date by setItems.
        if (item.kind != ItemKind::slot && !m_headers.value(item.key))
            syncHeaderWidget(index);
        QWidget *widget = item.kind == ItemKind::slot ? m_slots.value(item.key) : m_headers.value(item.key);
        // A slot without a widget takes no room until setSlotWidget supplies one.
        if (!widget) {
            entry.baseHeight = 0;
            break;
        }
        // Widgets whose text wraps tell their height for a given width; for the others the size
        // hint is enough.
        entry.baseHeight = widget->hasHeightForWidth() ? widget->heightForWidth(width)
                                                       : widget->sizeHint().height();
        break;
    }
    }
}

qreal TaskListView::gapHeight(int slot) const
{
    // Layout asks this for gap after gap, and outside a drag the map is empty, so the lookup and
    // the curve are skipped.
    if (m_gapGrowth.empty())
        return kGapHeight;
    const auto it = m_gapGrowth.find(slot);
    if (it == m_gapGrowth.end())
        return kGapHeight;
    static const QEasingCurve settle = theme::cubicCurve(0.2, 0.8, 0.2, 1.0);
    const qreal t = settle.valueForProgress(it->second.progress(nowMicros()));
    // Grows from the resting gap to the height of the dragged row. If the gap were 8 and the row
    // 48, an eased progress of 0.5 would give 8 + 0.5 * 40 = 28. A row lower than the gap adds
    // nothing, so a gap does not shrink under the pointer.
    return kGapHeight + t * std::max(0.0, m_dragHeight - kGapHeight);
}

qreal TaskListView::shownHeight(int index) const
{
    return shownHeight(index, nowMicros());
}

qreal TaskListView::carriedAbove(int index) const
{
    return m_items[index].gapAbove ? gapHeight(carriedGap(index, false)) : 0;
}

qreal TaskListView::carriedBelow(int index) const
{
    return m_items[index].gapBelow ? gapHeight(carriedGap(index, true)) : 0;
}

// The height an item takes up at a given moment, carried gaps included. Layout passes one moment
// for the whole run, so that the rows of a frame agree although time goes on while it is computed.
qreal TaskListView::shownHeight(int index, Micros now) const
{
    const ListItem &item = m_items[index];
    const Entry &entry = m_entries[index];
    switch (item.kind) {
    case ItemKind::task:
    case ItemKind::note: {
        const qreal gaps = carriedAbove(index) + carriedBelow(index);
        // The dragged row closes up and its picture travels instead. Its carried gaps stay, so it
        // can still be dropped where it came from.
        if (m_draggingKey && *m_draggingKey == item.key)
            return gaps;
        if (!entry.motion)
            return gaps + entry.baseHeight;
        // The factor acts on the row alone: a row half closed has half its base height plus its
        // full gaps.
        return gaps + entry.baseHeight * entry.motion->heightFactor(now);
    }
    case ItemKind::gap:
        return gapHeight(index);
    case ItemKind::slot:
        if (item.fillsRest) {
            // The rest of the view less what follows (the end's space): a list that fits
            // does not scroll.
            qreal after = 0;
            // In a view 600 high, a slot with its top at 200 and a space of 40 after it gets 360,
            // or its own height if that is more. The height of a space is read from the item,
            // because entries further down may not be measured yet during a layout run. The slot's
            // own top must be set before this is asked.
            for (int i = index + 1; i < int(m_entries.size()); ++i)
                after += m_items[i].kind == ItemKind::space ? m_items[i].height : m_entries[i].baseHeight;
            return std::max(entry.baseHeight, viewport()->height() - entry.top - after);
        }
        return entry.baseHeight;
    default:
        return entry.baseHeight;
    }
}

void TaskListView::relayoutAll(bool remeasure)
{
    if (remeasure)
        for (Entry &entry : m_entries)
            entry.measured = false;
    // resizeEvent compares against this width to tell whether the measurements still hold.
    m_measuredWidth = contentWidth();
    relayoutFrom(0);
}

void TaskListView::relayoutFrom(int index)
{
    // Works the tops out again from this item to the end. The entry before it must already have a
    // right top and height, since the sum starts there, so callers pass the first index that
    // changed. Scroll range, child widgets and a repaint follow in the same call.
    index = std::max(0, index);
    const Micros now = nowMicros();
    qreal top = index == 0 ? m_topPadding : m_entries[index - 1].top + shownHeight(index - 1, now);
    const qreal limit = realizeLimit();
    for (int i = index; i < int(m_entries.size()); ++i) {
        Entry &entry = m_entries[i];
        if (!entry.measured) {
            const bool header = m_items[i].kind == ItemKind::header || m_items[i].kind == ItemKind::dayHeader;
            // Rows and headers beyond the limit can wait with an estimate. Gaps, spaces and slots
            // are measured at once: the first two cost nothing, and a slot's height is known just
            // by its widget.
            if (top < limit || !(isRow(m_items[i]) || header)) {
                measure(i);
            } else if (!entry.estimated) {
                entry.baseHeight = estimatedHeight(i);
                entry.estimated = true;
            }
        }
        // The top is stored before the height is asked for, because a slot that fills the rest of
        // the view works its height out from its own top.
        entry.top = top;
        top += shownHeight(i, now);
    }
    // The range comes first, as shrinking it can lower the scroll value, which placeWidgets then
    // reads.
    updateScrollRange();
    placeWidgets();
    viewport()->update();
}

// A content position: with the view scrolled to 300 and 600 high, items starting above 1500 are
// measured. A view lower than 200 counts as 200, so that some rows are laid out even before the
// widget has its real size.
qreal TaskListView::realizeLimit() const
{
    // A screen's worth beyond the view, so that a wheel step finds its rows laid out.
    return verticalScrollBar()->value() + 2.0 * std::max(viewport()->height(), 200);
}

qreal TaskListView::estimatedHeight(int index) const
{
    if (m_items[index].kind == ItemKind::header || m_items[index].kind == ItemKind::dayHeader)
        return 40 + m_items[index].header.topSpace;
    if (m_items[index].kind == ItemKind::note) {
        const bool preview = m_items[index].row.previewOnly || m_items[index].hasPreview;
        return 66 + (preview ? 38 : 0);
    }
    const models::Task &task = *m_items[index].task;
    // Stands in for a layout so that the scroll bar has a fair length. A task with a due date and
    // a description gives 48 + 22 + 18 = 88, and a note with a preview 66 + 38 = 104. The due
    // date, reminders and the like share one line and so add their 22 once. A wrong guess is put
    // right when the row is measured.
    qreal height = 48;
    if (task.dueDate || task.deadline || task.isRecurring || task.parentId || !task.reminderOffsets.isEmpty()
        || (task.completedAt && m_items[index].row.completedRow))
        height += 22;
    if (task.description && !task.description->trimmed().isEmpty())
        height += 18;
    return height;
}

void TaskListView::realizeVisible()
{
    const qreal limit = realizeLimit();
    for (int i = 0; i < int(m_entries.size()); ++i) {
        if (m_entries[i].top >= limit)
            break;
        if (!m_entries[i].measured) {
            // Measured for real as it comes near: the rows below it follow its true height.
            int first = i;
            // Measures the whole run up to the limit before laying out once, instead of shifting
            // the rest of the list after each row. Rows that come under the limit because others
            // proved lower than guessed are measured by relayoutFrom, so one pass is enough.
            for (; i < int(m_entries.size()) && m_entries[i].top < limit; ++i)
                if (!m_entries[i].measured)
                    measure(i);
            relayoutFrom(first);
            return;
        }
    }
}

int TaskListView::contentHeight() const
{
    if (m_entries.empty())
        return m_topPadding;
    const int last = int(m_entries.size()) - 1;
    // The last item's lower edge, rounded up so that a fraction of a pixel is not cut off. An
    // empty list is as high as its top padding.
    return int(std::ceil(m_entries[last].top + shownHeight(last)));
}

void TaskListView::updateScrollRange()
{
    const int height = contentHeight();
    // The end's space keeps the last row off the bottom edge once the list scrolls; a list whose
    // rows fit does not scroll for it.
    int trailing = 0;
    for (int i = int(m_items.size()) - 1; i >= 0 && m_items[i].kind == ItemKind::space; --i)
        trailing += m_items[i].height;
    QScrollBar *bar = verticalScrollBar();
    bar->setPageStep(viewport()->height());
    // With 620 of content, 40 of it end space, and a view 600 high, the rows need 580, so the
    // range is 0 and nothing scrolls. With 700 of content the rows need 660, and the range becomes
    // the full 100, which includes the space.
    bar->setRange(0, height - trailing <= viewport()->height() ? 0 : height - viewport()->height());
    emit contentHeightChanged(height);
}

void TaskListView::placeWidgets()
{
    const int scroll = verticalScrollBar()->value();
    const int left = contentLeft();
    const int width = contentWidth();
    const int viewHeight = viewport()->height();
    for (int i = 0; i < m_items.size(); ++i) {
        const ListItem &item = m_items[i];
        QWidget *widget = nullptr;
        if (item.kind == ItemKind::slot)
            widget = m_slots.value(item.key);
        else if (item.kind == ItemKind::header || item.kind == ItemKind::dayHeader)
            widget = m_headers.value(item.key);
        if (!widget)
            continue;
        // Tops and heights are fractional while rows move; widgets need whole pixels in viewport
        // coordinates, hence the rounding before the scroll value comes off.
        const int top = int(std::round(m_entries[i].top)) - scroll;
        const int height = int(std::round(shownHeight(i)));
        // A widget outside the view, or one without height, is hidden and keeps its old geometry
        // until it comes back.
        const bool visible = top + height > 0 && top < viewHeight && height > 0;
        if (visible) {
            const QRect geometry(left, top, width, height);
            if (widget->geometry() != geometry)
                widget->setGeometry(geometry);
        }
        if (widget->isVisible() != visible)
            widget->setVisible(visible);
    }
    // Widgets of slots that no item names stay hidden.
    for (auto it = m_slots.begin(); it != m_slots.end(); ++it)
        if (it.value() && indexOfKey(it.key()) < 0)
            it.value()->hide();
    if (m_renameEditor) {
        const int index = indexOfKey(m_renameKey);
        // The rename field lies over the painted title with 2 px to spare on either side. As this
        // method runs at each scroll and layout, the field travels with its row.
        if (index >= 0 && m_entries[index].geometry) {
            const QRectF title = m_entries[index].geometry->title;
            m_renameEditor->setGeometry(QRect(left + int(title.left()) - 2,
                                              int(m_entries[index].top + carriedAbove(index)) - scroll + int(title.top()) - 2,
                                              int(title.width()) + 4, 24));
        }
    }
}

QRect TaskListView::itemRect(int index) const
{
    if (index < 0 || index >= m_items.size())
        return {};
    const int scroll = verticalScrollBar()->value();
    // The rectangle is in viewport coordinates and leaves out the carried gaps, so it may lie
    // outside the visible area. For the row being dragged the gaps are its whole shown height,
    // which makes this rectangle 0 high.
    const qreal above = carriedAbove(index);
    return QRect(contentLeft(), int(std::round(m_entries[index].top + above)) - scroll, contentWidth(),
                 int(std::round(shownHeight(index) - above - carriedBelow(index))));
}

QRect TaskListView::partRect(int index, RowPart part) const
{
    const QRect row = itemRect(index);
    const RowGeometry *geometry = geometryOf(index);
    if (!geometry)
        return row;
    // Part rectangles are relative to the row's top left corner and are moved into viewport
    // coordinates here. A part that is not listed falls back to the whole row, so callers must not
    // take a result as proof that the part exists.
    for (const RowHit &hit : partsOf(index, *geometry))
        if (hit.part == part)
            return hit.rect.translated(row.topLeft()).toAlignedRect();
    return row;
}

int TaskListView::itemAt(QPoint pos) const
{
    const int index = entryAt(pos);
    if (index < 0 || (!m_items[index].gapAbove && !m_items[index].gapBelow))
        return index;
    // A row's carried gaps are not the row.
    const qreal y = pos.y() + verticalScrollBar()->value();
    // The row itself lies between its carried gaps; a point in either of them belongs to no row
    // for hover and presses, though gapForPoint still finds it as a drop place.
    const qreal top = m_entries[index].top + carriedAbove(index);
    return y >= top && y < m_entries[index].top + shownHeight(index) - carriedBelow(index) ? index : -1;
}

int TaskListView::entryAt(QPoint pos) const
{
    const qreal y = pos.y() + verticalScrollBar()->value();
    if (m_entries.empty() || pos.x() < contentLeft() || pos.x() >= contentLeft() + contentWidth())
        return -1;
    // Tops ascend, so a binary search works: with tops 0, 50 and 90, a y of 60 finds the 90, and
    // one step back is item 1. The last line then checks that the point is not below that item's
    // end, which matters after the last one.
    auto it = std::upper_bound(m_entries.begin(), m_entries.end(), y,
                               [](qreal value, const Entry &e) { return value < e.top; });
    if (it == m_entries.begin())
        return -1;
    const int index = int(std::distance(m_entries.begin(), it)) - 1;
    return y < m_entries[index].top + shownHeight(index) ? index : -1;
}

const RowGeometry *TaskListView::geometryOf(int index) const
{
    if (index < 0 || index >= int(m_entries.size()) || !m_entries[index].geometry)
        return nullptr;
    // The pointer holds until the entry is measured again or the items are replaced, so it must
    // not be kept across a hook or a layout.
    return &*m_entries[index].geometry;
}

RowFrame TaskListView::frameOf(int index) const
{
    if (index < 0 || index >= m_items.size())
        return {};
    const RowMotion *motion = m_entries[index].motion;
    if (!motion)
        return {};
    return motion->frame(nowMicros(), m_entries[index].baseHeight);
}

const RowMotion *TaskListView::motionOf(const QString &key) const
{
    const int index = indexOfKey(key);
    return index >= 0 ? m_entries[std::size_t(index)].motion : nullptr;
}

RowMotion *TaskListView::motionFor(const QString &key)
{
    const int index = indexOfKey(key);
    return index >= 0 ? m_entries[std::size_t(index)].motion : nullptr;
}

QStringList TaskListView::visibleRowKeys() const
{
    QStringList keys;
    const QRect view = viewport()->rect();
    // The height test leaves out rows that are closed up, such as the one being dragged or one at
    // the end of its exit.
    for (int i = 0; i < m_items.size(); ++i)
        if (isRow(m_items[i]) && itemRect(i).intersects(view) && itemRect(i).height() > 0)
            keys << m_items[i].key;
    return keys;
}

// ---- motion -----------------------------------------------------------------------------

void TaskListView::ensureTicking()
{
    // While the ticker is active, tick itself decides whether another frame follows. After
    // starting a motion this method must be called, or a resting list would not show it.
    if (m_ticker.isActive())
        return;
    const Micros t = nowMicros();
    bool moving = false;
    for (const Entry &entry : m_entries)
        if (entry.motion && entry.motion->isMoving(t)) {
            moving = true;
            break;
        }
    for (const auto &[key, tween] : m_gapGrowth)
        if (tween.isMoving(t))
            moving = true;
    if (moving)
        m_ticker.start(kFrame, [this] { tick(); });
}

void TaskListView::tick()
{
    // One frame. Moving rows are repainted, and when a row closes or a gap grows, the tops are
    // worked out again from the first item affected. Another frame is asked for just while
    // something still moves, so a resting list costs no timer.
    const Micros t = nowMicros();
    int firstMoved = -1;
    bool anyMoving = false;
    for (int i = 0; i < m_items.size(); ++i) {
        const ListItem &item = m_items[i];
        if (isRow(item)) {
            const RowMotion *motion = m_entries[i].motion;
            if (!motion)
                continue;
            const bool moving = motion->isMoving(t);
            const bool collapsing = motion->exit.progress(t) > 0;
            // One more frame after the end paints the settled state.
            if (moving || collapsing) {
                updateItem(i);
                if (collapsing && firstMoved < 0)
                    firstMoved = i;
            }
            anyMoving = anyMoving || moving;
        }
    }
    for (const auto &[slot, growth] : m_gapGrowth) {
        // A carried gap belongs to a row, so the layout has to restart at its owner. Slots past
        // the end of the list are skipped.
        const int owner = gapOwner(slot);
        if (owner >= m_items.size())
            continue;
        firstMoved = firstMoved < 0 ? owner : std::min(firstMoved, owner);
        anyMoving = anyMoving || growth.isMoving(t);
    }
    if (firstMoved >= 0)
        relayoutFrom(firstMoved);
    if (anyMoving)
        m_ticker.start(kFrame, [this] { tick(); });
}

void TaskListView::updateItem(int index)
{
    QRect rect = itemRect(index);
    // A burst flies beyond its row, so its bounds are added to the repainted area; with the row's
    // rectangle alone, particles would leave traces on the neighbours.
    if (const RowGeometry *geometry = geometryOf(index))
        rect = rect.united(TaskRowPainter::burstBounds(*geometry).translated(rect.topLeft()).toAlignedRect());
    const RowFrame frame = frameOf(index);
    // A row that is shifted down while rising in reaches below its place by dy, so the area is
    // stretched by that much and 2 px more.
    if (frame.dy != 0)
        rect.adjust(0, -2, 0, int(std::ceil(frame.dy)) + 2);
    viewport()->update(rect);
}

void TaskListView::markCompleting(const QString &key)
{
    RowMotion *motion = motionFor(key);
    if (!motion)
        return;
    const Micros t = nowMicros();
    // From here on isFocusable passes over the row and shownChecked counts it as checked, though
    // the task itself has not changed yet.
    motion->completing = true;
    motion->setChecked(t, true, animationsOn());
    if (const int index = indexOfKey(key); index >= 0)
        updateItem(index);
    ensureTicking();
}

void TaskListView::startCompletionMotion(const QString &key)
{
    RowMotion *motion = motionFor(key);
    if (!motion)
        return;
    // Starts the row's completion motion without setting the completing flag, which is
    // markCompleting's part. beginCompleting does both, in that order.
    motion->startCompleting(nowMicros(), animationsOn());
    if (const int index = indexOfKey(key); index >= 0)
        updateItem(index);
    ensureTicking();
}

void TaskListView::beginCompleting(const QString &key)
{
    markCompleting(key);
    startCompletionMotion(key);
}

void TaskListView::startBurst(const QString &key)
{
    RowMotion *row = motionFor(key);
    // With reduced motion or a hidden view no burst is started, and no random directions are drawn
    // for it.
    if (!row || !animationsOn() || !isVisible())
        return;
    motion::RandomSource random = motion::RandomSource::fromSystem();
    row->startBurst(nowMicros(), motion::burstDirections(random));
    ensureTicking();
}

void TaskListView::startExit(const QString &key)
{
    RowMotion *motion = motionFor(key);
    if (!motion)
        return;
    motion->startExit(nowMicros(), animationsOn());
    const int index = indexOfKey(key);
    // A closing row moves what lies below it, so the tops are worked out now. Without animation no
    // frame would follow to do it.
    if (index >= 0)
        relayoutFrom(index);
    ensureTicking();
}

bool TaskListView::isCompleting(const QString &key) const
{
    const RowMotion *motion = motionOf(key);
    return motion && motion->completing;
}

// ---- painting ---------------------------------------------------------------------------

void TaskListView::paintEvent(QPaintEvent *event)
{
    QPainter p(viewport());
    const QRect exposed = event->rect();
    p.fillRect(exposed, m_background.value_or(m_painter.colors().background));
    m_paintedRows = 0;
    if (m_items.isEmpty())
        return;
    const int scroll = verticalScrollBar()->value();
    const int left = contentLeft();
    const int width = contentWidth();
    const Micros t = nowMicros();
    const qreal y0 = exposed.top() + scroll - 40; // rows rising in reach a little above
    // Finds the first item starting below the exposed area's top edge, then steps back one, since
    // the item before may reach into it. This keeps a repaint independent of how many items lie
    // above.
    auto it = std::upper_bound(m_entries.begin(), m_entries.end(), y0,
                               [](qreal value, const Entry &e) { return value < e.top; });
    int first = std::max(0, int(std::distance(m_entries.begin(), it)) - 1);
    const bool focused = hasFocus() && m_focusShown;
    std::vector<int> bursts;
    for (int i = first; i < m_items.size(); ++i) {
        const Entry &entry = m_entries[i];
        // Tops ascend, so nothing after this item can touch the exposed area.
        if (entry.top - scroll > exposed.bottom() + 1)
            break;
        const ListItem &item = m_items[i];
        const auto dropLine = [&](qreal y) {
            p.setPen(QPen(m_painter.colors().accent, 2));
            p.drawLine(QPointF(left + 20, y), QPointF(left + width - 20, y));
        };
        if (!isRow(item)) {
            if (item.kind == ItemKind::gap && m_hoveredGap == i)
                dropLine(entry.top - scroll + shownHeight(i) / 2);
            continue;
        }
        const qreal above = carriedAbove(i);
        const qreal below = carriedBelow(i);
        // Drawn before the height test below, so that the line also shows in the gaps of the row
        // being dragged, whose own height is 0 at that time.
        if (m_hoveredGap && isCarried(*m_hoveredGap) && gapOwner(*m_hoveredGap) == i)
            dropLine(*m_hoveredGap == carriedGap(i, false) ? entry.top - scroll + above / 2
                                                           : entry.top - scroll + shownHeight(i) - below / 2);
        const qreal height = shownHeight(i) - above - below;
        const qreal rowTop = entry.top + above;
        if (height <= 0.5)
            continue;
        const RowMotion *motion = entry.motion;
        const RowFrame frame = motion ? motion->frame(t, entry.baseHeight) : RowFrame();
        if (frame.opacity <= 0.001)
            continue;
        RowLook look;
        look.hovered = m_hovered == i;
        // The pressed look goes away while the pointer is off the row, as a release there would
        // not press it.
        look.pressed = m_pressed == i && look.hovered;
        look.focused = focused && m_current == i;
        look.hoveredPart = look.hovered ? m_hoveredPart : RowPart::none;
        look.checkboxHovered = look.hovered && m_hoveredPart == RowPart::checkbox;
        look.completing = motion && motion->completing;
        look.showButtons = bool(m_hooks.rowButton);
        look.reveal = frame.reveal;
        p.save();
        p.translate(left, rowTop - scroll + frame.dy);
        // The painter was moved by dy, so the clip is moved back by it. For a row 40 high with dy
        // 6 the clip runs from -6 to 34, which is the row's resting place, and the shifted content
        // is cut at its lower edge.
        p.setClipRect(QRectF(0, -frame.dy, width, height));
        p.setOpacity(frame.opacity);
        if (item.kind == ItemKind::task && entry.geometry) {
            if (m_cards)
                m_painter.paintCard(p, item, entry.decor, *entry.geometry, look, frame);
            else
                m_painter.paint(p, item, entry.decor, *entry.geometry, look, frame);
            if (frame.burst > 0 && frame.burst < 1)
                bursts.push_back(i);
        } else if (item.kind == ItemKind::note && entry.geometry) {
            // The action panels are painted at the card's resting place before the painter is
            // shifted. The card's background then hides the part of the panel that is not
            // uncovered yet.
            paintSwipeUnder(p, i, width, height);
            if (const qreal shift = swipeShift(i); shift != 0) {
                // The pulled card covers its panel where it still lies.
                p.translate(shift, 0);
                p.setPen(Qt::NoPen);
                p.setBrush(m_background.value_or(m_painter.colors().background));
                p.drawRoundedRect(QRectF(8, 2, width - 16, height - 4), 8, 8);
            }
            m_painter.paintNoteCard(p, item, entry.decor, *entry.geometry, look);
        }
        p.restore();
        ++m_paintedRows;
    }
    // The bursts fly over the neighbouring rows: drawn last, unclipped by their own row.
    for (const int i : bursts) {
        const RowMotion *motion = m_entries[i].motion;
        if (!motion || !motion->burstDirections)
            continue;
        p.save();
        p.translate(left, m_entries[i].top + carriedAbove(i) - scroll);
        m_painter.paintBurst(p, m_items[i], *m_entries[i].geometry, frameOf(i),
                             *motion->burstDirections);
        p.restore();
    }
}

void TaskListView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // Heights depend on the content width and not on the viewport's. With a maximum of 720, going
    // from 1000 to 900 keeps the width and just recentres the rows. A change of height still needs
    // a layout, for the slot that fills the rest and for the scroll range.
    relayoutAll(contentWidth() != m_measuredWidth);
}

void TaskListView::scrollContentsBy(int dx, int dy)
{
    (void)dx;
    // Done before the pixels move, so that the rows coming into view have their true heights. The
    // layout may change tops, and placeWidgets afterwards puts the child widgets where those tops
    // say.
    realizeVisible();
    viewport()->scroll(0, dy);
    placeWidgets();
    // A pill's card would stay behind where the pill was.
    m_pillHover->setHovered(std::nullopt);
    m_pillHover->hideCard();
}

void TaskListView::changeEvent(QEvent *event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
        // The painter holds its own copy of the colours, so a change of theme has to be handed to
        // it. Measurements are kept.
        m_painter.setColors(theme::appColorsOf(this));
        viewport()->update();
    }
}

bool TaskListView::event(QEvent *event)
{
    // Accepting the override makes Qt deliver the key to keyPressEvent instead of firing a
    // shortcut bound to it. During a rename this is left alone, since Escape and select all then
    // belong to the field.
    if (event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->matches(QKeySequence::SelectAll) || key->key() == Qt::Key_Escape) {
            if (!m_renameEditor) {
                event->accept();
                return true;
            }
        }
    }
    return QAbstractScrollArea::event(event);
}

bool TaskListView::viewportEvent(QEvent *event)
{
    // The viewport loses the pointer when it moves onto the scroll bar too, while the view as a
    // whole does not. Passing this event on clears the hover in that case as well.
    if (event->type() == QEvent::Leave) {
        leaveEvent(event);
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

bool TaskListView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_renameEditor && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape) {
            cancelRename();
            return true;
        }
        // The field does not take Enter itself; it must not reach the row below and open it.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            commitRename();
            return true;
        }
    }
    if (event->type() == QEvent::LayoutRequest && watched->isWidgetType()) {
        // The widget is looked up among the slots first and then among the headers. A widget that
        // belongs to neither gives an empty key, for which no item is found. Only the layout from
        // its own index on is redone.
        const QString key = m_slots.key(static_cast<QWidget *>(watched), m_headers.key(static_cast<QWidget *>(watched)));
        const int index = indexOfKey(key);
        if (index >= 0) {
            m_entries[index].measured = false;
            relayoutFrom(index);
        }
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

// ---- pointer ----------------------------------------------------------------------------

RowHit TaskListView::hitAt(int index, QPoint pos) const
{
    if (index < 0 || !isRow(m_items[index]))
        return {};
    const QRect row = itemRect(index);
    const QPointF local = pos - row.topLeft();
    const RowGeometry *geometry = geometryOf(index);
    if (!geometry)
        return {};
    // For a note the parts are tested in the painter's order and the first one holding the point
    // wins. Any other point on the card is its body, so a press beside the parts still counts.
    if (m_items[index].kind == ItemKind::note) {
        for (const RowHit &hit : m_painter.noteParts(*geometry, m_items[index], m_hovered == index))
            if (hit.rect.contains(local))
                return hit;
        return {RowPart::body, QRectF(QPointF(0, 0), row.size()), {}, {}};
    }
    // The row buttons are targets just when a hook is there to serve them and the rows are not
    // cards.
    return m_painter.hitAt(*geometry, m_items[index], local, m_hovered == index,
                          bool(m_hooks.rowButton) && !m_cards);
}

void TaskListView::setHover(int index, RowPart part)
{
    if (index >= 0 && !isRow(m_items[index]))
        index = -1;
    // Mouse moves within one part arrive in great number; without this return each would repaint
    // the row and set the cursor again.
    if (index == m_hovered && part == m_hoveredPart)
        return;
    const int old = m_hovered;
    m_hovered = index;
    m_hoveredPart = part;
    if (old != index) {
        // The handle and "More options" fade in and out with the hover.
        const Micros t = nowMicros();
        const std::chrono::milliseconds fade =
            lifecycle::effectiveDuration(theme::tokensOf(this).motion.hoverFade.duration);
        // The index of the row left behind is checked against the list's size before its motion is
        // used.
        if (old >= 0 && old < m_items.size() && m_entries[old].motion)
            m_entries[old].motion->reveal.run(t, false, fade);
        if (index >= 0 && m_entries[index].motion)
            m_entries[index].motion->reveal.run(t, true, fade);
        ensureTicking();
    }
    if (old >= 0 && old < m_items.size())
        updateItem(old);
    if (index >= 0)
        updateItem(index);
    const bool hand = part == RowPart::checkbox || part == RowPart::titleLink || part == RowPart::dateChip
                   || part == RowPart::locationChip || part == RowPart::schedule || part == RowPart::priority
                   || part == RowPart::move || part == RowPart::more || part == RowPart::selectionCircle;
    viewport()->setCursor(part == RowPart::handle ? Qt::OpenHandCursor
                          : hand                  ? Qt::PointingHandCursor
                                                  : Qt::ArrowCursor);
    if (index >= 0 && part != RowPart::none && part != RowPart::body) {
        const RowGeometry *geometry = geometryOf(index);
        QString tip;
        if (geometry)
            for (const RowHit &hit : partsOf(index, *geometry))
                if (hit.part == part)
                    tip = hit.label;
        // Tooltips come from the part's label; the checkbox is left without one, and so is the
        // body of a row.
        viewport()->setToolTip(part == RowPart::checkbox ? QString() : tip);
    } else {
        viewport()->setToolTip(QString());
    }
}

void TaskListView::leaveEvent(QEvent *event)
{
    (void)event;
    m_pressed = -1;
    setHover(-1, RowPart::none);
    m_pillHover->setHovered(std::nullopt);
}

void TaskListView::hoverPill(int index, const RowHit &hit)
{
    if (!hit.mention || index < 0) {
        m_pillHover->setHovered(std::nullopt);
        return;
    }
    const QRectF box = hit.rect.translated(itemRect(index).topLeft());
    // One pill from another: its row's key and its place in the row.
    const int key = int(qHash(m_items[index].key) ^ qHash(qRound(hit.rect.left())) ^ (qRound(hit.rect.top()) << 16))
                  & 0x7fffffff;
    m_pillHover->setHovered(mention_text::MentionPillHover::Pill{key, box, *hit.mention});
}

void TaskListView::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    const int index = itemAt(pos);
    if (event->button() != Qt::LeftButton || index < 0 || !isRow(m_items[index])) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    // A press with the mouse hides the focus mark; Tab and the row keys bring it back.
    m_focusShown = false;
    const Qt::KeyboardModifiers held = event->modifiers()
                                     & (Qt::ControlModifier | Qt::MetaModifier | Qt::ShiftModifier);
    // A click with Ctrl, Meta or Shift changes the selection instead of pressing the row.
    // m_pressed is cleared so that the release does not open the row as well, and the current row
    // stays where it was.
    if (held && !focus::isEditingText() && m_hooks.selectionClick) {
        m_pressed = -1;
        m_hooks.selectionClick(m_items[index], held);
        return;
    }
    m_current = index;
    m_pressed = index;
    m_pressPos = pos;
    // The part under the press is kept, because the release must meet the same part and a drag
    // depends on where it began.
    m_pressHit = hitAt(index, pos);
    // A mouse never swipes; a finger or a pen may pull a note card sideways.
    const QInputDevice::DeviceType device = event->device() ? event->device()->type()
                                                            : QInputDevice::DeviceType::Mouse;
    const bool finger = device == QInputDevice::DeviceType::TouchScreen || device == QInputDevice::DeviceType::Stylus;
    const bool card = m_items[index].kind == ItemKind::note && !m_items[index].row.selectionMode;
    m_swipePointer = finger && card && m_hooks.noteSwiped;
    m_swipeKey.clear();
    m_longPressed = false;
    m_hold.cancel();
    // The hold timer runs for a finger or pen on a note card outside its handle. The key is
    // captured instead of the index, as the list may change before the time is up.
    if (finger && card && m_pressHit.part != RowPart::handle)
        m_hold.start(kLongPress, [this, key = m_items[index].key] { longPressed(key); });
    m_dragStart.press(dragdrop::PointerKind::mouse, pos, toolkit::time::monotonicMicros());
    updateItem(index);
}

void TaskListView::longPressed(const QString &key)
{
    // The hold counts just if the same row is still pressed and no swipe has begun. New items
    // clear m_pressed, which ends it too.
    if (m_pressed < 0 || m_pressed >= m_items.size() || m_items[m_pressed].key != key || !m_swipeKey.isEmpty())
        return;
    // The flag makes the coming release do nothing, so the card is not opened on top of the long
    // press. The note is copied before the hook runs, since the hook may replace the items. The
    // menu hook stands in when there is no hook for long presses.
    m_longPressed = true;
    const int index = m_pressed;
    m_pressed = -1;
    updateItem(index);
    const models::Note note = *m_items[index].note;
    if (m_hooks.noteLongPress) {
        m_hooks.noteLongPress(note, handleOf(index));
    } else if (m_hooks.noteMenu) {
        const QRect rect = itemRect(index);
        m_hooks.noteMenu(note, handleOf(index), QRect(viewport()->mapToGlobal(rect.topLeft()), rect.size()));
    }
}

void TaskListView::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    // A hold that moves is a swipe or a scroll, not a long press.
    if (m_hold.isActive() && (pos - m_pressPos).manhattanLength() > 8)
        m_hold.cancel();
    // A swipe is tried before a drag and before hover; once it takes the move, neither of them
    // sees it.
    if (m_swipePointer && m_pressed >= 0 && (event->buttons() & Qt::LeftButton) && swipeMoved(pos))
        return;
    // A drag starts from the handle, or in card mode from the body of a card whose task is still
    // open. A move from another part goes on as hover.
    const bool dragsHere = m_pressHit.part == RowPart::handle
                        || (m_cards && m_pressHit.part == RowPart::body && m_pressed >= 0
                            && m_items[m_pressed].task && !m_items[m_pressed].task->completedAt
                            && !m_items[m_pressed].row.completedRow);
    // m_dragStart decides when the pointer has gone far enough. The press is then cleared, so that
    // the release at the end of the drag does not press the row.
    if (m_pressed >= 0 && (event->buttons() & Qt::LeftButton) && dragsHere
        && m_dragStart.move(pos, toolkit::time::monotonicMicros())) {
        const int index = m_pressed;
        m_pressed = -1;
        startDrag(index, event->globalPosition().toPoint());
        return;
    }
    const int index = itemAt(pos);
    const RowHit hit = hitAt(index, pos);
    setHover(index, hit.part);
    hoverPill(index, hit);
}

void TaskListView::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    const int index = itemAt(pos);
    const int pressed = m_pressed;
    m_pressed = -1;
    if (pressed >= 0)
        updateItem(pressed);
    m_swipePointer = false;
    m_hold.cancel();
    // The checks run in order of claim: a long press has already acted, then a swipe takes the
    // release, and just what is left can be a press.
    if (std::exchange(m_longPressed, false))
        return;
    if (swipeReleased())
        return;
    if (event->button() != Qt::LeftButton || pressed < 0 || index != pressed)
        return;
    const RowHit hit = hitAt(index, pos);
    // Row and part must both match the press. Pressing the checkbox and letting go on the title
    // therefore does nothing, which gives the user a way out.
    if (hit.part != m_pressHit.part)
        return;
    pressPart(index, hit, event->globalPosition().toPoint());
}

void TaskListView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // A second click: the row's actions guard themselves against running twice.
    mousePressEvent(event);
}

bool TaskListView::swipeMoved(QPoint pos)
{
    const ListItem &item = m_items[m_pressed];
    if (m_swipeKey.isEmpty()) {
        const QPoint moved = pos - m_pressPos;
        // A pull that is more vertical than sideways gives up the swipe for the rest of this
        // press, so a slanting scroll does not turn into one half-way.
        if (std::abs(moved.y()) > swipe::SwipeTrack::kTriggerDistance / 4 && std::abs(moved.y()) >= std::abs(moved.x())) {
            m_swipePointer = false; // the list's scroll
            return false;
        }
        if (std::abs(moved.x()) <= 18 || !m_hooks.noteSwipeAction)
            return std::abs(moved.x()) > 0;
        // The hook tells which sides have an action for this note, and the track gets just those.
        // A note without any gives up the swipe for this press.
        const bool hasStart = m_hooks.noteSwipeAction(*item.note, false).has_value();
        const bool hasEnd = m_hooks.noteSwipeAction(*item.note, true).has_value();
        if (!hasStart && !hasEnd) {
            m_swipePointer = false;
            return false;
        }
        m_swipe = swipe::SwipeTrack(hasStart, hasEnd);
        m_swipe.start();
        m_swipeKey = item.key;
        // The last position starts at the press, so the first update carries the whole distance so
        // far: a finger 20 px along moves the card by 20 at once and the card stays under it.
        m_swipeLast = m_pressPos;
    }
    m_swipe.update(pos.x() - m_swipeLast.x());
    m_swipeLast = pos;
    updateItem(m_pressed);
    return true;
}

bool TaskListView::swipeReleased()
{
    if (m_swipeKey.isEmpty())
        return false;
    const QString key = m_swipeKey;
    // Cleared before the hook runs, so swipeShift gives 0 and the card is painted at rest. True is
    // returned even when the row is gone or no side was reached, which keeps the release from
    // being taken for a press.
    m_swipeKey.clear();
    const swipe::SwipeSide side = m_swipe.end();
    const int index = indexOfKey(key);
    if (index < 0)
        return true;
    updateItem(index);
    if (side != swipe::SwipeSide::none && m_hooks.noteSwiped)
        m_hooks.noteSwiped(*m_items[index].note, handleOf(index), side == swipe::SwipeSide::end);
    return true;
}

qreal TaskListView::swipeShift(int index) const
{
    return !m_swipeKey.isEmpty() && m_items[index].key == m_swipeKey ? m_swipe.offset() : 0;
}

void TaskListView::paintSwipeUnder(QPainter &p, int index, qreal width, qreal height) const
{
    const qreal offset = swipeShift(index);
    if (offset == 0 || !m_hooks.noteSwipeAction)
        return;
    // A card pulled left has a negative offset and uncovers the end side's action; pulled right it
    // uncovers the start side's.
    const bool towardsEnd = offset < 0;
    const std::optional<swipe::RowSwipeAction> action = m_hooks.noteSwipeAction(*m_items[index].note, towardsEnd);
    if (!action)
        return;
    const QRectF row(8, 2, width - 16, height - 4);
    const qreal dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    const swipe::SwipeSide side = towardsEnd ? swipe::SwipeSide::end : swipe::SwipeSide::start;
    swipe::paintSwipePanels(p, row, towardsEnd ? nullptr : &*action, towardsEnd ? &*action : nullptr,
                            swipe::armedScale(side, offset), swipe::armedScale(side, offset), dpr);
}

RowHandle TaskListView::handleOf(int index)
{
    return RowHandle(this, m_items[index].key);
}

// In selection mode a press selects, and a note row opens its note, whatever part was hit.
bool TaskListView::pressedSelectionOrNote(const ListItem &item)
{
    if (item.row.selectionMode) {
        if (m_hooks.selectionClick)
            m_hooks.selectionClick(item, Qt::NoModifier);
        return true;
    }
    return false;
}

QList<RowHit> TaskListView::rowParts(int index) const
{
    const RowGeometry *geometry = geometryOf(index);
    return geometry ? partsOf(index, *geometry) : QList<RowHit>();
}

QList<RowHit> TaskListView::partsOf(int index, const RowGeometry &geometry) const
{
    const ListItem &item = m_items[index];
    // The last argument asks for the parts a hovered card has, whatever the pointer does.
    // Assistive technology and pressRowPart can then reach the menu button without a mouse.
    if (item.kind == ItemKind::note)
        return m_painter.noteParts(geometry, item, true);
    return m_painter.parts(geometry, item, true);
}

void TaskListView::pressNotePart(int index, const RowHit &hit)
{
    // Copied, because the hooks called below may lead to setItems, which would leave a reference
    // into m_items dangling.
    const ListItem item = m_items[index];
    switch (hit.part) {
    case RowPart::titleLink:
        if (m_hooks.openRoute && !hit.route.isEmpty())
            m_hooks.openRoute(hit.route);
        return;
    case RowPart::more:
        if (m_hooks.noteMenu) {
            const QRect rect = itemRect(index);
            m_hooks.noteMenu(*item.note, handleOf(index), QRect(viewport()->mapToGlobal(rect.topLeft()), rect.size()));
        }
        return;
    case RowPart::handle:
        return;
    default:
        if (m_hooks.openNote)
            m_hooks.openNote(*item.note);
        return;
    }
}

void TaskListView::pressPart(int index, const RowHit &hit, QPoint globalPos)
{
    (void)globalPos;
    // A copy of the item, which shares the task, so the task stays alive although a hook may
    // replace the list while it runs. The hooks also get a handle with the key instead of the
    // index.
    const ListItem item = m_items[index];
    if (pressedSelectionOrNote(item))
        return;
    if (item.kind == ItemKind::note) {
        pressNotePart(index, hit);
        return;
    }
    const models::Task &task = *item.task;
    switch (hit.part) {
    case RowPart::checkbox:
        if (m_hooks.toggle)
            m_hooks.toggle(task, handleOf(index), item.row.completedRow);
        return;
    case RowPart::titleLink:
    case RowPart::locationChip: {
        QString route = hit.route;
        // The location chip goes to the route of the decor's place when there is one, and
        // otherwise to the route stored in the hit.
        if (hit.part == RowPart::locationChip && m_entries[index].decor.place)
            route = m_entries[index].decor.place->route;
        if (m_hooks.openRoute && !route.isEmpty())
            m_hooks.openRoute(route);
        return;
    }
    case RowPart::dateChip:
    case RowPart::schedule:
    case RowPart::priority:
    case RowPart::move:
    case RowPart::more:
        if (m_hooks.rowButton) {
            const QRect rect = hit.rect.translated(itemRect(index).topLeft()).toAlignedRect();
            const QRect anchor(viewport()->mapToGlobal(rect.topLeft()), rect.size());
            // The date chip opens what the schedule button opens, anchored to the chip. The anchor
            // is in screen coordinates.
            m_hooks.rowButton(task, handleOf(index), hit.part == RowPart::dateChip ? RowPart::schedule : hit.part,
                              anchor);
        }
        return;
    case RowPart::handle:
        return;
    default:
        if (m_hooks.open)
            m_hooks.open(task, handleOf(index));
        return;
    }
}

void TaskListView::pressRowPart(const QString &key, RowPart part)
{
    const int index = indexOfKey(key);
    if (index < 0 || !isRow(m_items[index]))
        return;
    if (part == RowPart::body) {
        activate(index, Qt::NoModifier);
        return;
    }
    // Repeats a pointer press without a pointer. A part that the row does not list is still passed
    // on, with an empty rectangle and route, so that a caller's request is not lost.
    RowHit hit;
    hit.part = part;
    if (const RowGeometry *geometry = geometryOf(index))
        for (const RowHit &h : partsOf(index, *geometry))
            if (h.part == part)
                hit = h;
    pressPart(index, hit, viewport()->mapToGlobal(itemRect(index).center()));
}

void TaskListView::contextMenuEvent(QContextMenuEvent *event)
{
    int index = -1;
    QPoint global = event->globalPos();
    // From the mouse the menu belongs to the row under the pointer. From the keyboard it belongs
    // to the current row and opens at its centre, since the event's own position says nothing
    // about rows.
    if (event->reason() == QContextMenuEvent::Mouse) {
        index = itemAt(viewport()->mapFromGlobal(event->globalPos()));
    } else if (m_current >= 0) {
        index = m_current;
        global = viewport()->mapToGlobal(itemRect(index).center());
    }
    if (index < 0 || !isRow(m_items[index]) || m_items[index].row.selectionMode)
        return;
    event->accept();
    if (m_items[index].kind == ItemKind::note) {
        if (m_hooks.noteMenu)
            m_hooks.noteMenu(*m_items[index].note, handleOf(index), QRect(global, QSize()));
        return;
    }
    if (m_hooks.contextMenu)
        m_hooks.contextMenu(*m_items[index].task, handleOf(index), global);
}

// ---- keyboard ---------------------------------------------------------------------------

bool TaskListView::isFocusable(int index) const
{
    // Completing rows are passed over, because they are about to leave and the focus would go with
    // them.
    return index >= 0 && index < m_items.size() && isRow(m_items[index])
        && !(m_entries[std::size_t(index)].motion && m_entries[std::size_t(index)].motion->completing);
}

void TaskListView::setCurrentIndex(int index)
{
    if (index == m_current)
        return;
    const int old = m_current;
    m_current = index;
    if (old >= 0 && old < m_items.size())
        updateItem(old);
    if (index >= 0) {
        updateItem(index);
        ensureVisible(index);
    }
    QAccessibleEvent focusEvent(this, QAccessible::Focus);
    focusEvent.setChild(index);
    if (QAccessible::isActive())
        QAccessible::updateAccessibility(&focusEvent);
}

void TaskListView::moveCurrent(int delta)
{
    // Without a current row, going down starts at -1 and going up starts past the end, so the
    // first step lands on the first or the last item. Items that cannot take focus are stepped
    // over. At either end the current row stays; there is no wrap.
    int i = m_current < 0 ? (delta > 0 ? -1 : int(m_items.size())) : m_current;
    for (i += delta; i >= 0 && i < m_items.size(); i += delta)
        if (isFocusable(i)) {
            setCurrentIndex(i);
            return;
        }
}

void TaskListView::ensureVisible(int index)
{
    const QRect rect = itemRect(index);
    QScrollBar *bar = verticalScrollBar();
    if (rect.top() < 0)
        bar->setValue(bar->value() + rect.top());
    else if (rect.bottom() > viewport()->height())
        bar->setValue(bar->value() + rect.bottom() - viewport()->height() + 1);
}

void TaskListView::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    // The mark shows when focus came by keyboard, and a list without a current row then picks its
    // first one. A click sets its own row instead.
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason) {
        m_focusShown = true;
        if (m_current < 0)
            moveCurrent(1);
    }
    if (m_current >= 0)
        updateItem(m_current);
}

void TaskListView::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    if (m_current >= 0)
        updateItem(m_current);
}

void TaskListView::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::SelectAll)) {
        if (m_hooks.selectAll && !focus::isEditingText())
            m_hooks.selectAll();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        if (m_hooks.escape)
            m_hooks.escape();
        event->accept();
        return;
    }
    const bool alt = event->modifiers() & Qt::AltModifier;
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
        // With Alt the arrows move the row itself, which handleRowKey passes to the moveBy hook;
        // without it they move the focus.
        if (alt && m_current >= 0) {
            handleRowKey(m_current, event);
            return;
        }
        m_focusShown = true;
        moveCurrent(event->key() == Qt::Key_Down ? 1 : -1);
        if (m_current >= 0)
            updateItem(m_current);
        return;
    case Qt::Key_Home:
    case Qt::Key_End: {
        m_focusShown = true;
        const bool home = event->key() == Qt::Key_Home;
        // Looks inwards from the chosen end for the first row that can take focus, because the
        // outermost item is often a header or a space.
        for (int i = home ? 0 : int(m_items.size()) - 1; i >= 0 && i < m_items.size(); i += home ? 1 : -1)
            if (isFocusable(i)) {
                setCurrentIndex(i);
                break;
            }
        return;
    }
    default:
        break;
    }
    if (m_current >= 0) {
        handleRowKey(m_current, event);
        // handleRowKey ignores keys it has no use for; those go on to the base class, which
        // scrolls for Page Up and Page Down.
        if (event->isAccepted())
            return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void TaskListView::handleRowKey(int index, QKeyEvent *event)
{
    const ListItem item = m_items[index];
    const bool selecting = item.row.selectionMode;
    const bool shiftF10 = event->key() == Qt::Key_F10 && (event->modifiers() & Qt::ShiftModifier);
    m_focusShown = true;
    // Accepted in advance, since the cases below return in many places. The default case takes it
    // back for unknown keys, so that they reach the base class.
    event->accept();
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        activate(index, event->modifiers());
        return;
    case Qt::Key_Space:
        if (selecting || item.kind == ItemKind::note) {
            activate(index, event->modifiers());
            return;
        }
        if (m_hooks.toggle)
            m_hooks.toggle(*item.task, handleOf(index), item.row.completedRow);
        return;
    case Qt::Key_Delete:
        if (!selecting && item.kind == ItemKind::task && m_hooks.deleteTask)
            m_hooks.deleteTask(*item.task, handleOf(index));
        if (!selecting && item.kind == ItemKind::note && m_hooks.deleteNote)
            m_hooks.deleteNote(*item.note, handleOf(index));
        return;
    case Qt::Key_F2:
        if (!selecting && item.kind == ItemKind::task && !item.row.completedRow && m_hooks.renameCommitted)
            startRename(item.key);
        return;
    case Qt::Key_Menu:
        break;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if ((event->modifiers() & Qt::AltModifier) && !selecting && item.row.reorderable && m_hooks.moveBy)
            m_hooks.moveBy(item, event->key() == Qt::Key_Up ? -1 : 1);
        return;
    default:
        // Shift+F10 is let through to the menu calls after the switch, just as the Menu key is.
        if (!shiftF10) {
            event->ignore();
            return;
        }
    }
    if (!selecting && item.kind == ItemKind::task && m_hooks.contextMenu)
        m_hooks.contextMenu(*item.task, handleOf(index), viewport()->mapToGlobal(itemRect(index).center()));
    if (!selecting && item.kind == ItemKind::note && m_hooks.noteMenu)
        m_hooks.noteMenu(*item.note, handleOf(index), QRect(viewport()->mapToGlobal(itemRect(index).center()), QSize()));
}

void TaskListView::activate(int index, Qt::KeyboardModifiers modifiers)
{
    (void)modifiers;
    const ListItem item = m_items[index];
    if (pressedSelectionOrNote(item))
        return;
    if (m_hooks.open)
        m_hooks.open(*item.task, handleOf(index));
}

// ---- rename -----------------------------------------------------------------------------

void TaskListView::startRename(const QString &key)
{
    const int index = indexOfKey(key);
    if (index < 0 || m_items[index].kind != ItemKind::task || m_items[index].row.completedRow)
        return;
    // A rename already under way in another row is ended without saving before the new field is
    // made. There is one editor and one key at a time.
    cancelRename();
    m_renameKey = key;
    m_renameEditor = new QLineEdit(viewport());
    m_renameEditor->setObjectName(QStringLiteral("inlineRename"));
    m_renameEditor->setAccessibleName(QStringLiteral("Inline rename"));
    m_renameEditor->setFrame(false);
    m_renameEditor->setFont(m_painter.titleFont());
    m_renameEditor->setText(m_items[index].task->title);
    m_renameEditor->installEventFilter(this);
    connect(m_renameEditor, &QLineEdit::returnPressed, this, &TaskListView::commitRename);
    connect(m_renameEditor, &QLineEdit::editingFinished, this, [this] {
        // editingFinished also comes with the Enter key, while the field still has focus; the test
        // leaves that case to returnPressed. commitRename clears the editor first, so a second
        // signal finds nothing to save.
        if (m_renameEditor && !m_renameEditor->hasFocus())
            commitRename(); // a tap outside saves
    });
    placeWidgets();
    m_renameEditor->show();
    const QPointer<QLineEdit> editor = m_renameEditor;
    // Focus is set in the next turn of the event loop, after the event that started the rename has
    // been dealt with. The editor is the timer's context, so nothing runs if it was deleted
    // meanwhile.
    QTimer::singleShot(0, editor, [editor] {
        editor->setFocus(Qt::OtherFocusReason);
        editor->selectAll();
    });
}

void TaskListView::commitRename()
{
    if (!m_renameEditor)
        return;
    // Text, row and task are read before cancelRename, which clears both the editor and the key.
    // The shared pointer keeps the task alive for the comparison and the hook.
    const QString text = m_renameEditor->text().trimmed();
    const int index = indexOfKey(m_renameKey);
    const std::shared_ptr<const models::Task> task = index >= 0 ? m_items[index].task : nullptr;
    cancelRename();
    setFocus(Qt::OtherFocusReason);
    // A blank or unchanged title saves nothing. The text is trimmed first, so added spaces at the
    // ends alone do not count as a change to a trimmed title.
    if (task && !text.isEmpty() && text != task->title && m_hooks.renameCommitted)
        m_hooks.renameCommitted(*task, RowHandle(this, QStringLiteral("task:") + task->id), text);
}

void TaskListView::cancelRename()
{
    if (!m_renameEditor)
        return;
    QLineEdit *editor = m_renameEditor;
    // The order matters. The member is cleared so that commitRename finds no editor, and the
    // signals are cut before hiding, because hiding a focused field takes its focus, which would
    // emit editingFinished. Deletion is deferred, as this may run inside one of the editor's own
    // signals.
    m_renameEditor = nullptr;
    m_renameKey.clear();
    editor->removeEventFilter(this);
    editor->disconnect(this);
    editor->hide();
    editor->deleteLater();
}

// ---- drag -------------------------------------------------------------------------------

QPixmap TaskListView::liftedPicture(int index) const
{
    const RowGeometry *geometry = geometryOf(index);
    // A note card not laid out yet is lifted 400 px wide.
    std::optional<RowGeometry> unmeasured;
    // Tasks without geometry give an empty picture further down, while a note is laid out for the
    // occasion into a local that outlives the painting.
    if (!geometry && m_items[index].kind == ItemKind::note) {
        unmeasured = m_painter.layOutNoteCard(m_items[index], decorOf(m_items[index]), kUnmeasuredCardWidth,
                                              toolkit::time::clock().now());
        geometry = &*unmeasured;
    }
    if (!geometry)
        return {};
    const qreal dpr = devicePixelRatioF();
    // Sized in device pixels: a card of 400 by 66 at a ratio of 2 needs 800 by 132. With the ratio
    // set on the pixmap, the painter still draws in the row's own coordinates.
    QPixmap pixmap(QSize(int(geometry->width), int(geometry->height)) * dpr);
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(m_painter.colors().surface);
    QPainter p(&pixmap);
    ListItem plain = m_items[index];
    plain.row.completedRow = false;
    if (plain.kind == ItemKind::note)
        m_painter.paintNoteCard(p, plain, unmeasured ? decorOf(plain) : m_entries[index].decor, *geometry, RowLook());
    else if (m_cards)
        m_painter.paintCard(p, plain, m_entries[index].decor, *geometry, RowLook(), RowFrame());
    else
        m_painter.paint(p, plain, m_entries[index].decor, *geometry, RowLook(), RowFrame());
    return pixmap;
}

void TaskListView::startDrag(int index, QPoint globalPos)
{
    const ListItem &item = m_items[index];
    // Rows that can be reordered or dragged may be lifted, and in card mode task cards too, but
    // not while rows are being selected.
    if (!isRow(item) || (!item.row.reorderable && !item.row.draggable && !(m_cards && item.task))
        || item.row.selectionMode)
        return;
    dragdrop::DragLayer *layer = dragdrop::DragLayer::of(this);
    if (!layer)
        return;
    const QRect row = itemRect(index);
    dragdrop::DragPicture picture;
    picture.pixmap = liftedPicture(index);
    // The pointer keeps the spot of the row it grabbed.
    picture.hotSpot = m_pressPos - row.topLeft();
    // The open gap takes the resting height of the lifted row. It is read before the row closes
    // up.
    m_dragHeight = m_entries[index].baseHeight;
    // Key, picture and width are copied, as the drag outlives this call and the items may be
    // replaced under it.
    const QString key = item.key;
    const QPixmap pixmap = picture.pixmap;
    const int width = row.width();
    layer->begin(m_container,
                 dragdrop::Payload(item.note ? organize::DragPayload::ofNote(*item.note)
                                             : organize::DragPayload::ofTask(*item.task)),
                 globalPos, picture);
    // Noted after the layer has begun. From then on shownHeight closes the row up, and the layout
    // at the end of this method makes that visible.
    m_draggingKey = key;
    // Dropped nowhere: the picture glides back to the row.
    layer->setMissedHandler([this, guard = m_lifetime.guard(), key, pixmap, width](QPoint releasedTopLeft) {
        // The handler may run after the view was destroyed or the row was taken out, so the
        // lifetime guard comes first, then the key is looked up again. The ghost flies to where
        // the row is now, not to where it was lifted.
        if (!guard)
            return;
        const int at = indexOfKey(key);
        if (at < 0 || !isVisible())
            return;
        QWidget *window = this->window();
        auto *copy = new QLabel;
        copy->setPixmap(pixmap);
        const QPoint start = window->mapFromGlobal(releasedTopLeft);
        const QPoint end = window->mapFromGlobal(viewport()->mapToGlobal(itemRect(at).topLeft()));
        // Under 4 px from home there is nothing to fly (the ghost takes the copy either way).
        motion::FlyingGhost::launch(this, copy, start, end, width, [] {});
    });
    relayoutFrom(index);
}

void TaskListView::dragEnded()
{
    const std::optional<QString> key = m_draggingKey;
    // Clearing the key gives the row its height back. An open gap is closed at once without
    // animation, as the drop or the return of the row takes its place.
    m_draggingKey.reset();
    if (m_hoveredGap) {
        m_hoveredGap.reset();
        m_gapGrowth.clear();
    }
    const int index = key ? indexOfKey(*key) : -1;
    // Laying out starts at the row that was lifted; if it has gone from the list, the whole list
    // is done.
    relayoutFrom(index >= 0 ? index : 0);
}

std::optional<int> TaskListView::gapForPoint(QPoint pos) const
{
    const int index = entryAt(pos);
    if (index < 0)
        return std::nullopt;
    const ListItem &item = m_items[index];
    if (item.kind == ItemKind::gap)
        return index;
    if (!isRow(item))
        return std::nullopt;
    // A point in a carried gap picks that gap. On the row itself the nearer half decides: for a
    // row from 100 to 140, a y of 115 looks for a gap above and 125 for one below. The gap may be
    // carried by this row, by the row below, or be an item of its own. Without one there is no
    // drop place.
    const qreal y = pos.y() + verticalScrollBar()->value();
    const qreal top = m_entries[index].top + carriedAbove(index);
    const qreal bottom = m_entries[index].top + shownHeight(index) - carriedBelow(index);
    if (item.gapAbove && y < top)
        return carriedGap(index, false);
    if (item.gapBelow && y >= bottom)
        return carriedGap(index, true);
    if (y < (top + bottom) / 2) {
        if (item.gapAbove)
            return carriedGap(index, false);
        if (index > 0 && m_items[index - 1].kind == ItemKind::gap)
            return index - 1;
        return std::nullopt;
    }
    if (item.gapBelow)
        return carriedGap(index, true);
    if (index + 1 < m_items.size() && m_items[index + 1].gapAbove)
        return carriedGap(index + 1, false);
    if (index + 1 < m_items.size() && m_items[index + 1].kind == ItemKind::gap)
        return index + 1;
    return std::nullopt;
}

ListItem TaskListView::gapItem(int slot) const
{
    // A slot below the base is the index of a gap item, which is returned as it is. For a carried
    // gap an equal item is built from its row.
    if (!isCarried(slot))
        return m_items[slot];
    const ListItem &row = m_items[gapOwner(slot)];
    if (!row.row.list) {
        ListItem none;
        none.kind = ItemKind::gap;
        return none;
    }
    // A row with gapIndex 4 has drop place 4 above it and 5 below it. The gap below one row and
    // the gap above the next therefore mean the same place.
    return ListItem::gap(row.row.list, row.gapIndex + (slot == carriedGap(gapOwner(slot), true) ? 1 : 0));
}

bool TaskListView::gapHoldsNotes(int gap) const
{
    if (isCarried(gap))
        return m_items[gapOwner(gap)].kind == ItemKind::note;
    // The gap's neighbours tell what its list holds.
    for (const int i : {gap - 1, gap + 1})
        if (i >= 0 && i < m_items.size() && isRow(m_items[i]) && m_items[i].row.list
            && *m_items[i].row.list == *m_items[gap].row.list)
            return m_items[i].kind == ItemKind::note;
    // A gap without a row of its own list beside it counts as a place for tasks, so a note is not
    // accepted there.
    return false;
}

std::optional<dragdrop::DropHit> TaskListView::resolveAt(const dragdrop::Payload &payload, QPoint areaPos)
{
    auto whole = [this, &payload]() -> std::optional<dragdrop::DropHit> {
        std::optional<dragdrop::Change> change = m_wholeDrop.resolve(payload);
        if (!change)
            return std::nullopt;
        return dragdrop::DropHit{-1, std::move(*change)};
    };
    // A drop on the whole view, when set up to come first, shuts the gaps out. With afterGaps it
    // is the fallback instead, for the cases below in which no gap takes the payload. Slot -1
    // marks a hit on the whole view.
    if (m_wholeDrop.resolve && !m_wholeDrop.afterGaps)
        return whole();
    const bool fallBack = m_wholeDrop.resolve && m_wholeDrop.afterGaps;
    const organize::DragPayload *drag = taskPayload(payload);
    const bool isNote = drag && drag->as<organize::DragPayload::NoteItem>();
    if (!drag || (!drag->task() && !isNote))
        return fallBack ? whole() : std::nullopt;
    // The gap grows to the height the dragged row has here (40 px for a row from elsewhere).
    const int draggedAt = indexOfKey((isNote ? QStringLiteral("note:") : QStringLiteral("task:")) + drag->itemId());
    // Set before the gap is looked up, since hoverChanged then grows the gap to this height.
    m_dragHeight = draggedAt >= 0 ? m_entries[draggedAt].baseHeight : 40;
    const std::optional<int> gap = gapForPoint(areaPos);
    if (!gap || !m_items[gapOwner(*gap)].row.list)
        return fallBack ? whole() : std::nullopt;
    // A note lands only among the notes of its own list, a task among tasks.
    if (isNote != gapHoldsNotes(*gap))
        return fallBack ? whole() : std::nullopt;
    const ListItem gapped = gapItem(*gap);
    const RowList &list = *gapped.row.list;
    std::optional<organize::DropAction> action;
    // A hook may decide for tasks what a gap does. Notes, and tasks without such a hook, go
    // through the common coordinator, which gets the list's key, the position and the ids. No
    // action means that the gap refuses the payload.
    if (m_hooks.resolveGap && !isNote) {
        action = m_hooks.resolveGap(*drag, gapped);
    } else {
        const organize::DropSite site = organize::PositionSite{list.listKey, gapped.gapIndex, list.ids};
        action = organize::DropCoordinator::resolveTaskDrop(*drag, site);
    }
    if (!action)
        return fallBack ? whole() : std::nullopt;
    return dragdrop::DropHit{*gap, dragdrop::Change(*action)};
}

void TaskListView::hoverChanged(const std::optional<dragdrop::DropHit> &hit)
{
    if (m_wholeDrop.resolve && !m_wholeDrop.afterGaps) {
        m_wholeHovered = hit.has_value();
        if (m_wholeDrop.hover)
            m_wholeDrop.hover(m_wholeHovered);
        return;
    }
    if (m_wholeDrop.resolve) {
        // A negative slot is the whole view. The hover hook hears of changes alone, not of each
        // move of the pointer.
        const bool hovered = hit && hit->slot < 0;
        if (hovered != m_wholeHovered) {
            m_wholeHovered = hovered;
            if (m_wholeDrop.hover)
                m_wholeDrop.hover(hovered);
        }
    }
    const Micros t = nowMicros();
    const std::optional<int> next = hit && hit->slot >= 0 ? std::optional<int>(int(hit->slot)) : std::nullopt;
    // Moves within one gap end here, so its growth is not started again.
    if (next == m_hoveredGap)
        return;
    const bool animate = animationsOn();
    // The old gap closes while the new one opens, each with a growth of its own. Without animation
    // a duration of 0 takes both to their ends at once.
    if (m_hoveredGap && gapOwner(*m_hoveredGap) < m_items.size())
        m_gapGrowth[*m_hoveredGap].run(t, false, animate ? kGapDuration : std::chrono::milliseconds(0));
    if (next && gapOwner(*next) < m_items.size())
        m_gapGrowth[*next].run(t, true, animate ? kGapDuration : std::chrono::milliseconds(0));
    m_hoveredGap = next;
    int first = int(m_items.size());
    // Gaps still closing from earlier moves are in the map as well, so the layout starts at the
    // topmost of them.
    for (const auto &[slot, tween] : m_gapGrowth)
        first = std::min(first, gapOwner(slot));
    relayoutFrom(first < m_items.size() ? first : 0);
    ensureTicking();
}

void TaskListView::dropped(const dragdrop::Payload &payload, const dragdrop::DropHit &hit)
{
    // The same division as in resolveAt: the whole view takes the drop if it comes first, or if
    // the hit carries a negative slot.
    if (m_wholeDrop.resolve && (!m_wholeDrop.afterGaps || hit.slot < 0)) {
        if (m_wholeDrop.drop)
            m_wholeDrop.drop(payload, hit.change);
        return;
    }
    const organize::DragPayload *drag = taskPayload(payload);
    // The slot is an index from the time of hovering, so it is checked against the present list
    // before gapItem reads it.
    if (!drag || hit.slot < 0 || gapOwner(int(hit.slot)) >= m_items.size())
        return;
    // The change was worked out while hovering and travels in the hit; just the list of the gap is
    // looked up here. Notes and tasks go to hooks of their own.
    const ListItem gap = gapItem(int(hit.slot));
    if (!gap.row.list)
        return;
    if (const auto *note = drag->as<organize::DragPayload::NoteItem>()) {
        if (m_hooks.dropNote)
            m_hooks.dropNote(note->note, hit.change, *gap.row.list);
        return;
    }
    if (m_hooks.drop && drag->task())
        m_hooks.drop(*drag->task(), hit.change, *gap.row.list);
}

} // namespace task_lists
