#pragma once
// The routed page of one area ("/areas/:id"): its icon, name and actions, the Tasks and Notes
// tabs, the find bar, then its projects and the tasks or notes filed directly in it, in one
// painted list that pulls to refresh. "Area not found" once the area has gone from the loaded
// list; the loading page while that list (or the tasks) has not come yet.

#include "app/features/projects/ui/project_list_content.h"
#include "app/features/projects/ui/screen_find.h"
#include "app/models/area.h"
#include "toolkit/state/watch.h"

#include <QCoroTask>

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <memory>

class QStackedLayout;

namespace controls {
class GlyphButton;
}

namespace structure {
class PageHeader;
}

namespace task_actions {
class SelectionActionBar;
}

namespace task_lists {
class DecorIndex;
class TaskListView;
}

namespace projects {

class ContentTabBar;

// One project of the area: its dot, its name on up to two lines, its open count, and a chevron
// that shows while hovered. A click opens the project's page on top.
class AreaProjectRow final : public QWidget {
    Q_OBJECT
public:
    AreaProjectRow(toolkit::state::Container &container, models::Project project, int openCount,
                   QWidget *parent = nullptr);

    void setProject(models::Project project, int openCount);
    [[nodiscard]] const models::Project &project() const { return m_project; }
    [[nodiscard]] qreal chevronOpacity() const { return m_hovered ? 1.0 : 0.0; }
    // "Site, 3 tasks".
    [[nodiscard]] static QString spokenLabel(const QString &name, int openCount);

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void open();

    toolkit::state::Container &m_container;
    models::Project m_project;
    int m_openCount = 0;
    bool m_hovered = false;
};

class AreaScreen final : public QWidget {
    Q_OBJECT
public:
    AreaScreen(toolkit::state::Container &container, QString areaId, QWidget *parent = nullptr);
    ~AreaScreen() override;

    [[nodiscard]] const QString &areaId() const { return m_areaId; }
    // "loading", "error", "notFound", "empty" or "list".
    [[nodiscard]] const QString &bodyState() const { return m_bodyState; }
    [[nodiscard]] structure::PageHeader *header() const { return m_header; }
    [[nodiscard]] ContentTabBar *tabBar() const { return m_tabs; }
    [[nodiscard]] ScreenFind *find() const { return m_find; }
    [[nodiscard]] task_lists::TaskListView *list() const { return m_list; }
    [[nodiscard]] controls::GlyphButton *actionsButton() const { return m_actions; }
    [[nodiscard]] const ListBody &content() const { return m_content; }
    [[nodiscard]] QWidget *iconTile() const { return m_icon; }
    // What the find searches now.
    [[nodiscard]] const FindIndex &findIndex() const { return m_findIndex; }
    void flushRebuild();
    // Pulling and F5: the lists are fetched again.
    QCoro::Task<> refresh();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void watchUnits();
    void scheduleRebuild();
    void rebuild();
    void rebuildHeader(const std::optional<models::AreaWithProjects> &area, bool tasksTab);
    void rebuildList(const models::AreaWithProjects &area, bool notesTab);
    void showBody(const QString &state, QWidget *page = nullptr);
    void wireHooks();
    void syncSelectionBar(const QStringList &ids);

    toolkit::state::Container &m_container;
    QString m_areaId;
    QString m_viewKey;
    structure::PageHeader *m_header = nullptr;
    QWidget *m_icon = nullptr;
    controls::GlyphButton *m_actions = nullptr;
    task_actions::SelectionActionBar *m_bar = nullptr;
    ContentTabBar *m_tabs = nullptr;
    ScreenFind *m_find = nullptr;
    QStackedLayout *m_stack = nullptr;
    QWidget *m_listPage = nullptr;
    task_lists::TaskListView *m_list = nullptr;
    QWidget *m_emptyPage = nullptr;
    QPointer<QWidget> m_transient; // loading, error or not found
    ListBody m_content;
    FindIndex m_findIndex;
    FindMarks m_marks;
    std::shared_ptr<task_lists::DecorIndex> m_decor;
    QHash<QString, QPointer<AreaProjectRow>> m_rows;
    QString m_bodyState;
    QString m_headerKey;
    bool m_notesTab = false;
    bool m_rebuildPending = false;
    bool m_focusTaken = false;
    toolkit::async::Lifetime m_lifetime;
    toolkit::state::Watch m_watch; // last
};

} // namespace projects
