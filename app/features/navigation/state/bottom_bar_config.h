#pragma once
// Which destinations sit in the narrow window's bottom bar, in order: kept per user in the local
// preference "bottom_bar_cfg_u_<id>_enabled_order" and mirrored to the server as
// "bottombar_order" inside "sidebar_config", so another installation of the account gets the
// same bar. Every failure is logged under "BottomBarConfig" and leaves a usable bar.

#include "app/features/navigation/state/nav_destinations.h"
#include "app/features/task_views/task_views_module.h"
#include "toolkit/state/state.h"

#include <QCoroTask>

#include <memory>
#include <optional>

namespace navigation {

using toolkit::json::Json;

struct BottomBarConfig {
    QList<NavDestinationId> enabledOrder;

    [[nodiscard]] static BottomBarConfig defaults();
    friend bool operator==(const BottomBarConfig &, const BottomBarConfig &) = default;
};

inline constexpr int kMinBottomBarSlots = 2;
inline constexpr int kMaxBottomBarSlots = 5;

// Names in order; an entry that is no text, no destination's name or a repeat is skipped, and
// entries after the fifth accepted one are ignored. Fewer than two accepted give none.
[[nodiscard]] std::optional<QList<NavDestinationId>> parseBottomBarSlots(const Json &names);
[[nodiscard]] Json bottomBarNames(const QList<NavDestinationId> &order);

// The bar after a change, or none when the change does nothing.
// Moves the slot at `from` so that it lands before what was at `to`.
[[nodiscard]] std::optional<QList<NavDestinationId>>
reorderedSlots(const QList<NavDestinationId> &order, int from, int to);
// Only a destination not yet in a bar of fewer than five slots.
[[nodiscard]] std::optional<QList<NavDestinationId>>
withSlotInserted(const QList<NavDestinationId> &order, NavDestinationId destination, int index);
// Only a destination in a bar of more than two slots.
[[nodiscard]] std::optional<QList<NavDestinationId>>
withSlotRemoved(const QList<NavDestinationId> &order, NavDestinationId destination);
// The slots without the unavailable destinations, unless fewer than two would be left.
[[nodiscard]] QList<NavDestinationId> visibleSlots(const QList<NavDestinationId> &order,
                                                   const QSet<NavDestinationId> &unavailable);

class BottomBarConfigNotifier final : public toolkit::state::Notifier<BottomBarConfig>,
                                      public std::enable_shared_from_this<BottomBarConfigNotifier> {
public:
    static constexpr const char *kTag = "BottomBarConfig";

    // The one way the bar changes: shown and stored at once, then sent. True when the server
    // took it, it was queued offline or nothing needed sending. A refusal rolls the bar and its
    // stored copy back, but only while the bar still shows the refused list for the same user:
    // a later change stays.
    QCoro::Task<bool> setSlots(QList<NavDestinationId> order);
    // Each does nothing (and sends nothing) when the change would do nothing.
    QCoro::Task<bool> reorder(int from, int to);
    QCoro::Task<bool> insertSlot(NavDestinationId destination, int index);
    QCoro::Task<bool> removeSlot(NavDestinationId destination);
    // The settings page: the default order (sent whatever the bar holds), and a switch that
    // appends or removes a destination.
    QCoro::Task<bool> reset();
    QCoro::Task<bool> toggleSlot(NavDestinationId destination);

    // "bottom_bar_cfg_u_<id>_", or none without a known user (nothing is stored then).
    [[nodiscard]] const std::optional<QString> &prefix() const { return m_prefix; }
    [[nodiscard]] BottomBarConfig loadLocal();

protected:
    BottomBarConfig build() override;

private:
    QCoro::Task<> applyServerOrder();
    void saveLocal(const QList<NavDestinationId> &order);
    [[nodiscard]] toolkit::prefs::PreferenceStore *store();
    [[nodiscard]] storage::MirroredConfig::Hooks mirrorHooks();

    std::shared_ptr<const task_views::ListPreferencesWiring> m_wiring;
    std::optional<QString> m_prefix;
    // A server order fetched before a local change does not undo it; a change made while the
    // sign-in is being restored is sent once it proves the same user.
    storage::MirroredConfig m_mirror{mirrorHooks()};
};

// Kept once read.
extern const toolkit::state::NotifierUnit<BottomBarConfigNotifier> bottomBarConfigProvider;
// What the bar shows: the configured slots without the destinations that cannot be shown now.
extern const toolkit::state::ComputedUnit<QList<NavDestinationId>> visibleBottomBarSlotsProvider;

class BottomBarEditingNotifier final : public toolkit::state::Notifier<bool> {
public:
    void set(bool editing) { setState(editing); }

protected:
    bool build() override { return false; }
};
// The bar's edit mode (kept).
extern const toolkit::state::NotifierUnit<BottomBarEditingNotifier> bottomBarEditingProvider;

} // namespace navigation
