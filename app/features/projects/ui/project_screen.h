#pragma once
// The routed page of one project ("/projects/:id"): the loading page while the tasks first load,
// the error view with its retry, "Project not found" once the project has gone from the list, or
// the content. The content keeps its body, scroll position, find and rows while the lists reload;
// it starts afresh only after one of the other pages has stood in its place.

#include "app/models/project.h"
#include "toolkit/state/watch.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QStackedLayout;

namespace controls {
class ListFindBar;
}

namespace feedback {
class ErrorView;
}

namespace logo {
class EmptyStateView;
}

namespace structure {
class PageBodyFrame;
class PageHeader;
}

namespace task_actions {
class SelectionActionBar;
}

namespace projects {

class ContentTabBar;
class ProjectBody;
class ProjectListBody;
class ScreenFind;

// The page's header, tabs, find bar and body for a loaded project.
class ProjectContent final : public QWidget {
    Q_OBJECT
public:
    ProjectContent(toolkit::state::Container &container, models::Project project, QString viewMode,
                   QWidget *parent = nullptr);
    ~ProjectContent() override;

    // The same project again (renamed, recoloured, another mode): the controllers stay.
    void setProject(models::Project project, QString viewMode);
    [[nodiscard]] const models::Project &project() const { return m_project; }

    [[nodiscard]] structure::PageHeader *header() const { return m_header; }
    [[nodiscard]] ContentTabBar *tabBar() const { return m_tabs; }
    [[nodiscard]] ScreenFind *find() const { return m_find; }
    [[nodiscard]] ProjectBody *body() const { return m_body; }
    // The list body; null in board mode.
    [[nodiscard]] ProjectListBody *listBody() const;
    // The page body it stands in: the width and scroll view follow the list or the board.
    void setFrame(structure::PageBodyFrame *frame);
    [[nodiscard]] logo::EmptyStateView *emptyState() const { return m_empty; }
    [[nodiscard]] QWidget *sectionsError() const { return m_sectionsError; }
    [[nodiscard]] QWidget *colourBar() const { return m_colourBar; }
    // "list", "empty" or "board".
    [[nodiscard]] QString bodyState() const;
    [[nodiscard]] bool isEmptyProject() const;
    void flushRebuild();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void watchUnits();
    void scheduleRebuild();
    void rebuild();
    void rebuildHeader();
    void placeBody();
    void applyFrame();
    void syncSelectionBar();
    [[nodiscard]] bool boardMode() const;

    toolkit::state::Container &m_container;
    models::Project m_project;
    QString m_viewMode;
    QString m_viewKey;
    structure::PageHeader *m_header = nullptr;
    QWidget *m_colourBar = nullptr;
    task_actions::SelectionActionBar *m_bar = nullptr;
    ContentTabBar *m_tabs = nullptr;
    ScreenFind *m_find = nullptr;
    QPointer<QWidget> m_sectionsError;
    QWidget *m_bodyHost = nullptr;
    QStackedLayout *m_stack = nullptr;
    ProjectBody *m_body = nullptr;
    structure::PageBodyFrame *m_frame = nullptr;
    bool m_bodyIsBoard = false;
    std::function<void(const QString &)> m_setDefaultTab;
    logo::EmptyStateView *m_empty = nullptr;
    bool m_rebuildPending = false;
    bool m_focusTaken = false;
    toolkit::state::Watch m_watch; // last
};

class ProjectScreen final : public QWidget {
    Q_OBJECT
public:
    ProjectScreen(toolkit::state::Container &container, QString projectId, QWidget *parent = nullptr);
    ~ProjectScreen() override;

    [[nodiscard]] const QString &projectId() const { return m_projectId; }
    // "loading", "error", "notFound" or "content".
    [[nodiscard]] const QString &pageState() const { return m_state; }
    [[nodiscard]] ProjectContent *content() const { return m_content; }
    [[nodiscard]] QWidget *shownPage() const;
    void flushRebuild();

private:
    void scheduleRebuild();
    void rebuild();
    void showPage(const QString &state, QWidget *page);

    toolkit::state::Container &m_container;
    QString m_projectId;
    QStackedLayout *m_stack = nullptr;
    QString m_state;
    QPointer<QWidget> m_page;
    QPointer<ProjectContent> m_content;
    bool m_rebuildPending = false;
    toolkit::state::Watch m_watch; // last
};

} // namespace projects
