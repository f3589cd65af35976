// An item's connections in the real window: a task's page ends with its "Connections" card,
// which counts what may be connected while closed; opened, it shows the note linked to the task
// and its suggestion; the link goes through its menu and "Remove link?", and stays gone after a
// reload.

#include "tests/flows/flow_test.h"

#include "app/components/interaction/ui/pressable.h"
#include "app/features/graph/ui/connection_row_list.h"
#include "app/features/graph/ui/connections_card.h"

#include <QAbstractButton>
#include <QApplication>

namespace flows {
namespace {

// Seeds a task, a project and a note over the server's API, then drives the task's page by clicks
// and checks both the window and the server's stored links. The fixture's helpers look widgets up
// by object name or by label, so a test can ask again after the page has changed. Rows in the list
// are found by their text and pressed by position, while menu and dialog buttons are found by
// their label. The steps depend on each other: the header is clicked before the rows are read, and
// the link is gone from the server before the page is opened again.
class ConnectionsFlow : public FlowTest {
protected:
    graph::ConnectionsCard *card()
    {
        return dynamic_cast<graph::ConnectionsCard *>(waitFor(QStringLiteral("connectionsCard")));
    }
    graph::ConnectionRowList *rows()
    {
        return dynamic_cast<graph::ConnectionRowList *>(waitFor(QStringLiteral("connectionRowList")));
    }
    // Gives the index of the first entry whose text matches exactly, or -1. A null list also gives
    // -1, so a poll may pass the result of rows() straight in.
    int entryOf(graph::ConnectionRowList *list, const QString &text)
    {
        for (int i = 0; list && i < list->entries().size(); ++i)
            if (list->entries().at(i).text == text)
                return i;
        return -1;
    }
    // Searches every top-level widget, so a button in a popup or dialog with its own window is
    // found too. The match is on the whole label: "Remove" does not pick up "Remove connection".
    QAbstractButton *buttonLabelled(const QString &label)
    {
        for (QWidget *top : QApplication::topLevelWidgets())
            for (QAbstractButton *button : top->findChildren<QAbstractButton *>())
                if (button->isVisible() && button->text() == label)
                    return button;
        return nullptr;
    }
};

TEST_P(ConnectionsFlow, ATasksCardShowsItsLinkAndItsSuggestionAndTheLinkGoesThroughItsMenu)
{
    signInThroughApi();
    const QString task = createTask(QStringLiteral("Review the launch plan"));
    (void)create(QStringLiteral("/projects"), Json{{"name", "Launch plan"}});
    const QString note = create(QStringLiteral("/notes"), Json{{"title", "Supplier notes"}});
    (void)post(QStringLiteral("/links"), Json{{"source_type", "task"}, {"source_id", task.toStdString()},
                                              {"target_type", "note"}, {"target_id", note.toStdString()},
                                              {"link_type", nullptr}, {"relation_type", nullptr}});
    // The task's title names the project: a possible connection.
    (void)put(QStringLiteral("/tasks/") + task, Json{{"description", "Go through the launch plan."},
                                                    {"expected_version", stored(QStringLiteral("/tasks/") + task)["version"]}});
    go(QStringLiteral("/tasks/") + task);
    graph::ConnectionsCard *shown = card();
    ASSERT_TRUE(shown);
    // One link and one suggestion exist, yet the text must say 1: the linked note is not counted
    // as possible.
    EXPECT_TRUE(waitUntil([&] { return shown->possibleText() == QStringLiteral("1 possible"); }))
        << shown->possibleText().toStdString();
    click(shown->header());
    graph::ConnectionRowList *list = rows();
    ASSERT_TRUE(waitUntil([&] { return entryOf(list, QStringLiteral("Supplier notes")) >= 0 && entryOf(list, QStringLiteral("Launch plan")) >= 0; }));

    // Its menu, then "Remove link?".
    const int linked = entryOf(list, QStringLiteral("Supplier notes"));
    // The rectangle is in the list's own coordinates, as the click on the list needs.
    const std::optional<QRect> end = list->zoneRect(linked, graph::ConnectionRowList::Zone::end);
    ASSERT_TRUE(end);
    click(list, end->center());
    ASSERT_TRUE(waitUntil([&] { return buttonLabelled(QStringLiteral("Remove connection")) != nullptr; }));
    click(buttonLabelled(QStringLiteral("Remove connection")));
    ASSERT_TRUE(waitUntil([&] { return buttonLabelled(QStringLiteral("Remove")) != nullptr; }));
    EXPECT_TRUE(showsText(QStringLiteral("Remove link?")));
    click(buttonLabelled(QStringLiteral("Remove")));
    ASSERT_TRUE(waitUntil([&] { return stored(QStringLiteral("/links/entity/task/") + task)["links"].empty(); }));
    // rows() is asked again on each poll instead of reusing the earlier pointer, which a rebuilt
    // card could leave dangling.
    EXPECT_TRUE(waitUntil([&] { return entryOf(rows(), QStringLiteral("Supplier notes")) < 0; }));

    go(QStringLiteral("/tasks/today"));
    go(QStringLiteral("/tasks/") + task);
    click(card()->header());
    // Waiting for the suggestion first proves the rows have loaded; otherwise the note's absence
    // below could just mean an empty list.
    EXPECT_TRUE(waitUntil([&] { return entryOf(rows(), QStringLiteral("Launch plan")) >= 0; }));
    EXPECT_LT(entryOf(rows(), QStringLiteral("Supplier notes")), 0) << "gone after a reload";
}

VARNOSET_FLOW_WIDTHS(ConnectionsFlow);

} // namespace
} // namespace flows
