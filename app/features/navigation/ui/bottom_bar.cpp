/*
 * Keeps a row of slot widgets in step with three watched values: the visible slot order, the edit
 * mode and the drag session. A watched change or a setter stores its new value first, then calls
 * syncItems, which works out the slots' inputs afresh, with rebuild or relayout where widgets or
 * sizes change. User actions run the other way: a tap, long press or drop asks a notifier or the
 * activate callback, and m_slots and m_editing follow only when the watch reports the change.
 * m_items stays parallel to m_slots, index by index, which hit testing and drops rely on.
 */
#include "app/features/navigation/ui/bottom_bar.h"

#include "app/components/dragdrop/state/drag_session.h"
#include "app/components/dragdrop/ui/drag_layer.h"
#include "app/components/dragdrop/ui/drop_receiver.h"
#include "app/components/structure/ui/app_color_text.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"
#include "app/components/theme/ui/theme.h"
#include "app/features/navigation/state/bottom_bar_config.h"
#include "app/features/navigation/ui/bottom_bar_item.h"
#include "toolkit/async/detached.h"

#include <QHBoxLayout>
#include <QPainter>

namespace navigation {

namespace {

constexpr int kDoneWidth = 72;

// The bar's changes are not awaited: their failures are logged and rolled back by the unit.
QCoro::Task<> saving(QCoro::Task<bool> change)
{
    (void)co_await std::move(change);
}

} // namespace

// The whole bar takes drops; the slot under the pointer is the hit.
class BottomBar::Receiver final : public dragdrop::DropReceiver {
public:
    explicit Receiver(BottomBar *bar) : DropReceiver(bar), m_bar(bar) {}

    // A payload of another type casts to null and is turned down, so a BottomBarSlotDrag from the
    // settings page finds no slot here. A dragged destination's own slot gives no hit either, so
    // it is not highlighted as a target.
    std::optional<dragdrop::DropHit> resolveAt(const dragdrop::Payload &payload, QPoint areaPos) override
    {
        const auto *dragged = std::any_cast<NavDestinationId>(&payload);
        if (!dragged)
            return std::nullopt;
        const std::optional<int> slot = m_bar->slotAt(areaPos);
        if (!slot || m_bar->m_slots.at(*slot) == *dragged)
            return std::nullopt;
        return dragdrop::DropHit{*slot, dragdrop::Change(*dragged)};
    }
    void hoverChanged(const std::optional<dragdrop::DropHit> &hit) override
    {
        m_bar->setDropSlot(hit ? std::optional<int>(int(hit->slot)) : std::nullopt);
    }
    // dropOnSlot checks index and destination again, so a bar that changed after the hit was
    // resolved cannot be read out of range.
    void dropped(const dragdrop::Payload &payload, const dragdrop::DropHit &hit) override
    {
        if (const auto *dragged = std::any_cast<NavDestinationId>(&payload))
            m_bar->dropOnSlot(*dragged, int(hit.slot));
    }

private:
    BottomBar *m_bar;
};

BottomBar::BottomBar(toolkit::state::Container &container, Activate activate, QWidget *parent)
    : QWidget(parent), m_container(container), m_activate(std::move(activate)), m_watch(container)
{
    setObjectName(QStringLiteral("bottomBar"));
    setFixedHeight(kHeight);
    // Qt does not clear the background under this attribute, so paintEvent has to fill the whole
    // rect.
    setAttribute(Qt::WA_OpaquePaintEvent);

    m_done = new interaction::Pressable(nullptr, this);
    m_done->setObjectName(QStringLiteral("bottomBarDone"));
    m_done->setLabel(QStringLiteral("Done"));
    m_done->setCornerRadius(12);
    auto *doneText = new theme::TextLabel(QStringLiteral("Done"), theme::TextStyle{13, 700, 0, 1.2}, m_done);
    doneText->setAlignment(Qt::AlignCenter);
    structure::followAppColor(doneText, &theme::AppColors::accentText);
    // The label covers the button; without this it would be the mouse target in place of the
    // Pressable.
    doneText->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_done->setChild(doneText);
    // Only the provider is set here; the watch on it below updates m_editing, hides this button
    // and lays the slots out again.
    m_done->setOnTap([this] { m_container.notifier(bottomBarEditingProvider).set(false); });
    m_done->hide();

    m_receiver = std::make_unique<Receiver>(this);

    m_watch.on(visibleBottomBarSlotsProvider, [this](const QList<NavDestinationId> &order) {
        if (order == m_slots)
            return;
        m_slots = order;
        rebuild();
    });
    m_watch.on(bottomBarEditingProvider, [this](const bool &editing) {
        if (editing == m_editing)
            return;
        // Stored before the calls below, since syncItems and relayout both read it.
        m_editing = editing;
        m_done->setVisible(editing);
        syncItems();
        relayout();
    });
    m_watch.onChange(dragdrop::dragSessionProvider,
                     [this](const std::optional<dragdrop::DragSession> *,
                            const std::optional<dragdrop::DragSession> &session) {
                         // The session becomes empty when a drag ends, dropped or not. m_dragged
                         // is set only for drags begun in this bar, so the end of any other drag
                         // changes nothing here.
                         if (!session && m_dragged) {
                             m_dragged.reset();
                             syncItems();
                         }
                     });
}

// The watches go first so that no provider change reaches a bar being torn down; then the receiver
// goes, as it holds a bare pointer to the bar.
BottomBar::~BottomBar()
{
    m_watch.clear();
    m_receiver.reset();
}

void BottomBar::setLocation(const QString &location)
{
    if (location == m_location)
        return;
    m_location = location;
    syncItems();
}

void BottomBar::setAssistantOpen(bool open)
{
    if (open == m_assistantOpen)
        return;
    m_assistantOpen = open;
    syncItems();
}

void BottomBar::setPendingReviews(int count)
{
    if (count == m_pendingReviews)
        return;
    m_pendingReviews = count;
    syncItems();
}

// With the assistant open but no aiChat slot in the bar, the choice falls back to the location.
std::optional<int> BottomBar::selectedIndex() const
{
    if (m_editing)
        return std::nullopt;
    if (m_assistantOpen)
        if (const int at = int(m_slots.indexOf(NavDestinationId::aiChat)); at >= 0)
            return at;
    return activeDestinationIndex(m_slots, m_location);
}

BottomBarItem *BottomBar::itemFor(NavDestinationId destination) const
{
    for (BottomBarItem *item : m_items)
        if (item->inputs().destination == destination)
            return item;
    return nullptr;
}

// Matches old widgets to the new order by destination. Going from slots A, B, C to C, A, D keeps
// the widgets of C and A, creates one for D and leaves B's in `old` to be deleted.
void BottomBar::rebuild()
{
    // One slot widget per destination; a kept destination keeps its widget (and its swing).
    QList<BottomBarItem *> next;
    QList<BottomBarItem *> old = m_items;
    for (int i = 0; i < m_slots.size(); ++i) {
        BottomBarItem *item = nullptr;
        for (BottomBarItem *candidate : old)
            if (candidate->inputs().destination == m_slots.at(i)) {
                item = candidate;
                // Changing the list inside its own range loop is fine only because the break
                // follows at once.
                old.removeOne(candidate);
                break;
            }
        if (!item) {
            BottomBarItem::Inputs inputs;
            inputs.destination = m_slots.at(i);
            // Position and edit mode must be right at construction, because an item created in
            // edit mode starts rocking there and takes its phase from the position. syncItems
            // fills in the rest.
            inputs.position = i;
            inputs.editing = m_editing;
            BottomBarItem::Callbacks callbacks;
            callbacks.activate = [this](NavDestinationId destination) {
                if (m_activate)
                    m_activate(destination);
            };
            callbacks.longPress = [this] { m_container.notifier(bottomBarEditingProvider).set(true); };
            callbacks.remove = [this](NavDestinationId destination) {
                toolkit::async::runDetached(saving(m_container.notifier(bottomBarConfigProvider).removeSlot(destination)),
                                            QStringLiteral("BottomBarConfig"));
            };
            callbacks.pickUp = [this](BottomBarItem *picked, QPoint at) { pickUp(picked, at); };
            item = new BottomBarItem(inputs, std::move(callbacks), this);
            item->show();
        }
        next.append(item);
    }
    // Deleted later, as the change may have started in a tap on this very item's remove control.
    for (BottomBarItem *gone : old)
        gone->deleteLater();
    m_items = next;
    syncItems();
    relayout();
}

// Rewrites each input except the destination. Items ignore inputs equal to their own, so this can
// be called after any change without needless repaints.
void BottomBar::syncItems()
{
    const std::optional<int> selected = selectedIndex();
    for (int i = 0; i < m_items.size(); ++i) {
        BottomBarItem::Inputs inputs = m_items.at(i)->inputs();
        inputs.position = i;
        // An empty optional equals no index, so without a selection each slot gets false; the drop
        // and drag comparisons below work the same way.
        inputs.selected = selected == i;
        inputs.editing = m_editing;
        inputs.badge = inputs.destination == NavDestinationId::aiChat ? m_pendingReviews : 0;
        inputs.dropHovered = m_dropSlot == i;
        inputs.dragged = m_dragged == inputs.destination;
        m_items.at(i)->setInputs(inputs);
    }
}

// Edges are computed from the total, not by adding up a rounded width, so no pixels are left over.
// In edit mode a 360 px bar leaves 288 px; five slots then start at 0, 57, 115, 172 and 230, and
// the last ends at 288.
void BottomBar::relayout()
{
    const int doneWidth = m_editing ? kDoneWidth : 0;
    const int count = int(m_items.size());
    const int available = qMax(0, width() - doneWidth);
    for (int i = 0; i < count; ++i) {
        const int left = available * i / qMax(1, count);
        const int right = available * (i + 1) / qMax(1, count);
        m_items.at(i)->setGeometry(left, 1, right - left, kHeight - 1);
    }
    // Centred below the border: 1 + (55 - 44) / 2 gives y = 6.
    m_done->setGeometry(available, 1 + (kHeight - 1 - 44) / 2, doneWidth, 44);
}

// The border row at y = 0 and the area of the Done button belong to no slot.
std::optional<int> BottomBar::slotAt(QPoint pos) const
{
    for (int i = 0; i < m_items.size(); ++i)
        if (m_items.at(i)->geometry().contains(pos))
            return i;
    return std::nullopt;
}

void BottomBar::setDropSlot(std::optional<int> slot)
{
    if (slot == m_dropSlot)
        return;
    m_dropSlot = slot;
    syncItems();
}

void BottomBar::dropOnSlot(NavDestinationId dragged, int index)
{
    if (index < 0 || index >= m_slots.size() || m_slots.at(index) == dragged)
        return;
    BottomBarConfigNotifier &config = m_container.notifier(bottomBarConfigProvider);
    // Indices of the stored bar: it may hold slots that cannot be shown now.
    const QList<NavDestinationId> stored = config.state().enabledOrder;
    // If the stored bar is A, B, C, D and B cannot be shown, dropping D on visible index 1 means
    // C, which is stored index 2, so the call is reorder(3, 2). A `from` below 0 means the
    // destination is not in the stored bar and is inserted.
    const int to = int(stored.indexOf(m_slots.at(index)));
    const int from = int(stored.indexOf(dragged));
    if (to < 0)
        return;
    toolkit::async::runDetached(saving(from >= 0 ? config.reorder(from, to) : config.insertSlot(dragged, to)),
                                QStringLiteral("BottomBarConfig"));
}

// Does nothing outside edit mode or without a drag layer. m_dragged is set before the drag begins,
// fading the slot left behind, and stays set until the session watch sees the drag end.
void BottomBar::pickUp(BottomBarItem *item, QPoint localPos)
{
    dragdrop::DragLayer *layer = dragdrop::DragLayer::of(this);
    if (!layer || !m_editing)
        return;
    m_dragged = item->inputs().destination;
    syncItems();
    layer->begin(m_container, dragdrop::Payload(*m_dragged), item->mapToGlobal(localPos),
                 dragdrop::DragPicture{item->uprightPicture(), localPos, 12});
}

void BottomBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const theme::AppColors colors = theme::appColorsOf(this);
    p.fillRect(rect(), colors.surface);
    p.fillRect(QRect(0, 0, width(), 1), colors.border);
}

void BottomBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

} // namespace navigation
