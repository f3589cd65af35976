#pragma once
// The sidebar of the wide window, 260 px: the header (logo, name, collapse), the search button,
// the painted list under pull-to-refresh (pinned views, favourites, "Views", the saved filters,
// Tags, the areas and projects tree), a divider and the footer. It watches what it shows as one
// value and lays out again only what changed; the location comes from the shell.
//
// What the areas' and projects' menus, dialogs and deletes do belongs to the projects feature;
// the sidebar reaches them through `SidebarActions`, which the module fills.

#include "app/features/sidebar/state/sidebar_actions.h"
#include "app/features/sidebar/state/sidebar_rows.h"
#include "toolkit/state/watch.h"

#include <QWidget>

#include <functional>

namespace sidebar {

class SidebarFooter;
class SidebarList;
class SidebarSearchButton;



class SidebarView final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 260;
    using Navigate = std::function<void(const QString &route)>;

    SidebarView(toolkit::state::Container &container, Navigate navigate, std::function<void()> onToggleCollapse,
                QWidget *parent = nullptr);
    ~SidebarView() override;

    void setLocation(const QString &location);
    [[nodiscard]] const QString &location() const { return m_location; }

    [[nodiscard]] SidebarList *list() const { return m_list; }
    [[nodiscard]] SidebarFooter *footer() const { return m_footer; }
    [[nodiscard]] SidebarSearchButton *searchButton() const { return m_search; }
    // Builds the rows now instead of at the end of the event (tests and the benchmark).
    void rebuildNow();

    QSize sizeHint() const override { return {kWidth, 720}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void scheduleRebuild();
    void wireList();
    void openGoTo();
    void openMenu(const SidebarRow &row, QPoint global);
    // Rename, the tags screen, delete.
    void tagMenu(const SidebarRow &row, QPoint global);
    void projectMenu(const SidebarRow &row, QPoint global);
    void treeDrop(const SidebarRow &slot, TreeLevel level, const QString &draggedId, const QStringList &order);
    void projectMove(const QString &projectId, const organize::DropAction &action);
    [[nodiscard]] std::optional<models::AreaWithProjects> areaOf(const QString &id) const;
    [[nodiscard]] std::optional<models::ProjectWithSubprojects> projectOf(const QString &id) const;

    toolkit::state::Container &m_container;
    Navigate m_navigate;
    QString m_location;
    SidebarInputs m_inputs;
    // What the rows shown were built from.
    std::optional<SidebarInputs> m_built;
    bool m_scheduled = false;
    SidebarSearchButton *m_search = nullptr;
    SidebarList *m_list = nullptr;
    SidebarFooter *m_footer = nullptr;
    toolkit::async::Lifetime m_lifetime;
    toolkit::state::Watch m_watch; // last
};

} // namespace sidebar
