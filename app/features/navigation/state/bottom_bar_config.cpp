/*
 * Keeps the ordered list of bottom bar slots and carries it between the screen, the local
 * preferences and the server. Pure functions check or change a list and return none when there is
 * nothing to apply; the notifier's edits go through them into setSlots, which hands the list to
 * the mirror. The mirror works back through the hooks, which read the state, show and store a
 * list, or send it. A build picks the user first, since the preference key depends on it, then
 * asks for the server's order and starts from the local copy.
 */
#include "app/features/navigation/state/bottom_bar_config.h"

#include "app/features/navigation/state/destination_units.h"
#include "toolkit/async/detached.h"
#include "toolkit/log/log.h"

namespace navigation {

namespace ts = toolkit::state;
using toolkit::prefs::PreferenceStore;

namespace {

const QString kTagText = QString::fromLatin1(BottomBarConfigNotifier::kTag);
const QString kOrderKey = QStringLiteral("enabled_order");
const std::string kOrderEntry = "bottombar_order";

QString errorText(const std::exception &error)
{
    return QString::fromUtf8(error.what());
}

} // namespace

BottomBarConfig BottomBarConfig::defaults()
{
    using D = NavDestinationId;
    return {{D::today, D::inbox, D::notes, D::settings}};
}

// None means that the list as a whole is unusable, and the callers choose what to do then. One
// valid name given twice counts once, so it gives none; six different valid names give the first
// five.
std::optional<QList<NavDestinationId>> parseBottomBarSlots(const Json &names)
{
    if (!names.is_array())
        return std::nullopt;
    QList<NavDestinationId> order;
    for (const Json &entry : names) {
        if (order.size() == kMaxBottomBarSlots)
            break;
        // get_ref throws on an entry of another type, so the type is checked first and a foreign
        // entry costs only itself, not the list.
        if (!entry.is_string())
            continue;
        const std::optional<NavDestinationId> destination =
            models::enumFromName<NavDestinationId>(std::string_view(entry.get_ref<const std::string &>()));
        if (destination && !order.contains(*destination))
            order.append(*destination);
    }
    if (order.size() < kMinBottomBarSlots)
        return std::nullopt;
    return order;
}

Json bottomBarNames(const QList<NavDestinationId> &order)
{
    Json names = Json::array();
    for (NavDestinationId destination : order)
        names.push_back(std::string(models::enumName(destination)));
    return names;
}

// `to` is a gap in the list as it was before the move, so it may equal the size, which means the
// end. From [today, inbox, notes, settings], moving 0 to 2 gives [inbox, today, notes, settings]:
// today lands before notes.
std::optional<QList<NavDestinationId>> reorderedSlots(const QList<NavDestinationId> &order, int from,
                                                      int to)
{
    if (from == to || from < 0 || from >= order.size())
        return std::nullopt;
    QList<NavDestinationId> next = order;
    const NavDestinationId moved = next.takeAt(from);
    // Taking the slot out shifts everything after it down by one, so a target to the right is
    // lowered by one. In the move from 0 to 2 the insertion index is 1. The clamp turns a target
    // beyond either end into that end.
    const int at = std::clamp(to > from ? to - 1 : to, 0, int(next.size()));
    next.insert(at, moved);
    // Catches moves that differ in numbers but not in effect: 0 to 1 inserts at 0 again, and the
    // unchanged list must not be sent.
    if (next == order)
        return std::nullopt;
    return next;
}

std::optional<QList<NavDestinationId>> withSlotInserted(const QList<NavDestinationId> &order,
                                                        NavDestinationId destination, int index)
{
    if (order.contains(destination) || order.size() >= kMaxBottomBarSlots)
        return std::nullopt;
    QList<NavDestinationId> next = order;
    // An index out of range goes to the nearest end: in a bar of four, 9 appends and -1 puts the
    // destination first.
    next.insert(std::clamp(index, 0, int(next.size())), destination);
    return next;
}

std::optional<QList<NavDestinationId>> withSlotRemoved(const QList<NavDestinationId> &order,
                                                       NavDestinationId destination)
{
    if (!order.contains(destination) || order.size() <= kMinBottomBarSlots)
        return std::nullopt;
    QList<NavDestinationId> next = order;
    next.removeAll(destination);
    return next;
}

// Affects only what is shown. A bar of four with one unavailable slot shows three; a bar of two
// with one unavailable would show one, so the full order is returned, the unavailable slot
// included.
QList<NavDestinationId> visibleSlots(const QList<NavDestinationId> &order,
                                     const QSet<NavDestinationId> &unavailable)
{
    QList<NavDestinationId> shown;
    for (NavDestinationId destination : order)
        if (!unavailable.contains(destination))
            shown.append(destination);
    return shown.size() < kMinBottomBarSlots ? order : shown;
}

// ---- the notifier -------------------------------------------------------------------------

BottomBarConfig BottomBarConfigNotifier::build()
{
    // Watched, not read, so that new wiring or another user runs the build again. It is set before
    // anything below, because store() dereferences it and the server request takes it along.
    m_wiring = ref().watch(task_views::listPreferencesWiringProvider);
    const task_views::PreferenceScope scope = ref().watch(task_views::preferenceScopeProvider);
    // Cleared first, so a scope without a user cannot keep the previous user's prefix and write
    // under that key. For the id "42" the full key becomes "bottom_bar_cfg_u_42_enabled_order".
    m_prefix.reset();
    if (scope.userId && !scope.userId->isEmpty())
        m_prefix = QStringLiteral("bottom_bar_cfg_u_") + *scope.userId + QLatin1Char('_');
    const bool sendWaiting = m_mirror.enter(task_views::mirrorScopeOf(scope));
    toolkit::async::runDetached(applyServerOrder(), kTagText);
    if (sendWaiting)
        toolkit::async::runDetached(m_mirror.sendWaiting(lifetime()), kTagText);
    return loadLocal();
}

// Null without a known user, which loadLocal answers with the default bar and saveLocal by writing
// nothing. The check also comes before `*m_wiring` is touched.
PreferenceStore *BottomBarConfigNotifier::store()
{
    if (!m_prefix)
        return nullptr;
    return task_views::readPreferencesOrNull(ref(), *m_wiring, kTagText);
}

// Does not throw for a missing or broken copy: no store, no text, text that is no JSON and a list
// with too few valid names all end at the default bar. The default is not written back, so the
// stored text stays as it is until the next save.
BottomBarConfig BottomBarConfigNotifier::loadLocal()
{
    try {
        PreferenceStore *prefs = store();
        if (!prefs)
            return BottomBarConfig::defaults();
        const std::optional<QString> text = prefs->getString(*m_prefix + kOrderKey);
        if (!text)
            return BottomBarConfig::defaults();
        const Json names = Json::parse(text->toStdString());
        if (const std::optional<QList<NavDestinationId>> order = parseBottomBarSlots(names))
            return {*order};
    } catch (const std::exception &error) {
        appLog(kTagText + QStringLiteral(": local cache parse failed: ") + errorText(error));
    }
    return BottomBarConfig::defaults();
}

// A failed write is only logged, since the bar already shown stays valid without its stored copy.
void BottomBarConfigNotifier::saveLocal(const QList<NavDestinationId> &order)
{
    try {
        PreferenceStore *prefs = store();
        if (!prefs)
            return;
        prefs->setString(*m_prefix + kOrderKey, QString::fromStdString(bottomBarNames(order).dump()));
    } catch (const std::exception &error) {
        appLog(kTagText + QStringLiteral(": cache write failed: ") + errorText(error));
    }
}

// Brings in the order held by the server. A failed read, a missing entry or an unusable list
// leaves the present bar alone, unlike the `show` hook, which falls back to the default.
QCoro::Task<> BottomBarConfigNotifier::applyServerOrder()
{
    // Holds the notifier across the wait, since the task runs detached and nobody else need keep
    // it alive until the answer comes.
    const std::shared_ptr<BottomBarConfigNotifier> self = shared_from_this();
    const ts::Ref handle = ref();
    // Ends at a rebuild (another user): an answer given after it is stale.
    const auto asking = handle.lifetime();
    auto reading =
        m_mirror.read(asking, task_views::fetchRemoteSidebarConfig(handle, m_wiring, kTagText));
    const std::optional<Json> config = co_await std::move(reading);
    // Checked after the wait and before any change: by then m_prefix may belong to another user,
    // and saving would put this answer under that user's key.
    if (!config || !asking)
        co_return;
    const Json *names = toolkit::json::member(*config, kOrderEntry);
    if (!names)
        co_return;
    if (const std::optional<QList<NavDestinationId>> order = parseBottomBarSlots(*names)) {
        setState({*order});
        saveLocal(*order);
    }
}

// Does not touch the state or the stored copy itself; both change in the `show` hook, so a new
// list and a rollback take the same path.
QCoro::Task<bool> BottomBarConfigNotifier::setSlots(QList<NavDestinationId> order)
{
    const std::shared_ptr<BottomBarConfigNotifier> self = shared_from_this();
    Json changes = Json::object();
    changes[kOrderEntry] = bottomBarNames(order);
    auto writing = m_mirror.write(lifetime(), std::move(changes));
    co_return co_await std::move(writing);
}

// Called from the initializer of m_mirror, before the first build, so it only creates the
// closures. State, prefix and wiring are looked up when a hook runs, which gives each call the
// current user's values. The closures hold a bare `this` and are handed to a member of the same
// object.
storage::MirroredConfig::Hooks BottomBarConfigNotifier::mirrorHooks()
{
    storage::MirroredConfig::Hooks hooks;
    hooks.shown = [this] {
        Json entries = Json::object();
        entries[kOrderEntry] = bottomBarNames(state().enabledOrder);
        return entries;
    };
    hooks.show = [this](const Json &entries, const Json &) {
        const Json *names = toolkit::json::member(entries, kOrderEntry);
        const std::optional<QList<NavDestinationId>> order = names ? parseBottomBarSlots(*names) : std::nullopt;
        // Entries without a usable order show the default bar, so that there is a valid list to
        // show and store in either case.
        const BottomBarConfig next = order ? BottomBarConfig{*order} : BottomBarConfig::defaults();
        setState(next);
        saveLocal(next.enabledOrder);
    };
    hooks.push = [this](Json entries) {
        return task_views::pushSidebarConfig(ref(), m_wiring, std::move(entries), kTagText);
    };
    return hooks;
}

namespace {

// The shared pointer is taken by value, so the coroutine's frame owns it and the notifier lives
// until the write has finished. No list means nothing to change, which counts as success: true
// comes back without a send.
QCoro::Task<bool> applyChange(std::shared_ptr<BottomBarConfigNotifier> self,
                              std::optional<QList<NavDestinationId>> next)
{
    if (!next)
        co_return true;
    auto setting = self->setSlots(std::move(*next));
    const bool saved = co_await std::move(setting);
    co_return saved;
}

} // namespace

QCoro::Task<bool> BottomBarConfigNotifier::reorder(int from, int to)
{
    return applyChange(shared_from_this(), reorderedSlots(state().enabledOrder, from, to));
}

QCoro::Task<bool> BottomBarConfigNotifier::insertSlot(NavDestinationId destination, int index)
{
    return applyChange(shared_from_this(), withSlotInserted(state().enabledOrder, destination, index));
}

QCoro::Task<bool> BottomBarConfigNotifier::removeSlot(NavDestinationId destination)
{
    return applyChange(shared_from_this(), withSlotRemoved(state().enabledOrder, destination));
}

QCoro::Task<bool> BottomBarConfigNotifier::reset()
{
    // Sent also when the bar already is the default: another device may hold another bar.
    return setSlots(BottomBarConfig::defaults().enabledOrder);
}

// With five slots a new destination is not added, and with two none is removed. Both cases still
// finish with true, so the result does not tell whether the switch took effect.
QCoro::Task<bool> BottomBarConfigNotifier::toggleSlot(NavDestinationId destination)
{
    const QList<NavDestinationId> &order = state().enabledOrder;
    // The reference to the state is used only to work out the new list; the helpers return copies,
    // so the later state change cannot alter what is sent.
    return applyChange(shared_from_this(),
                       order.contains(destination)
                           ? withSlotRemoved(order, destination)
                           : withSlotInserted(order, destination, int(order.size())));
}

const ts::NotifierUnit<BottomBarConfigNotifier> bottomBarConfigProvider(
    QStringLiteral("bottomBarConfigProvider"), ts::Life::Kept);

// Hiding is worked out anew whenever the configured order or the unavailable set changes, and the
// configured order is left as it is. A destination that becomes available again therefore returns
// to its old place.
const ts::ComputedUnit<QList<NavDestinationId>> visibleBottomBarSlotsProvider(
    QStringLiteral("visibleBottomBarSlotsProvider"), ts::Life::Dropped, [](ts::Ref ref) {
        return visibleSlots(ref.watch(bottomBarConfigProvider).enabledOrder,
                            ref.watch(unavailableDestinationsProvider));
    });

const ts::NotifierUnit<BottomBarEditingNotifier> bottomBarEditingProvider(
    QStringLiteral("bottomBarEditingProvider"), ts::Life::Kept);

} // namespace navigation
