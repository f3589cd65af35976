#pragma once
// "/settings/bottom-bar": the two to five destinations of the narrow window's bottom bar, in
// order, moved by their handles through the window's drag layer, each removable while more than
// two remain; the destinations not in the bar, each added at the end with a tap while fewer than
// five are in it; and the card that puts the default bar back after asking. It follows the bar's
// configuration, so every change shows at once.

#include "app/components/settings/ui/settings_sub_page.h"
#include "app/models/enums/nav_destination_id.h"
#include "toolkit/state/state.h"

#include <QList>

class QVBoxLayout;

namespace dragdrop {
class RowDropSlots;
}
namespace theme {
class TextLabel;
}

namespace navigation {

using models::NavDestinationId;

inline const QString kBottomBarPageIntroduction =
    QStringLiteral("Pick 2-5 shortcuts for the bottom bar. Drag to reorder. Everything else stays reachable from the "
                   "drawer.");

// A slot row's drag: the destination and where it stood when the drag began.
struct BottomBarSlotDrag {
    NavDestinationId destination;
    int from = 0;
};

class BottomBarSettingsPage final : public settings::SettingsSubPage {
    Q_OBJECT
public:
    explicit BottomBarSettingsPage(toolkit::state::Container &container, QWidget *parent = nullptr);

    // The slot rows in order, and the available ones.
    [[nodiscard]] QList<QWidget *> slotRows() const;
    [[nodiscard]] QList<QWidget *> availableRows() const;
    [[nodiscard]] QWidget *slotList() const { return m_slotList; }
    [[nodiscard]] dragdrop::RowDropSlots *dropSlots() const { return m_drops; }
    [[nodiscard]] QString countText() const;

private:
    void rebuild(const QList<NavDestinationId> &order);
    void dropSlot(const BottomBarSlotDrag &drag, int position);

    toolkit::state::Container &m_container;
    theme::TextLabel *m_count = nullptr;
    QWidget *m_slotList = nullptr;
    QVBoxLayout *m_slotRows = nullptr;
    QWidget *m_availableHeader = nullptr;
    QVBoxLayout *m_availableRows = nullptr;
    dragdrop::RowDropSlots *m_drops = nullptr;
    QList<NavDestinationId> m_slots;
    toolkit::state::Watch m_watch;
};

} // namespace navigation
