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
const QString kPendingKey = QStringLiteral("pending");

QString errorText(const std::exception &error)
{
    return QString::fromUtf8(error.what());
}

template<typename E>
QList<E> allValues()
{
    QList<E> out;
    for (const auto &entry : models::EnumTraits<E>::entries)
        out.append(entry.value);
    return out;
}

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

// The object's members, `over` taking precedence.
Json merged(Json base, const Json &over)
{
    if (!base.is_object())
        base = Json::object();
    if (over.is_object())
        for (const auto &[key, value] : over.items())
            base[key] = value;
    return base;
}

std::optional<Json> parseObject(const QString &text)
{
    std::optional<Json> parsed = toolkit::json::tryParse(std::string_view(text.toStdString()));
    if (!parsed || !parsed->is_object())
        return std::nullopt;
    return parsed;
}

} // namespace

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
    m_wiring = ref().watch(task_views::listPreferencesWiringProvider);
    const task_views::PreferenceScope scope = ref().watch(task_views::preferenceScopeProvider);
    m_prefix.reset();
    if (scope.userId && !scope.userId->isEmpty())
        m_prefix = QStringLiteral("sidebar_cfg_u_") + *scope.userId + QLatin1Char('_');
    m_touched.clear();
    // Entries not sent yet stay over whatever the server read brings.
    const Json pending = pendingEntries();
    for (const auto &[key, value] : pending.items())
        m_touched.insert(QString::fromStdString(key));
    toolkit::async::runDetached(loadRemote(), kTagText);
    if (scope.status == models::AuthStatus::authenticated)
        toolkit::async::runDetached(sendPending(), kTagText);
    return loadLocal();
}

PreferenceStore *SidebarConfigNotifier::store()
{
    if (!m_prefix)
        return nullptr;
    return task_views::readPreferencesOrNull(ref(), *m_wiring, kTagText);
}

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

void SidebarConfigNotifier::saveLocal(const SidebarConfig &config)
{
    try {
        if (PreferenceStore *prefs = store())
            prefs->setString(*m_prefix + kConfigKey, QString::fromStdString(config.toMap().dump()));
    } catch (const std::exception &error) {
        appLog(kTagText + QStringLiteral(": cache write failed: ") + errorText(error));
    }
}

Json SidebarConfigNotifier::pendingEntries()
{
    try {
        if (PreferenceStore *prefs = store())
            if (const auto text = toolkit::prefs::ignoringMistyped([&] { return prefs->getString(*m_prefix + kPendingKey); }))
                if (std::optional<Json> entries = parseObject(*text))
                    return std::move(*entries);
    } catch (const std::exception &error) {
        appLog(kTagText + QStringLiteral(": local cache parse failed: ") + errorText(error));
    }
    return Json::object();
}

void SidebarConfigNotifier::storePending(const Json &changes)
{
    try {
        if (PreferenceStore *prefs = store())
            prefs->setString(*m_prefix + kPendingKey, QString::fromStdString(merged(pendingEntries(), changes).dump()));
    } catch (const std::exception &error) {
        appLog(kTagText + QStringLiteral(": cache write failed: ") + errorText(error));
    }
}

QCoro::Task<> SidebarConfigNotifier::sendPending()
{
    const std::shared_ptr<SidebarConfigNotifier> self = shared_from_this();
    const ts::Ref handle = ref();
    const auto asking = handle.lifetime();
    const Json pending = pendingEntries();
    if (pending.empty())
        co_return;
    auto push = task_views::pushSidebarConfig(handle, m_wiring, pending, kTagText);
    const bool sent = co_await std::move(push);
    if (!sent || !asking)
        co_return;
    // Entries stored meanwhile stay for the next chance.
    Json left = pendingEntries();
    for (const auto &[key, value] : pending.items())
        if (left.contains(key) && left[key] == value)
            left.erase(key);
    try {
        if (PreferenceStore *prefs = store()) {
            if (left.empty())
                prefs->remove(*m_prefix + kPendingKey);
            else
                prefs->setString(*m_prefix + kPendingKey, QString::fromStdString(left.dump()));
        }
    } catch (const std::exception &error) {
        appLog(kTagText + QStringLiteral(": cache write failed: ") + errorText(error));
    }
}

QCoro::Task<> SidebarConfigNotifier::loadRemote()
{
    const std::shared_ptr<SidebarConfigNotifier> self = shared_from_this();
    const ts::Ref handle = ref();
    // Ends at a rebuild (another user): an answer given after it is stale.
    const auto asking = handle.lifetime();
    auto fetch = task_views::fetchRemoteSidebarConfig(handle, m_wiring, kTagText);
    const std::optional<Json> remote = co_await std::move(fetch);
    if (!remote || !asking)
        co_return;
    // What changed here since the read began, and what still waits to be sent, stays.
    const Json local = state().toMap();
    Json map = *remote;
    for (const QString &key : std::as_const(m_touched))
        if (const Json *value = toolkit::json::member(local, key.toStdString()))
            map[key.toStdString()] = *value;
    map = merged(std::move(map), pendingEntries());
    const SidebarConfig next = SidebarConfig::fromMap(map);
    setState(next);
    saveLocal(next);
}

QCoro::Task<bool> SidebarConfigNotifier::update(SidebarConfig next, Json changes)
{
    const std::shared_ptr<SidebarConfigNotifier> self = shared_from_this();
    const Json previous = state().toMap();
    const std::optional<QString> previousPrefix = m_prefix;
    for (const auto &[key, value] : changes.items())
        m_touched.insert(QString::fromStdString(key));
    setState(next);
    saveLocal(next);

    const ts::Ref handle = ref();
    const auto alive = lifetime();
    // Not proven yet: kept for the moment the sign-in is.
    if (m_prefix && m_wiring->readAuth(handle).status == models::AuthStatus::unknown) {
        storePending(changes);
        co_return true;
    }
    auto push = task_views::pushSidebarConfig(handle, m_wiring, changes, kTagText);
    const bool saved = co_await std::move(push);
    if (saved || !alive || m_prefix != previousPrefix)
        co_return saved;
    // Only this change's entries go back, and only where nothing later has replaced them.
    Json now = state().toMap();
    bool restored = false;
    for (const auto &[key, value] : changes.items()) {
        const Json *shown = toolkit::json::member(now, key);
        const Json *before = toolkit::json::member(previous, key);
        if (shown && before && *shown == value) {
            now[key] = *before;
            restored = true;
        }
    }
    if (restored) {
        const SidebarConfig back = SidebarConfig::fromMap(now);
        setState(back);
        saveLocal(back);
    }
    co_return false;
}

QCoro::Task<bool> SidebarConfigNotifier::setSectionCollapsed(SidebarSection section, bool collapsed)
{
    const SidebarConfig &current = state();
    if (current.sections.contains(section) && current.sections.value(section) == collapsed)
        co_return true;
    SidebarConfig next = current;
    next.sections.insert(section, collapsed);
    Json changes = Json::object();
    changes[sectionKey(section).toStdString()] = collapsed;
    auto updating = update(std::move(next), std::move(changes));
    co_return co_await std::move(updating);
}

QCoro::Task<bool> SidebarConfigNotifier::setNodeCollapsed(QString id, bool collapsed)
{
    const SidebarConfig &current = state();
    if (current.isNodeCollapsed(id) == collapsed)
        co_return true;
    SidebarConfig next = current;
    if (collapsed)
        next.collapsedNodes.insert(id);
    else
        next.collapsedNodes.remove(id);
    Json changes = Json::object();
    changes[kCollapsedNodesKey] = nodesJson(next.collapsedNodes);
    auto updating = update(std::move(next), std::move(changes));
    co_return co_await std::move(updating);
}

QCoro::Task<bool> SidebarConfigNotifier::toggleItemVisible(SidebarItem item)
{
    SidebarConfig next = state();
    const bool shown = !next.isItemVisible(item);
    next.items.insert(item, shown);
    Json changes = Json::object();
    changes[itemKey(item).toStdString()] = shown;
    auto updating = update(std::move(next), std::move(changes));
    co_return co_await std::move(updating);
}

QCoro::Task<bool> SidebarConfigNotifier::reset()
{
    const SidebarConfig defaults = SidebarConfig::defaults();
    auto updating = update(defaults, defaults.toMap());
    co_return co_await std::move(updating);
}

const ts::NotifierUnit<SidebarConfigNotifier> sidebarConfigProvider(QStringLiteral("sidebarConfigProvider"),
                                                                    ts::Life::Kept);

} // namespace sidebar
