/*
 * Converts the sidebar configuration to and from JSON and runs the notifier that keeps it in step
 * with a local preference and a server copy. build() works out the user's key prefix, starts the
 * server read and returns the local copy as the first state; a server answer later replaces both
 * state and local copy. The setters reduce a change to map entries and pass them through update()
 * to the mirror, which reaches the state again through the hooks. Without a user there is no
 * prefix, and store() then gives null, so nothing is read or written locally.
 */
#include "app/features/sidebar/state/sidebar_config.h"

#include "toolkit/async/detached.h"
#include "toolkit/log/log.h"

#include <algorithm>

namespace sidebar {

namespace ts = toolkit::state;
using toolkit::prefs::PreferenceStore;

namespace {

const QString kTagText = QString::fromLatin1(SidebarConfigNotifier::kTag);
const QString kConfigKey = QStringLiteral("config");

QString errorText(const std::exception &error)
{
    return QString::fromUtf8(error.what());
}

// The values come from the enum's trait table, so one added there gets its entry in defaults() and
// fromMap() too.
template<typename E>
QList<E> allValues()
{
    QList<E> out;
    for (const auto &entry : models::EnumTraits<E>::entries)
        out.append(entry.value);
    return out;
}

// A QSet has no dependable iteration order; sorting makes equal sets give equal JSON, so {"b",
// "a"} is written as ["a", "b"].
QStringList sortedNodes(const QSet<QString> &nodes)
{
    QStringList list(nodes.begin(), nodes.end());
    std::sort(list.begin(), list.end());
    return list;
}

Json nodesJson(const QSet<QString> &nodes)
{
    Json list = Json::array();
    for (const QString &id : sortedNodes(nodes))
        list.push_back(id.toStdString());
    return list;
}

std::optional<Json> parseObject(const QString &text)
{
    std::optional<Json> parsed = toolkit::json::tryParse(std::string_view(text.toStdString()));
    // Valid JSON of another shape, such as [1], is refused as well, so callers can rely on an
    // object.
    if (!parsed || !parsed->is_object())
        return std::nullopt;
    return parsed;
}

} // namespace

// An enum value not listed here starts hidden, so a new item that should show by default needs its
// own case.
bool isItemVisibleByDefault(SidebarItem item)
{
    switch (item) {
    case SidebarItem::tomorrow:
    case SidebarItem::next7Days:
    case SidebarItem::someday:
    case SidebarItem::completed:
    case SidebarItem::savedFilters:
    case SidebarItem::tags:
    case SidebarItem::journal:
        return true;
    default:
        return false;
    }
}

// The enumerator's name is part of the stored key: renaming it orphans the saved entry, and the
// item falls back to its default.
QString itemKey(SidebarItem item)
{
    return QStringLiteral("item_") + models::enumNameText(item);
}

QString sectionKey(SidebarSection section)
{
    return QStringLiteral("section_") + models::enumNameText(section);
}

// ---- the record -------------------------------------------------------------------------

SidebarConfig SidebarConfig::defaults()
{
    SidebarConfig config;
    for (SidebarItem item : allValues<SidebarItem>())
        config.items.insert(item, isItemVisibleByDefault(item));
    for (SidebarSection section : allValues<SidebarSection>())
        config.sections.insert(section, false);
    return config;
}

bool SidebarConfig::isItemVisible(SidebarItem item) const
{
    // This fallback matters only for a record not made by defaults() or fromMap(), since both fill
    // in every item. It is true even for items whose own default is hidden.
    return items.value(item, true);
}

bool SidebarConfig::isSectionCollapsed(SidebarSection section) const
{
    return sections.value(section, false);
}

Json SidebarConfig::toMap() const
{
    Json map = Json::object();
    for (auto it = items.begin(); it != items.end(); ++it)
        map[itemKey(it.key()).toStdString()] = it.value();
    for (auto it = sections.begin(); it != sections.end(); ++it)
        map[sectionKey(it.key()).toStdString()] = it.value();
    map[kCollapsedNodesKey] = nodesJson(collapsedNodes);
    return map;
}

SidebarConfig SidebarConfig::fromMap(const Json &map)
{
    SidebarConfig config;
    // Gives nothing for a missing entry or one that is not a boolean (the text "true", say), so
    // each caller applies its own default. A map that is not an object therefore yields the
    // defaults throughout.
    const auto flag = [&map](const QString &key) -> std::optional<bool> {
        const Json *value = map.is_object() ? toolkit::json::member(map, key.toStdString()) : nullptr;
        if (!value || !value->is_boolean())
            return std::nullopt;
        return value->get<bool>();
    };
    for (SidebarItem item : allValues<SidebarItem>())
        config.items.insert(item, flag(itemKey(item)).value_or(isItemVisibleByDefault(item)));
    for (SidebarSection section : allValues<SidebarSection>())
        config.sections.insert(section, flag(sectionKey(section)).value_or(false));
    const Json *nodes = map.is_object() ? toolkit::json::member(map, kCollapsedNodesKey) : nullptr;
    if (nodes && nodes->is_array())
        for (const Json &id : *nodes)
            if (id.is_string())
                config.collapsedNodes.insert(QString::fromStdString(id.get<std::string>()));
    return config;
}

// ---- the notifier -------------------------------------------------------------------------

SidebarConfig SidebarConfigNotifier::build()
{
    // Must be set before loadRemote() and loadLocal() run, since both use it.
    m_wiring = ref().watch(task_views::listPreferencesWiringProvider);
    const task_views::PreferenceScope scope = ref().watch(task_views::preferenceScopeProvider);
    // Cleared first, so a rebuild without a user cannot go on using the previous user's key. For
    // the id 42 the prefix becomes "sidebar_cfg_u_42_" and the full key "sidebar_cfg_u_42_config".
    m_prefix.reset();
    if (scope.userId && !scope.userId->isEmpty())
        m_prefix = QStringLiteral("sidebar_cfg_u_") + *scope.userId + QLatin1Char('_');
    // The mirror has to enter the new scope before the read below is started through it.
    const bool sendWaiting = m_mirror.enter(task_views::mirrorScopeOf(scope));
    toolkit::async::runDetached(loadRemote(), kTagText);
    if (sendWaiting)
        toolkit::async::runDetached(m_mirror.sendWaiting(lifetime()), kTagText);
    // The local copy is shown without waiting for the server; loadRemote() replaces it if an
    // answer comes.
    return loadLocal();
}

PreferenceStore *SidebarConfigNotifier::store()
{
    if (!m_prefix)
        return nullptr;
    return task_views::readPreferencesOrNull(ref(), *m_wiring, kTagText);
}

// Every way of failing ends in the defaults: no user, no store, no saved text, text that is not a
// JSON object, or an exception.
SidebarConfig SidebarConfigNotifier::loadLocal()
{
    try {
        if (PreferenceStore *prefs = store())
            if (const std::optional<QString> text = prefs->getString(*m_prefix + kConfigKey)) {
                if (const std::optional<Json> map = parseObject(*text))
                    return SidebarConfig::fromMap(*map);
                appLog(kTagText + QStringLiteral(": local cache parse failed: not a JSON object"));
            }
    } catch (const std::exception &error) {
        appLog(kTagText + QStringLiteral(": local cache parse failed: ") + errorText(error));
    }
    return SidebarConfig::defaults();
}

// A failed write is only logged: the state already holds the new value, and the next successful
// save writes the whole record again.
void SidebarConfigNotifier::saveLocal(const SidebarConfig &config)
{
    try {
        if (PreferenceStore *prefs = store())
            prefs->setString(*m_prefix + kConfigKey, QString::fromStdString(config.toMap().dump()));
    } catch (const std::exception &error) {
        appLog(kTagText + QStringLiteral(": cache write failed: ") + errorText(error));
    }
}

QCoro::Task<> SidebarConfigNotifier::loadRemote()
{
    // Keeps the notifier alive across the suspension, as the code after it touches members.
    const std::shared_ptr<SidebarConfigNotifier> self = shared_from_this();
    const ts::Ref handle = ref();
    // Ends at a rebuild (another user): an answer given after it is stale.
    const auto asking = handle.lifetime();
    auto reading =
        m_mirror.read(asking, task_views::fetchRemoteSidebarConfig(handle, m_wiring, kTagText));
    const std::optional<Json> remote = co_await std::move(reading);
    // Without an answer, the state from loadLocal() stays.
    if (!remote || !asking)
        co_return;
    const SidebarConfig next = SidebarConfig::fromMap(*remote);
    setState(next);
    saveLocal(next);
}

QCoro::Task<bool> SidebarConfigNotifier::update(Json changes)
{
    // The mirror is a member, so the notifier must outlive the write that runs in it.
    const std::shared_ptr<SidebarConfigNotifier> self = shared_from_this();
    auto writing = m_mirror.write(lifetime(), std::move(changes));
    co_return co_await std::move(writing);
}

// Called from the initializer of m_mirror, so it runs while the notifier is still being
// constructed: it may capture `this` but must not read the state yet. The raw pointer is sound
// because the mirror, as a member, does not outlive its owner.
storage::MirroredConfig::Hooks SidebarConfigNotifier::mirrorHooks()
{
    storage::MirroredConfig::Hooks hooks;
    hooks.shown = [this] { return state().toMap(); };
    hooks.show = [this](const Json &entries, const Json &) {
        // fromMap() gives missing entries their defaults, so `entries` has to be the full map; a
        // bare change would reset everything else.
        const SidebarConfig next = SidebarConfig::fromMap(entries);
        setState(next);
        saveLocal(next);
    };
    hooks.push = [this](Json entries) {
        return task_views::pushSidebarConfig(ref(), m_wiring, std::move(entries), kTagText);
    };
    return hooks;
}

QCoro::Task<bool> SidebarConfigNotifier::setSectionCollapsed(SidebarSection section, bool collapsed)
{
    const SidebarConfig &current = state();
    // A section without an entry is written even if the value asked for equals the fallback. An
    // entry that already matches reports success and sends nothing.
    if (current.sections.contains(section) && current.sections.value(section) == collapsed)
        co_return true;
    Json changes = Json::object();
    changes[sectionKey(section).toStdString()] = collapsed;
    auto updating = update(std::move(changes));
    co_return co_await std::move(updating);
}

QCoro::Task<bool> SidebarConfigNotifier::setNodeCollapsed(QString id, bool collapsed)
{
    const SidebarConfig &current = state();
    if (current.isNodeCollapsed(id) == collapsed)
        co_return true;
    // Works on a copy, leaving the state to the mirror's show hook. With "a" and "b" folded,
    // unfolding "a" sends collapsed_nodes as ["b"], since the list is a single entry in the map.
    QSet<QString> nodes = current.collapsedNodes;
    if (collapsed)
        nodes.insert(id);
    else
        nodes.remove(id);
    Json changes = Json::object();
    changes[kCollapsedNodesKey] = nodesJson(nodes);
    auto updating = update(std::move(changes));
    co_return co_await std::move(updating);
}

QCoro::Task<bool> SidebarConfigNotifier::toggleItemVisible(SidebarItem item)
{
    Json changes = Json::object();
    // The new value is the opposite of what the state shows at the call, so two calls in a row
    // cancel out only if the first has reached the state.
    changes[itemKey(item).toStdString()] = !state().isItemVisible(item);
    auto updating = update(std::move(changes));
    co_return co_await std::move(updating);
}

QCoro::Task<bool> SidebarConfigNotifier::reset()
{
    // The defaults' map carries an empty node list, so folded tree nodes open again as well.
    auto updating = update(SidebarConfig::defaults().toMap());
    co_return co_await std::move(updating);
}

const ts::NotifierUnit<SidebarConfigNotifier> sidebarConfigProvider(QStringLiteral("sidebarConfigProvider"),
                                                                    ts::Life::Kept);

} // namespace sidebar
