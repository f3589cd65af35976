#pragma once
// The narrow window's bottom bar: 56 px with a 1 px top border, one equal-width slot per visible
// destination. The selected slot is the first one active at the location (none in edit mode);
// the assistant's slot is selected while its panel is open and carries the count of changes
// awaiting review. A tap runs the choice handler; a long press enters the edit mode, in which
// slots rock, carry remove controls, can be dragged onto each other, and "Done" ends it. Every
// slot takes a dragged destination that is not its own: moved when it is in the bar, else added.

#include "app/features/navigation/state/nav_destinations.h"
#include "toolkit/state/watch.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace interaction {
class Pressable;
}

namespace navigation {

class BottomBarItem;

class BottomBar final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 56;

    using Activate = std::function<void(NavDestinationId)>;

    BottomBar(toolkit::state::Container &container, Activate activate, QWidget *parent = nullptr);
    ~BottomBar() override;

    void setLocation(const QString &location);
    void setAssistantOpen(bool open);
    void setPendingReviews(int count);

    [[nodiscard]] QList<BottomBarItem *> items() const { return m_items; }
    [[nodiscard]] BottomBarItem *itemFor(NavDestinationId destination) const;
    [[nodiscard]] std::optional<int> selectedIndex() const;
    [[nodiscard]] interaction::Pressable *doneButton() const { return m_done; }
    [[nodiscard]] bool isEditing() const { return m_editing; }
    // The slot a drop over this point of the bar lands on.
    [[nodiscard]] std::optional<int> slotAt(QPoint pos) const;
    [[nodiscard]] std::optional<int> dropHoveredSlot() const { return m_dropSlot; }

    QSize sizeHint() const override { return {360, kHeight}; }
    QSize minimumSizeHint() const override { return {0, kHeight}; }

    // Carries out a drop of `dragged` on the slot at `index`: a reorder when it is in the bar,
    // else an insertion there. Nothing for its own slot.
    void dropOnSlot(NavDestinationId dragged, int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    class Receiver;

    void rebuild();
    void relayout();
    void syncItems();
    void pickUp(BottomBarItem *item, QPoint localPos);
    void setDropSlot(std::optional<int> slot);

    toolkit::state::Container &m_container;
    Activate m_activate;
    QList<NavDestinationId> m_slots;
    QString m_location;
    bool m_editing = false;
    bool m_assistantOpen = false;
    int m_pendingReviews = 0;
    std::optional<NavDestinationId> m_dragged;
    std::optional<int> m_dropSlot;
    QList<BottomBarItem *> m_items;
    interaction::Pressable *m_done = nullptr;
    std::unique_ptr<Receiver> m_receiver;
    toolkit::state::Watch m_watch; // last: stops first
};

} // namespace navigation
