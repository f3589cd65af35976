/*
 * Slides the navigation drawer over its host widget and keeps its rows current while it is in use.
 * Opening and closing go through a shared unit: open() and close() set it, and the watch on it
 * calls setShown(), which starts the slide. The slide's progress, from 0 to 1, places the panel
 * and sets the strength of the scrim. Row sources are subscribed on opening and dropped once the
 * drawer is hidden; their changes are gathered into one queued rebuild of the list. A chosen row
 * closes the drawer or acts in place, and a held row opens a menu.
 */
#include "app/features/sidebar/ui/compact_drawer.h"

#include "app/components/lifecycle/ui/motion_rules.h"
#include "app/components/structure/ui/hairline_divider.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/core/storage/list_units.h"
#include "app/features/assistant/assistant_module.h"
#include "app/features/favorites/favorites_module.h"
#include "app/features/navigation/navigation_module.h"
#include "app/features/organize/organize_module.h"
#include "app/features/panels/panels_module.h"
#include "app/features/projects/projects_module.h"
#include "app/features/sidebar/state/sidebar_actions.h"
#include "app/features/sidebar/state/sidebar_config.h"
#include "app/features/sidebar/state/sidebar_rules.h"
#include "app/features/sidebar/ui/nav_row_list.h"
#include "app/features/tasks/tasks_module.h"
#include "toolkit/async/detached.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace sidebar {

namespace {

constexpr int kSlideMs = 250;

// The panel paints its surface and the shadow edge along its trailing side.
class DrawerPanel final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const theme::AppColors colors = theme::appColorsOf(this);
        p.fillRect(rect(), colors.surface);
        // The last pixel column inside the panel, so the edge moves with it and needs no widget of
        // its own.
        p.fillRect(QRect(width() - 1, 0, 1, height()), colors.border);
    }
};

} // namespace

// Builds the drawer hidden, as a child of the host. The list reports back through callbacks that
// capture this, which is sound because the list is a descendant and goes when the drawer goes.
CompactDrawer::CompactDrawer(toolkit::state::Container &container, Navigate navigate, QWidget *host)
    : QWidget(host), m_container(container), m_navigate(std::move(navigate)), m_host(host),
      m_rows(container), m_watch(container)
{
    setObjectName(QStringLiteral("compactDrawer"));
    // The drawer itself takes the focus when it opens, which is how Escape gets to
    // keyPressEvent().
    setFocusPolicy(Qt::StrongFocus);
    hide();

    m_panel = new DrawerPanel(this);
    m_panel->setObjectName(QStringLiteral("compactDrawerPanel"));
    auto *column = new QVBoxLayout(m_panel);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(0);
    m_header = new DrawerAccountHeader(container, [this] { close(); }, m_panel);
    auto *headerRow = new QHBoxLayout;
    headerRow->setContentsMargins(8, 0, 8, 8);
    headerRow->addWidget(m_header);
    column->addLayout(headerRow);
    column->addWidget(new structure::HairlineDivider(m_panel));
    m_list = new NavRowList(container, m_panel);
    m_list->setOnChosen([this](const NavRow &row) { chosen(row); });
    // A row being dragged out needs the space under the drawer, so the drawer gets out of the way.
    m_list->setOnDragStarted([this] { close(); });
    m_list->setOnHeld([this](const NavRow &row, QRect rect) { held(row, rect); });
    column->addWidget(m_list, 1);

    m_slide = new QVariantAnimation(this);
    m_slide->setDuration(kSlideMs);
    m_slide->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_slide, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { setProgress(value.toDouble()); });
    connect(m_slide, &QVariantAnimation::finished, this, [this] {
        // The signal comes at the end of both directions, and m_open tells them apart. Only a
        // finished closing hides the drawer and drops the row subscriptions, so the rows stay live
        // while it slides out.
        if (!m_open) {
            hide();
            m_rows.clear();
            m_watchingRows = false;
        }
    });

    // Qt doesn't resize a child along with its parent when no layout holds it, so the host's
    // resizes are followed through a filter.
    m_host->installEventFilter(this);
    setGeometry(m_host->rect());

    // Comes after the rest of the setup, because setShown() uses the panel, the list and the
    // slide.
    m_watch.on(navigation::compactDrawerOpenProvider, [this](const bool &open) { setShown(open, true); });
}

CompactDrawer::~CompactDrawer()
{
    m_slide->stop();
    m_host->removeEventFilter(this);
}

// The panel takes up to 304 pixels but leaves 56 for the scrim. A width of 400 gives 304, a width
// of 320 gives 264, and anything under 56 gives 0 rather than a negative width.
int CompactDrawer::panelWidth() const
{
    return qMax(0, qMin(kMaxPanelWidth, width() - kScrimRoom));
}

// While the rows aren't watched the location is only stored; the refresh on the next opening reads
// it.
void CompactDrawer::setLocation(const QString &location)
{
    if (location == m_location)
        return;
    m_location = location;
    if (m_watchingRows)
        refreshRows();
}

// Sets only the shared unit. The watch made in the constructor does the showing, so other code
// that sets the unit gets the same result.
void CompactDrawer::open()
{
    m_container.notifier(navigation::compactDrawerOpenProvider).set(true);
}

void CompactDrawer::close(bool animate)
{
    // Stopping a slide midway doesn't emit finished(), so the clean-up done there is repeated
    // here. Clearing m_open first makes the setShown(false) that follows from the unit return
    // early, and no slide starts.
    if (!animate && m_open) {
        m_open = false;
        m_slide->stop();
        setProgress(0);
        hide();
        m_rows.clear();
        m_watchingRows = false;
    }
    m_container.notifier(navigation::compactDrawerOpenProvider).set(false);
}

void CompactDrawer::requestClose()
{
    close(true);
}

// Repeated requests for the present state are ignored, so a running slide isn't restarted by them.
void CompactDrawer::setShown(bool open, bool animate)
{
    if (open == m_open)
        return;
    m_open = open;
    if (open) {
        // The rows are filled before show(), so the panel doesn't slide in empty. When the drawer
        // is reopened during its closing slide, the old subscriptions still stand and this does
        // nothing.
        watchRows();
        setGeometry(m_host->rect());
        show();
        raise();
        setFocus(Qt::OtherFocusReason);
    }
    m_slide->stop();
    // Starts from where the panel is now, not from an end. Closing at progress 0.6 runs from 0.6
    // to 0, so a reversal doesn't jump.
    m_slide->setStartValue(m_progress);
    m_slide->setEndValue(open ? 1.0 : 0.0);
    if (animate)
        lifecycle::playOrSettle(*m_slide);
    else
        setProgress(open ? 1.0 : 0.0);
}

void CompactDrawer::setProgress(qreal progress)
{
    m_progress = progress;
    const int width = panelWidth();
    // At progress 0 the panel lies just outside the left edge, at 1 it is flush with it. A panel
    // 304 wide at progress 0.25 gets x = -228.
    m_panel->setGeometry(int(-width * (1.0 - progress)), 0, width, height());
    // The scrim is painted by the drawer itself with a strength taken from the progress, so moving
    // the panel isn't enough.
    update();
}

void CompactDrawer::watchRows()
{
    // Without this guard a second call would subscribe to each source again.
    if (m_watchingRows)
        return;
    m_watchingRows = true;
    // The new value is ignored, since refreshRows() reads all its sources afresh. A source added
    // there must be subscribed here too, or its changes won't show until something else triggers a
    // refresh.
    const auto changed = [this](const auto &) { scheduleRefresh(); };
    m_rows.on(navigation::visibleViewOrderProvider, changed);
    m_rows.on(navigation::navBadgesProvider, changed);
    m_rows.on(navigation::bottomBarEditingProvider, changed);
    m_rows.on(navigation::bottomBarConfigProvider, changed);
    m_rows.on(storage::areasWithProjectsProvider, changed);
    m_rows.on(organize::standaloneProjectsProvider, changed);
    m_rows.on(projects::currentProjectsProvider, changed);
    m_rows.on(tasks::projectTaskCountsProvider, changed);
    m_rows.on(tasks::projectTaskProgressProvider, changed);
    m_rows.on(tasks::allProjectCountsProvider, changed);
    m_rows.on(sidebarConfigProvider, changed);
    m_rows.on(favorites::resolvedFavoritesProvider, changed);
    m_rows.on(storage::pinnedFiltersProvider, changed);
    m_refreshScheduled = false;
    // Called directly rather than queued, because setShown() shows the drawer right after this
    // returns.
    refreshRows();
}

// Merges bursts: if three sources change before the event loop runs again, the first queues a
// refresh and the other two find the flag set. The queued call is tied to this object, so it is
// dropped if the drawer is destroyed first.
void CompactDrawer::scheduleRefresh()
{
    if (m_refreshScheduled || !m_watchingRows)
        return;
    m_refreshScheduled = true;
    QMetaObject::invokeMethod(this, [this] { refreshRows(); }, Qt::QueuedConnection);
}

void CompactDrawer::refreshRows()
{
    m_refreshScheduled = false;
    // The drawer may have closed between the queuing of the call and its run.
    if (!m_watchingRows)
        return;
    navigation::NavRowInputs inputs;
    inputs.location = m_location;
    inputs.views = m_container.read(navigation::visibleViewOrderProvider);
    inputs.badges = m_container.read(navigation::navBadgesProvider);
    inputs.editingBar = m_container.read(navigation::bottomBarEditingProvider);
    inputs.barSlots = m_container.read(navigation::bottomBarConfigProvider).enabledOrder;
    const SidebarConfig config = m_container.read(sidebarConfigProvider);
    // The configuration maps items to visible or not, while the rows want the names of the hidden
    // ones. An item missing from the map isn't reported as hidden.
    for (auto it = config.items.cbegin(); it != config.items.cend(); ++it)
        if (!it.value())
            inputs.hiddenSidebarItems.insert(models::enumNameText(it.key()));
    inputs.favorites = m_container.read(favorites::resolvedFavoritesProvider);
    const auto pinned = m_container.read(storage::pinnedFiltersProvider);
    // Without a value the filters stay empty, and the other rows are still built.
    if (const QList<models::PinnedFilter> *filters = pinned.valueOrNull())
        inputs.filters = *filters;
    navigation::DrawerAreaInputs areas;
    // Passed on as the async value itself, not unwrapped like the filters, so a missing value can
    // be told from an empty list.
    areas.areas = m_container.read(storage::areasWithProjectsProvider);
    areas.standaloneProjects = standaloneProjectTrees();
    areas.projectTaskCounts = m_container.read(tasks::projectTaskCountsProvider);
    areas.progress =
        navigation::drawerProjectProgress(m_container.read(tasks::allProjectCountsProvider),
                                          m_container.read(tasks::projectTaskProgressProvider));
    m_list->setRows(navigation::drawerRows(inputs, areas));
}

void CompactDrawer::chosen(const NavRow &row)
{
    switch (row.action) {
    case NavRow::Action::none:
        return;
    case NavRow::Action::navigate: {
        // Copied before closing, so the navigation doesn't depend on what the row reference points
        // to by then.
        const QString route = row.route;
        close();
        // Choosing the page already shown just closes the drawer.
        if (m_navigate && route != m_location)
            m_navigate(route);
        return;
    }
    case NavRow::Action::toggleScratchPad:
        close();
        navigation::toggleScratchPad(m_container);
        return;
    case NavRow::Action::toggleAssistant: {
        panels::PanelLayoutCoordinator *coordinator = panels::assistantPanelGate(m_container);
        close();
        if (coordinator)
            coordinator->openAssistant();
        return;
    }
    case NavRow::Action::retryAreas:
        // The drawer stays open here. The areas are among the watched sources, so their new state
        // refreshes the rows in place.
        m_container.invalidate(storage::areasWithProjectsProvider);
        return;
    case NavRow::Action::search:
        // Closed first, so that no drawer stays open behind the palette.
        close();
        if (m_onSearch)
            m_onSearch();
        return;
    case NavRow::Action::newArea:
        // The action may be unset, in which case the row does nothing. The drawer isn't closed,
        // and serves as the context for the action.
        if (const auto &create = sidebarActions().createArea)
            toolkit::async::runDetached(create(this, m_container), QStringLiteral("[Drawer] new area"));
        return;
    }
}

// Pairs each standalone project with the full project list, from which its tree is made. With no
// standalone projects the full list isn't read at all.
QList<models::ProjectWithSubprojects> CompactDrawer::standaloneProjectTrees()
{
    QList<models::ProjectWithSubprojects> trees;
    const QList<models::Project> standalone = m_container.read(organize::standaloneProjectsProvider);
    if (standalone.isEmpty())
        return trees;
    const QList<models::Project> all = m_container.read(projects::currentProjectsProvider);
    for (const models::Project &project : standalone)
        trees.append(standaloneProjectTree(project, all));
    return trees;
}

void CompactDrawer::held(const NavRow &row, QRect globalRect)
{
    const auto areasState = m_container.read(storage::areasWithProjectsProvider);
    const QList<models::AreaWithProjects> *areas = areasState.valueOrNull();
    // Areas without a value end the hold here, for standalone projects as well.
    if (!areas)
        return;
    QList<models::ProjectWithSubprojects> projects;
    for (const models::AreaWithProjects &area : *areas)
        projects.append(area.projects);
    // Projects inside areas and those outside go into one list, so a single search below serves
    // both.
    projects.append(standaloneProjectTrees());
    // The row's rectangle arrives in screen coordinates and the menus get it in window
    // coordinates. With the window at (400, 100), a row at (500, 300) is anchored at (100, 200);
    // the size stays the same.
    const QRectF anchor(QPointF(window()->mapFromGlobal(globalRect.topLeft())), QSizeF(globalRect.size()));
    // The menu runs detached and may call back after the drawer is gone; the guarded pointer then
    // turns the close into nothing.
    const QPointer<CompactDrawer> self(this);
    const auto closeDrawer = [self] {
        if (self)
            self->close();
    };
    const SidebarActions &actions = sidebarActions();
    // The kind of hold is checked along with the id, so an area and a project with equal ids can't
    // be confused. A row of another kind, or one whose entity has since gone, opens nothing.
    for (const models::AreaWithProjects &area : *areas)
        if (row.hold == NavRow::Hold::areaMenu && area.id == row.entityId && actions.areaMenu) {
            toolkit::async::runDetached(actions.areaMenu(anchor, area, this, m_container, closeDrawer),
                                        QStringLiteral("[Drawer] area menu"));
            return;
        }
    for (const models::ProjectWithSubprojects &project : projects)
        if (row.hold == NavRow::Hold::projectMenu && project.id == row.entityId && actions.projectEntryMenu) {
            toolkit::async::runDetached(actions.projectEntryMenu(anchor, project, this, m_container, closeDrawer),
                                        QStringLiteral("[Drawer] project menu"));
            return;
        }
}

// Only observes: the event goes on to the base class, so the host still handles its own resize.
bool CompactDrawer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_host && event->type() == QEvent::Resize) {
        setGeometry(m_host->rect());
        // A hidden widget gets its resize event only when it is next shown, so the panel is placed
        // here as well.
        setProgress(m_progress);
    }
    return QWidget::eventFilter(watched, event);
}

void CompactDrawer::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The panel's width and height derive from the drawer's size, so it is laid out again at the
    // same progress.
    setProgress(m_progress);
}

void CompactDrawer::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QColor scrim = theme::appColorsOf(this).scrim;
    // Scales the theme's own alpha instead of replacing it: a scrim of alpha 0.4 is painted at 0.2
    // halfway through the slide.
    scrim.setAlphaF(float(scrim.alphaF() * m_progress));
    p.fillRect(rect(), scrim);
}

void CompactDrawer::mousePressEvent(QMouseEvent *event)
{
    // Only the scrim reaches here: the panel takes its own presses.
    if (!m_panel->geometry().contains(event->position().toPoint()))
        requestClose();
    // Accepted wherever it fell, since an ignored press would pass on to the host underneath.
    event->accept();
}

void CompactDrawer::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        requestClose();
        event->accept();
        return;
    }
    // Other keys go to the base class, which leaves them for the parent widget.
    QWidget::keyPressEvent(event);
}

} // namespace sidebar
