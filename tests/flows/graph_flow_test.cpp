// The graph screen in the real main window: "Connections" in the sidebar (the drawer when
// narrow) opens the account's graph; Ctrl+F, a few letters and Enter select the item and show
// the graph around it; a task page's "View connections" opens the graph on that task, in the
// middle; an account without items says it has no connections yet.

#include "tests/flows/flow_test.h"

#include "app/features/graph/state/graph_units.h"
#include "app/features/graph/ui/graph_camera.h"
#include "app/features/graph/ui/graph_header.h"
#include "app/features/graph/ui/graph_layout_session.h"
#include "app/features/graph/ui/knowledge_graph_view.h"
#include "toolkit/state/state.h"

#include <cmath>

namespace flows {
namespace {

class GraphFlow : public FlowTest {
protected:
    // The account with "Connections" turned on in the sidebar (it is off at first) and without
    // the daily note (Today would make one), as another device of the person left it.
    void makeAccount()
    {
        createAccount();
        put(QStringLiteral("/users/me/preferences"),
            Json{{"sidebar_config", {{"onboarding_completed", true}, {"item_graph", true}}}, {"daily_note_enabled", false}});
    }
    // Two tasks sharing a note, and a task on its own (hidden: it has no connection).
    void makeWorkspace()
    {
        makeAccount();
        m_sink = createTask(QStringLiteral("Fix the sink"));
        m_bank = createTask(QStringLiteral("Call the bank"));
        (void)createTask(QStringLiteral("Water the plants"));
        m_note = create(QStringLiteral("/notes"), Json{{"title", "Plumber's number"}});
        for (const QString &task : {m_sink, m_bank})
            post(QStringLiteral("/links"), Json{{"source_type", "task"}, {"source_id", task.toStdString()},
                                                {"target_type", "note"}, {"target_id", m_note.toStdString()},
                                                {"link_type", nullptr}, {"relation_type", nullptr}});
    }

    // From the sidebar, or the narrow window's drawer.
    void openConnections()
    {
        QWidget *list = find(QStringLiteral("sidebarList"));
        if (!list) {
            click(QStringLiteral("Open navigation"));
            list = waitFor(QStringLiteral("navRowList"));
        }
        ASSERT_NE(list, nullptr);
        const std::optional<AccessibleItem> row = waitForItem(list, QStringLiteral("Connections"));
        ASSERT_TRUE(row) << "no Connections destination";
        click(list, row->rect.center());
        ASSERT_TRUE(waitUntil([&] { return location() == QStringLiteral("/graph"); })) << location().toStdString();
    }

    [[nodiscard]] graph::KnowledgeGraphView *screen() const
    {
        return dynamic_cast<graph::KnowledgeGraphView *>(find(QStringLiteral("knowledgeGraphView")));
    }
    [[nodiscard]] std::optional<QString> selected() const
    {
        return container().read(graph::graphSelectedNodeProvider);
    }
    // Where the item is shown on the canvas, once the camera is still; none without a place.
    [[nodiscard]] std::optional<QPointF> shownAt(const QString &key) const
    {
        graph::KnowledgeGraphView *view = screen();
        if (!view || view->camera()->isAnimating())
            return std::nullopt;
        const std::optional<QPointF> at = view->layoutSession().positionOf(key);
        if (!at || !view->camera()->viewportSize())
            return std::nullopt;
        return view->camera()->transform().map(*at);
    }
    // The item's place lies in the middle of the canvas.
    [[nodiscard]] bool centred(const QString &key) const
    {
        const std::optional<QPointF> shown = shownAt(key);
        const std::optional<QSizeF> viewport = screen() ? screen()->camera()->viewportSize() : std::nullopt;
        return shown && std::hypot(shown->x() - viewport->width() / 2, shown->y() - viewport->height() / 2) < 2;
    }
    // The item's place lies on the canvas, clear of its edges, after the layout has settled.
    [[nodiscard]] bool inView(const QString &key) const
    {
        const std::optional<QPointF> shown = shownAt(key);
        if (!shown || !screen()->layoutSession().isSettled())
            return false;
        const QSizeF viewport = *screen()->camera()->viewportSize();
        return QRectF(QPointF(0, 0), viewport).adjusted(24, 24, -24, -24).contains(*shown);
    }

    QString m_sink;
    QString m_bank;
    QString m_note;
};

TEST_P(GraphFlow, ConnectionsShowsTheGraphAndTheFinderGoesToAnItem)
{
    makeWorkspace();
    signInThroughApi();
    openConnections();
    ASSERT_NE(waitFor(QStringLiteral("Connections graph")), nullptr);
    ASSERT_TRUE(waitUntil([&] { return screen() && screen()->shown() == graph::KnowledgeGraphView::Shown::canvas; }));
    EXPECT_TRUE(waitUntil([&] { return screen()->header()->summary() == QStringLiteral("3 connected items • 2 relationships"); }))
        << screen()->header()->summary().toStdString();
    EXPECT_TRUE(showsText(QStringLiteral("1 item with no connections"))) << "the unconnected task's notice";

    key(Qt::Key_F, Qt::ControlModifier);
    QWidget *search = waitFor(QStringLiteral("graph-node-browser-search"));
    ASSERT_NE(search, nullptr) << "Ctrl+F opened no finder";
    EXPECT_TRUE(showsText(QStringLiteral("3 visible items")));
    type(QStringLiteral("sink"));
    key(Qt::Key_Return);
    const QString key = QStringLiteral("task:") + m_sink;
    ASSERT_TRUE(waitUntil([&] { return selected() == key; })) << "Enter chose no item";
    EXPECT_TRUE(waitUntil([&] { return !find(QStringLiteral("graph-node-browser-search")); })) << "the finder stays";
    // The walk goes to the item: the graph around it, fitted into view.
    EXPECT_TRUE(waitUntil([&] { return inView(key); })) << "the item is not in view";
    EXPECT_EQ(container().read(graph::graphWalkProvider).history.size(), 1);
}

TEST_P(GraphFlow, ViewConnectionsOnATaskOpensTheGraphOnIt)
{
    makeWorkspace();
    signInThroughApi();
    go(QStringLiteral("/tasks/") + m_bank);
    click(waitFor(QStringLiteral("More options")));
    click(waitFor(QStringLiteral("View connections")));
    ASSERT_TRUE(waitUntil([&] { return location() == QStringLiteral("/graph"); })) << location().toStdString();
    const QString key = QStringLiteral("task:") + m_bank;
    EXPECT_TRUE(waitUntil([&] { return selected() == key; })) << "the graph is not on the task";
    // The graph around the task: its note and the note's other task, not the plants.
    EXPECT_TRUE(waitUntil([&] { return screen()->header()->summary() == QStringLiteral("3 items • 2 relationships"); }))
        << screen()->header()->summary().toStdString();
    EXPECT_EQ(container().read(graph::graphDensityProvider), models::GraphDensity::nearby);
    EXPECT_TRUE(waitUntil([&] { return centred(key); })) << "the task is not in the middle";
    // Nothing waits once it is shown.
    EXPECT_FALSE(container().read(graph::graphFocusEntityProvider));
}

TEST_P(GraphFlow, AnEmptyAccountHasNoConnectionsYet)
{
    makeAccount();
    signInThroughApi();
    openConnections();
    EXPECT_NE(waitFor(QStringLiteral("No connections yet")), nullptr);
    EXPECT_FALSE(find(QStringLiteral("Show everything")));
}

VARNOSET_FLOW_WIDTHS(GraphFlow);

} // namespace
} // namespace flows
