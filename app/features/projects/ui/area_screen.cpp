/*
 * Paints an area's project rows and keeps that area's page in step with the state container.
 * Nearly all changes take one route: a watched provider fires, scheduleRebuild merges the bursts
 * into one queued rebuild, and rebuild reads everything afresh and picks one body: error, loading,
 * not found, empty or list. For the list, rebuildList turns the tasks or notes into items, a find
 * index and slot widgets, all held as members that the find bar, the selection scope and the row
 * hooks read later. User actions write to the container or navigate and do not touch the widgets,
 * so their result comes back through the watches. The order inside rebuild matters: the header is
 * shown first, and syncSelectionBar may hide it again at the end.
 */
#include "app/features/projects/ui/area_screen.h"

#include "app/components/controls/ui/glyph_button.h"
#include "app/components/controls/ui/list_find_bar.h"
#include "app/components/feedback/state/action_notices.h"
#include "app/components/feedback/ui/error_view.h"
#include "app/components/icons/state/selectable_icons.h"
#include "app/components/icons/ui/icons.h"
#include "app/components/interaction/ui/targets.h"
#include "app/components/logo/ui/empty_state_view.h"
#include "app/components/structure/ui/page_header.h"
#include "app/components/structure/ui/pull_to_refresh.h"
#include "app/components/structure/ui/section_header.h"
#include "app/components/theme/state/color_hex.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_block.h"
#include "app/components/theme/ui/text_label.h"
#include "app/core/storage/list_units.h"
#include "app/features/notes/notes_module.h"
#include "app/features/organize/organize_module.h"
#include "app/features/projects/state/area_mutations.h"
#include "app/features/projects/state/list_view_units.h"
#include "app/features/projects/state/project_units.h"
#include "app/features/projects/ui/area_actions.h"
#include "app/features/projects/ui/content_tab_bar.h"
#include "app/features/projects/ui/item_pages.h"
#include "app/features/projects/ui/item_routes.h"
#include "app/features/projects/ui/scroll_to_match.h"
#include "app/features/task_actions/task_actions_module.h"
#include "app/features/task_lists/task_lists_module.h"
#include "app/features/task_views/task_views_module.h"
#include "app/features/tasks/tasks_module.h"
#include "toolkit/async/detached.h"
#include "toolkit/log/log.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QAccessibleWidget>
#include <QPainter>
#include <QScrollArea>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace projects {

using task_lists::ListItem;

namespace {

constexpr int kPageWidth = 720;
constexpr char32_t kAreaActionsGlyph = 0xE402; // 58370
constexpr char32_t kEmptyAreaGlyph = 0xF090;   // 61584
constexpr char32_t kAreaRowChevron = 0xE355;
constexpr int kRowHeight = 44;
const theme::TextStyle kRowName{14, 500, 0, 1.3, {}};
const theme::TextStyle kRowCount{12, 500, 0, 1.2, {}};
const theme::TextStyle kEmptyText{14, 400, 0, 1.4, {}};

// Replaces the alpha of its own copy of the colour, so an alpha the colour already had is dropped,
// not multiplied. The range is 0 to 1.
QColor areaTint(QColor colour, qreal alpha)
{
    colour.setAlphaF(float(alpha));
    return colour;
}

// The area's icon in a tile of its colour at 15 % (the muted text colour without one).
class AreaIconTile final : public QWidget {
public:
    AreaIconTile(char32_t icon, std::optional<QColor> colour) : m_icon(icon), m_colour(colour)
    {
        setObjectName(QStringLiteral("areaIconTile"));
        setFixedSize(36, 36);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // The fallback colour is looked up at paint time, so a tile without a colour of its own
        // follows the theme in force at each repaint.
        const QColor ink = m_colour.value_or(theme::appColorsOf(this).textMuted);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(areaTint(ink, 0.15));
        p.drawRoundedRect(QRectF(rect()), 8, 8);
        const int glyph = 20;
        // Centres the glyph: in the 36-pixel tile a 20-pixel glyph starts at (36 - 20) / 2 = 8 on
        // both axes. Passing the device pixel ratio lets the pixmap match the screen's density.
        p.drawPixmap(QPointF((width() - glyph) / 2.0, (height() - glyph) / 2.0),
                     icons::pixmap(m_icon, glyph, ink, devicePixelRatioF()));
    }

private:
    char32_t m_icon;
    std::optional<QColor> m_colour;
};

// Returns a copy of the first area with this id, so the result stays valid after the list it came
// from is gone. No match, or an empty list, gives nullopt.
std::optional<models::AreaWithProjects> areaOf(const QList<models::AreaWithProjects> &areas, const QString &id)
{
    for (const models::AreaWithProjects &area : areas)
        if (area.id == id)
            return area;
    return std::nullopt;
}

// The row opens its project: a button to a screen reader, not a plain pane.
QAccessibleInterface *projectRowFactory(const QString &className, QObject *object)
{
    // Qt passes the class name from the meta-object, which includes the namespace. Renaming the
    // class or its namespace without changing this string would lose the button role. For other
    // classes the null result lets Qt go on to its other factories.
    if (className == QLatin1String("projects::AreaProjectRow") && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Button);
    return nullptr;
}

} // namespace

// ---- project rows -----------------------------------------------------------------------------

AreaProjectRow::AreaProjectRow(toolkit::state::Container &container, models::Project project, int openCount,
                               QWidget *parent)
    : QWidget(parent), m_container(container)
{
    // A function-local static runs its initialiser once, so the factory is installed with the
    // first row built and later rows skip it.
    static const bool accessible = [] {
        QAccessible::installFactory(projectRowFactory);
        return true;
    }();
    (void)accessible;
    setObjectName(QStringLiteral("areaProjectRow"));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setProject(std::move(project), openCount);
}

// Serves the constructor as well as later updates, so a row can be kept while its project changes.
// A new name may wrap to another number of lines, hence updateGeometry for the height besides the
// repaint.
void AreaProjectRow::setProject(models::Project project, int openCount)
{
    m_project = std::move(project);
    m_openCount = openCount;
    setAccessibleName(spokenLabel(m_project.name, m_openCount));
    updateGeometry();
    update();
}

QString AreaProjectRow::spokenLabel(const QString &name, int openCount)
{
    // Zero or less gives the bare name, matching the painted row, which draws no badge then. A
    // count of 1 gives "Site, 1 task".
    if (openCount < 1)
        return name;
    return name + QStringLiteral(", ") + QString::number(openCount)
         + (openCount == 1 ? QStringLiteral(" task") : QStringLiteral(" tasks"));
}

QSize AreaProjectRow::sizeHint() const
{
    return {400, heightForWidth(400)};
}

// The 120 is what paintEvent keeps from the name when the badge has its smallest width: 44 on the
// left, 48 for the right margin and chevron, 28 for the badge and its gap. Change the two
// together. A name measured 18 high gives 38 and is raised to the minimum of 44; one measured 36
// high gives 56.
int AreaProjectRow::heightForWidth(int width) const
{
    const theme::TextBlock name(m_project.name, kRowName, std::max(40, width - 120), 2, false);
    return std::max(kRowHeight, int(name.size().height()) + 20);
}

void AreaProjectRow::paintEvent(QPaintEvent *)
{
    const theme::AppColors colors = theme::appColorsOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Hover fill and focus outline use this inset box, while the whole widget rectangle still
    // takes the mouse.
    const QRectF box = QRectF(rect()).adjusted(12, 1, -12, -1);
    if (m_hovered) {
        p.setPen(Qt::NoPen);
        p.setBrush(areaTint(colors.text, 0.03));
        p.drawRoundedRect(box, 8, 8);
    }
    if (hasFocus())
        if (const auto outline = interaction::focusOutlineDecoration(this, true, 8))
            interaction::paintOutline(p, box, *outline);
    // A colour that is missing or cannot be parsed falls back to the muted text colour, so a dot
    // is drawn either way.
    const QColor dot = theme::parseHexColor(m_project.color).value_or(colors.textMuted);
    p.setPen(Qt::NoPen);
    p.setBrush(dot);
    p.drawEllipse(QPointF(box.left() + 16, height() / 2.0), 5, 5);

    // This edge moves left as each part takes its room. At width 400 the box spans 12 to 388, so
    // it starts at 376, drops to 352 past the chevron, and to 324 past a 20-wide badge and its
    // gap. The name then runs from 44 to 324, which is 280 wide.
    qreal right = box.right() - 12;
    // The chevron fades in while hovered.
    if (m_hovered)
        p.drawPixmap(QPointF(right - 16, height() / 2.0 - 8),
                     icons::pixmap(kAreaRowChevron, 16, colors.textMuted, devicePixelRatioF()));
    // The chevron's room is taken whether or not it is drawn, so the badge and the name do not
    // shift when the pointer enters.
    right -= 24;
    if (m_openCount >= 1) {
        const QString count = QString::number(m_openCount);
        const QFont font = kRowCount.font();
        // The badge grows with its digits but stays at least 20 wide, equal to its height, so a
        // narrow count sits in a circle.
        const qreal w = std::max<qreal>(20, QFontMetricsF(font).horizontalAdvance(count) + 12);
        const QRectF badge(right - w, height() / 2.0 - 10, w, 20);
        p.setBrush(areaTint(colors.text, 0.06));
        p.drawRoundedRect(badge, 10, 10);
        p.setFont(font);
        p.setPen(colors.textMuted);
        p.drawText(badge, Qt::AlignCenter, count);
        right = badge.left() - 8;
    }
    const qreal left = box.left() + 32;
    // The width is clamped at 0 because on a very narrow row the right edge can fall left of where
    // the name starts.
    const theme::TextBlock name(m_project.name, kRowName.withColor(colors.text), std::max<qreal>(0, right - left), 2,
                                false);
    name.draw(p, QPointF(left, (height() - name.size().height()) / 2.0), std::max<qreal>(0, right - left),
              Qt::AlignLeft);
}

void AreaProjectRow::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QWidget::enterEvent(event);
}

void AreaProjectRow::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QWidget::leaveEvent(event);
}

void AreaProjectRow::mouseReleaseEvent(QMouseEvent *event)
{
    // The button must come up inside the row, so pressing and then dragging off it cancels the
    // click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        open();
    QWidget::mouseReleaseEvent(event);
}

void AreaProjectRow::keyPressEvent(QKeyEvent *event)
{
    // Handled keys return without the base call; all others go to QWidget, which lets them travel
    // on to the parent.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        open();
        return;
    }
    QWidget::keyPressEvent(event);
}

void AreaProjectRow::open()
{
    pushLocation(m_container, projectRoute(m_project.id));
}

// ---- screen -----------------------------------------------------------------------------------

AreaScreen::AreaScreen(toolkit::state::Container &container, QString areaId, QWidget *parent)
    : QWidget(parent), m_container(container), m_areaId(std::move(areaId)), m_viewKey(task_views::areaViewKey(m_areaId)),
      m_watch(container)
{
    setObjectName(QStringLiteral("areaScreen"));
    setFocusPolicy(Qt::StrongFocus);
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *page = new QWidget;
    page->setMaximumWidth(kPageWidth);
    page->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    outer->addWidget(page, 1, Qt::AlignHCenter);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    structure::PageHeader::Inputs header;
    // No title, icon or actions yet: rebuildHeader supplies them once the area is known, and
    // repeats the back and sidebar settings because it passes a complete new set of inputs.
    header.back = structure::PageHeader::BackConfig{kTodayRoute, true};
    header.sidebarRoom = true;
    m_header = new structure::PageHeader(container, header);
    m_header->setObjectName(QStringLiteral("areaHeader"));
    column->addWidget(m_header);

    toolkit::state::Container *state = &container;
    const QString id = m_areaId;
    // Zero counts and an empty callback are placeholders that rebuildHeader replaces on the first
    // rebuild with a known area.
    m_tabs = new ContentTabBar(container, {m_viewKey, 0, 0, QStringLiteral("tasks"), {}});
    column->addWidget(m_tabs);

    ScreenFind::Setup find;
    find.screenKey = m_viewKey;
    // Returns the member by reference, so the find reads whatever index the latest rebuild
    // assigned.
    find.index = [this]() -> const FindIndex & { return m_findIndex; };
    find.onMarks = [this](const FindMarks &marks) {
        // Compared before m_marks is overwritten. Turning the find on or off is an input to
        // areaListContent, so the items must be computed again; moving between matches changes
        // only the decoration, which the decor hook takes from m_marks.
        const bool activeChanged = marks.active != m_marks.active;
        m_marks = marks;
        if (activeChanged)
            scheduleRebuild();
        else
            m_list->refreshDecor();
    };
    find.scrollTo = [this](qsizetype position, const QString &id) {
        // Rows are addressed by kind and id, so the prefix has to follow the tab on show: id 7 is
        // "note:7" on the notes tab and "task:7" on the other.
        scrollRowIntoView(m_list, (m_notesTab ? QStringLiteral("note:") : QStringLiteral("task:")) + id, position);
    };
    m_find = new ScreenFind(container, this, std::move(find));
    column->addWidget(m_find->bar());

    auto *body = new QWidget;
    m_stack = new QStackedLayout(body);
    column->addWidget(body, 1);
    m_list = new task_lists::TaskListView(container);
    m_list->setObjectName(QStringLiteral("areaTaskList"));
    m_list->setMaxContentWidth(kPageWidth);
    m_list->setTopPadding(4);
    m_listPage = new structure::PullToRefresh([this]() -> QCoro::Task<> { return refresh(); }, m_list);
    m_stack->addWidget(m_listPage);

    logo::EmptyStateOptions empty;
    empty.icon = kEmptyAreaGlyph;
    empty.title = QStringLiteral("Empty area");
    empty.subtitle = QStringLiteral("Add tasks above or create projects to organize this area");
    auto *emptyView = new logo::EmptyStateView(empty);
    auto *emptyHost = new QWidget;
    auto *emptyColumn = new QVBoxLayout(emptyHost);
    // Stretches of 1 and 2 put the view above the middle: of 300 spare pixels, 100 go above it and
    // 200 below.
    emptyColumn->addStretch(1);
    emptyColumn->addWidget(emptyView, 0, Qt::AlignHCenter);
    emptyColumn->addStretch(2);
    auto *emptyScroll = new QScrollArea;
    emptyScroll->setObjectName(QStringLiteral("areaEmptyPage"));
    emptyScroll->setFrameShape(QFrame::NoFrame);
    emptyScroll->setWidgetResizable(true);
    emptyScroll->setWidget(emptyHost);
    emptyScroll->viewport()->setAutoFillBackground(false);
    // QScrollArea::setWidget switches the background fill of its widget on, so this has to come
    // after that call to let the page behind show through.
    emptyHost->setAutoFillBackground(false);
    // The empty page has its own pull wrapper around the same refresh, so an area that looks empty
    // can still be fetched again.
    m_emptyPage = new structure::PullToRefresh([this]() -> QCoro::Task<> { return refresh(); }, emptyScroll);
    m_stack->addWidget(m_emptyPage);

    (void)state;
    (void)id;
    // Handed over as a function, so the visible tasks are read from the container at each call and
    // not frozen at construction.
    organize::VisibleTaskListsScope::provide(this, [this] {
        QList<QList<models::Task>> lists;
        lists.append(m_container.read(areaVisibleTasksProvider(m_areaId)));
        return lists;
    });
    // The ids come in row order from the items last built. Completed tasks are left out, as are
    // items that carry neither a task nor a note. rebuildList applies the same test for the
    // selection bar, and the two must agree on what can be selected.
    task_actions::setSelectionScope(m_list, [this] {
        QStringList ids;
        for (const ListItem &item : m_content.items)
            if ((item.task && !item.row.completedRow) || item.note)
                ids.append(item.task ? item.task->id : item.note->id);
        return tasks::SelectionScope{m_viewKey, ids};
    });
    wireHooks();
    watchUnits();
    // The first build runs at once, so the screen has a body when the constructor returns. It uses
    // the header, tabs, find, list and stack made above, and so has to come last.
    rebuild();
}

AreaScreen::~AreaScreen() = default;

void AreaScreen::watchUnits()
{
    // The new value is ignored on purpose: rebuild reads all it needs again, so it does not matter
    // which unit changed or in what order.
    auto again = [this](const auto &) { scheduleRebuild(); };
    m_watch.on(storage::areasWithProjectsProvider, again);
    m_watch.on(tasks::tasksProvider, again);
    m_watch.on(projectsByAreaProvider(m_areaId), again);
    m_watch.on(task_views::areaTasksProvider(m_areaId), again);
    m_watch.on(task_views::completedAreaTasksProvider(m_areaId), again);
    m_watch.on(notes::areaNotesProvider(m_areaId), again);
    m_watch.on(task_views::listPreferencesProvider, again);
    m_watch.on(tasks::listSelectionProvider, again);
    m_watch.on(contentTabsProvider, again);
    m_watch.on(task_lists::knownProjectsProvider, again);
}

void AreaScreen::scheduleRebuild()
{
    // One queued rebuild covers a whole burst. If a fetch changes the tasks, the area's tasks and
    // its completed tasks in one go, three calls arrive here and one rebuild follows.
    if (m_rebuildPending)
        return;
    m_rebuildPending = true;
    // The zero timer waits for control to return to the event loop. Having this screen as its
    // context object, it is dropped if the screen is destroyed first.
    QTimer::singleShot(0, this, [this] { flushRebuild(); });
}

void AreaScreen::flushRebuild()
{
    // Also lets a caller apply a waiting rebuild straight away; the timer then finds the flag
    // cleared and does nothing, unless a newer change has set it again.
    if (m_rebuildPending)
        rebuild();
}

// The list and empty pages live as long as the screen; a page passed in is temporary and is
// replaced by the next one. Without a page, the state name picks between the two lasting ones.
void AreaScreen::showBody(const QString &state, QWidget *page)
{
    if (m_transient && m_transient != page) {
        m_stack->removeWidget(m_transient);
        // Deferred deletion keeps the old page alive until the event loop runs again, so a handler
        // of that page still on the call stack can finish.
        m_transient->deleteLater();
        m_transient = nullptr;
    }
    if (page && page != m_listPage && page != m_emptyPage) {
        m_transient = page;
        m_stack->addWidget(page);
    }
    m_bodyState = state;
    m_stack->setCurrentWidget(page ? page : (state == QLatin1String("empty") ? m_emptyPage : m_listPage));
}

void AreaScreen::rebuild()
{
    // Cleared first, so a change raised while this runs can queue another rebuild and is not lost.
    m_rebuildPending = false;
    const auto areas = m_container.read(storage::areasWithProjectsProvider);
    const QList<models::AreaWithProjects> *list = areas.valueOrNull();
    const std::optional<models::AreaWithProjects> area = list ? areaOf(*list, m_areaId) : std::nullopt;
    const QString defaultTab = area ? area->defaultTab : QStringLiteral("tasks");
    // The stored tab choice counts only for a known area; otherwise the tasks tab is assumed. This
    // is settled before the header and the list, which both depend on it.
    m_notesTab = area && m_container.read(contentTabProvider(m_viewKey, defaultTab)) == models::ContentTab::notes;

    // The header, tabs and find exist only while the area is known.
    m_header->setVisible(bool(area));
    m_tabs->setVisible(bool(area));
    if (!area)
        m_find->bar()->hide();
    if (area)
        rebuildHeader(area, !m_notesTab);

    const auto tasks = m_container.read(tasks::tasksProvider);
    if (tasks.hasError()) {
        // The state check keeps the page already up, so repeated rebuilds in the same state do not
        // create a new one each time. The loading and not-found branches do the same.
        if (m_bodyState != QLatin1String("error")) {
            toolkit::state::Container *state = &m_container;
            showBody(QStringLiteral("error"),
                     new feedback::ErrorView(tasks.error()->exception,
                                             [state] { state->invalidate(tasks::tasksProvider); }));
        }
        return;
    }
    // Before the tasks or the areas have come, a missing area is not yet a gone one.
    if (!tasks.hasValue() || !list) {
        if (m_bodyState != QLatin1String("loading"))
            showBody(QStringLiteral("loading"), itemLoadingPage(area ? area->name : kLoadingTitle));
        return;
    }
    if (!area) {
        if (m_bodyState != QLatin1String("notFound"))
            showBody(QStringLiteral("notFound"), areaNotFoundPage());
        return;
    }
    const QList<models::Project> projects = m_container.read(projectsByAreaProvider(m_areaId));
    const QList<models::Task> open = m_container.read(task_views::areaTasksProvider(m_areaId));
    const QList<models::Note> notes = m_container.read(notes::areaNotesProvider(m_areaId));
    // Completed tasks do not count: an area holding only those is empty.
    if (projects.isEmpty() && open.isEmpty() && notes.isEmpty()) {
        // The items and the find index are emptied before the find refreshes, so it cannot report
        // matches from the list that was on show before.
        m_content = {};
        m_findIndex = {};
        m_list->setItems({});
        showBody(QStringLiteral("empty"));
        m_find->refresh();
        syncSelectionBar({});
        return;
    }
    rebuildList(*area, m_notesTab);
    showBody(QStringLiteral("list"));
}

// The area must hold a value, since it is dereferenced without a check; rebuild calls this only
// when it does.
void AreaScreen::rebuildHeader(const std::optional<models::AreaWithProjects> &area, bool tasksTab)
{
    // Sums up what the header is built from. An area "Home" without colour or icon, with default
    // tab "tasks" and the tasks tab open, gives "Home|||tasks|tasks".
    const QString key = area->name + QLatin1Char('|') + area->color.value_or(QString()) + QLatin1Char('|')
                      + area->icon.value_or(QString()) + QLatin1Char('|') + area->defaultTab
                      + (tasksTab ? QStringLiteral("|tasks") : QStringLiteral("|notes"));
    toolkit::state::Container *state = &m_container;
    const QString id = m_areaId;
    // Done before the key test, because the counts can change while the key stays the same; after
    // an early return the tabs would keep old numbers.
    m_tabs->setInputs({m_viewKey, int(m_container.read(task_views::areaTasksProvider(m_areaId)).size()),
                       int(m_container.read(notes::areaNotesProvider(m_areaId)).size()), area->defaultTab,
                       [state, id](const QString &tab) {
                           AreaMutations &mutations = state->notifier(areaMutationsProvider);
                           // Not awaited by the tab bar; a refusal still shows as a toast.
                           feedback::startWithFailureToast(*state, [&mutations, id, tab]() -> QCoro::Task<> {
                               QCoro::Task<std::optional<models::Area>> writing = mutations.setAreaDefaultTab(id, tab);
                               co_await std::move(writing);
                           });
                       }});
    // An unchanged key keeps the present header widgets, so an ordinary task change does not
    // replace the action button under the pointer.
    if (key == m_headerKey)
        return;
    m_headerKey = key;
    structure::PageHeader::Inputs header;
    header.title = area->name;
    header.back = structure::PageHeader::BackConfig{kTodayRoute, true};
    header.sidebarRoom = true;
    m_icon = new AreaIconTile(icons::iconForCodePoint(area->icon), theme::parseHexColor(area->color));
    header.leading = m_icon;
    auto *trailing = new QWidget;
    auto *row = new QHBoxLayout(trailing);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    task_lists::HeaderActionsSetup actions;
    actions.listKey = m_viewKey;
    actions.areaId = m_areaId;
    actions.showSort = tasksTab;
    // A function and not a number, so the count is read when asked for. The header is not rebuilt
    // when a completed task comes or goes. On the notes tab it stays unset.
    if (tasksTab)
        actions.completedCount = [state, id] { return int(state->read(task_views::completedAreaTasksProvider(id)).size()); };
    row->addWidget(new task_lists::ListHeaderActions(m_container, actions));
    // Tells the click handler whether the screen still exists. It is tested before m_actions,
    // since reading a member of a destroyed screen would be undefined behaviour.
    const auto guard = m_lifetime.guard();
    m_actions = new controls::GlyphButton(kAreaActionsGlyph, 20, QStringLiteral("Area actions"), [this, guard, state, id] {
        if (!guard || !m_actions)
            return;
        // The area is looked up again at click time, because the header is rebuilt only for the
        // fields in its key and may be older than the rest of the area. If the area has gone, the
        // click does nothing.
        const auto areas = state->read(storage::areasWithProjectsProvider);
        const QList<models::AreaWithProjects> *all = areas.valueOrNull();
        const std::optional<models::AreaWithProjects> now = all ? areaOf(*all, id) : std::nullopt;
        if (!now)
            return;
        QWidget *button = m_actions;
        // The button's rectangle in window coordinates, taken now, as the menu action runs
        // detached from this handler.
        const QRectF anchor(QRectF(button->mapTo(button->window(), QPoint(0, 0)), QSizeF(button->size())));
        // The deleted area's screen is left before the delete.
        toolkit::async::runDetached(runAreaMenuAction(anchor, *now, this, *state,
                                                      [state] { goToLocation(*state, kTodayRoute); }),
                                    QStringLiteral("[Projects] Area menu"));
    });
    m_actions->setObjectName(QStringLiteral("areaActionsButton"));
    row->addWidget(m_actions);
    header.trailing = trailing;
    m_header->setInputs(header);
}

// Works in a fixed order: collect the inputs, compute items, find index and decorations, fill the
// slots, then hand over the items. By the time the list gets its items, the slot widgets and the
// data behind its hooks are up to date.
void AreaScreen::rebuildList(const models::AreaWithProjects &area, bool notesTab)
{
    const models::TaskSortOption sort = m_container.read(task_views::taskSortProvider(m_viewKey));
    const models::TaskPriorityFilter filter = m_container.read(task_views::taskPriorityFilterProvider(m_viewKey));
    const tasks::ListSelections selections = m_container.read(tasks::listSelectionProvider);
    const auto selection = selections.find(m_viewKey);
    const QList<models::Project> projects = m_container.read(projectsByAreaProvider(m_areaId));

    AreaListInputs in;
    in.areaId = m_areaId;
    in.viewKey = m_viewKey;
    in.notesTab = notesTab;
    for (const models::Project &project : projects)
        in.projectIds.append(project.id);
    in.shown = task_views::sortedFilteredTasks(m_container.read(task_views::areaTasksProvider(m_areaId)), sort, filter);
    in.showCompleted = m_container.read(task_views::showCompletedForListProvider(m_viewKey));
    in.completed = m_container.read(task_views::completedAreaTasksProvider(m_areaId));
    in.notes = m_container.read(areaVisibleNotesProvider(m_areaId));
    // Selecting means that this view has an entry in the selections, not that something is picked:
    // an entry with no ids still counts.
    in.selecting = selection != selections.end();
    if (in.selecting)
        in.selected = selection->second.ids;
    in.find.active = m_marks.active;
    m_content = areaListContent(in);
    // Has to follow the same tab as the items, because scrollTo builds its row key from the tab
    // and an id found here.
    m_findIndex = notesTab ? FindIndex::ofNotes(in.notes)
                           : FindIndex::ofTasks(m_container.read(areaVisibleTasksProvider(m_areaId)));
    m_decor = std::make_shared<task_lists::DecorIndex>(task_lists::DecorIndex::build(m_container));

    // The slots: the "Projects" header, a row per project, the empty list's text.
    if (!projects.isEmpty()) {
        structure::SectionHeader::Inputs header;
        header.title = QStringLiteral("Projects");
        header.count = int(projects.size());
        header.padding = QMargins(20, 14, 20, 6);
        // An existing header gets new inputs in place; a widget is made only when the slot does
        // not already hold one.
        if (auto *shown = qobject_cast<structure::SectionHeader *>(m_list->slotWidget(kProjectsHeaderSlot)))
            shown->setInputs(header);
        else
            m_list->setSlotWidget(kProjectsHeaderSlot, new structure::SectionHeader(header));
    } else {
        m_list->setSlotWidget(kProjectsHeaderSlot, nullptr);
    }
    // Matches the row widgets to the projects by id. With rows for A and B and projects B and C, B
    // is updated in place, C gets a new row, and A is dropped in the loop below.
    QSet<QString> kept;
    for (const models::Project &project : projects) {
        kept.insert(project.id);
        const int open = int(m_container.read(task_views::projectTasksProvider(project.id)).size());
        // The map holds QPointers, so a row that was destroyed elsewhere reads as null here and is
        // simply made again.
        if (AreaProjectRow *row = m_rows.value(project.id)) {
            row->setProject(project, open);
            continue;
        }
        auto *row = new AreaProjectRow(m_container, project, open);
        m_rows.insert(project.id, row);
        m_list->setSlotWidget(projectRowSlot(project.id), row);
    }
    for (auto it = m_rows.begin(); it != m_rows.end();) {
        if (kept.contains(it.key())) {
            ++it;
            continue;
        }
        // The slot is cleared while the iterator still has its key. erase then returns the next
        // entry, which is why the loop does not advance by itself here.
        m_list->setSlotWidget(projectRowSlot(it.key()), nullptr);
        it = m_rows.erase(it);
    }
    // Looks at the open tasks after the priority filter, so the text also appears when the filter
    // hides all of them, even if completed ones are listed.
    if (!notesTab && in.shown.isEmpty()) {
        const QString text = areaEmptyTasksText(!projects.isEmpty());
        auto *label = dynamic_cast<theme::TextLabel *>(m_list->slotWidget(kAreaEmptyTasksSlot));
        if (!label) {
            label = new theme::TextLabel(text, kEmptyText.withColor(theme::appColorsOf(this).textMuted));
            label->setObjectName(QStringLiteral("areaEmptyTasks"));
            label->setWordWrap(true);
            label->setContentsMargins(20, 8, 20, 8);
            m_list->setSlotWidget(kAreaEmptyTasksSlot, label);
        }
        label->setText(text);
    } else {
        m_list->setSlotWidget(kAreaEmptyTasksSlot, nullptr);
    }
    m_list->setItems(m_content.items);
    QStringList ids;
    for (const ListItem &item : m_content.items)
        if ((item.task && !item.row.completedRow) || item.note)
            ids.append(item.task ? item.task->id : item.note->id);
    syncSelectionBar(ids);
    // Comes after the new index and items are in place, so matches are worked out against what the
    // list now shows.
    m_find->refresh();
}

void AreaScreen::syncSelectionBar(const QStringList &ids)
{
    const bool selecting = m_container.read(tasks::listSelectionProvider).contains(m_viewKey);
    // The bar is made the first time a selection starts and then kept, only hidden and shown.
    // taskBulkActions is therefore called once per screen.
    if (selecting && !m_bar) {
        m_bar = new task_actions::SelectionActionBar(m_container, m_viewKey,
                                                     task_actions::taskBulkActions(m_viewKey, this, m_container));
        // The header's parent is the page widget, whose layout the constructor made as a
        // QVBoxLayout; the cast relies on that. Index 1 is right below the header, so the bar
        // takes its place while the header is hidden.
        auto *column = static_cast<QVBoxLayout *>(m_header->parentWidget()->layout());
        column->insertWidget(1, m_bar);
    }
    if (m_bar) {
        m_bar->setAllIds(ids);
        m_bar->setVisible(selecting);
    }
    // Only hides. rebuild makes the header visible again at its start, so this must run after that
    // step, and the end of a selection brings the header back through the next rebuild.
    if (selecting)
        m_header->setVisible(false);
}

void AreaScreen::wireHooks()
{
    toolkit::state::Container *container = &m_container;
    const QString viewKey = m_viewKey;
    // Starts from the shared task hooks and then replaces three of them, so the assignments must
    // follow this line and come before setHooks.
    task_lists::TaskListHooks hooks = task_lists::taskActionHooks(m_container, m_list);
    hooks.selectionClick = [this, container](const ListItem &item, Qt::KeyboardModifiers held) {
        const QString id = item.task ? item.task->id : item.note->id;
        const QString kind = item.task ? QStringLiteral("task") : QStringLiteral("note");
        tasks::selectionClick(container->notifier(tasks::listSelectionProvider), m_viewKey, kind, id,
                              held & Qt::ShiftModifier, task_actions::selectionScopeOf(m_list));
    };
    hooks.escape = [container, viewKey] { container->notifier(tasks::listSelectionProvider).clearSelection(viewKey); };
    // Without an active find the row keeps its normal decoration. Otherwise notes also get the
    // trimmed query to highlight, and the current match is tested first, since it may be among the
    // matching ids too.
    hooks.decor = [this](const ListItem &item) {
        task_lists::RowDecor decor = m_decor ? m_decor->decorFor(item) : task_lists::RowDecor();
        if (!m_marks.active)
            return decor;
        const QString id = item.task ? item.task->id : item.note ? item.note->id : QString();
        if (item.note)
            decor.highlight = m_marks.query.trimmed();
        if (m_marks.current == id)
            decor.findMark = task_lists::RowDecor::FindMark::current;
        else if (m_marks.matching.contains(id))
            decor.findMark = task_lists::RowDecor::FindMark::match;
        return decor;
    };
    m_list->setHooks(std::move(hooks));
}

// Fetches open tasks, completed tasks and notes one after another. Nothing is rebuilt here:
// changed data reaches the screen through the watches.
QCoro::Task<> AreaScreen::refresh()
{
    // The screen can be closed during any wait, so the guard is checked before each further fetch.
    // The container is reached through a local pointer and not through the screen.
    const auto guard = m_lifetime.guard();
    toolkit::state::Container *container = &m_container;
    try {
        QCoro::Task<bool> active = container->notifier(tasks::tasksProvider).refreshSilently();
        (void)co_await std::move(active);
        if (!guard)
            co_return;
        QCoro::Task<bool> done = container->notifier(tasks::completedTasksProvider).refreshSilently();
        (void)co_await std::move(done);
        if (!guard)
            co_return;
        QCoro::Task<bool> notes = container->notifier(notes::notesProvider).refreshSilently();
        (void)co_await std::move(notes);
    } catch (...) {
        // A failure skips the fetches still to come and ends here in the log, so neither the pull
        // gesture nor F5 receives an exception.
        appLog(QStringLiteral("[Projects] Area refresh failed (ignored): ")
               + toolkit::async::describeException(std::current_exception()));
    }
}

void AreaScreen::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F5) {
        // A key handler cannot wait for a coroutine, so the refresh runs detached and the key is
        // accepted at once.
        toolkit::async::runDetached(refresh(), QStringLiteral("[Projects] F5"));
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void AreaScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // So that the screen's shortcuts work without a click first.
    if (!m_focusTaken) {
        // Focus is taken on the first show only, so a screen that is hidden and shown again does
        // not pull the focus away from where it was.
        m_focusTaken = true;
        m_list->setFocus(Qt::OtherFocusReason);
    }
}

} // namespace projects
