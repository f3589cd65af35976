// The in-window drag over real widgets: the target drop zone's hover and drop, the layer's
// session and cancel, and the task drop views over the shared slots and sidebar rows.

#include "app/components/dragdrop/ui/drag_layer.h"
#include "app/features/organize/state/drag_session.h"
#include "app/features/organize/ui/target_drop_zone.h"
#include "app/features/organize/ui/task_drop_targets.h"
#include "app/features/organize/ui/visible_task_lists_scope.h"
#include "tests/app/features/organize/organize_test_support.h"
#include "toolkit/router/motion.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <QVBoxLayout>

namespace organize_test {
namespace {

using models::Task;
using dragdrop::DragLayer;
using organize::DragPayload;
using organize::DropTarget;
using organize::TargetDropZone;

Task taskIn(const QString &id, std::optional<QString> project)
{
    Task t;
    t.id = id;
    t.title = id;
    t.projectId = project;
    return t;
}

// A zone whose content is a label saying whether it is hovered; counts its builds.
struct ZoneProbe {
    // Points at the zone but does not own it; the parent widget does.
    TargetDropZone *zone = nullptr;
    int builds = 0;
    // Gets one entry per build, so it records both the order of the hover states and whether the
    // zone rebuilt at all. A value of {false, true} is the first build followed by one rebuild on
    // hover.
    QList<bool> hovering;
};

// Takes the site as an optional, so it also serves for a zone with no site. The builder holds the
// probe by reference, which means the probe must be alive whenever the zone builds its content.
TargetDropZone *makeZone(toolkit::state::Container &c, std::optional<organize::DropSite> site,
                         ZoneProbe &probe, QWidget *parent)
{
    probe.zone = new TargetDropZone(
        c, std::move(site),
        [&probe](QWidget *, bool hovering) -> QWidget * {
            ++probe.builds;
            probe.hovering.push_back(hovering);
            auto *label = new QLabel(hovering ? QStringLiteral("drop here") : QStringLiteral("row"));
            // Gives the row a height of its own, so that its centre is well inside it and apart
            // from the neighbouring zones.
            label->setMinimumHeight(40);
            return label;
        },
        parent);
    return probe.zone;
}

// The convenience form: the place's target site without a slot.
TargetDropZone *makeZone(toolkit::state::Container &c, const DropTarget &target, ZoneProbe &probe,
                         QWidget *parent)
{
    probe.zone = new TargetDropZone(
        c, target,
        [&probe](QWidget *, bool hovering) -> QWidget * {
            ++probe.builds;
            probe.hovering.push_back(hovering);
            auto *label = new QLabel(hovering ? QStringLiteral("drop here") : QStringLiteral("row"));
            label->setMinimumHeight(40);
            return label;
        },
        parent);
    return probe.zone;
}

// The answer is in screen coordinates, as the pointer helpers expect. It is only meaningful once
// the window is shown and the layout has placed the widget.
QPoint centreOf(const QWidget *w)
{
    return w->mapToGlobal(w->rect().center());
}

// Pointer events as the application delivers them, so that the filters see them.
void moveMouse(QWidget *over, QPoint global)
{
    // The event goes straight to the given widget and nothing looks up what lies under the point,
    // so the caller has to pass a widget and a point that belong together.
    const QPointF local = over->mapFromGlobal(global);
    // In a move no button changes, so the first button argument is NoButton, while the set of held
    // buttons has the left one to look like a drag in progress.
    QMouseEvent event(QEvent::MouseMove, local, local, QPointF(global), Qt::NoButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(over, &event);
}

void releaseMouse(QWidget *over, QPoint global)
{
    const QPointF local = over->mapFromGlobal(global);
    // The reverse of a move: the left button is the one that changed, and the held set is already
    // empty, since Qt reports the state after the release.
    QMouseEvent event(QEvent::MouseButtonRelease, local, local, QPointF(global), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(over, &event);
}

class DropWidgets : public OrganizeOnServer {
protected:
    void SetUp() override
    {
        OrganizeOnServer::SetUp();
        // A failed ASSERT in the base's SetUp only returns from that function, so the failure is
        // checked here before the widgets are made.
        if (HasFatalFailure())
            return;
        m_host = std::make_unique<QWidget>();
        (void)new QVBoxLayout(m_host.get());
        m_host->resize(400, 300);
    }
    // Called once the test has added its zones, because the hover steps need real geometry. The
    // ASSERT leaves only this helper, not the test that calls it.
    void show()
    {
        m_host->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_host.get()));
    }
    // Reads the shared provider rather than the layer, so the tests check what the rest of the
    // window would see of the drag.
    bool dragging() { return window().read(organize::isDraggingProvider); }

    // A member of the derived class is destroyed before the base, so the widgets are gone before
    // anything the base holds.
    std::unique_ptr<QWidget> m_host;
};

TEST_F(DropWidgets, AZoneHighlightsOnlyForPayloadsThatWouldMoveAndNeverForSections)
{
    ZoneProbe own, other, none;
    m_host->layout()->addWidget(makeZone(window(), DropTarget::Project{"p"}, own, m_host.get()));
    m_host->layout()->addWidget(makeZone(window(), DropTarget::Project{"q"}, other, m_host.get()));
    m_host->layout()->addWidget(makeZone(window(), std::nullopt, none, m_host.get()));
    show();

    // Fetched after show() and used for both drags below, so the second one also checks that a
    // session can begin after a cancelled one.
    DragLayer *layer = DragLayer::of(m_host.get());
    layer->begin(window(), DragPayload::ofTask(taskIn("t", QStringLiteral("p"))));
    EXPECT_TRUE(dragging());

    moveMouse(own.zone, centreOf(own.zone)); // a task of P on P's row: refused
    EXPECT_FALSE(own.zone->isHovering());
    moveMouse(none.zone, centreOf(none.zone)); // no site: never
    EXPECT_FALSE(none.zone->isHovering());
    moveMouse(other.zone, centreOf(other.zone));
    EXPECT_TRUE(other.zone->isHovering());
    // The zone was built unhovered and then once more when the pointer came in. The passes over
    // the other two zones caused no build here.
    EXPECT_EQ(other.hovering, QList<bool>({false, true}));
    // The pointer leaves for a zone that refuses the payload, so this shows that the highlight
    // goes away even when no other zone takes it over.
    moveMouse(own.zone, centreOf(own.zone));
    EXPECT_FALSE(other.zone->isHovering());
    EXPECT_EQ(other.hovering, QList<bool>({false, true, false}));
    layer->cancel();
    EXPECT_FALSE(dragging());

    // The section is in "p" and the zone is for "q", so it would be a change of place; the refusal
    // comes from the payload being a section. Escape then ends the session, which is checked in
    // the provider and in the layer.
    models::Section section;
    section.id = QStringLiteral("s");
    section.projectId = QStringLiteral("p");
    layer->begin(window(), DragPayload::ofSection(section));
    moveMouse(other.zone, centreOf(other.zone));
    EXPECT_FALSE(other.zone->isHovering());
    QTest::keyClick(m_host.get(), Qt::Key_Escape);
    EXPECT_FALSE(dragging());
    EXPECT_FALSE(layer->isDragging());
}

TEST_F(DropWidgets, ADropOnAnotherProjectsRowMovesTheTaskThere)
{
    const Json project = send("POST", "/projects",
                              Json{{"id", text(newId())}, {"name", "Garden"}, {"color", nullptr},
                                   {"area_id", nullptr}, {"parent_project_id", nullptr}});
    const QString projectId = QString::fromStdString(project["id"].get<std::string>());
    const Task task = makeServerTask("weed");
    (void)activeTasks();

    ZoneProbe row;
    m_host->layout()->addWidget(makeZone(window(), DropTarget::Project{projectId}, row, m_host.get()));
    show();
    DragLayer *layer = DragLayer::of(row.zone);
    layer->begin(window(), DragPayload::ofTask(shown(task.id)));
    moveMouse(row.zone, centreOf(row.zone));
    // Fatal, because the release below is meant to drop on a zone that has accepted the task;
    // without the hover the later waits would only run out.
    ASSERT_TRUE(row.zone->isHovering());
    releaseMouse(row.zone, centreOf(row.zone));
    // The session and the highlight are checked right after the release, without waiting: the drag
    // ends with the event, whereas the task's new project is polled for below.
    EXPECT_FALSE(dragging());
    EXPECT_FALSE(row.zone->isHovering());

    EXPECT_TRUE(waitUntil([&] { return shown(task.id).projectId == projectId; }));
    EXPECT_TRUE(waitUntil([&] { return serverCopy(task.id).projectId == projectId; }));
}

TEST_F(DropWidgets, TheNearestScopeAnswersWhichListsAreShown)
{
    auto *outer = new QWidget(m_host.get());
    auto *inner = new QWidget(outer);
    auto *leaf = new QWidget(inner);
    // With no scope provided on any ancestor the result is an empty function, so callers have to
    // test it before calling.
    EXPECT_FALSE(bool(organize::VisibleTaskListsScope::nearest(leaf)));
    organize::VisibleTaskListsScope::provide(outer, [] {
        return QList<QList<Task>>{{taskIn("outer", std::nullopt)}};
    });
    // Returns two lists, one of them empty, so that the size alone tells it from the single list
    // of the outer scope. The search from leaf goes up through its parents and stops here; the two
    // scopes are not merged.
    organize::VisibleTaskListsScope::provide(inner, [] {
        return QList<QList<Task>>{{taskIn("inner", std::nullopt)}, {}};
    });
    const organize::VisibleTaskLists lists = organize::VisibleTaskListsScope::nearest(leaf);
    ASSERT_TRUE(bool(lists));
    EXPECT_EQ(lists().size(), 2);
    EXPECT_EQ(lists()[0][0].id, QStringLiteral("inner"));
}

TEST_F(DropWidgets, ATaskDroppedOnAProjectsSidebarRowLandsInThatProject)
{
    const Json project = send("POST", "/projects",
                              Json{{"id", text(newId())}, {"name", "Garden"}, {"color", nullptr},
                                   {"area_id", nullptr}, {"parent_project_id", nullptr}});
    const QString projectId = QString::fromStdString(project["id"].get<std::string>());
    const Task task = makeServerTask("prune");
    (void)activeTasks();

    // Both rows are made through the same helper, so the refusal on one and the drop on the other
    // come from the target alone.
    auto *inbox = organize::sidebarDropRow(window(), DropTarget::Inbox{}, new QLabel("Inbox"), {},
                                           m_host.get());
    auto *garden = organize::sidebarDropRow(window(), DropTarget::Project{projectId},
                                            new QLabel("Garden"), {}, m_host.get());
    m_host->layout()->addWidget(inbox);
    m_host->layout()->addWidget(garden);
    show();

    DragLayer *layer = DragLayer::of(garden);
    layer->begin(window(), DragPayload::ofTask(shown(task.id)));
    moveMouse(inbox, centreOf(inbox)); // already in the inbox: refused
    EXPECT_FALSE(inbox->isHovering());
    moveMouse(garden, centreOf(garden));
    ASSERT_TRUE(garden->isHovering());
    releaseMouse(garden, centreOf(garden));
    EXPECT_FALSE(dragging());
    EXPECT_FALSE(garden->isHovering());

    EXPECT_TRUE(waitUntil([&] { return shown(task.id).projectId == projectId; }));
    EXPECT_TRUE(waitUntil([&] { return serverCopy(task.id).projectId == projectId; }));
}

// Task rows over the shared slots: the coordinator decides, so the task's own place is refused
// and a slot elsewhere asks for the reorder.
TEST_F(DropWidgets, TaskRowSlotsRefuseTheOwnPlaceAndReorderElsewhere)
{
    // A local that lives to the end of the test, so reduced motion covers every pointer step
    // below.
    toolkit::motion::ReducedMotionScope noMotion(true);
    auto *list = new QWidget(m_host.get());
    auto *column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QList<QWidget *> rows;
    for (int i = 0; i < 4; ++i) {
        rows.push_back(new QLabel(QStringLiteral("row %1").arg(i)));
        rows.back()->setFixedHeight(36);
        column->addWidget(rows.back());
    }
    QList<organize::DropAction> applied;
    // The first callback turns a point into a row index, or -1 when no row is there, and the
    // second gives a row's rectangle. Both use geometry(), which is relative to the list. They
    // hold rows by reference, so it has to stay alive while the slots are in use.
    auto *rowSlots = new dragdrop::RowDropSlots(
        list,
        {[&rows](QPoint p) {
             for (int i = 0; i < rows.size(); ++i)
                 if (rows[i]->geometry().contains(p))
                     return i;
             return -1;
         },
         [&rows](int i) { return rows[i]->geometry(); }},
        organize::taskSlotResolver(QStringLiteral("inbox")),
        [&applied](const dragdrop::Payload &, const dragdrop::Change &change) {
            // The change arrives type-erased, and the cast must name the exact type the resolver
            // produced, or std::any_cast throws. It is only recorded, so the rows stay put.
            applied.push_back(std::any_cast<organize::DropAction>(change));
        });
    // The ids follow the order of the rows: row 1 is "b". The resolver needs them to find the
    // dragged task's own place.
    rowSlots->setItemIds({"a", "b", "c", "d"});
    m_host->layout()->addWidget(list);
    show();

    DragLayer *layer = DragLayer::of(list);
    layer->begin(window(), DragPayload::ofTask(taskIn("b", std::nullopt)));
    // Rows are 36 high, so y = 30 is in the lower half and means the slot below the row: 1 for row
    // 0, and 3 for row 2. Slot 1 touches "b" and is refused, while slot 3 would give a c b d.
    const auto at = [&](int row, int y) { return rows[row]->mapToGlobal(QPoint(20, y)); };
    moveMouse(rows[0], at(0, 30)); // under a: b's own place
    EXPECT_EQ(rowSlots->hoveredPosition(), std::nullopt);
    moveMouse(rows[2], at(2, 30));
    EXPECT_EQ(rowSlots->hoveredPosition(), 3);
    releaseMouse(rows[2], at(2, 30));
    ASSERT_EQ(applied.size(), 1);
    EXPECT_EQ(applied[0], organize::DropAction{organize::DropAction::Reorder{3}});
}

} // namespace
} // namespace organize_test
