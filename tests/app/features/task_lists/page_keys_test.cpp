// The shell's page keys on the task views while the focus is outside the list: Page Down, End
// and Home scroll the view on top, a view opened over it takes the keys, and closing that one
// gives them back.
#include "app/components/lifecycle/ui/page_scroll_stack.h"
#include "app/core/services/timezone_service.h"
#include "app/features/shortcuts/ui/shell_keyboard_layer.h"
#include "app/features/task_lists/ui/task_list_view.h"
#include "app/features/task_lists/ui/task_view_screen.h"
#include "tests/app/features/task_lists/task_lists_test_support.h"
#include "tests/app/features/task_views/task_views_test_support.h"
#include "toolkit/router/motion.h"
#include "toolkit/time/clock.h"

#include <QApplication>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTest>
#include <gtest/gtest.h>

namespace page_keys_test {

using task_lists::TaskViewKind;
using task_lists::TaskViewScreen;
using task_views_testing::dueOn;
using task_views_testing::task;
using toolkit::time::LocalDate;
using toolkit::time::Timestamp;

class PageKeysTest : public ::testing::Test {
protected:
    PageKeysTest() : zone("UTC"), time(Timestamp::utc(2026, 1, 15, 12)) {}

    void SetUp() override
    {
        services::TimezoneService::instance().resetForTesting();
        QList<models::Task> many;
        for (int i = 0; i < 120; ++i) {
            models::Task t = task(QStringLiteral("t%1").arg(i), i);
            t.title = QStringLiteral("Task %1").arg(i);
            many << (i % 2 ? dueOn(t, LocalDate(2026, 1, 15)) : t); // half in Today, half in the Inbox
        }
        task_lists_testing::giveLists(c, many);
        pages = new QWidget;
        stack = new QStackedLayout(pages);
        layer = std::make_unique<shortcuts::ShellKeyboardLayer>(c, shortcuts::ShellKeyboardActions{}, pages);
        layer->resize(800, 600);
        layer->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(layer.get()));
    }
    void TearDown() override { layer.reset(); }

    TaskViewScreen *push(TaskViewKind kind)
    {
        auto *screen = new TaskViewScreen(c, kind);
        stack->addWidget(screen);
        stack->setCurrentWidget(screen);
        settle();
        return screen;
    }
    void settle()
    {
        for (int i = 0; i < 4; ++i) {
            c.flush();
            QApplication::processEvents();
        }
    }
    // A key as the shell gets it while nothing that scrolls holds the focus.
    void press(Qt::Key key)
    {
        layer->setFocus();
        QTest::keyClick(layer.get(), key);
        settle();
    }
    QScrollBar *top() { return c.read(lifecycle::pageScrollStack()).top(); }

    task_views_testing::SystemZone zone;
    toolkit::motion::ReducedMotionScope still{true};
    toolkit::time::FakeTime time;
    toolkit::state::Container c;
    std::unique_ptr<shortcuts::ShellKeyboardLayer> layer;
    QWidget *pages = nullptr;
    QStackedLayout *stack = nullptr;
};

TEST_F(PageKeysTest, ThePageKeysScrollTheViewOnTopAndComeBackWhenItCloses)
{
    TaskViewScreen *inbox = push(TaskViewKind::inbox);
    QScrollBar *inboxBar = inbox->list()->verticalScrollBar();
    ASSERT_EQ(top(), inboxBar) << "the view registered after its first frame";
    ASSERT_GT(inboxBar->maximum(), 0);

    struct Case {
        Qt::Key key;
        std::function<int(QScrollBar *)> expected;
    };
    const Case keys[] = {
        {Qt::Key_PageDown, [](QScrollBar *bar) { return std::min(bar->maximum(), qRound(0.85 * bar->pageStep())); }},
        {Qt::Key_End, [](QScrollBar *bar) { return bar->maximum(); }},
        {Qt::Key_PageUp, [](QScrollBar *bar) { return std::max(0, bar->maximum() - qRound(0.85 * bar->pageStep())); }},
        {Qt::Key_Home, [](QScrollBar *) { return 0; }},
    };
    for (const Case &step : keys) {
        SCOPED_TRACE(QKeySequence(step.key).toString().toStdString());
        const int expected = step.expected(inboxBar);
        press(step.key);
        EXPECT_EQ(inboxBar->value(), expected);
    }

    // Today opened over the Inbox takes the keys; the Inbox stays where it was.
    TaskViewScreen *today = push(TaskViewKind::today);
    QScrollBar *todayBar = today->list()->verticalScrollBar();
    ASSERT_EQ(top(), todayBar);
    press(Qt::Key_End);
    EXPECT_EQ(todayBar->value(), todayBar->maximum());
    EXPECT_EQ(inboxBar->value(), 0);

    // Closed: the Inbox is the target again once the frame after its removal has passed.
    delete today;
    settle();
    EXPECT_EQ(top(), inboxBar);
    stack->setCurrentWidget(inbox);
    press(Qt::Key_PageDown);
    EXPECT_GT(inboxBar->value(), 0);
}

TEST_F(PageKeysTest, AViewRemovedBeforeItsFirstFrameNeverRegisters)
{
    auto *screen = new TaskViewScreen(c, TaskViewKind::inbox);
    stack->addWidget(screen);
    stack->setCurrentWidget(screen);
    ASSERT_TRUE(screen->list()->isVisible()); // shown, but its first frame has not passed
    delete screen;
    settle();
    EXPECT_TRUE(c.read(lifecycle::pageScrollStack()).entries.isEmpty());
}

} // namespace page_keys_test
