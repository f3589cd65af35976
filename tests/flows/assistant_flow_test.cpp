// The assistant panel in the real main window: switched on in the settings, opened with Ctrl+J,
// a task asked for in a new conversation, the prompt answered, and the task in Tomorrow without
// a reload. Too narrow for the side panel, the panel comes as a sheet that a click on the dimmed
// window closes.

#include "tests/flows/flow_test.h"

#include <QAbstractButton>
#include <QPlainTextEdit>

namespace flows {
namespace {

class AssistantFlow : public FlowTest {
protected:
    void switchAssistantOn()
    {
        go(QStringLiteral("/settings"));
        QWidget *found = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            found = findWhere([](QWidget *w) {
                return w->inherits("theme::Switch") && w->parentWidget()
                       && w->parentWidget()->objectName() == QStringLiteral("aiAssistantRow");
            });
            return found != nullptr;
        }));
        click(found);
        ASSERT_TRUE(waitUntil([&] { return find(QStringLiteral("Action permissions")) != nullptr; }))
            << "the assistant is on";
    }
};

TEST_P(AssistantFlow, ATaskAskedForInTheChatIsInTomorrow)
{
    createAccount();
    signInThroughApi();
    switchAssistantOn();
    go(QStringLiteral("/tasks/today"));
    ASSERT_TRUE(waitUntil([&] { return location() == QStringLiteral("/tasks/today"); }));

    key(Qt::Key_J, Qt::ControlModifier);
    QWidget *panel = waitFor(QStringLiteral("assistantPanelContent"));
    ASSERT_NE(panel, nullptr) << "Ctrl+J opened no panel";
    QWidget *sheet = find(QStringLiteral("assistantSheet"));
    if (width() == 560)
        EXPECT_NE(sheet, nullptr) << "narrow: the sheet";
    EXPECT_TRUE(showsText(QStringLiteral("Ask Varnoset")));
    EXPECT_NE(waitFor(QStringLiteral("New task"), panel), nullptr) << "the home card's tiles";

    QWidget *field = waitFor(QStringLiteral("chatComposerField"), panel);
    ASSERT_NE(field, nullptr);
    type(field, QStringLiteral("Create a task to call Ada tomorrow"));
    key(Qt::Key_Return);
    ASSERT_NE(waitFor(QStringLiteral("Allow"), panel), nullptr) << "the prompt asks first";
    EXPECT_TRUE(showsText(QStringLiteral("Create \"Call Ada\"?")));
    click(QStringLiteral("Allow"));
    ASSERT_TRUE(waitUntil([&] {
        const Json listed = stored(QStringLiteral("/tasks"));
        for (const Json &task : listed["tasks"])
            if (task.value("title", std::string()) == "Call Ada")
                return true;
        return false;
    })) << "the server has the task";
    EXPECT_TRUE(waitUntil([&] { return showsText(QStringLiteral("I created the task \u201cCall Ada\u201d, due tomorrow.")); }));
    EXPECT_EQ(stored(QStringLiteral("/chat/sessions"))["sessions"].size(), 1u);

    if (width() == 560) {
        // A click on the dimmed window above the sheet closes it.
        QWidget *layer = find(QStringLiteral("assistantSheetLayer"));
        ASSERT_NE(layer, nullptr);
        click(layer, QPoint(layer->width() / 2, 10));
        EXPECT_TRUE(waitUntil([&] { return find(QStringLiteral("assistantPanelContent")) == nullptr; }))
            << "the sheet went down";
    } else {
        click(QStringLiteral("Close (Esc)"));
        EXPECT_TRUE(waitUntil([&] { return find(QStringLiteral("assistantPanelContent")) == nullptr; }));
    }
    go(QStringLiteral("/tasks/tomorrow"));
    QWidget *list = waitFor(QStringLiteral("taskListView"));
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(waitForItem(list, QStringLiteral("Task: Call Ada")).has_value()) << "in Tomorrow without a reload";
}

VARNOSET_FLOW_WIDTHS(AssistantFlow);

} // namespace
} // namespace flows
