/*
 * Assembles the sidebar column and connects its list to the rest of the app. The watched inputs
 * and the current location decide what is shown; a change to either is stored and leads to a
 * queued rebuildNow(). User actions come back from the list through the hooks set in wireList(),
 * which navigate, start a write or open a menu. The menus run as coroutines that can outlast the
 * view, so after waiting for a choice they test a lifetime guard before touching it. Tree drops
 * show their result locally where they can and write afterwards.
 */
#include "app/features/sidebar/ui/sidebar_view.h"

#include "app/components/dragdrop/ui/drag_auto_scroll_strip.h"
#include "app/components/feedback/state/toast_notices.h"
#include "app/components/feedback/ui/error_snackbar.h"
#include "app/components/interaction/state/haptics.h"
#include "app/components/overlay/ui/app_popup_menu.h"
#include "app/components/overlay/ui/confirm_dialog.h"
#include "app/components/structure/ui/hairline_divider.h"
#include "app/components/structure/ui/pull_to_refresh.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/title_bar/ui/collapse_sidebar_button.h"
#include "app/components/title_bar/ui/sidebar_brand.h"
#include "app/core/storage/list_units.h"
#include "app/core/sync/refresh_all.h"
#include "app/features/favorites/favorites_module.h"
#include "app/features/filters/filters_module.h"
#include "app/features/notes/notes_module.h"
#include "app/features/organize/organize_module.h"
#include "app/features/projects/projects_module.h"
#include "app/features/shortcuts/shortcuts_module.h"
#include "app/features/sidebar/state/sidebar_config.h"
#include "app/features/sidebar/state/sidebar_rules.h"
#include "app/features/sidebar/state/sidebar_units.h"
#include "app/features/sidebar/ui/go_to_dialog.h"
#include "app/features/sidebar/ui/sidebar_footer.h"
#include "app/features/sidebar/ui/sidebar_list.h"
#include "app/features/sidebar/ui/sidebar_search_button.h"
#include "app/features/tags/tags_module.h"
#include "toolkit/async/detached.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace sidebar {

namespace {

namespace ts = toolkit::state;
using models::FavoriteType;

// The value is what contextMenuAt() hands back for a chosen entry, so it has to match the string
// the caller compares with.
overlay::PopupMenuItem menuEntry(char32_t icon, const QString &label, const QString &value,
                                 std::optional<QColor> color = std::nullopt)
{
    overlay::PopupMenuItem item;
    item.value = value;
    item.label = label;
    // Narrows the code point to 16 bits, so icons passed here have to lie at or below 0xFFFF:
    // 0xF00D passes unchanged, but 0xF013D would become 0x013D.
    item.icon = QChar(char16_t(icon));
    item.color = color;
    item.height = 48;
    return item;
}

// The write of a tree change already shown; a refusal puts the tree back (unless something
// changed it meanwhile) and says so.
QCoro::Task<> writeOverShownTree(toolkit::async::Lifetime::Guard guard, ts::Container *state,
                                 std::function<QCoro::Task<>()> write, QList<models::AreaWithProjects> before,
                                 QList<models::AreaWithProjects> shown)
{
    // Both lists are copies taken around the local change: before is the tree to go back to, and
    // shown is what the caller put up, or empty when it put up nothing.
    try {
        co_await write();
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        // If the view went away during the write, neither the put-back nor the message happens,
        // and the container is not touched.
        if (!guard)
            co_return;
        storage::AreasNotifier &areas = state->notifier(storage::areasWithProjectsProvider);
        // Restores only while the notifier still holds exactly the tree this change put up. If a
        // reload or a second drop has replaced it, writing the old tree back would wipe out that
        // newer state.
        if (!shown.isEmpty() && areas.current() == shown)
            areas.setList(before);
        feedback::showOperationError(*state, error);
    }
}

// The pop-up menu at a 1 × 1 px rectangle at the point; none when dismissed.
QCoro::Task<std::optional<QString>> contextMenuAt(QWidget *context, QPoint global, QList<overlay::PopupMenuItem> items)
{
    QCoro::Task<std::optional<QVariant>> asking =
        overlay::showAppPopupMenu(context, std::move(items), overlay::anchorRectOf(context, QPointF(global)));
    const std::optional<QVariant> chosen = co_await std::move(asking);
    if (!chosen)
        co_return std::nullopt;
    co_return chosen->toString();
}

QRectF windowAnchor(QWidget *context, QPoint global)
{
    return QRectF(QPointF(context->window()->mapFromGlobal(global)), QSizeF(1, 1));
}

void run(QCoro::Task<> task, const char *what)
{
    toolkit::async::runDetached(std::move(task), QString::fromLatin1(what));
}

} // namespace

SidebarView::SidebarView(ts::Container &container, Navigate navigate, std::function<void()> onToggleCollapse,
                         QWidget *parent)
    : QWidget(parent), m_container(container), m_navigate(std::move(navigate)), m_watch(container)
{
    setObjectName(QStringLiteral("sidebarView"));
    setFixedWidth(kWidth);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *header = new QHBoxLayout;
    header->setContentsMargins(16, 10, 10, 6);
    header->setSpacing(8);
    header->addWidget(new title_bar::SidebarLogo(24, this));
    header->addWidget(new title_bar::SidebarAppName(this), 1);
    header->addWidget(new title_bar::CollapseSidebarButton(std::move(onToggleCollapse), this));
    column->addLayout(header);

    auto *searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(8, 4, 8, 6);
    m_search = new SidebarSearchButton([this] { shortcuts::showCommandPalette(this, m_container); }, this);
    searchRow->addWidget(m_search);
    column->addLayout(searchRow);

    m_list = new SidebarList(container);
    // The first piece of the list: scrolls it while something is dragged near its edges.
    new dragdrop::DragAutoScrollStrip(container, m_list->viewport());
    auto *pull = new structure::PullToRefresh(
        [this]() -> QCoro::Task<> { return m_container.notifier(core::sync::refreshAllProvider).refresh(); },
        m_list, this);
    column->addWidget(pull, 1);
    column->addWidget(new structure::HairlineDivider(this));
    m_footer = new SidebarFooter(container,
                                 SidebarFooter::Actions{[this] {
                                                            // The navigate function may be empty, and calling an
                                                            // empty std::function throws, hence this test here
                                                            // and before the other calls to it.
                                                            if (m_navigate)
                                                                m_navigate(QStringLiteral("/settings"));
                                                        },
                                                        [this] { openGoTo(); }},
                                 this);
    column->addWidget(m_footer);
    wireList();

    // The inputs are kept as a member because areaOf(), projectOf() and tagMenu() look rows up in
    // them between rebuilds. The list itself is updated later, by the queued call.
    m_watch.on(sidebarInputsProvider, [this](const SidebarInputs &inputs) {
        m_inputs = inputs;
        scheduleRebuild();
    });
}

SidebarView::~SidebarView() = default;

void SidebarView::setLocation(const QString &location)
{
    // Setting the same location again costs no rebuild. For a new one the footer is told at once,
    // while the list waits for the queued call.
    if (location == m_location)
        return;
    m_location = location;
    m_footer->setLocation(location);
    scheduleRebuild();
}

void SidebarView::scheduleRebuild()
{
    // One rebuild serves the changes made before it runs: new inputs and a new location within the
    // same event-loop turn queue a single call.
    if (m_scheduled)
        return;
    m_scheduled = true;
    // Qt drops a queued call tied to this object if the view is destroyed first, so the captured
    // pointer is still valid when the lambda runs.
    QMetaObject::invokeMethod(this, [this] { rebuildNow(); }, Qt::QueuedConnection);
}

void SidebarView::rebuildNow()
{
    // Cleared before the work, so a change that arrives during the rebuild queues another one
    // instead of being lost.
    m_scheduled = false;
    SidebarInputs inputs = m_inputs;
    // The view's own location replaces whatever the inputs carried, so the comparison and the rows
    // below use the current page.
    inputs.location = m_location;
    // Compares with the inputs the list was last brought up to date with. When only counts differ,
    // the list gets just those; the first run has nothing to compare with and takes the full path.
    if (m_built && differsInCountsOnly(*m_built, inputs))
        m_list->updateCounts(inputs);
    else
        m_list->setRows(sidebarRows(inputs));
    // Recorded after either path, so the next comparison starts from what the list now shows. It
    // comes last because inputs is moved from.
    m_built = std::move(inputs);
}

void SidebarView::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), theme::appColorsOf(this).backgroundSunken);
}

void SidebarView::openGoTo()
{
    showGoToDialog(this, m_container, m_location, m_navigate);
}

// Gives a copy, or nullopt while the areas hold no value or when no area has the id.
std::optional<models::AreaWithProjects> SidebarView::areaOf(const QString &id) const
{
    if (const QList<models::AreaWithProjects> *areas = m_inputs.areas.valueOrNull())
        for (const models::AreaWithProjects &area : *areas)
            if (area.id == id)
                return area;
    return std::nullopt;
}

// Searches the projects inside areas first, then the standalone ones. A standalone match is a
// plain Project, so its tree is put together from allProjects. The ids of sub-projects nested in
// an area's project are not compared.
std::optional<models::ProjectWithSubprojects> SidebarView::projectOf(const QString &id) const
{
    if (const QList<models::AreaWithProjects> *areas = m_inputs.areas.valueOrNull())
        for (const models::AreaWithProjects &area : *areas)
            for (const models::ProjectWithSubprojects &project : area.projects)
                if (project.id == id)
                    return project;
    for (const models::Project &project : m_inputs.standaloneProjects)
        if (project.id == id)
            return standaloneProjectTree(project, m_inputs.allProjects);
    return std::nullopt;
}

void SidebarView::wireList()
{
    ts::Container *state = &m_container;
    SidebarListHooks hooks;
    hooks.open = [this](const SidebarRow &row) {
        if (!row.route.isEmpty() && m_navigate && row.route != m_location)
            m_navigate(row.route);
    };
    hooks.menu = [this](const SidebarRow &row, QPoint global) { openMenu(row, global); };
    hooks.filterMenu = [this](const SidebarRow &row, QPoint global) { openMenu(row, global); };
    hooks.tagMenu = [this](const SidebarRow &row, QPoint global) { openMenu(row, global); };
    hooks.manageTags = [this] {
        if (m_navigate && m_location != QStringLiteral("/tags"))
            m_navigate(QStringLiteral("/tags"));
    };
    // The flag passed on is the wanted collapse state, and row.expanded serves as it stands: an
    // expanded row asks for true and folds, a folded one asks for false and opens.
    hooks.toggleNode = [state](const SidebarRow &row) {
        run(
            [](ts::Container *c, QString id, bool collapse) -> QCoro::Task<> {
                (void)co_await c->notifier(sidebarConfigProvider).setNodeCollapsed(id, collapse);
            }(state, row.id, row.expanded),
            "[Sidebar] fold");
    };
    hooks.toggleSection = [state](SidebarSection section, bool collapsed) {
        // Not awaited: the section does not wait for the server.
        run(
            [](ts::Container *c, SidebarSection s, bool fold) -> QCoro::Task<> {
                (void)co_await c->notifier(sidebarConfigProvider).setSectionCollapsed(s, fold);
            }(state, section, collapsed),
            "[Sidebar] section");
    };
    hooks.add = [this, state](const SidebarRow &row) {
        const SidebarActions &actions = sidebarActions();
        // Adding to an area needs the whole area, so it is looked up by id, and nothing happens if
        // it has left the inputs. A project needs just its id and label, and other row kinds are
        // ignored.
        if (row.kind == RowKind::area) {
            if (const auto area = areaOf(row.id); area && actions.addProject)
                run(actions.addProject(this, *state, *area), "[Sidebar] add project");
        } else if (row.kind == RowKind::project && actions.addSubproject) {
            run(actions.addSubproject(this, *state, row.id, row.label), "[Sidebar] add sub-project");
        }
    };
    hooks.removeFavorite = [this, state](const SidebarRow &row) {
        // Copied out because row is a reference, and the list may replace its rows before the
        // removal has finished.
        const QString id = row.id;
        const FavoriteType type = row.favoriteType;
        run(feedback::ErrorSnackbar::guard(this, *state,
                                           [state, id, type]() -> QCoro::Task<> {
                                               return state->notifier(favorites::favoritesProvider).remove(id, type);
                                           }),
            "[Sidebar] remove favourite");
    };
    hooks.createFilter = [this, state] {
        // The values go in as parameters, which live in the coroutine's frame; captures of this
        // temporary lambda would be gone when the coroutine resumes after the editor closes.
        run(
            [](SidebarView *self, toolkit::async::Lifetime::Guard guard, ts::Container *state) -> QCoro::Task<> {
                QCoro::Task<std::optional<filters::FilterEditorResult>> editing =
                    filters::showFilterEditor(self, *state, std::nullopt);
                // An editor closed without a result gives nullopt and leads nowhere. The guard is
                // tested as well, as the view may have gone while the editor was open.
                const std::optional<filters::FilterEditorResult> result = co_await std::move(editing);
                // "Apply" shows the draft's results; a saved filter is in the list already.
                if (guard && result && result->kind == filters::FilterEditorResult::Kind::applied && self->m_navigate)
                    self->m_navigate(QStringLiteral("/filters/unsaved"));
            }(this, m_lifetime.guard(), state),
            "[Sidebar] new filter");
    };
    hooks.addArea = [this, state] {
        if (sidebarActions().createArea)
            run(sidebarActions().createArea(this, *state), "[Sidebar] add area");
    };
    hooks.retryAreas = [state] {
        run(state->notifier(storage::areasWithProjectsProvider)
                .reload(state->read(storage::areaRepositoryProvider)->source()),
            "[Sidebar] areas");
    };
    hooks.treeDrop = [this](const SidebarRow &slot, const TreeDragPayload &payload, const QStringList &order) {
        treeDrop(slot, payload.level, payload.id, order);
    };
    hooks.projectMove = [this](const SidebarRow &, const TreeDragPayload &payload, const organize::DropAction &action) {
        projectMove(payload.id, action);
    };
    hooks.taskDrop = [this, state](const SidebarRow &, const dragdrop::Payload &payload, const dragdrop::Change &change) {
        // The pointer form of any_cast gives null for a different type instead of throwing, so
        // payloads and changes of another kind fail the test below and are ignored.
        const auto *task = std::any_cast<organize::DragPayload>(&payload);
        const auto *action = std::any_cast<organize::DropAction>(&change);
        if (task && action)
            organize::applyPlaceDrop(this, *state, *task, *action,
                                     [this, state](const organize::DropAction &moved, const models::Note &note) {
                                         run(notes::applyNoteDrop(this, *state, moved, note, std::nullopt, {}),
                                             "[Sidebar] note drop");
                                     });
    };
    m_list->setHooks(std::move(hooks));
}

// Chooses the menu by row kind; kinds without one do nothing. Favourite and filter menus are
// handled here, tags and projects have their own methods, and an area's menu comes from
// sidebarActions().
void SidebarView::openMenu(const SidebarRow &row, QPoint global)
{
    ts::Container *state = &m_container;
    const auto guard = m_lifetime.guard();
    interaction::haptics::selectionClick();
    switch (row.kind) {
    case RowKind::favorite: {
        models::Favorite favorite;
        favorite.entityId = row.id;
        favorite.type = row.favoriteType;
        run(
            [](SidebarView *self, toolkit::async::Lifetime::Guard guard, ts::Container *state, QPoint global,
               models::Favorite f) -> QCoro::Task<> {
                QCoro::Task<std::optional<QString>> asking = contextMenuAt(
                    self, global, {menuEntry(0xE5FA, QStringLiteral("Remove from favorites"), QStringLiteral("remove"))});
                const std::optional<QString> chosen = co_await std::move(asking);
                // A dismissed menu gives nullopt, which also differs from "remove", so one test
                // covers both.
                if (!guard || chosen != QStringLiteral("remove"))
                    co_return;
                co_await feedback::ErrorSnackbar::guard(self, *state, [state, f]() -> QCoro::Task<> {
                    return state->notifier(favorites::favoritesProvider).remove(f.entityId, f.type);
                });
            }(this, guard, state, global, favorite),
            "[Sidebar] favourite menu");
        return;
    }
    case RowKind::filter: {
        const QString id = row.filterId;
        const QString name = row.label;
        run(
            [](SidebarView *self, toolkit::async::Lifetime::Guard guard, ts::Container *state, QPoint global,
               QString id, QString name) -> QCoro::Task<> {
                const theme::AppColors colors = theme::appColorsOf(self);
                QCoro::Task<std::optional<QString>> asking =
                    contextMenuAt(self, global,
                                  {menuEntry(0xF00D, QStringLiteral("Edit"), QStringLiteral("edit")),
                                   menuEntry(0xE1BB, QStringLiteral("Delete"), QStringLiteral("delete"), colors.accent)});
                const std::optional<QString> chosen = co_await std::move(asking);
                if (!guard || !chosen)
                    co_return;
                if (*chosen == QStringLiteral("edit")) {
                    // The filter is looked up afresh after the choice, so the editor starts from
                    // its present contents. If it was removed while the menu was open, no editor
                    // opens.
                    const QList<models::PinnedFilter> shown =
                        state->notifier(storage::pinnedFiltersProvider).current();
                    const auto it = std::find_if(shown.cbegin(), shown.cend(),
                                                 [&](const models::PinnedFilter &f) { return f.id == id; });
                    if (it != shown.cend()) {
                        QCoro::Task<std::optional<filters::FilterEditorResult>> editing =
                            filters::showFilterEditor(self, *state, *it);
                        (void)co_await std::move(editing);
                    }
                    co_return;
                }
                if (*chosen != QStringLiteral("delete"))
                    co_return;
                QCoro::Task<bool> confirming = overlay::showConfirmDialog(
                    self, QStringLiteral("Delete filter"),
                    QStringLiteral("Are you sure you want to delete \"") + name + QStringLiteral("\"?"),
                    QStringLiteral("Delete"), true);
                // The guard is tested again after the confirmation, since the view can go away
                // while the dialog is open. Declining ends here too.
                if (!co_await std::move(confirming) || !guard)
                    co_return;
                // Set by the inner coroutine only after the deletion has finished, so an exception
                // leaves it false. The reference stays valid because this coroutine's frame holds
                // the variable while it waits for the inner one.
                bool deleted = false;
                co_await feedback::ErrorSnackbar::guard(self, *state, [state, id, &deleted]() -> QCoro::Task<> {
                    QCoro::Task<> deleting = filters::deleteFilter(*state, id);
                    co_await std::move(deleting);
                    deleted = true;
                });
                // Only a delete that went through leaves the filter's page, if it is the one shown now.
                if (deleted && guard && self->m_location == QStringLiteral("/filters/") + id && self->m_navigate)
                    self->m_navigate(QStringLiteral("/tasks/today"));
            }(this, guard, state, global, id, name),
            "[Sidebar] filter menu");
        return;
    }
    case RowKind::tag:
        tagMenu(row, global);
        return;
    case RowKind::area: {
        const std::optional<models::AreaWithProjects> area = areaOf(row.id);
        if (!area || !sidebarActions().areaMenu)
            return;
        // The route is copied for the callback, which leaves the area's page only if that page is
        // still the one shown when it runs.
        const QString route = row.route;
        run(sidebarActions().areaMenu(windowAnchor(this, global), *area, this, *state,
                                      [this, guard, route] {
                                          if (guard && m_location == route && m_navigate)
                                              m_navigate(QStringLiteral("/tasks/today"));
                                      }),
            "[Sidebar] area menu");
        return;
    }
    case RowKind::project:
    case RowKind::subproject:
        projectMenu(row, global);
        return;
    default:
        return;
    }
}

void SidebarView::tagMenu(const SidebarRow &row, QPoint global)
{
    // Copies the tag out of the inputs, so the coroutine keeps working on this tag even if the
    // inputs change. A tag that is no longer listed opens no menu.
    std::optional<models::Tag> tag;
    for (const models::Tag &each : m_inputs.tags)
        if (each.id == row.id)
            tag = each;
    if (!tag)
        return;
    run(
        [](SidebarView *self, toolkit::async::Lifetime::Guard guard, ts::Container *state, QPoint global,
           models::Tag tag) -> QCoro::Task<> {
            // Read before the first wait, while the view is still there; after it, self may be
            // used only when the guard holds.
            const theme::AppColors colors = theme::appColorsOf(self);
            QCoro::Task<std::optional<QString>> asking =
                contextMenuAt(self, global,
                              {menuEntry(0xF00D, QStringLiteral("Rename…"), QStringLiteral("edit")),
                               menuEntry(0xF353, QStringLiteral("Manage tags"), QStringLiteral("manage")),
                               menuEntry(0xE1BB, QStringLiteral("Delete"), QStringLiteral("delete"), colors.accent)});
            const std::optional<QString> chosen = co_await std::move(asking);
            if (!guard || !chosen)
                co_return;
            if (*chosen == QStringLiteral("edit"))
                co_await tags::openTagEditDialog(self, *state, tag);
            else if (*chosen == QStringLiteral("manage") && self->m_navigate)
                self->m_navigate(QStringLiteral("/tags"));
            else if (*chosen == QStringLiteral("delete"))
                (void)co_await tags::deleteTagWithConfirmation(self, *state, tag);
        }(this, m_lifetime.guard(), &m_container, global, *tag),
        "[Sidebar] tag menu");
}

void SidebarView::projectMenu(const SidebarRow &row, QPoint global)
{
    ts::Container *state = &m_container;
    const auto guard = m_lifetime.guard();
    // Read before the menu opens, because it picks the entry's icon and words. The chosen entry
    // calls toggle() and does not use this value.
    const bool favorite = m_container.read(
        favorites::isFavoritedProvider(favorites::favoriteKey(row.id, FavoriteType::project)));
    const QString id = row.id;
    const QString name = row.label;
    const std::optional<QString> color = row.color;
    // A sub-project row passes an empty list, so the pages gathered for a deletion are then its
    // own alone.
    const QStringList subprojects = row.kind == RowKind::project ? row.subprojectIds : QStringList();
    run(
        [](SidebarView *self, toolkit::async::Lifetime::Guard guard, ts::Container *state, QPoint global,
           bool favorite, QString id, QString name, std::optional<QString> color,
           QStringList subprojects) -> QCoro::Task<> {
            const theme::AppColors colors = theme::appColorsOf(self);
            QCoro::Task<std::optional<QString>> asking = contextMenuAt(
                self, global,
                {menuEntry(favorite ? 0xE5F9 : 0xE5FD,
                           favorite ? QStringLiteral("Remove from favorites") : QStringLiteral("Add to favorites"),
                           QStringLiteral("toggle_favorite")),
                 menuEntry(0xF00D, QStringLiteral("Edit"), QStringLiteral("edit")),
                 menuEntry(0xE1BB, QStringLiteral("Delete"), QStringLiteral("delete"), colors.accent)});
            const std::optional<QString> chosen = co_await std::move(asking);
            if (!guard || !chosen)
                co_return;
            const SidebarActions &actions = sidebarActions();
            if (*chosen == QStringLiteral("toggle_favorite")) {
                co_await feedback::ErrorSnackbar::guard(self, *state, [state, id]() -> QCoro::Task<> {
                    return state->notifier(favorites::favoritesProvider).toggle(id, FavoriteType::project);
                });
            } else if (*chosen == QStringLiteral("edit") && actions.editProject) {
                co_await actions.editProject(self, *state, id, name, color);
            } else if (*chosen == QStringLiteral("delete") && actions.deleteProject) {
                // The sub-projects go with it: none of their pages may stay open either.
                QStringList pages{QStringLiteral("/projects/") + id};
                // For project p1 with sub-projects s1 and s2 the list becomes /projects/p1,
                // /projects/s1 and /projects/s2. If the open page is one of them when the callback
                // runs, the view moves to today's tasks.
                for (const QString &sub : subprojects)
                    pages.append(QStringLiteral("/projects/") + sub);
                (void)co_await actions.deleteProject(self, *state, id, subprojects, [self, guard, pages] {
                    if (guard && pages.contains(self->m_location) && self->m_navigate)
                        self->m_navigate(QStringLiteral("/tasks/today"));
                });
            }
        }(this, guard, state, global, favorite, id, name, color, subprojects),
        "[Sidebar] project menu");
}

// The meaning of slot depends on the level: for a project its id is the receiving area, for a
// sub-project the receiving project, and for an area its siblingIds are used instead. The order is
// the list of ids with the dragged one in its new place.
void SidebarView::treeDrop(const SidebarRow &slot, TreeLevel level, const QString &draggedId,
                           const QStringList &order)
{
    ts::Container *state = &m_container;
    const auto guard = m_lifetime.guard();
    storage::AreasNotifier &areas = m_container.notifier(storage::areasWithProjectsProvider);
    // A copy from before the local change, which a refused project move needs for the put-back. An
    // empty tree means there is nothing to reorder.
    const QList<models::AreaWithProjects> before = areas.current();
    if (before.isEmpty())
        return;
    interaction::haptics::selectionClick();
    switch (level) {
    case TreeLevel::area: {
        // The area ids in their order before the drop, without system areas; they go to the write
        // together with the new order.
        QStringList listedBefore;
        for (const models::AreaWithProjects &area : before)
            if (!area.isSystem)
                listedBefore.append(area.id);
        // The dragged area's place in order is its new index: with the order b, c, a and c
        // dragged, that is 1. The tree changes here, before the write starts.
        areas.setList(moveAreaLocally(before, slot.siblingIds, draggedId, int(order.indexOf(draggedId))));
        run(feedback::ErrorSnackbar::guard(this, *state,
                                           [state, order, listedBefore]() -> QCoro::Task<> {
                                               return state->notifier(projects::areaMutationsProvider)
                                                   .reorderAreas(order, listedBefore);
                                           }),
            "[Sidebar] reorder areas");
        return;
    }
    case TreeLevel::project:
    case TreeLevel::subproject: {
        // Exactly one of these two gets set: area for a project, parent for a sub-project. The
        // request carries both.
        std::optional<QString> parent;
        std::optional<QString> area;
        QList<models::AreaWithProjects> moved;
        if (level == TreeLevel::project) {
            area = slot.id;
            moved = moveProjectLocally(before, slot.id, order);
        } else {
            parent = slot.id;
            // Only a project of an area changes the tree at once; "No area" waits for the reload.
            for (const models::AreaWithProjects &a : before)
                for (const models::ProjectWithSubprojects &p : a.projects)
                    if (p.id == slot.id)
                        moved = moveSubprojectLocally(before, a.id, p.id, order);
        }
        // When slot.id is not among the areas' projects, moved stays empty. The tree is then left
        // alone, and writeOverShownTree() gets the same empty list and puts nothing back.
        if (!moved.isEmpty())
            areas.setList(moved);
        run(writeOverShownTree(
                guard, state,
                [state, order, area, parent] {
                    return state->notifier(projects::projectMutationsProvider).reorderProjects(order, area, parent);
                },
                before, moved),
            "[Sidebar] reorder projects");
        return;
    }
    }
}

void SidebarView::projectMove(const QString &projectId, const organize::DropAction &action)
{
    // Points into action, so it is used only within this call; the write gets areaId, which is a
    // copy.
    const models::DropTarget *target = nullptr;
    std::optional<qsizetype> position;
    // A Move names a target alone, while a MoveInto also gives the index within it. Any other
    // action leaves target null and ends at the test below.
    if (const auto *move = action.as<organize::DropAction::Move>())
        target = &move->target;
    else if (const auto *into = action.as<organize::DropAction::MoveInto>()) {
        target = &into->target;
        position = into->index;
    }
    const std::optional<models::ProjectWithSubprojects> project = projectOf(projectId);
    storage::AreasNotifier &areas = m_container.notifier(storage::areasWithProjectsProvider);
    const QList<models::AreaWithProjects> before = areas.current();
    if (!target || !project || before.isEmpty())
        return;
    // Stays empty for a target that is not an area, and goes on like that to both the local move
    // and the request.
    std::optional<QString> areaId;
    if (const auto *area = target->as<models::DropTarget::Area>())
        areaId = area->areaId;
    interaction::haptics::selectionClick();
    const QList<models::AreaWithProjects> shown = moveProjectToAreaLocally(before, *project, areaId, position);
    areas.setList(shown);
    // The area's projects in their new order, when the drop put it anywhere but last.
    QStringList order;
    // Read from the tree after the local move, so it already holds the moved project: dropping x
    // at index 1 into an area with a and b gives a, x, b. Without an area or an index it stays
    // empty.
    for (const models::AreaWithProjects &area : shown)
        if (areaId && area.id == *areaId && position)
            for (const models::ProjectWithSubprojects &p : area.projects)
                order.append(p.id);
    ts::Container *state = &m_container;
    const QString id = projectId;
    run(writeOverShownTree(
            m_lifetime.guard(), state,
            [state, id, areaId, order] {
                return state->notifier(projects::projectMutationsProvider).moveProjectToArea(id, areaId, order);
            },
            before, shown),
        "[Sidebar] move project");
}

} // namespace sidebar
