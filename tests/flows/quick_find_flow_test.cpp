// Quick find from the keyboard: Ctrl+K opens it, a typed word finds a task on the server, Enter
// opens it; ">" turns the field into commands, and a command goes where it says. On a compact
// window the page header's "Search" opens it as well.

#include "tests/flows/flow_test.h"

#include "app/features/search/ui/quick_find_modal.h"

#include <QApplication>

namespace flows {
namespace {

class QuickFindFlow : public FlowTest {};

search::QuickFindModal *openModal()
{
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *modal = top->findChild<search::QuickFindModal *>(); modal && modal->isVisible())
            return modal;
    return nullptr;
}

TEST_P(QuickFindFlow, CtrlKFindsATaskAndRunsACommand)
{
    signInThroughApi();
    const QString id = createTask(QStringLiteral("Quarterly taxes"));
    go(QStringLiteral("/tasks/inbox"));
    settle();

    key(Qt::Key_K, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([] { return openModal() != nullptr; })) << "Ctrl+K opened nothing";
    type(QStringLiteral("taxes"));
    ASSERT_TRUE(waitUntil([] {
        search::QuickFindModal *modal = openModal();
        return modal && modal->mode() == search::QuickFindModal::Mode::search && modal->itemCount() == 1;
    })) << "the task was not found";
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([] { return openModal() == nullptr; }));
    // Wide windows show it in the detail panel, narrow ones on its page.
    EXPECT_TRUE(waitUntil([&] {
        return location() == QStringLiteral("/tasks/") + id || showsText(QStringLiteral("Quarterly taxes"));
    }));

    key(Qt::Key_K, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([] { return openModal() != nullptr; }));
    type(QStringLiteral(">calendar"));
    ASSERT_TRUE(waitUntil([] { return openModal() && openModal()->commandLabels() == QStringList{"Go to Calendar"}; }));
    key(Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return location() == QStringLiteral("/calendar"); })) << location().toStdString();
    EXPECT_TRUE(waitUntil([] { return openModal() == nullptr; }));

    // A compact window's page header opens it too.
    if (width() < 600) {
        go(QStringLiteral("/tags"));
        settle();
        click(waitFor(QStringLiteral("Search"), waitFor(QStringLiteral("compactHeaderActions"))));
        ASSERT_TRUE(waitUntil([] { return openModal() != nullptr; })) << "the header's Search opened nothing";
        key(Qt::Key_Escape);
        EXPECT_TRUE(waitUntil([] { return openModal() == nullptr; }));
    }
}

VARNOSET_FLOW_WIDTHS(QuickFindFlow);

} // namespace
} // namespace flows
