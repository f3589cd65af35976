/*
 * Shows one project. The outer screen picks a loading, error, not-found or content page from the
 * units it watches; the content stacks header, tabs, find bar and a body that is a list, a board
 * or the empty state. In both classes a unit change only marks a rebuild as pending, and a zero
 * timer runs it once for the whole turn, while flushRebuild runs it at once from the screen down
 * to the list. While the content page stands, the screen updates it through setProject instead of
 * making a new one.
 */
#include "app/features/projects/ui/project_screen.h"

#include "app/components/add_buttons/ui/show_composer.h"
#include "app/components/controls/ui/list_find_bar.h"
#include "app/components/feedback/state/action_notices.h"
#include "app/components/feedback/ui/error_view.h"
#include "app/components/logo/ui/empty_state_view.h"
#include "app/components/structure/ui/page_body_frame.h"
#include "app/components/structure/ui/page_header.h"
#include "app/components/theme/state/color_hex.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/theme_style.h"
#include "app/core/repositories/repository_units.h"
#include "app/core/storage/list_units.h"
#include "app/features/favorites/favorites_module.h"
#include "app/features/notes/notes_module.h"
#include "app/features/organize/organize_module.h"
#include "app/features/projects/state/list_view_units.h"
#include "app/features/projects/state/project_mutations.h"
#include "app/features/projects/state/project_units.h"
#include "app/features/projects/ui/add_section_row.h"
#include "app/features/projects/ui/content_tab_bar.h"
#include "app/features/projects/ui/item_pages.h"
#include "app/features/projects/ui/item_routes.h"
#include "app/features/projects/ui/project_list_body.h"
#include "app/features/projects/ui/screen_find.h"
#include "app/features/task_actions/task_actions_module.h"
#include "app/features/task_lists/task_lists_module.h"
#include "app/features/task_views/task_views_module.h"
#include "app/features/tasks/tasks_module.h"
#include "toolkit/async/detached.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace projects {

namespace {

constexpr int kListPageWidth = 720;

// A local static is built on first use, so the maker can be set whatever the order in which other
// files' globals start. It is empty until then, and an empty maker means that there is no board.
BoardBodyMaker &boardMaker()
{
    static BoardBodyMaker maker;
    return maker;
}

// The narrow bar in the project's colour before its name.
class ColourBar final : public QWidget {
public:
    explicit ColourBar(QColor colour) : m_colour(colour)
    {
        setObjectName(QStringLiteral("projectColourBar"));
        setFixedSize(4, 28);
    }
    void setColour(QColor colour)
    {
        m_colour = colour;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_colour);
        // The radius of 2 is half the 4 px width, so both ends come out as half circles.
        p.drawRoundedRect(QRectF(rect()), 2, 2);
    }

private:
    QColor m_colour;
};

// The strict colour, unless the name begins with an emoji (which is its own mark).
std::optional<QColor> colourBarOf(const models::Project &project)
{
    if (task_views::emojiIconOf(project.name))
        return std::nullopt;
    return theme::parseHexColor(project.color);
}

// Gives back a copy of the first match, so the result does not depend on the list staying alive.
template<typename T>
std::optional<T> byId(const QList<T> &list, const QString &id)
{
    for (const T &item : list)
        if (item.id == id)
            return item;
    return std::nullopt;
}

// A failure is logged by the refresh and leaves the error in place.
QCoro::Task<> refreshSectionsSilently(toolkit::state::Container &container)
{
    QCoro::Task<bool> refreshing = container.notifier(storage::sectionsProvider).refreshSilently();
    (void)co_await std::move(refreshing);
}

} // namespace

void setBoardBodyMaker(BoardBodyMaker maker)
{
    // Only stored: an open page is not told, and takes up the new maker when its header and body
    // are next rebuilt.
    boardMaker() = std::move(maker);
}

const BoardBodyMaker &boardBodyMaker()
{
    return boardMaker();
}

// ---- content ----------------------------------------------------------------------------------

ProjectContent::ProjectContent(toolkit::state::Container &container, models::Project project, QString viewMode,
                               QWidget *parent)
    : QWidget(parent), m_container(container), m_project(std::move(project)), m_viewMode(std::move(viewMode)),
      m_viewKey(task_views::projectViewKey(m_project.id)), m_watch(container)
{
    setObjectName(QStringLiteral("projectContent"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    structure::PageHeader::Inputs header;
    header.title = m_project.name;
    header.back = structure::PageHeader::BackConfig{kTodayRoute, true};
    header.sidebarRoom = true;
    m_header = new structure::PageHeader(container, header);
    m_header->setObjectName(QStringLiteral("projectHeader"));
    column->addWidget(m_header);

    toolkit::state::Container *state = &container;
    const QString projectId = m_project.id;
    // Kept as a member because the tab bar is given it here and again with the new counts on every
    // rebuild.
    m_setDefaultTab = [state, projectId](const QString &tab) {
        ProjectMutations &mutations = state->notifier(projectMutationsProvider);
        // Shown at once; a refusal puts the old default back and says so.
        feedback::startWithFailureToast(*state, [&mutations, projectId, tab]() -> QCoro::Task<> {
            QCoro::Task<models::Project> writing = mutations.setProjectDefaultTab(projectId, tab);
            co_await std::move(writing);
        });
    };
    m_tabs = new ContentTabBar(container, {m_viewKey, 0, 0, m_project.defaultTab, m_setDefaultTab});
    column->addWidget(m_tabs);

    ScreenFind::Setup find;
    find.screenKey = m_viewKey;
    // The index is returned by reference, so the empty one is a static. It serves while a board
    // shows, and before the first body is placed, since the find is made earlier than the body.
    find.index = [this]() -> const FindIndex & {
        static const FindIndex none;
        if (ProjectListBody *list = listBody())
            return list->findIndex();
        return none;
    };
    find.onMarks = [this](const FindMarks &marks) {
        if (m_body)
            m_body->setFindMarks(marks);
    };
    find.scrollTo = [this](qsizetype position, const QString &id) {
        // A board gets the marks but is not scrolled.
        if (m_body && !boardMode())
            m_body->scrollToMatch(position, id);
    };
    m_find = new ScreenFind(container, this, std::move(find));
    column->addWidget(m_find->bar());

    m_bodyHost = new QWidget;
    m_stack = new QStackedLayout(m_bodyHost);
    column->addWidget(m_bodyHost, 1);
    logo::EmptyStateOptions empty;
    empty.title = QStringLiteral("No tasks yet");
    empty.subtitle = QStringLiteral("Everything you add to this project shows up here.");
    auto *add = new QPushButton(QStringLiteral("Add task"));
    add->setObjectName(QStringLiteral("projectEmptyAddTask"));
    theme::setButtonVariant(add, theme::ButtonVariant::filled);
    connect(add, &QPushButton::clicked, this, [this, state, projectId] {
        toolkit::async::runDetached(
            add_buttons::showComposer(this, *state, add_buttons::addTaskPreset(std::nullopt, projectId, std::nullopt)),
            QStringLiteral("[Projects] Composer"));
    });
    empty.action = add;
    m_empty = new logo::EmptyStateView(empty);
    auto *emptyPage = new QWidget;
    auto *emptyColumn = new QVBoxLayout(emptyPage);
    // One part of stretch above and two below set the block higher than the middle: 300 px to
    // spare become 100 above and 200 below.
    emptyColumn->addStretch(1);
    emptyColumn->addWidget(m_empty, 0, Qt::AlignHCenter);
    emptyColumn->addStretch(2);
    m_stack->addWidget(emptyPage);

    // These come last because rebuild() uses the tabs, the find, the stack and the empty page. It
    // is called directly here, so the body is in place when the constructor returns, without
    // waiting for a timer.
    rebuildHeader();
    watchUnits();
    rebuild();
}

ProjectContent::~ProjectContent() = default;

void ProjectContent::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // So that the screen's shortcuts work without a click first (the sidebar row that opened it
    // holds the focus until then).
    if (!m_focusTaken) {
        // Set on the first show only, so a later show, such as after the window was minimised,
        // leaves the focus where the user put it.
        m_focusTaken = true;
        // What the body shows now (the list, the board or the empty state); a hidden one takes none.
        QWidget *target = m_stack->currentWidget() ? m_stack->currentWidget() : this;
        target->setFocus(Qt::OtherFocusReason);
    }
}

// Goes by the body that is placed, not by boardMode(), which tells what is wanted: after
// setProject the two can differ until the next rebuild. The cast holds because placeBody changes
// m_body and m_bodyIsBoard together.
ProjectListBody *ProjectContent::listBody() const
{
    return m_bodyIsBoard ? nullptr : static_cast<ProjectListBody *>(m_body);
}

// Without a board maker, a project stored as "board" is shown as a list.
bool ProjectContent::boardMode() const
{
    return m_viewMode == QLatin1String("board") && bool(boardBodyMaker());
}

void ProjectContent::setProject(models::Project project, QString viewMode)
{
    // Compared before the moves below, which may empty the arguments. The screen calls this on
    // each of its rebuilds, also when only a task changed, so an equal project must cost nothing.
    const bool changed = !(project == m_project) || viewMode != m_viewMode;
    m_project = std::move(project);
    m_viewMode = std::move(viewMode);
    if (!changed)
        return;
    // The header changes at once; the tabs and the body wait for the pending rebuild.
    rebuildHeader();
    scheduleRebuild();
}

void ProjectContent::rebuildHeader()
{
    structure::PageHeader::Inputs header;
    header.title = m_project.name;
    header.back = structure::PageHeader::BackConfig{kTodayRoute, true};
    header.sidebarRoom = true;
    // The bar is made anew with each header, so the pointer is set or cleared on every pass and
    // never left on the bar of the previous one.
    if (const std::optional<QColor> colour = colourBarOf(m_project)) {
        m_colourBar = new ColourBar(*colour);
        header.leading = m_colourBar;
    } else {
        m_colourBar = nullptr;
    }
    auto *trailing = new QWidget;
    auto *row = new QHBoxLayout(trailing);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(new favorites::FavoriteToggleButton(m_container, m_project.id, models::FavoriteType::project));
    task_lists::HeaderActionsSetup actions;
    actions.listKey = m_viewKey;
    actions.projectId = m_project.id;
    // The callbacks below hold copies of the ids and the container's address, not this widget. The
    // default tab is a copy too, so a new default takes effect only through a new header, which
    // setProject makes.
    toolkit::state::Container *state = &m_container;
    const QString projectId = m_project.id;
    const QString viewKey = m_viewKey;
    const QString defaultTab = m_project.defaultTab;
    // The completed count only while the Tasks tab shows.
    actions.completedCount = [state, projectId, viewKey, defaultTab] {
        // Read when the header asks, not when it is built: with 4 completed tasks it gives 4 on
        // the Tasks tab and 0 on the Notes tab.
        if (state->read(contentTabProvider(viewKey, defaultTab)) != models::ContentTab::tasks)
            return 0;
        return int(state->read(task_views::completedProjectTasksProvider(projectId)).size());
    };
    if (boardBodyMaker()) {
        // The layout lives on the project's record; Board only once the board exists.
        actions.layouts = {models::TaskViewMode::list, models::TaskViewMode::board};
        actions.currentLayout = [state, projectId] {
            // Any stored mode other than "board" counts as list, the same test that boardMode()
            // makes.
            return state->read(projectViewModeProvider(projectId)) == QLatin1String("board")
                       ? models::TaskViewMode::board
                       : models::TaskViewMode::list;
        };
        actions.chooseLayout = [state, projectId](models::TaskViewMode mode) {
            const QString name = mode == models::TaskViewMode::board ? QStringLiteral("board") : QStringLiteral("list");
            ProjectMutations &mutations = state->notifier(projectMutationsProvider);
            feedback::startWithFailureToast(*state, [&mutations, projectId, name]() -> QCoro::Task<> {
                QCoro::Task<models::Project> writing = mutations.setProjectViewMode(projectId, name);
                co_await std::move(writing);
            });
        };
    }
    actions.addSection = [state, projectId](QWidget *context) { openAddSectionDialog(context, *state, projectId); };
    row->addWidget(new task_lists::ListHeaderActions(m_container, actions));
    header.trailing = trailing;
    m_header->setInputs(header);
}

// Covers what rebuild() and its helpers read from the container. A unit that is read there but not
// watched here would leave the page stale until something else changed.
void ProjectContent::watchUnits()
{
    auto again = [this](const auto &) { scheduleRebuild(); };
    m_watch.on(task_views::projectTasksProvider(m_project.id), again);
    m_watch.on(notes::projectNotesProvider(m_project.id), again);
    m_watch.on(task_views::completedProjectTasksProvider(m_project.id), again);
    m_watch.on(organize::projectSectionsOrEmptyProvider(m_project.id), again);
    m_watch.on(storage::sectionsProvider, again);
    m_watch.on(contentTabsProvider, again);
    m_watch.on(task_views::showCompletedForListProvider(m_viewKey), again);
    m_watch.on(tasks::listSelectionProvider, again);
}

void ProjectContent::scheduleRebuild()
{
    if (m_rebuildPending)
        return;
    m_rebuildPending = true;
    // With this widget as its context, the timer does not fire once the widget is gone. If three
    // units change in one turn, the first starts the timer, the other two return above, and one
    // rebuild follows.
    QTimer::singleShot(0, this, [this] { flushRebuild(); });
}

void ProjectContent::flushRebuild()
{
    // The timer ends up here too, so when a direct call has already done the work, the late timer
    // finds the flag clear and does nothing.
    if (!m_rebuildPending)
        return;
    rebuild();
}

bool ProjectContent::isEmptyProject() const
{
    if (!m_container.read(task_views::projectTasksProvider(m_project.id)).isEmpty())
        return false;
    if (!m_container.read(organize::projectSectionsOrEmptyProvider(m_project.id)).isEmpty())
        return false;
    // After a failure the section list above may be empty only because nothing was fetched, so the
    // project is not called empty.
    if (m_container.read(storage::sectionsProvider).hasError())
        return false;
    // Completed tasks count only while they are shown: with no open tasks, no sections and 4
    // completed ones, the project is empty with the setting off and not empty with it on.
    const bool showCompleted = m_container.read(task_views::showCompletedForListProvider(m_viewKey));
    return !(showCompleted && !m_container.read(task_views::completedProjectTasksProvider(m_project.id)).isEmpty());
}

QString ProjectContent::bodyState() const
{
    // The first test keeps a stack without a page from matching a body that is still null.
    if (m_stack->currentWidget() && m_stack->currentWidget() == m_body)
        return m_bodyIsBoard ? QStringLiteral("board") : QStringLiteral("list");
    return QStringLiteral("empty");
}

void ProjectContent::rebuild()
{
    // Cleared first, so that a change arriving during the rebuild can schedule another one.
    m_rebuildPending = false;
    const bool board = boardMode();
    const models::ContentTab tab = m_container.read(contentTabProvider(m_viewKey, m_project.defaultTab));
    m_tabs->setVisible(!board);
    m_tabs->setInputs({m_viewKey, int(m_container.read(task_views::projectTasksProvider(m_project.id)).size()),
                       int(m_container.read(notes::projectNotesProvider(m_project.id)).size()), m_project.defaultTab,
                       m_setDefaultTab});
    // Placed before the frame is set, since applyFrame hands the frame the list inside the body,
    // and before the stack is told what to show. After a switch of layout, the frame thus lets go
    // of the old list before its deferred deletion runs.
    placeBody();
    applyFrame();

    // The sections failed: the content stays, with the retry right above the body. The retry
    // fetches them again in the background, so nothing flashes and the find and scroll stay.
    const auto sections = m_container.read(storage::sectionsProvider);
    // The view is made once per run of errors: if the retry fails again, the one already shown
    // stays with its first exception.
    if (sections.hasError() && !m_sectionsError) {
        toolkit::state::Container *state = &m_container;
        m_sectionsError = new feedback::ErrorView(
            sections.error()->exception,
            [state] {
                toolkit::async::runDetached(refreshSectionsSilently(*state), QStringLiteral("[Projects] Sections retry"));
            },
            true);
        m_sectionsError->setObjectName(QStringLiteral("projectSectionsError"));
        auto *column = static_cast<QVBoxLayout *>(layout());
        // The place is looked up each time because the selection bar, once made, is inserted above
        // and moves the body down by one.
        column->insertWidget(column->indexOf(m_bodyHost), m_sectionsError);
    } else if (!sections.hasError() && m_sectionsError) {
        m_sectionsError->deleteLater();
        // Cleared at once, as deleteLater only runs later and a new failure must be able to make a
        // new view.
        m_sectionsError = nullptr;
    }

    // Only the Tasks tab of a list has an empty state; the board and the notes show their own body
    // even with nothing in it.
    const bool empty = !board && tab == models::ContentTab::tasks && isEmptyProject();
    // The stack holds the page around the empty view, not the view itself, hence its parent.
    m_stack->setCurrentWidget(empty ? m_empty->parentWidget() : static_cast<QWidget *>(m_body));
    syncSelectionBar();
    m_find->refresh();
}

void ProjectContent::setFrame(structure::PageBodyFrame *frame)
{
    // The frame is built around finished content, so the constructor's rebuild found no frame and
    // skipped applyFrame; this call makes up for it.
    m_frame = frame;
    applyFrame();
}

// A list page is at most 720 px wide and scrolls with its list; a board takes the width.
void ProjectContent::applyFrame()
{
    if (!m_frame)
        return;
    // QWIDGETSIZE_MAX is Qt's value for no limit. A board also clears the page scroll below, as
    // there is no list to give.
    m_frame->setMaxWidth(boardMode() ? QWIDGETSIZE_MAX : kListPageWidth);
    ProjectListBody *list = listBody();
    m_frame->setPageScroll(list ? list->list() : nullptr);
}

void ProjectContent::placeBody()
{
    const bool board = boardMode();
    // A body of the right kind is kept, so an ordinary rebuild loses neither its scroll position
    // nor its widgets.
    if (m_body && board == m_bodyIsBoard)
        return;
    if (m_body) {
        m_stack->removeWidget(m_body);
        m_body->deleteLater();
    }
    m_bodyIsBoard = board;
    if (board) {
        m_body = boardBodyMaker()(m_container, m_project.id);
    } else {
        auto *list = new ProjectListBody(m_container, m_project.id);
        // The list rebuilds on its own schedule, so the find searches again after it and not only
        // after this widget's rebuild.
        list->setOnRebuilt([this] { m_find->refresh(); });
        m_body = list;
    }
    m_stack->addWidget(m_body);
    // A find that is open during a switch of layout keeps its marks in the new body.
    m_body->setFindMarks(m_find->marks());
}

void ProjectContent::syncSelectionBar()
{
    const bool selecting = m_container.read(tasks::listSelectionProvider).contains(m_viewKey);
    // Made at the first selection and then kept, hidden whenever nothing is being selected.
    if (selecting && !m_bar) {
        m_bar = new task_actions::SelectionActionBar(m_container, m_viewKey,
                                                     task_actions::taskBulkActions(m_viewKey, this, m_container));
        // Index 1 is right below the header, which is hidden while the bar shows, so the bar takes
        // its place.
        static_cast<QVBoxLayout *>(layout())->insertWidget(1, m_bar);
    }
    if (m_bar) {
        if (ProjectListBody *list = listBody())
            m_bar->setAllIds(list->orderedIds());
        m_bar->setVisible(selecting);
    }
    m_header->setVisible(!selecting);
}

// ---- screen -----------------------------------------------------------------------------------

ProjectScreen::ProjectScreen(toolkit::state::Container &container, QString projectId, QWidget *parent)
    : QWidget(parent), m_container(container), m_projectId(std::move(projectId)), m_watch(container)
{
    setObjectName(QStringLiteral("projectScreen"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *host = new QWidget;
    m_stack = new QStackedLayout(host);
    outer->addWidget(host);
    auto again = [this](const auto &) { scheduleRebuild(); };
    m_watch.on(repositories::projectsProvider, again);
    m_watch.on(tasks::tasksProvider, again);
    m_watch.on(storage::sectionsProvider, again);
    m_watch.on(projectViewModeProvider(m_projectId), again);
    rebuild();
}

ProjectScreen::~ProjectScreen() = default;

QWidget *ProjectScreen::shownPage() const
{
    return m_page;
}

void ProjectScreen::scheduleRebuild()
{
    if (m_rebuildPending)
        return;
    m_rebuildPending = true;
    QTimer::singleShot(0, this, [this] { flushRebuild(); });
}

void ProjectScreen::flushRebuild()
{
    // Runs from the outside in: the screen's rebuild may create the content or pass it a new
    // project, which schedules the content's own rebuild, and that one may in turn replace the
    // list.
    if (m_rebuildPending)
        rebuild();
    if (m_content)
        m_content->flushRebuild();
    if (ProjectListBody *list = m_content ? m_content->listBody() : nullptr)
        list->flushRebuild();
}

void ProjectScreen::showPage(const QString &state, QWidget *page)
{
    if (m_page && m_page != page) {
        m_stack->removeWidget(m_page);
        m_page->deleteLater();
    }
    // The content sits inside the page being removed. Left set, the pointer would lead the next
    // rebuild to update a widget that is due for deletion.
    if (state != QLatin1String("content"))
        m_content = nullptr;
    m_state = state;
    m_page = page;
    if (m_stack->indexOf(page) < 0)
        m_stack->addWidget(page);
    m_stack->setCurrentWidget(page);
}

// The checks go from the outermost need inwards: the tasks, then the project list, the project
// itself, and the sections. Each page other than the content is made only when the state changes,
// so repeated unit changes do not replace a page that already shows.
void ProjectScreen::rebuild()
{
    m_rebuildPending = false;
    const auto projects = m_container.read(repositories::projectsProvider);
    const QList<models::Project> *list = projects.valueOrNull();
    const std::optional<models::Project> project = list ? byId(*list, m_projectId) : std::nullopt;
    const QString title = project ? project->name : kLoadingTitle;
    const auto tasks = m_container.read(tasks::tasksProvider);

    if (tasks.hasError()) {
        if (m_state == QLatin1String("error"))
            return;
        toolkit::state::Container *state = &m_container;
        showPage(QStringLiteral("error"),
             new feedback::ErrorView(tasks.error()->exception, [state] { state->invalidate(tasks::tasksProvider); }));
        return;
    }
    // The first load, or a project list that has none yet (a launch link, a cold start): not
    // "not found" before the list has said so.
    if (!tasks.hasValue() || !list) {
        if (m_state != QLatin1String("loading"))
            showPage(QStringLiteral("loading"), itemLoadingPage(title));
        return;
    }
    if (!project) {
        if (m_state != QLatin1String("notFound"))
            showPage(QStringLiteral("notFound"), projectNotFoundPage(m_container));
        return;
    }
    const auto sections = m_container.read(storage::sectionsProvider);
    // Only a first load without a value waits here. A reload keeps the content, and a failure
    // passes through, because the content shows its own retry for the sections.
    if (sections.isLoading() && !sections.hasValue()) {
        if (m_state != QLatin1String("loading"))
            showPage(QStringLiteral("loading"), itemLoadingPage(title));
        return;
    }
    const QString mode = m_container.read(projectViewModeProvider(m_projectId));
    if (m_content) {
        m_content->setProject(*project, mode);
        return;
    }
    auto *content = new ProjectContent(m_container, *project, mode);
    m_content = content;
    auto *frame = new structure::PageBodyFrame(m_container, content, {kListPageWidth, 0});
    // Given before the page is shown, so it appears with its width and scroll already set. The
    // frame, not the content, becomes the stack's page.
    content->setFrame(frame);
    showPage(QStringLiteral("content"), frame);
}

} // namespace projects
