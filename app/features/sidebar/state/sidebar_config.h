#pragma once
// The sidebar's per-user configuration: which optional entries it shows, which sections are
// folded and which tree nodes hide their children. Kept in the local mirror
// "sidebar_cfg_u_<id>_config" and in the server's "sidebar_config", where every change sends only
// its own entries (the bottom bar, onboarding and the list views keep theirs beside them).
//
// Failures are logged under "SidebarConfig" and never reach the user; the sidebar goes on with
// the value in hand.

#include "app/features/task_views/task_views_module.h"
#include "app/models/enums/sidebar_item.h"
#include "app/models/enums/sidebar_section.h"
#include "toolkit/json/json.h"
#include "toolkit/state/state.h"

#include <QCoroTask>
#include <QMap>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>

namespace sidebar {

using models::SidebarItem;
using models::SidebarSection;
using toolkit::json::Json;

[[nodiscard]] bool isItemVisibleByDefault(SidebarItem item);
// "item_" and "section_" followed by the value's name as written ("item_next7Days").
[[nodiscard]] QString itemKey(SidebarItem item);
[[nodiscard]] QString sectionKey(SidebarSection section);
inline constexpr const char *kCollapsedNodesKey = "collapsed_nodes";

struct SidebarConfig {
    // Every item and section has its entry once read or made.
    QMap<SidebarItem, bool> items;    // true: shown
    QMap<SidebarSection, bool> sections; // true: collapsed
    QSet<QString> collapsedNodes;

    [[nodiscard]] static SidebarConfig defaults();
    // An item without an entry counts as shown, a section without one as open.
    [[nodiscard]] bool isItemVisible(SidebarItem item) const;
    [[nodiscard]] bool isSectionCollapsed(SidebarSection section) const;
    [[nodiscard]] bool isNodeCollapsed(const QString &id) const { return collapsedNodes.contains(id); }

    // The map form of the mirror and the server copy. Reading is tolerant: a value of the wrong
    // type gives the default, non-text node ids are skipped, other keys are ignored.
    [[nodiscard]] Json toMap() const;
    [[nodiscard]] static SidebarConfig fromMap(const Json &map);

    friend bool operator==(const SidebarConfig &, const SidebarConfig &) = default;
};

// The configuration of the user whose settings apply (the last signed-in user while the sign-in
// is being restored; the defaults, in memory only, without anyone), a storage::MirroredConfig:
// a server read keeps what changed here since it began, a refusal takes back only the change's
// own entries, and a change made while the sign-in is being restored is sent once it proves
// the same user (and dropped otherwise).
class SidebarConfigNotifier final : public toolkit::state::Notifier<SidebarConfig>,
                                    public std::enable_shared_from_this<SidebarConfigNotifier> {
public:
    static constexpr const char *kTag = "SidebarConfig";

    // The one way the configuration changes: `changes` are map entries, shown over the current
    // configuration and sent as they stand. True when the change stands.
    QCoro::Task<bool> update(Json changes);
    QCoro::Task<bool> setSectionCollapsed(SidebarSection section, bool collapsed);
    // Sends the whole new list of folded nodes.
    QCoro::Task<bool> setNodeCollapsed(QString id, bool collapsed);
    QCoro::Task<bool> toggleItemVisible(SidebarItem item);
    // The defaults, sending every entry.
    QCoro::Task<bool> reset();

    [[nodiscard]] SidebarConfig loadLocal();
    QCoro::Task<> loadRemote();
    // "sidebar_cfg_u_<id>_", or none without a user.
    [[nodiscard]] const std::optional<QString> &prefix() const { return m_prefix; }
    // Entries changed while the sign-in was being restored, not sent yet.
    [[nodiscard]] Json pendingEntries() const { return m_mirror.waiting(); }

protected:
    SidebarConfig build() override;

private:
    void saveLocal(const SidebarConfig &config);
    [[nodiscard]] toolkit::prefs::PreferenceStore *store();
    [[nodiscard]] storage::MirroredConfig::Hooks mirrorHooks();

    std::shared_ptr<const task_views::ListPreferencesWiring> m_wiring;
    std::optional<QString> m_prefix;
    storage::MirroredConfig m_mirror{mirrorHooks()};
};

extern const toolkit::state::NotifierUnit<SidebarConfigNotifier> sidebarConfigProvider;

} // namespace sidebar
