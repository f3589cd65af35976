// The sidebar on a signed-in window against the real server: the areas reordered by dragging one
// by its handle, a project made a favourite from its menu, and a saved filter deleted from its
// menu after the confirmation, which leaves the filter's page for Today.
#include "app/components/dragdrop/ui/drag_layer.h"
#include "app/components/feedback/state/toast_notifier.h"
#include "app/components/overlay/ui/overlay_stack.h"
#include "app/core/storage/list_units.h"
#include "app/features/auth/state/auth_state.h"
#include "app/core/sync/collection_refresh.h"
#include "app/features/favorites/state/favorites_store.h"
#include "app/features/projects/projects_module.h"
#include "app/features/sidebar/sidebar_module.h"
#include "app/features/sidebar/ui/sidebar_list.h"
#include "app/features/sidebar/ui/sidebar_view.h"
#include "tests/app/features/tasks/task_test_support.h"
#include "tests/support/screen_shots.h"
#include "toolkit/router/motion.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHBoxLayout>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

namespace ts = toolkit::state;
using testing_support::runTask;
using testing_support::waitUntil;
using toolkit::json::Json;

// Tests make their data on the server with `makeArea` and `makeProject`, open the sidebar with
// `show`, act on it through mouse events sent to the list's viewport, then check two sides: the
// window's providers or list rows, and the server's own answer through `send`. Making the data
// before `show` lets the first load carry it.
class SidebarOnServer : public tasks_test::TasksOnServer {
protected:
    // gtest runs this once, before the first test's SetUp, so the registrations are in place
    // before a sidebar is built.
    static void SetUpTestSuite()
    {
        screen_shots::prepareApplication();
        // The change kinds and the project actions behind the tree's menus, as at start-up.
        projects::registerModule();
        sidebar::registerModule();
    }

    void SetUp() override
    {
        // The base fixture comes first because the lines below use its `window()` and `m_prefs`. A
        // fatal assertion inside it returns only from that function, hence the check before going
        // on.
        TasksOnServer::SetUp();
        if (HasFatalFailure())
            return;
        // The configuration over this test's store, signed out: it stays in memory.
        task_views::ListPreferencesWiring wiring;
        // The same signed-out state is returned whatever ref is passed, so a sign-in made by the
        // base fixture doesn't reach the list preferences.
        wiring.watchAuth = [](const ts::Ref &) { return models::AuthState{models::AuthStatus::unauthenticated}; };
        wiring.readAuth = wiring.watchAuth;
        wiring.client = [](const ts::Ref &ref) { return ref.read(api::apiClientProvider); };
        // A plain pointer that owns nothing: the store stays with `m_prefs`, which has to outlive
        // every use of this wiring.
        toolkit::prefs::PreferenceStore *prefs = m_prefs.get();
        // The return type is spelled out because a lambda without one would deduce a value and try
        // to return a copy instead of the store itself.
        wiring.store = [prefs](const ts::Ref &) -> toolkit::prefs::PreferenceStore & { return *prefs; };
        // Set before any test calls `show`, so the view is built with this wiring already in the
        // window. `wiring` is moved from and not used again.
        window().notifier(task_views::listPreferencesWiringProvider).set(std::move(wiring));
    }
    void TearDown() override
    {
        // The view inside the host was built on `window()` and appends to `m_routes`, so it is
        // destroyed while both still exist, ahead of the base fixture's teardown.
        m_host.reset();
        TasksOnServer::TearDown();
    }

    // The id is chosen here and sent along, so the caller can use it for row keys and URLs without
    // reading it out of the reply.
    QString makeArea(const QString &name)
    {
        const QString id = tasks_test::newId();
        send("POST", QStringLiteral("/areas"), Json{{"id", id.toStdString()}, {"name", name.toStdString()}});
        return id;
    }
    // A sub-project is made with no area and a parent, as in `makeProject("Docs", std::nullopt,
    // launch)`; with neither, the project belongs under "No area".
    QString makeProject(const QString &name, const std::optional<QString> &areaId,
                        const std::optional<QString> &parentId = std::nullopt)
    {
        const QString id = tasks_test::newId();
        // An absent id becomes an explicit JSON null, so both keys are present in every request.
        const auto idOrNull = [](const std::optional<QString> &v) { return v ? Json(v->toStdString()) : Json(nullptr); };
        send("POST", QStringLiteral("/projects"),
             Json{{"id", id.toStdString()}, {"name", name.toStdString()}, {"color", nullptr},
                  {"area_id", idOrNull(areaId)}, {"parent_project_id", idOrNull(parentId)}});
        return id;
    }
    // Gives an empty string when no row has the key, so a poll can compare the label with the
    // expected name and simply fail until the row appears.
    QString shownLabel(sidebar::SidebarView *view, const QString &key)
    {
        const int row = view->list()->indexOfKey(key);
        return row < 0 ? QString() : view->list()->rows().at(row).label;
    }
    // A right click on the row and a click on the menu's entry.
    bool chooseFromMenu(sidebar::SidebarView *view, const QString &key, const QString &entry)
    {
        sidebar::SidebarList *list = view->list();
        const int row = list->indexOfKey(key);
        if (row < 0)
            return false;
        // `rowRect` is in viewport coordinates, so the click goes to the viewport and not to the
        // list widget around it.
        QTest::mouseClick(list->viewport(), Qt::RightButton, {}, list->rowRect(row).center());
        // Pending events run first so that the menu can open before its entry is searched for.
        QApplication::processEvents();
        // The entry is found by its text. False means the row or the entry was missing, and
        // nothing was chosen.
        QAbstractButton *button = surfaceButton(entry);
        if (!button)
            return false;
        // `click()` runs the connected handlers before it returns, and they may close the menu, so
        // `button` is not touched afterwards.
        button->click();
        QApplication::processEvents();
        return true;
    }
    // Keeps the order of the server's reply, which is what the reordering test compares. System
    // areas are left out, and an area without the `is_system` flag counts as an ordinary one.
    QStringList serverAreaIds()
    {
        QStringList ids;
        for (const Json &area : send("GET", QStringLiteral("/areas/with-projects")))
            if (!area.value("is_system", false))
                ids.append(QString::fromStdString(area["id"].get<std::string>()));
        return ids;
    }

    // The sidebar at `location` in a wide window, once its lists have loaded.
    sidebar::SidebarView *show(const QString &location, const std::function<bool(sidebar::SidebarView *)> &loaded)
    {
        // A second call in the same test replaces the host and deletes the earlier view with it,
        // so view and list pointers from a previous `show` must not be used again.
        m_host = std::make_unique<QWidget>();
        auto *row = new QHBoxLayout(m_host.get());
        row->setContentsMargins(0, 0, 0, 0);
        // Routes the sidebar asks for are recorded instead of followed, so the location stays as
        // set below and a test can compare the exact list. The view has no parent yet; adding it
        // to the layout hands it to the host.
        auto *view = new sidebar::SidebarView(window(), [this](const QString &r) { m_routes.append(r); }, {});
        view->setLocation(location);
        row->addWidget(view);
        // The stretch takes up the spare width beside the sidebar.
        row->addStretch(1);
        m_host->resize(1000, 900);
        m_host->show();
        // EXPECT and not ASSERT, because gtest's fatal assertions can't be used in a function that
        // returns a value. After a timeout the caller still gets the view, with the failure
        // recorded.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_host.get()));
        EXPECT_TRUE(waitUntil([&] {
            // Rebuilt on each poll so that `loaded` looks at rows made from the current data and
            // not from an earlier state.
            view->rebuildNow();
            return loaded(view);
        }));
        // The host owns the view; callers only borrow the pointer.
        return view;
    }
    // Returns the first button whose accessible name or text matches, going through the surfaces
    // in stack order. A menu and a confirmation can both have a "Delete", so callers wait for
    // "Cancel", which belongs to the confirmation, before asking for the second one. Null when
    // there is no stack or no match.
    QAbstractButton *surfaceButton(const QString &text)
    {
        overlay::OverlayStack *stack = overlay::OverlayStack::existing(m_host.get());
        if (!stack)
            return nullptr;
        for (overlay::Surface *surface : stack->surfaces())
            for (auto *button : surface->findChildren<QAbstractButton *>())
                if (button->accessibleName() == text || button->text() == text)
                    return button;
        return nullptr;
    }
    // Sends one event straight to the widget, without moving the real pointer. In Qt a move
    // carries no causing button, only the held ones: hovering is NoButton with no buttons,
    // dragging is NoButton with LeftButton held, and a press is LeftButton in both places.
    static void mouse(QWidget *target, QEvent::Type type, QPoint local, Qt::MouseButtons buttons)
    {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        // The local and the global position describe the same point, so a receiver may use either
        // one.
        QMouseEvent event(type, QPointF(local), target->mapToGlobal(QPointF(local)), button, buttons,
                          Qt::NoModifier);
        // `sendEvent` delivers before it returns, which is why the event can live on the stack and
        // callers can check the effect on the next line.
        QApplication::sendEvent(target, &event);
    }

    // A member, so it is in force from before SetUp until after TearDown, covering every surface a
    // test opens.
    toolkit::motion::ReducedMotionScope m_still{true};
    std::unique_ptr<QWidget> m_host;
    // Routes in the order the sidebar asked for them. They pile up over a test, so tests with
    // several cases clear the list before each one.
    QStringList m_routes;
};

// Slots are counted with the dragged area still in place: slot 3 of three areas is the one after
// the last. First leaves position 0 and is put down there, so First, Second, Third becomes Second,
// Third, First.
TEST_F(SidebarOnServer, AnAreaDraggedByItsHandleOntoTheLastSlotMovesThere)
{
    const QString first = makeArea("First");
    const QString second = makeArea("Second");
    const QString third = makeArea("Third");
    // The starting order has to be known, or the order after the drop would prove nothing.
    ASSERT_EQ(serverAreaIds(), (QStringList{first, second, third}));
    // Every list above the areas loaded, so no late row shifts the handle from under the press.
    (void)window().notifier(favorites::favoritesProvider);
    (void)window().notifier(storage::pinnedFiltersProvider);
    sidebar::SidebarView *view = show(QStringLiteral("/tasks/today"), [&](sidebar::SidebarView *v) {
        return v->list()->indexOfKey(QStringLiteral("area:") + third) >= 0
               && window().read(favorites::favoritesProvider).isData()
               && window().read(storage::pinnedFiltersProvider).isData();
    });
    sidebar::SidebarList *list = view->list();
    // Pending changes are applied and the rows rebuilt once more, so that the row index read next
    // still holds when the press comes.
    window().flush();
    view->rebuildNow();
    const int row = list->indexOfKey(QStringLiteral("area:") + first);
    ASSERT_GE(row, 0);
    // The handle shows on the hovered row, so the pointer enters the row first, and only then is
    // the handle's place read and moved to.
    mouse(list->viewport(), QEvent::MouseMove, list->rowRect(row).center(), Qt::NoButton);
    const QPoint handle = list->partRect(row, sidebar::RowPart::handle).center();
    mouse(list->viewport(), QEvent::MouseMove, handle, Qt::NoButton);
    ASSERT_EQ(list->partAt(row, handle), sidebar::RowPart::handle) << "the handle shows on the hovered row";
    mouse(list->viewport(), QEvent::MouseButtonPress, handle, Qt::LeftButton);
    // The press is followed by a 12 pixel move with the button still down, and the drag must be
    // running after it. The test fails here if the list treats this as a plain click.
    mouse(list->viewport(), QEvent::MouseMove, handle + QPoint(0, 12), Qt::LeftButton);
    dragdrop::DragLayer *layer = dragdrop::DragLayer::of(list);
    ASSERT_TRUE(layer && layer->isDragging());
    // The part between the two colons is empty for areas; slots for projects carry the area's id
    // there, as in `slot:project:<id>:1`.
    const QRect slot = list->rowRect(list->indexOfKey(QStringLiteral("slot:area::3")));
    // The drag layer is given global positions, while the list's rectangles are relative to its
    // viewport.
    const QPoint target = list->viewport()->mapToGlobal(slot.center());
    layer->moveTo(target);
    // The cast compares the list as a `DropReceiver`, the type the layer hands back.
    EXPECT_EQ(layer->hoveredReceiver(), static_cast<dragdrop::DropReceiver *>(list)) << "the slot takes it";
    layer->release(target);
    window().flush();
    // At once on screen, then on the server.
    QStringList shown;
    // Read from the provider straight after the drop, without waiting, so this checks the local
    // move and not the server's reply.
    for (const models::AreaWithProjects &area : window().notifier(storage::areasWithProjectsProvider).current())
        if (!area.isSystem)
            shown.append(area.id);
    EXPECT_EQ(shown, (QStringList{second, third, first}));
    EXPECT_TRUE(waitUntil([&] { return serverAreaIds() == QStringList{second, third, first}; }));
}

// A project picked up by its handle goes into another area through its row or a slot among its
// projects, a "No area" project into an area, and an area's project out to "No area"; the drop
// place is lit while the project hovers there.
TEST_F(SidebarOnServer, AProjectDraggedToAnotherAreaOrOutOfEveryAreaMovesThere)
{
    // The tree at the start: Work holds Launch with its sub-project Docs, Home holds Garden and
    // Attic, and Loose and Spare have no area.
    const QString work = makeArea("Work");
    const QString home = makeArea("Home");
    const QString launch = makeProject("Launch", work);
    const QString docs = makeProject("Docs", std::nullopt, launch);
    const QString garden = makeProject("Garden", home);
    const QString attic = makeProject("Attic", home);
    const QString loose = makeProject("Loose", std::nullopt);
    makeProject("Spare", std::nullopt); // keeps the No area group once Loose has left it
    (void)window().notifier(favorites::favoritesProvider);
    (void)window().notifier(storage::pinnedFiltersProvider);
    sidebar::SidebarView *view = show(QStringLiteral("/tasks/today"), [&](sidebar::SidebarView *v) {
        return v->list()->indexOfKey(QStringLiteral("project:") + loose) >= 0
               && v->list()->indexOfKey(QStringLiteral("project:") + attic) >= 0
               && window().read(favorites::favoritesProvider).isData()
               && window().read(storage::pinnedFiltersProvider).isData();
    });
    sidebar::SidebarList *list = view->list();
    // Asks the server on each call. A null area becomes an empty string, so `isEmpty()` means the
    // project is in no area.
    const auto areaOf = [&](const QString &project) {
        const Json stored = send("GET", QStringLiteral("/projects/") + project);
        return stored["area_id"].is_string() ? QString::fromStdString(stored["area_id"].get<std::string>()) : QString();
    };
    // Gives the area's top-level projects in local order; sub-projects are not among the ids.
    const auto shownUnder = [&](const QString &area) {
        QStringList ids;
        for (const models::AreaWithProjects &a : window().notifier(storage::areasWithProjectsProvider).current())
            if (a.id == area)
                for (const models::ProjectWithSubprojects &p : a.projects)
                    ids.append(p.id);
        return ids;
    };
    // Picked up by its handle, held over the row or slot `onto`, let go there.
    const auto dragOnto = [&](const QString &key, const QString &onto) -> std::optional<int> {
        // Earlier drops in the test have changed the rows, so they are brought up to date before
        // an index is looked up.
        window().flush();
        view->rebuildNow();
        const int row = list->indexOfKey(key);
        if (row < 0)
            return std::nullopt;
        // The list scrolled to its end, as a person brings the place into view first.
        list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
        // Positions are read after the scroll, since scrolling moves every row's rectangle.
        mouse(list->viewport(), QEvent::MouseMove, list->rowRect(row).center(), Qt::NoButton);
        const QPoint handle = list->partRect(row, sidebar::RowPart::handle).center();
        mouse(list->viewport(), QEvent::MouseMove, handle, Qt::NoButton);
        mouse(list->viewport(), QEvent::MouseButtonPress, handle, Qt::LeftButton);
        mouse(list->viewport(), QEvent::MouseMove, handle + QPoint(0, 12), Qt::LeftButton);
        dragdrop::DragLayer *layer = dragdrop::DragLayer::of(list);
        if (!layer || !layer->isDragging())
            return std::nullopt;
        const int target = list->indexOfKey(onto);
        const QPoint at = list->viewport()->mapToGlobal(list->rowRect(target).center());
        layer->moveTo(at);
        // The lit row is read between the move and the release, while the project still hovers
        // there.
        const std::optional<int> lit = list->dropRow();
        layer->release(at);
        window().flush();
        // Three outcomes: nullopt when the drag did not start, -1 when it started but no row was
        // lit, otherwise the index of the lit row.
        return lit.value_or(-1);
    };

    // Onto Home's row: lit, last among Home's projects at once, with its sub-project.
    std::optional<int> lit = dragOnto(QStringLiteral("project:") + launch, QStringLiteral("area:") + home);
    // Tests whether the optional holds a value, so a lit row 0 would pass as well.
    ASSERT_TRUE(lit) << "Launch was not picked up";
    EXPECT_EQ(*lit, list->indexOfKey(QStringLiteral("area:") + home)) << "the area's row is not lit";
    EXPECT_EQ(shownUnder(home), (QStringList{garden, attic, launch}));
    // The text after `<<` is evaluated only on failure, so the extra request is made only then.
    EXPECT_TRUE(waitUntil([&] { return areaOf(launch) == home; })) << "stored in " << areaOf(launch).toStdString();
    // No wait is needed here: the line above has already seen Launch stored in Home.
    EXPECT_EQ(areaOf(docs), home) << "the sub-project stays with it";
    EXPECT_TRUE(waitUntil([&] {
        view->rebuildNow();
        return list->indexOfKey(QStringLiteral("sub:") + docs) > list->indexOfKey(QStringLiteral("project:") + launch);
    }));

    // "No area" onto the slot between Home's first two projects.
    lit = dragOnto(QStringLiteral("project:") + loose, QStringLiteral("slot:project:") + home + QStringLiteral(":1"));
    ASSERT_TRUE(lit) << "a project of No area was not picked up";
    // Slot 1 lies between Garden at 0 and Attic at 1, so Loose lands at index 1 and the projects
    // behind it move down one.
    EXPECT_EQ(shownUnder(home), (QStringList{garden, loose, attic, launch}));
    EXPECT_TRUE(waitUntil([&] { return areaOf(loose) == home; }));
    EXPECT_TRUE(waitUntil([&] {
        const Json tree = send("GET", QStringLiteral("/areas/with-projects"));
        // The area alone doesn't show the position, so the order is checked too. The count of four
        // comes first, which also makes reading index 1 valid.
        for (const Json &area : tree)
            if (area["id"] == home.toStdString() && area["projects"].size() == 4)
                return area["projects"][1]["id"] == loose.toStdString();
        return false;
    })) << "the server keeps it where it was dropped";

    // Out of Home onto the No area heading, which lights.
    lit = dragOnto(QStringLiteral("project:") + attic, QStringLiteral("noArea"));
    ASSERT_TRUE(lit);
    EXPECT_EQ(*lit, list->indexOfKey(QStringLiteral("noArea")));
    // An empty id is how `areaOf` reports the null area that "No area" stands for.
    EXPECT_TRUE(waitUntil([&] { return areaOf(attic).isEmpty(); }));
    EXPECT_TRUE(waitUntil([&] {
        view->rebuildNow();
        const int row = list->indexOfKey(QStringLiteral("project:") + attic);
        // A missing project gives row -1, which can't be greater than the heading's index, so
        // `at(row)` is reached only with a real row.
        return row > list->indexOfKey(QStringLiteral("noArea")) && !list->rows().at(row).areaId;
    })) << "not shown under No area";
}

TEST_F(SidebarOnServer, AProjectBecomesAFavouriteFromItsMenu)
{
    const QString area = makeArea("Work");
    const QString project = makeProject("Launch", area);
    (void)window().notifier(favorites::favoritesProvider);
    sidebar::SidebarView *view = show(QStringLiteral("/tasks/today"), [&](sidebar::SidebarView *v) {
        return v->list()->indexOfKey(QStringLiteral("project:") + project) >= 0
               && window().read(favorites::favoritesProvider).isData();
    });
    sidebar::SidebarList *list = view->list();
    const QPoint at = list->rowRect(list->indexOfKey(QStringLiteral("project:") + project)).center();
    QTest::mouseClick(list->viewport(), Qt::RightButton, {}, at);
    QApplication::processEvents();
    QAbstractButton *add = surfaceButton(QStringLiteral("Add to favorites"));
    ASSERT_TRUE(add);
    add->click();
    // The test adds one favourite, so a list of exactly one is the sign that the request arrived.
    EXPECT_TRUE(waitUntil([&] { return send("GET", QStringLiteral("/favorites")).size() == 1; }));
    EXPECT_EQ(send("GET", QStringLiteral("/favorites"))[0]["entity_id"], project.toStdString());
    EXPECT_TRUE(waitUntil([&] {
        view->rebuildNow();
        // The favourite has a key of its own, `fav:project:` plus the id, distinct from the
        // `project:` row in the area tree.
        return list->indexOfKey(QStringLiteral("fav:project:") + project) >= 0;
    })) << "the sidebar lists it under Favorites";
}

// Neither project is a direct entry of an area's list: Errands has no area and Docs sits below
// Launch. The sidebar must still find their names for the Favorites rows.
TEST_F(SidebarOnServer, FavouriteProjectsOutsideTheAreasShowUnderFavorites)
{
    const QString area = makeArea("Work");
    const QString parent = makeProject("Launch", area);
    const QString loose = makeProject("Errands", std::nullopt);
    const QString child = makeProject("Docs", std::nullopt, parent);
    (void)window().notifier(favorites::favoritesProvider);
    sidebar::SidebarView *view = show(QStringLiteral("/tasks/today"), [&](sidebar::SidebarView *v) {
        return v->list()->indexOfKey(QStringLiteral("project:") + loose) >= 0
               && v->list()->indexOfKey(QStringLiteral("sub:") + child) >= 0
               && window().read(favorites::favoritesProvider).isData();
    });
    struct Case {
        const char *what;
        QString row;
        QString id;
        QString name;
    };
    // The list of cases is built in the loop header and lives until the loop ends, so holding each
    // case by reference is fine.
    for (const Case &c : {Case{"a project in no area", QStringLiteral("project:") + loose, loose, "Errands"},
                          Case{"a sub-project", QStringLiteral("sub:") + child, child, "Docs"}}) {
        ASSERT_TRUE(chooseFromMenu(view, c.row, QStringLiteral("Add to favorites"))) << c.what;
        EXPECT_TRUE(waitUntil([&] {
            view->rebuildNow();
            // The row clicked differs, `project:` or `sub:`, but both favourites are expected
            // under `fav:project:`. A missing row gives an empty label and the poll goes on.
            return shownLabel(view, QStringLiteral("fav:project:") + c.id) == c.name;
        })) << c.what;
    }
    EXPECT_GE(view->list()->indexOfKey(QStringLiteral("header:favorites")), 0);
}

TEST_F(SidebarOnServer, ProjectsMadeOrRenamedElsewhereShowAfterACatchUp)
{
    const QString area = makeArea("Work");
    const QString kept = makeProject("Launch", area);
    // The wait makes sure the sidebar has loaded the old state before the server changes, so the
    // new names can't come from the first load.
    sidebar::SidebarView *view = show(QStringLiteral("/tasks/today"), [&](sidebar::SidebarView *v) {
        return v->list()->indexOfKey(QStringLiteral("project:") + kept) >= 0;
    });
    // Another device adds a project to the area and renames the other; the change feed names
    // the projects.
    const QString added = makeProject("Hiring", area);
    send("PUT", QStringLiteral("/projects/") + kept, Json{{"name", "Relaunch"}});
    ts::Container *state = &window();
    // The refresh is run to its end before the rows are polled. Only the key `projects` is passed,
    // so the area's rows have to follow from that key alone.
    testing_support::runTask(core::sync::allSucceeded(core::sync::refreshCollections(
        [state] { return state; }, core::sync::collectionsForKeys({QStringLiteral("projects")}))));
    EXPECT_TRUE(waitUntil([&] {
        view->rebuildNow();
        return shownLabel(view, QStringLiteral("project:") + added) == QStringLiteral("Hiring")
               && shownLabel(view, QStringLiteral("project:") + kept) == QStringLiteral("Relaunch");
    }));
}

// Each case deletes its own project "Launch" while a different page is open. The sidebar must ask
// for Today if that page is the deleted project's or its sub-project's, and for nothing if it
// belongs to a project that stays.
TEST_F(SidebarOnServer, DeletingAProjectLeavesItsOpenPageOrItsSubProjectsForToday)
{
    struct Case {
        const char *open; // which page is shown: the project's, its sub-project's, another's
        bool leaves;
        // The ids are empty in the table and filled in by the first loop, once the server data has
        // been made.
        QString doomed;
        QString child;
        QString other;
    };
    std::vector<Case> cases{{"project", true, {}, {}, {}}, {"sub-project", true, {}, {}, {}},
                            {"other", false, {}, {}, {}}};
    // All three trees are made before the first sidebar is shown, so they are already on the
    // server when its lists load. The loop takes each case by reference to store the ids.
    for (Case &c : cases) {
        const QString area = makeArea(QString::fromLatin1(c.open));
        c.doomed = makeProject("Launch", area);
        c.child = makeProject("Docs", std::nullopt, c.doomed);
        c.other = makeProject("Hiring", area);
    }
    for (const Case &c : cases) {
        const QString open = QString::fromLatin1(c.open) == QStringLiteral("project")       ? c.doomed
                             : QString::fromLatin1(c.open) == QStringLiteral("sub-project") ? c.child
                                                                                             : c.other;
        // Routes from the case before would otherwise be counted in this one.
        m_routes.clear();
        sidebar::SidebarView *view = show(QStringLiteral("/projects/") + open, [&](sidebar::SidebarView *v) {
            // The sub-project's row is waited for because the sidebar has then loaded the doomed
            // project's children as well.
            return v->list()->indexOfKey(QStringLiteral("sub:") + c.child) >= 0;
        });
        ASSERT_TRUE(chooseFromMenu(view, QStringLiteral("project:") + c.doomed, QStringLiteral("Delete"))) << c.open;
        // The menu's entry is also called "Delete". Waiting for "Cancel" makes sure the
        // confirmation is up before its own "Delete" is looked for.
        ASSERT_TRUE(waitUntil([&] { return surfaceButton(QStringLiteral("Cancel")) != nullptr; })) << c.open;
        QAbstractButton *confirm = surfaceButton(QStringLiteral("Delete"));
        ASSERT_TRUE(confirm) << c.open;
        confirm->click();
        EXPECT_TRUE(waitUntil([&] {
            const Json reply = send("GET", QStringLiteral("/projects"));
            for (const Json &p : reply["projects"])
                if (QString::fromStdString(p["id"].get<std::string>()) == c.doomed)
                    return false;
            return true;
        })) << c.open;
        // Events still pending are handled before the routes are compared, so a late request to
        // leave the page is counted too.
        QApplication::processEvents();
        // The whole list is compared: leaving must ask for Today exactly once, and in the "other"
        // case no route at all may be asked for.
        EXPECT_EQ(m_routes, c.leaves ? QStringList{QStringLiteral("/tasks/today")} : QStringList()) << c.open;
    }
}

// The cases share one server and each uses up the first filter left in the pinned list. The test
// makes none itself, so at least three have to be there at the start.
TEST_F(SidebarOnServer, OnlyADeleteThatWentThroughLeavesTheOpenFilterForToday)
{
    struct Case {
        const char *name;
        bool refused; // gone on the server already: the delete is refused
        bool onItsPage;
    };
    const Case cases[] = {
        {"deleted while its page is open", false, true},
        {"deleted from another page", false, false},
        {"refused while its page is open", true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        (void)window().notifier(storage::pinnedFiltersProvider);
        ASSERT_TRUE(waitUntil([&] { return !window().notifier(storage::pinnedFiltersProvider).current().isEmpty(); }));
        // A copy, so the id stays usable after the delete has taken the filter out of the
        // provider's list.
        const models::PinnedFilter filter = window().notifier(storage::pinnedFiltersProvider).current().first();
        m_routes.clear();
        sidebar::SidebarView *view =
            show(c.onItsPage ? QStringLiteral("/filters/") + filter.id : QStringLiteral("/tasks/inbox"),
                 [&](sidebar::SidebarView *v) { return v->list()->indexOfKey(QStringLiteral("filter:") + filter.id) >= 0; });
        // Deleted behind the sidebar's back once the row is on screen: the row can still be
        // right-clicked, but the sidebar's own delete then finds nothing on the server.
        if (c.refused)
            send("DELETE", QStringLiteral("/filters/") + filter.id);
        sidebar::SidebarList *list = view->list();
        const QPoint at = list->rowRect(list->indexOfKey(QStringLiteral("filter:") + filter.id)).center();
        QTest::mouseClick(list->viewport(), Qt::RightButton, {}, at);
        QApplication::processEvents();
        QAbstractButton *remove = surfaceButton(QStringLiteral("Delete"));
        ASSERT_TRUE(remove);
        remove->click();
        QApplication::processEvents();
        // The confirmation names the filter; only its "Delete" deletes.
        EXPECT_TRUE(waitUntil([&] { return surfaceButton(QStringLiteral("Cancel")) != nullptr; }));
        // Searched for afresh, since this is the confirmation's button and not the menu entry held
        // in `remove`.
        QAbstractButton *confirm = surfaceButton(QStringLiteral("Delete"));
        ASSERT_TRUE(confirm);
        confirm->click();
        if (c.refused) {
            EXPECT_TRUE(waitUntil([&] { return window().notifier(feedback::currentToastProvider).current().has_value(); }))
                << "the failure is shown";
            // The filter was taken from the front, so a failed delete changes the order: A, B
            // would come back as B, A.
            EXPECT_EQ(window().notifier(storage::pinnedFiltersProvider).current().last().id, filter.id)
                << "back, at the end";
            QApplication::processEvents();
            // The filter's own page is open here, so an empty list shows that the sidebar doesn't
            // ask for Today when the delete fails.
            EXPECT_TRUE(m_routes.isEmpty()) << "the page stays";
            // Gone on the server: the next case starts from the list without it.
            window().notifier(storage::pinnedFiltersProvider).removeLocal(filter.id);
            // The server check below is skipped, as the filter was already gone there before the
            // sidebar tried.
            continue;
        }
        // Polled because the click returns before the server has necessarily dealt with the
        // request.
        EXPECT_TRUE(waitUntil([&] {
            for (const Json &f : send("GET", QStringLiteral("/filters")))
                if (QString::fromStdString(f["id"].get<std::string>()) == filter.id)
                    return false;
            return true;
        }));
        QApplication::processEvents();
        // Deleting from the inbox must leave the list empty; deleting from the filter's own page
        // gives Today once.
        EXPECT_EQ(m_routes, c.onItsPage ? QStringList{QStringLiteral("/tasks/today")} : QStringList());
    }
}

} // namespace
