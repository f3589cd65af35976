// How the message list follows its end: only within 120 px of it and not while the user drags,
// unless forced; at once or over 300 ms; nothing when detached or already there.
#include "app/features/assistant/ui/chat_scroll_controller.h"

#include "toolkit/router/motion.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using assistant::ChatScrollController;

class ChatScrollControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_content->setFixedSize(200, 2000);
        m_list.setWidget(m_content);
        m_list.resize(220, 300);
        m_list.show();
        QApplication::processEvents();
        m_follow.attach(&m_list);
    }
    QScrollBar &bar() { return *m_list.verticalScrollBar(); }
    int fromEnd() { return bar().maximum() - bar().value(); }

    QScrollArea m_list;
    QWidget *m_content = new QWidget;
    ChatScrollController m_follow;
};

TEST_F(ChatScrollControllerTest, FollowsTheEndOnlyWhileTheUserStaysNearIt)
{
    toolkit::motion::ReducedMotionScope noMotion{true};
    ASSERT_GT(bar().maximum(), 1000);
    struct Case {
        int fromEnd;
        bool force;
        int afterwards;
    };
    const Case cases[] = {
        {120, false, 0},   // at the edge of near
        {121, false, 121}, // reading further up
        {121, true, 0},    // the user's own send
        {0, false, 0},
    };
    for (const Case &c : cases) {
        bar().setValue(bar().maximum() - c.fromEnd);
        EXPECT_EQ(m_follow.isNearBottom(), c.fromEnd <= ChatScrollController::kNearEnd) << c.fromEnd;
        m_follow.scrollToBottom(false, c.force);
        EXPECT_EQ(fromEnd(), c.afterwards) << c.fromEnd << (c.force ? " forced" : "");
    }
    // Dragging the bar counts as reading, however close to the end.
    bar().setValue(bar().maximum() - 10);
    bar().setSliderDown(true);
    EXPECT_FALSE(m_follow.isNearBottom());
    m_follow.scrollToBottom();
    EXPECT_EQ(fromEnd(), 10);
    m_follow.scrollToBottom(false, true);
    EXPECT_EQ(fromEnd(), 0) << "forced, even then";
    bar().setSliderDown(false);
}

TEST_F(ChatScrollControllerTest, AnimatedItArrivesAfterItsTime)
{
    toolkit::motion::ReducedMotionScope motion{false};
    bar().setValue(0);
    m_follow.scrollToBottom(true, true);
    EXPECT_GT(fromEnd(), 0) << "on its way";
    QTest::qWait(450);
    EXPECT_EQ(fromEnd(), 0);
}

TEST_F(ChatScrollControllerTest, DetachedItDoesNothing)
{
    m_follow.attach(nullptr);
    bar().setValue(bar().maximum() - 50);
    EXPECT_FALSE(m_follow.isAttached());
    EXPECT_FALSE(m_follow.isNearBottom());
    m_follow.scrollToBottom(false, true);
    EXPECT_EQ(fromEnd(), 50);
}

} // namespace
